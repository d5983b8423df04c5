// zolt-draw: reads the report that zolt writes and draws the part it
// describes, as an SVG page or an ASCII DXF file.
#pragma once

#include <cstdint>
#include <cstdio>

#include "data/data.h"

namespace draw {

constexpr int MAX_HOLES = data::MAX_HOLES;          // a report holds at most this many holes
constexpr const char* PROGNAME = "zolt-draw";       // the first word of every message
constexpr const char* REPORT_DEFAULT = "ZOLT.OUT";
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

// Results of scan_number.
constexpr std::int8_t NUM_OK       = 0;
constexpr std::int8_t NUM_BAD      = 1;  // not a number of the report's shape
constexpr std::int8_t NUM_INFINITE = 2;  // inf, nan, or digits beyond the range of a double

// One hole line of the report; lengths in the unit of the data file.
struct hole {
    double d;           // diameter
    double x, y;        // centre, origin at the centre of the bolt circle, y up
    double angle_deg;   // from the positive x axis towards the positive y axis
};

// Everything a report says, as it says it.
struct report {
    double bcd;         // bolt-circle diameter
    double spacing;     // hole-to-hole spacing, an arc length; may be negative
    int nholes;         // 1 to MAX_HOLES
    hole holes[MAX_HOLES];
    double min_stock;   // theoretical minimum stock diameter
    double rec_stock;   // recommended stock diameter
};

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

// Returns true when a and b name the same file: one file under two names
// when both exist, or the same path once made absolute and normal.
bool same_file(const char* a, const char* b);

// Scans a number in the form zolt writes with "%.4lf" or "%+.4lf": an
// optional sign, digits, a point and exactly four digits. Reads from p up to
// end at most; sets *stop to the first character after the number and *v
// to its value. Returns NUM_OK, NUM_BAD (nothing of that form at p) or
// NUM_INFINITE (inf or nan in any case, or a value beyond a double).
std::int8_t scan_number(const char* p, const char* end, const char** stop, double* v);

// Reads the report named name into *r. Returns DRAW_OK, or DRAW_FAIL after
// printing one line on standard error that names the file and, for text
// that is not a report, the line.
std::int8_t read_report(const char* name, report* r);

// Returns the half-size of the square, centred on the bolt circle's centre,
// that holds every circle of the report; finite, 0 or more.
double part_extent(const report* r);

// Write the whole drawing to f. Return DRAW_OK, or DRAW_FAIL when a write
// failed; they print nothing.
std::int8_t write_svg(std::FILE* f, const report* r);
std::int8_t write_dxf(std::FILE* f, const report* r);

// Writes the drawing of r in format to the file name, through a temp file
// beside it that replaces name only when all of it was written. Returns
// DRAW_OK, or DRAW_FAIL after printing one line on standard error.
std::int8_t save_drawing(const char* name, std::int8_t format, const report* r);

}  // namespace draw
