// Runs the built zolt as a user would: in a folder of its own, answers on
// standard input, the console captured.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace runner {

struct run_result {
    std::string console;    // everything written to standard output
    std::string errors;     // everything written to standard error
    int status;             // exit status; 128 + signal when killed
};

// Runs zolt in dir with input on standard input and args on its command line.
run_result run_zolt(const std::filesystem::path& dir, const std::string& input,
                    const std::vector<std::string>& args = {});

// Copies a folder tree as it is, symbolic links as links.
void copy_tree(const std::filesystem::path& from, const std::filesystem::path& to);

// Returns a listing of a folder tree, one entry a line with its kind and
// bytes (or link target), in name order, for comparing two trees.
std::string describe_tree(const std::filesystem::path& root);

// Returns a file's bytes; empty when there is none.
std::string read_bytes(const std::filesystem::path& p);

// Writes bytes to a file, replacing it.
void write_bytes(const std::filesystem::path& p, const std::string& bytes);

}  // namespace runner
