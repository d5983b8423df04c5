// Reports to read and ways to spoil them, for the tests of the report
// library and of the programs that read reports.
#pragma once

#include <string>

namespace reporttest {

// The report zolt writes for holes 10, 20 and 10 on a bolt circle of 100;
// inline, so that tables of other files built from it find it made.
inline const std::string EXAMPLE =
    "Bolt circle diameter = 100.0000\n"
    "Hole-to-hole spacing = 91.3300\n"
    "\n"
    "N, hole diameter, x, y, angle(deg))\n"
    "\n"
    " 0, 10.0000, +50.0000, +0.0000, 0.0000\n"
    " 1, 20.0000, -26.4461, +42.4335, 121.9326\n"
    " 2, 10.0000, -22.0242, -44.8880, 243.8652\n"
    "\n"
    "Theoretical minimum stock diameter = 120.0000\n"
    "Recommended stock diameter = 302.6600\n";

// Returns text with its line n (from 1) replaced by line; with no line when
// line is null.
std::string with_line(const std::string& text, int n, const char* line);

// Returns text with line inserted ahead of its line n (from 1).
std::string with_line_before(const std::string& text, int n, const char* line);

// Returns a report of n holes in the form zolt writes: hole i has diameter
// 1 + i % 5 at x = i - 50, y = (7 i) % 23 - 11; the recommended stock
// diameter is 200, so that it bounds the part.
std::string report_of(int n);

}  // namespace reporttest
