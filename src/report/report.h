// ZOLT.OUT as a program that reads it sees it: the strict reader, the part
// as it will be drilled (the straight webs between holes and the holes that
// overlap), the work coordinates a user asks for, and the scratch-file
// output that the companion tools share.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "data/data.h"
#include "geometry/geometry.h"

namespace report {

constexpr int MAX_HOLES = data::MAX_HOLES;          // a report holds at most this many holes
constexpr const char* REPORT_DEFAULT = "ZOLT.OUT";
constexpr const char* STDOUT_NAME = "-";            // "-o -": standard output

constexpr std::int8_t REPORT_OK = 0;
constexpr std::int8_t REPORT_FAIL = 1;

// Results of scan_number.
constexpr std::int8_t NUM_OK = 0;
constexpr std::int8_t NUM_BAD = 1;  // not a number of the report's shape
constexpr std::int8_t NUM_INFINITE = 2;  // inf, nan, or digits beyond the range of a double

// The program's name, the first word of every message: set by its main.
extern const char* progname;

// Scans a number in the form zolt writes with "%.4lf" or "%+.4lf": an
// optional sign, digits, a point and exactly four digits. Reads from p up to
// end at most; sets *stop to the first character after the number and *v
// to its value. Returns NUM_OK, NUM_BAD (nothing of that form at p) or
// NUM_INFINITE (inf or nan in any case, or a value beyond a double).
std::int8_t scan_number(const char* p, const char* end, const char** stop, double* v);

// Reads the report named name into *r. Returns REPORT_OK, or REPORT_FAIL
// after printing one line on standard error that names the file and, for
// text that is not a report, the line.
std::int8_t read_report(const char* name, geometry::layout* r);

// The part as drilled, from the report's own figures.

// Four decimals move each figure by up to 0.00005: an overlap computed from
// them by up to about 0.0002 (both radii, both centres).
constexpr double ROUNDING = 0.0002;
constexpr double OVERLAP_PER_BCD = 1e-9;    // and what doubles cannot tell apart

// Returns the overlap above which two holes of r truly overlap: what the
// report's rounding cannot account for.
double overlap_limit(const geometry::layout* r);

// Returns the straight web between hole i and the next around the ring (the
// last and the first included): the distance between their centres less
// both radii; negative when they overlap.
double web_after(const geometry::layout* r, int i);

// Returns the hole after which the least web of the ring lies, the first
// of equals; -1 for a single hole, which has no neighbour.
int least_web(const geometry::layout* r);

// Finds every pair of holes of r that overlap beyond overlap_limit, in the
// order of geometry::find_overlaps, into out (room for geometry::MAX_PAIRS).
// Returns how many.
int overlaps(const geometry::layout* r, geometry::hole_pair* out);

// Prints the warning line for the overlapping pair q on standard error:
// "PROGNAME: warning: holes i and j overlap by x".
void warn_overlap(const geometry::hole_pair* q);

// Work coordinates: where the part's origin puts the bolt circle's centre,
// and how far the whole ring is turned counter-clockwise.
struct frame {
    double cx, cy;          // the bolt circle's centre, length unit
    double angle_deg;       // hole 0 stands at this angle
};
constexpr frame REPORT_FRAME = {0.0, 0.0, 0.0};    // the report's own coordinates

// Sets *wx, *wy to the report's point (x, y) turned by f's angle about the
// bolt circle's centre, then moved by its centre. In the report's own frame
// the point is the report's, bit for bit; quarter turns are exact.
void to_work(const frame* f, double x, double y, double* wx, double* wy);

// Reads text, all of it, as a finite decimal number: an optional sign,
// digits with an optional point, an optional exponent. Returns false for
// anything else (empty, "abc", "1,2", "nan", "inf", "0x10", beyond a double).
bool option_number(const char* text, double* v);

// Reads "X,Y" into *x and *y, each an option_number. Returns false otherwise.
bool option_point(const char* text, double* x, double* y);

// The command-line habits of the companion tools.
constexpr std::int8_t ARGS_RUN = 0;    // go on: the options are set
constexpr std::int8_t ARGS_DONE = 1;    // help or version printed: end with status 0
constexpr std::int8_t ARGS_BAD = 2;    // a usage error printed: end with status 2

// Prints "PROGNAME: " and the message, one line, on standard error. Returns
// ARGS_BAD.
[[gnu::format(printf, 1, 2)]]
std::int8_t usage_error(const char* fmt, ...);

// Returns word as a message shows it, on one line: a control character
// written as \n, \t, \r or \xHH; all else, UTF-8 included, as it is.
std::string shown(const char* word);

// Returns true when argv[*i] is the long option name, alone or as
// "name=VALUE". Sets *value to its value: the text after '=', or the next
// word, and then steps *i over it; null when there is none.
bool long_option(int argc, char** argv, int* i, const char* name, const char** value);

// Returns true when a and b name the same file: one file under two names
// when both exist, or the same path once made absolute and normal.
bool same_file(const char* a, const char* b);

// An output being written: standard output for "-", otherwise a scratch
// file beside name that replaces it only when all of it was written.
struct output {
    const char* name;       // as the user gave it
    std::string tmp;        // the scratch file; empty for standard output
    std::FILE* f;
};

// Opens the output name into *o. Returns REPORT_OK, or REPORT_FAIL after
// printing one line on standard error.
std::int8_t open_output(const char* name, output* o);

// Finishes *o: when wrote is REPORT_OK, flushes and closes it and puts the
// scratch file in place of name; otherwise, or when that fails, removes the
// scratch file. Returns REPORT_OK, or REPORT_FAIL after printing one line
// on standard error (errno, as the failed write left it, names the cause).
std::int8_t close_output(output* o, std::int8_t wrote);

}  // namespace report
