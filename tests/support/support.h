// Fixtures shared by the unit tests: a fresh working folder per test, the
// console's standard output captured into a string, standard input fed from
// a string.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace support {

// Each test runs in a fresh folder under the system's temp folder, which is
// the current directory for the test's duration and removed afterwards.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes bytes to a file in the test's folder.
    void write_file(const std::string& name, const std::string& bytes) const;
    // Returns a file's bytes; empty when it does not exist.
    std::string read_file(const std::string& name) const;

    std::filesystem::path dir;

private:
    std::filesystem::path old_cwd;
};

// Makes a fresh, empty folder under the system's temp folder and returns it.
std::filesystem::path make_temp_dir();

// Splits text into its lines, without their line feeds.
std::vector<std::string> lines_of(const std::string& text);

// Runs f with standard output sent to a file and returns what it wrote.
std::string capture_stdout(const std::function<void()>& f);

// The same for standard error.
std::string capture_stderr(const std::function<void()>& f);

// Makes standard input read text; an empty text is an immediate end of input.
// The input stays in force until the next call or until end_stdin().
void feed_stdin(const std::string& text);

// Puts standard input back on /dev/null.
void end_stdin();

}  // namespace support
