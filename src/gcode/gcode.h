// zolt-gcode: reads the report that zolt writes and writes the program that
// drills its holes on a CNC mill or drill, one tool for each diameter, in
// the dialect of the control that runs it: LinuxCNC's, Fanuc's or Grbl's.
// The run (gcode::run) reads the report, plans the holes and writes the
// program; the plan and the checks return what they found, and only the run
// prints.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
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

// What the command line and the program's comments call each unit.
constexpr cli::named<unit> UNIT_NAMES[] = {{"in", unit::in}, {"mm", unit::mm}};

// Returns what the command line and the program's comments call u: "in"
// or "mm".
const char* unit_name(unit u);

// The control that runs the program.
enum class control {
    linuxcnc,   // canned cycles, M6, G43; tool changes at G53 Z0
    fanuc,      // the same words, an O number, upper-case comments, G28 for the tool change
    grbl,       // no canned cycle, no M6, no length offset: moves only, M0 to change a tool
};

// How the spindle gets its speed.
enum class speed {
    rpm,        // --spindle: one S for every tool
    surface,    // --surface-speed: each tool's S from its diameter
    by_hand,    // --spindle-by-hand: the program stops for the user to start it
    rows,       // none on the command line: each tool's speed from its row in --tools
};

enum class coolant {
    off,
    flood,      // M8
    mist,       // M7
};

// Every length and feed is written with four decimals and at most four
// digits before the point, eight digits in all, as the controls read them.
constexpr double MAX_NUMBER = 9999.9999;
constexpr int NUMBER_DECIMALS = 4;
constexpr int FANUC_MM_DECIMALS = 3;        // a Fanuc-style control's least increment in mm
constexpr double LEAST_NUMBER = 0.0001;             // the least positive value four decimals write
constexpr std::size_t NUMBER_CAP = 16;  // "-9999.9999" and its NUL, with room to spare
constexpr long MAX_TOOL = 9999;         // tool and length-offset numbers, T and H
constexpr long MAX_SPINDLE = 99999;     // revolutions per minute, S
constexpr long MAX_PROGRAM_NUMBER = 9999;   // fanuc's O0001 to O9999
constexpr double FLAT_POINT_DEG = 180.0;    // the widest point angle: a flat bottom
constexpr double MAX_SPIN_UP_S = 999.0;     // the longest wait for a spindle, seconds
constexpr double MS_PER_S = 1000.0;         // a wait is kept to the millisecond; fanuc's G4 P counts them
constexpr int FIRST_WCS = 54;           // G54 to G59
constexpr int LAST_WCS = 59;

struct options {
    const char* report;     // the report to read
    const char* output;     // the program to write; "-" for standard output
    unit units;
    control ctl;
    double depth;           // below Z0, positive; 0 when the holes go through
    double through;         // the part's thickness, every hole through it; 0 for a depth
    double point_deg;       // the drills' point angle, for a depth through
    double feed;            // plunge feed per minute; 0 when given per revolution
    double feed_per_rev;    // length per revolution; 0 when given per minute
    speed spindle;
    long rpm;               // speed::rpm: S
    double surface_speed;   // speed::surface: m/min with mm, ft/min with in
    long max_rpm;           // the fastest S any tool gets
    int wcs;                // the work offset, FIRST_WCS to LAST_WCS
    coolant cool;
    double retract;         // the R plane, positive
    double clearance;       // safe Z for rapid moves, at least retract
    double peck;            // G83 peck; 0 for G81
    bool peck_all;          // every drill pecks, not only those deeper than 3 diameters
    bool chip_break;        // G73 instead of G83
    double spot_depth;      // spot every hole this deep first; 0 for no spot drill
    long spot_tool;         // the spot drill's number; 0 for the one after the last drill
    long first_tool;        // the number of the first drill, 1 to MAX_TOOL
    long program_number;    // fanuc's O number
    part::frame work;       // where the bolt circle's centre is and how the ring is turned
    bool allow_overlap;     // write the program even when holes overlap
    const char* tools_file; // the shop's tools, a CSV; null for none
    double match_tolerance; // how far a tool's diameter may lie from a hole's; 0: to four decimals
    double spin_up;         // seconds of dwell after each spindle start; 0 for none
    bool optional_stop;     // M1 after each tool but the last
    bool block_numbers;     // fanuc's N10, N20, ...
    bool one_program;       // grbl: one program with every tool, not one per tool
    double tool_change_z;   // grbl's machine Z of a tool change in one program
    bool park;              // end at park_x, park_y in machine coordinates
    double park_x, park_y;
    cli::part_size size;    // --stock, --bore and --thickness; 0 each when not given
};

// Reads the command line into *o. Returns cli::args::run, or args::done
// after printing the help or the version on standard output, or
// args::usage after printing one line on standard error.
cli::args parse_args(int argc, char** argv, options* o);

// One run of zolt-gcode on its command line: reads the report, plans the
// holes and writes the program. Returns the exit status: 0 written, 1
// refused or failed (after one line on standard error), 2 usage error.
int run(int argc, char** argv);

