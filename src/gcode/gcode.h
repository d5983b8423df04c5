// zolt-gcode: reads the report that zolt writes and writes the RS-274
// program that drills its holes on a CNC mill or drill, one tool for each
// diameter.
#pragma once

#include <cstddef>
#include <cstdio>
#include <vector>

#include "cli/cli.h"
#include "part/part.h"
#include "report/report.h"

namespace gcode {

constexpr const char* PROGNAME = "zolt-gcode";      // the first word of every message
constexpr const char* OUTPUT_DEFAULT = "ZOLT.NGC";

// The report's length unit.
enum class unit {
    in,     // G20
    mm,     // G21
};

// Returns what the command line and the program's comments call u: "in"
// or "mm".
const char* unit_name(unit u);

// Every length and feed is written with four decimals and at most four
// digits before the point, eight digits in all, as the controls read them.
constexpr double MAX_NUMBER = 9999.9999;
constexpr std::size_t NUMBER_CAP = 16;  // "-9999.9999" and its NUL, with room to spare
constexpr long MAX_TOOL = 9999;         // tool and length-offset numbers, T and H
constexpr long MAX_SPINDLE = 99999;     // revolutions per minute, S

struct options {
    const char* report;     // the report to read
    const char* output;     // the program to write; "-" for standard output
    unit units;
    double depth;           // below Z0, positive
    double feed;            // plunge feed per minute, positive
    double retract;         // the R plane, positive
    double clearance;       // safe Z for rapid moves, at least retract
    double peck;            // G83 peck; 0 for G81
    long spindle;           // S; 0 for no spindle words
    long first_tool;        // the number of the first tool, 1 to MAX_TOOL
    part::frame work;       // where the bolt circle's centre is and how the ring is turned
    bool allow_overlap;     // write the program even when holes overlap
};

// Reads the command line into *o. Returns cli::args::run, or args::done
// after printing the help or the version on standard output, or
// args::usage after printing one line on standard error.
cli::args parse_args(int argc, char** argv, options* o);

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
// is not drilled. Returns false after printing one line on standard error:
// no hole to drill, a hole or a tool number beyond what the program can
// hold.
bool plan_holes(const geometry::layout* r, const options* o, plan* p);

// Prints a warning for each of the overlapping pairs of r (part::overlaps)
// whose holes are both drilled. Returns true when there is none or o allows
// them, or false after one more line that refuses to drill them.
bool check_overlaps(const geometry::layout* r, const std::vector<geometry::hole_pair>& pairs, const options* o);

// Writes the whole program for the plan to f. Returns false when a write
// failed; prints nothing.
bool write_program(std::FILE* f, const geometry::layout* r, const options* o, const plan* p);

// Writes the program to o's output as the output module writes every file:
// through a scratch file that replaces it only when all of it was written.
// Returns false after printing one line on standard error.
bool save_program(const geometry::layout* r, const options* o, const plan* p);

}  // namespace gcode
