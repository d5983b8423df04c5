// zolt-gcode: reads the report that zolt writes and writes the RS-274
// program that drills its holes on a CNC mill or drill, one tool for each
// diameter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "report/report.h"

namespace gcode {

constexpr const char* PROGNAME = "zolt-gcode";      // the first word of every message
constexpr const char* OUTPUT_DEFAULT = "ZOLT.NGC";

constexpr std::int8_t GCODE_OK = 0;
constexpr std::int8_t GCODE_FAIL = 1;

// What the command line asks for.
constexpr std::int8_t ARGS_RUN = report::ARGS_RUN;   // write the program: the options are set
constexpr std::int8_t ARGS_DONE = report::ARGS_DONE;  // help or version printed: end with status 0
constexpr std::int8_t ARGS_BAD = report::ARGS_BAD;   // a usage error printed: end with status 2

constexpr std::int8_t UNITS_IN = 0;     // G20
constexpr std::int8_t UNITS_MM = 1;     // G21

// Every length and feed is written with four decimals and at most four
// digits before the point, eight digits in all, as the controls read them.
constexpr double MAX_NUMBER = 9999.9999;
constexpr std::size_t NUMBER_CAP = 16;  // "-9999.9999" and its NUL, with room to spare
constexpr long MAX_TOOL = 9999;         // tool and length-offset numbers, T and H
constexpr long MAX_SPINDLE = 99999;     // revolutions per minute, S

struct options {
    const char* report;     // the report to read
    const char* output;     // the program to write; "-" for standard output
    std::int8_t units;      // UNITS_IN or UNITS_MM
    double depth;           // below Z0, positive
    double feed;            // plunge feed per minute, positive
    double retract;         // the R plane, positive
    double clearance;       // safe Z for rapid moves, at least retract
    double peck;            // G83 peck; 0 for G81
    long spindle;           // S; 0 for no spindle words
    long first_tool;        // the number of the first tool, 1 to MAX_TOOL
    report::frame work;     // where the bolt circle's centre is and how the ring is turned
    bool allow_overlap;     // write the program even when holes overlap
};

// Reads the command line into *o. Returns ARGS_RUN, or ARGS_DONE after
// printing the help or the version on standard output, or ARGS_BAD after
// printing one line on standard error.
std::int8_t parse_args(int argc, char** argv, options* o);

// Writes v into text (room for NUMBER_CAP) as the program writes it: four
// decimals, no plus sign, never "-0.0000". Returns false, leaving text
// empty, when v is not finite or rounds beyond MAX_NUMBER either way.
bool number_text(double v, char* text);

// The holes to drill, tool by tool.
struct tool {
    long number;            // T and H
    double d;               // the drill's diameter, as the report gives it
    int first;              // its holes are hole[first .. first + count)
    int count;
};
struct plan {
    int ntools;
    tool tools[report::MAX_HOLES];  // in ascending order of diameter
    int hole[report::MAX_HOLES];    // report indices, grouped by tool, each group in report order
    double x[report::MAX_HOLES];    // work coordinates, by report index
    double y[report::MAX_HOLES];
};

// Sorts the holes of r that have a diameter into *p, one tool for each
// distinct diameter, numbered from o's first tool, and puts each hole at
// its work coordinates. Prints a warning for each hole of diameter 0, which
// is not drilled. Returns GCODE_OK, or GCODE_FAIL after printing one line
// on standard error: no hole to drill, a hole or a tool number beyond what
// the program can hold.
std::int8_t plan_holes(const geometry::layout* r, const options* o, plan* p);

// Prints a warning for each pair of drilled holes of r that overlap.
// Returns GCODE_OK when none do or o allows it, or GCODE_FAIL after one more
// line that refuses to drill them.
std::int8_t check_overlaps(const geometry::layout* r, const options* o);

// Writes the whole program for the plan to f. Returns GCODE_OK, or
// GCODE_FAIL when a write failed; prints nothing.
std::int8_t write_program(std::FILE* f, const geometry::layout* r, const options* o, const plan* p);

// Writes the program to o's output, through a scratch file beside it that
// replaces it only when all of it was written. Returns GCODE_OK, or
// GCODE_FAIL after printing one line on standard error.
std::int8_t save_program(const geometry::layout* r, const options* o, const plan* p);

}  // namespace gcode
