// zolt-draw: reads the report that zolt writes and draws the part it
// describes, as an SVG page or an ASCII DXF file.
#pragma once

#include <cstdint>
#include <cstdio>

#include "report/report.h"

namespace draw {

constexpr const char* PROGNAME = "zolt-draw";       // the first word of every message
constexpr const char* OUTPUT_DEFAULT = "ZOLT.SVG";

constexpr std::int8_t DRAW_OK   = 0;
constexpr std::int8_t DRAW_FAIL = 1;

// What the command line asks for.
constexpr std::int8_t ARGS_RUN  = 0;    // draw: the options are set
constexpr std::int8_t ARGS_DONE = 1;    // help or version printed: end with status 0
constexpr std::int8_t ARGS_BAD  = 2;    // a usage error printed: end with status 2

// Output formats, told by the ending of the output's name.
constexpr std::int8_t FORMAT_NONE = -1;
constexpr std::int8_t FORMAT_SVG  = 0;
constexpr std::int8_t FORMAT_DXF  = 1;

struct options {
    const char* report; // the report to read
    const char* output; // the drawing to write
    std::int8_t format; // FORMAT_SVG or FORMAT_DXF
};

// Reads the command line into *o. Returns ARGS_RUN, or ARGS_DONE after
// printing the help or the version on standard output, or ARGS_BAD after
// printing one line on standard error.
std::int8_t parse_args(int argc, char** argv, options* o);

// Returns the format that the ending of name asks for, .svg or .dxf in any
// case after at least one character of its own, or FORMAT_NONE.
std::int8_t format_of(const char* name);

// Returns the half-size of the square, centred on the bolt circle's centre,
// that holds every circle of the report; finite, 0 or more.
double part_extent(const report::layout* r);

// Write the whole drawing to f. Return DRAW_OK, or DRAW_FAIL when a write
// failed; they print nothing.
std::int8_t write_svg(std::FILE* f, const report::layout* r);
std::int8_t write_dxf(std::FILE* f, const report::layout* r);

// Writes the drawing of r in format to the file name, through a temp file
// beside it that replaces name only when all of it was written. Returns
// DRAW_OK, or DRAW_FAIL after printing one line on standard error.
std::int8_t save_drawing(const char* name, std::int8_t format, const report::layout* r);

}  // namespace draw
