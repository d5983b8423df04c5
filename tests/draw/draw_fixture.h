// What the zolt-draw tests share: reports to read, ways to spoil them, and
// a run of the built program.
#pragma once

#include <string>
#include <vector>

namespace drawtest {

// The report zolt writes for holes 10, 20 and 10 on a bolt circle of 100.
extern const std::string EXAMPLE;

// Returns text with its line n (from 1) replaced by line; with no line when
// line is null.
std::string with_line(const std::string& text, int n, const char* line);

// Returns text with line inserted ahead of its line n (from 1).
std::string with_line_before(const std::string& text, int n, const char* line);

// Returns a report of n holes in the form zolt writes: hole i has diameter
// 1 + i % 5 at x = i - 50, y = (7 i) % 23 - 11; the recommended stock
// diameter is 200, so that it bounds the part.
std::string report_of(int n);

struct run_result {
    int status;         // the exit status, or -1 when the program did not exit
    std::string out;    // standard output
    std::string err;    // standard error
};

// Runs the built zolt-draw in the current directory with args, each a word
// without a single quote.
run_result run_draw(const std::vector<std::string>& args);

}  // namespace drawtest
