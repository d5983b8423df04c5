// What the zolt-gcode tests share: reports to drill and a run of the built
// program.
#pragma once

#include <string>
#include <vector>

#include "report_fixture.h"

namespace gcodetest {

using reporttest::EXAMPLE;

// The report zolt writes for examples/ZOLT.DAT with the defaults (spacing
// 0.1, the least bolt circle): inches, four diameters, the 0.5312 five times.
inline const std::string SAMPLE =
    "Bolt circle diameter = 1.5450\n"
    "Hole-to-hole spacing = 0.1000\n"
    "\n"
    "N, hole diameter, x, y, angle(deg))\n"
    "\n"
    " 0, 0.5312, +0.7725, +0.0000, 0.0000\n"
    " 1, 0.5312, +0.5205, +0.5708, 47.6370\n"
    " 2, 0.2500, +0.0744, +0.7689, 84.4762\n"
    " 3, 0.5312, -0.4015, +0.6600, 121.3154\n"
    " 4, 0.5312, -0.7582, +0.1480, 168.9523\n"
    " 5, 0.3750, -0.6654, -0.3924, 210.5265\n"
    " 6, 0.5312, -0.2374, -0.7351, 252.1007\n"
    " 7, 0.6875, +0.4546, -0.6246, 306.0504\n"
    "\n"
    "Theoretical minimum stock diameter = 2.2325\n"
    "Recommended stock diameter = 2.4325\n";

// Eight holes of 0.5 at spacing 0.1: one tool, and residues of zero that
// the report writes "-0.0000".
inline const std::string EQUAL =
    "Bolt circle diameter = 1.5510\n"
    "Hole-to-hole spacing = 0.1000\n"
    "\n"
    "N, hole diameter, x, y, angle(deg))\n"
    "\n"
    " 0, 0.5000, +0.7755, +0.0000, 0.0000\n"
    " 1, 0.5000, +0.5484, +0.5484, 45.0000\n"
    " 2, 0.5000, -0.0000, +0.7755, 90.0000\n"
    " 3, 0.5000, -0.5484, +0.5484, 135.0000\n"
    " 4, 0.5000, -0.7755, -0.0000, 180.0000\n"
    " 5, 0.5000, -0.5484, -0.5484, 225.0000\n"
    " 6, 0.5000, +0.0000, -0.7755, 270.0000\n"
    " 7, 0.5000, +0.5484, -0.5484, 315.0000\n"
    "\n"
    "Theoretical minimum stock diameter = 2.0510\n"
    "Recommended stock diameter = 2.2510\n";

// Holes 14, 6, 10, 14, 6, 10 at spacing 5 on a bolt circle of 80, as zolt
// writes it: three diameters, none of them in ascending order around the ring.
inline const std::string THREE_SIZES =
    "Bolt circle diameter = 80.0000\n"
    "Hole-to-hole spacing = 31.8531\n"
    "\n"
    "N, hole diameter, x, y, angle(deg))\n"
    "\n"
    " 0, 14.0000, +40.0000, +0.0000, 0.0000\n"
    " 1, 6.0000, +19.9963, +34.6432, 60.0061\n"
    " 2, 10.0000, -18.2307, +35.6039, 117.1143\n"
    " 3, 14.0000, -40.0000, -0.0000, 180.0000\n"
    " 4, 6.0000, -19.9963, -34.6432, 240.0061\n"
    " 5, 10.0000, +18.2307, -35.6039, 297.1143\n"
    "\n"
    "Theoretical minimum stock diameter = 94.0000\n"
    "Recommended stock diameter = 157.7063\n";

// 20, 5, 5, 5 at spacing 1, as zolt writes it: the 20 overlaps all three.
inline const std::string OVERLAPPING =
    "Bolt circle diameter = 12.3767\n"
    "Hole-to-hole spacing = 1.0000\n"
    "\n"
    "N, hole diameter, x, y, angle(deg))\n"
    "\n"
    " 0, 20.0000, +6.1883, +0.0000, 0.0000\n"
    " 1, 5.0000, -3.3782, +5.1849, 123.0862\n"
    " 2, 5.0000, -6.1883, -0.0000, 180.0000\n"
    " 3, 5.0000, -3.3782, -5.1849, 236.9138\n"
    "\n"
    "Theoretical minimum stock diameter = 32.3767\n"
    "Recommended stock diameter = 34.3767\n";

struct run_result {
    int status;         // the exit status, or -1 when the program did not exit
    std::string out;    // standard output
    std::string err;    // standard error
};

// Runs the built zolt-gcode in the current directory with args, each a
// word without a single quote.
run_result run_gcode(const std::vector<std::string>& args);

// Returns the bytes of the file name; empty when there is none.
std::string slurp(const std::string& name);

}  // namespace gcodetest
