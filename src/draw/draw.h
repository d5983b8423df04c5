// zolt-draw: reads the report that zolt writes and draws the part it
// describes, as an SVG page or an ASCII DXF file.
#pragma once

#include <cstdint>
#include <cstdio>

#include "report/report.h"

namespace draw {

constexpr const char* PROGNAME = "zolt-draw";       // the first word of every message
constexpr const char* OUTPUT_DEFAULT = "ZOLT.SVG";

constexpr std::int8_t DRAW_OK = 0;
constexpr std::int8_t DRAW_FAIL = 1;

// What the command line asks for.
constexpr std::int8_t ARGS_RUN = report::ARGS_RUN;   // draw: the options are set
constexpr std::int8_t ARGS_DONE = report::ARGS_DONE;  // help or version printed: end with status 0
constexpr std::int8_t ARGS_BAD = report::ARGS_BAD;   // a usage error printed: end with status 2

// Output formats, told by --format or by the ending of the output's name.
constexpr std::int8_t FORMAT_NONE = -1;
constexpr std::int8_t FORMAT_SVG = 0;
constexpr std::int8_t FORMAT_DXF = 1;

struct options {
    const char* report;     // the report to read
    const char* output;     // the drawing to write
    std::int8_t format;     // FORMAT_SVG or FORMAT_DXF
    report::frame work;     // --centre and --start-angle; the report's own frame by default
};

// Reads the command line into *o. Returns ARGS_RUN, or ARGS_DONE after
// printing the help or the version on standard output, or ARGS_BAD after
// printing one line on standard error.
std::int8_t parse_args(int argc, char** argv, options* o);

// Returns the format that the ending of name asks for, .svg or .dxf in any
// case after at least one character of its own, or FORMAT_NONE.
std::int8_t format_of(const char* name);

// Returns the radius of the circle about the bolt circle's centre that holds
// every circle of the report, so that it holds the part however it is
// turned; finite, 0 or more.
double part_extent(const geometry::layout* r);

// Returns true when every point of the drawing of r, read from the report
// name, in the work frame f is a finite number: the part, its numbers and
// its centre lines, turned and moved. Otherwise returns false after
// printing one line on standard error.
bool fits(const char* name, const geometry::layout* r, const report::frame* f);

// Sets hole[i] for each hole i of r that overlaps another (beyond what the
// report's rounding explains), clears the others. Returns the number of
// overlapping pairs.
int mark_overlaps(const geometry::layout* r, bool* hole);

// Prints one line on standard error for each pair of holes of r that
// overlap. Returns how many it printed.
int warn_overlaps(const geometry::layout* r);

// Sets *x, *y to where hole i's number stands, in the report's coordinates:
// gap beyond the hole's edge, away from the bolt circle's centre (above a
// hole on the centre).
void number_place(const geometry::layout* r, int i, double gap, double* x, double* y);

// Write the whole drawing of r, in the work frame f, to f. Return DRAW_OK,
// or DRAW_FAIL when a write failed; they print nothing.
std::int8_t write_svg(std::FILE* out, const geometry::layout* r, const report::frame* f);
std::int8_t write_dxf(std::FILE* out, const geometry::layout* r, const report::frame* f);

// Writes the drawing of r in format, in the work frame f, to the file name,
// through a temp file beside it that replaces name only when all of it was
// written. Returns DRAW_OK, or DRAW_FAIL after printing one line on standard
// error.
std::int8_t save_drawing(const char* name, std::int8_t format, const geometry::layout* r,
                         const report::frame* f);

}  // namespace draw