// Writes v into text (room for NUMBER_CAP) as the program writes it: four
// decimals, no plus sign, never "-0.0000". Returns false, leaving text
// empty, when v is not finite or rounds beyond MAX_NUMBER either way.
bool number_text(double v, char* text);

// One tool and the holes it makes.
struct tool {
    long number;            // T
    long h;                 // the length offset's register, H
    double d;               // the drill's diameter, as the report gives it; for
                            // the spot drill, the width of its spot
    bool spot;              // the spot drill, a 90 degree point, before the drills
    double depth;           // below Z0
    long s;                 // revolutions per minute; 0 when set by hand
    double f;               // feed per minute
    double q;               // the peck; 0 for one feed to the depth
    int row;                // the line of its row in o's tools file; 0 from the command line
    int first;              // its holes are hole[first .. first + count)
    int count;
};
struct plan {
    int ntools;                     // drills, then the spot drill when there is one
    tool tools[report::MAX_HOLES + 1];  // the drills in ascending order of diameter
    int hole[2 * report::MAX_HOLES];    // report indices, grouped by drill, each group in
                                        // report order; then the spot drill's, in report order
    double x[report::MAX_HOLES];    // work coordinates, by report index
    double y[report::MAX_HOLES];
    bool has_spot;                  // tools[ntools - 1] is the spot drill
    std::string title;              // the part's name, for a control that numbers programs
};

// What a step of the run found to say, for the run to print under the
// program's name: warnings in the order found, then why it stopped.
struct notes {
    std::vector<std::string> warnings;
    std::string failure;        // empty while it goes on
};

// One row of the shop's tools file (--tools): a drill and what the shop
// knows of it. A value not given is 0.
struct tool_row {
    long line;              // its line in the file, for messages and the header
    double d;               // the drill's diameter
    long number;            // T
    long h;                 // the length offset's register
    long rpm;
    double surface_speed;
    double feed;
    double feed_per_rev;
    double peck;
    double point_deg;
};
constexpr int MAX_TOOL_ROWS = 1000;             // rows a tools file may hold

// Reads the tools file name, a CSV whose header row names its columns
// (diameter, and any of tool, h, rpm, surface_speed, feed, feed_per_rev,
// peck, point_angle), into *rows; blank lines and lines that begin with '#'
// are skipped, an empty field gives nothing. Returns false with said's
// failure, "NAME:LINE: why", for a file that cannot be read, a column it
// does not know, a value out of range, two ways to one speed or feed, or a
// diameter given twice. Prints nothing.
bool read_tools(const char* name, std::vector<tool_row>* rows, notes* said);

// Sorts the holes of r that have a diameter into *p, one tool for each
// distinct diameter, numbered from o's first tool, gives each its depth,
// speed, feed and peck, and puts each hole at its work coordinates. With
// rows, the shop's tools (read_tools), each drill is the row of its
// diameter, whose values win over o's; a diameter with no row is refused
// with the list of them. Adds to
// said's warnings one for each hole of diameter 0, which is not drilled, for
// a drill that goes deeper than three times its diameter without pecking,
// and for a speed cut down to o's max_rpm. Returns false, with said's
// failure: no hole to drill, a hole, tool number, depth, speed or feed
// beyond what the program can hold. Prints nothing.
bool plan_holes(const geometry::layout* r, const options* o, plan* p, notes* said,
                const std::vector<tool_row>* rows = nullptr);

// Adds to said's warnings one for each of the overlapping pairs of r
// (part::overlaps) whose holes are both drilled. Returns true when there is
// none or o allows them, or false with said's failure that refuses to drill
// them. Prints nothing.
bool check_overlaps(const geometry::layout* r, const std::vector<geometry::hole_pair>& pairs, const options* o,
                    notes* said);

// Returns the part's title for the program's name: the first line of text
// before the data of the ZOLT.DAT in the report's folder (data::read_title),
// or the report's file name when there is none. Prints nothing.
std::string part_title(const char* report);

// Returns true when o's job is written as one program for each tool: on
// grbl, unless o asks for one program.
bool per_tool(const options* o);

// Returns how many programs the job is written as: one for each tool, or
// one.
int program_count(const options* o, const plan* p);

// Writes program k, of program_count, for the plan to f: the whole job, or
// the k-th tool's in the order the job takes them. Returns false when a
// write failed; prints nothing.
bool write_program(std::FILE* f, const geometry::layout* r, const options* o, const plan* p, int k);

// Returns the name of program k written to o's output: the output itself
// for one program, else with "-T" and the k-th tool's number before its
// ending ("part.nc" gives "part-T7.nc").
std::string program_name(const options* o, const plan* p, int k);

// Writes the programs to o's output as the output module writes every
// file: each through a scratch file that replaces it only when all of it
// was written; standard output takes them one after another. Refuses a name
// that would overwrite the report or another file read. Prints the names of
// a set of programs, one a line, on standard output once they are all
// written. Returns false after printing one line on standard error.
bool save_program(const geometry::layout* r, const options* o, const plan* p);

}  // namespace gcode
