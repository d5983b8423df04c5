// ZOLT.OUT's format: the strict reader, the scanner of its numbers and the
// writer, with one set of labels for both.
#pragma once

#include <cstdio>
#include <string>

#include "data/data.h"
#include "geometry/geometry.h"

namespace report {

constexpr int MAX_HOLES = data::MAX_HOLES;          // a report holds at most this many holes
constexpr const char* REPORT_DEFAULT = "ZOLT.OUT";
constexpr int FIRST_HOLE_LINE = 6;                  // hole i stands on line FIRST_HOLE_LINE + i, from 1

// What scan_number found.
enum class scan {
    ok,
    bad,        // not a number of the report's shape
    infinite,   // inf, nan, or digits beyond the range of a double
};

// Scans a number in the form zolt writes with "%.4lf" or "%+.4lf": an
// optional sign, digits, a point and exactly four digits. Reads from p up to
// end at most; sets *stop to the first character after the number and *v
// to its value. Returns scan::ok, scan::bad (nothing of that form at p) or
// scan::infinite (inf or nan in any case, or a value beyond a double).
scan scan_number(const char* p, const char* end, const char** stop, double* v);

// Reads the report named name into *r. Returns false after printing one
// line on standard error, under the program's name progname, that names the
// file and, for text that is not a report, the line.
bool read_report(const char* progname, const char* name, geometry::layout* r);

// Writes the report of layout p to f, every figure with four decimals.
// Returns false when a write failed; prints nothing.
bool write_report(std::FILE* f, const geometry::layout* p);

// The companion tools' output files.
constexpr const char* STDOUT_NAME = "-";            // "-o -": standard output

}  // namespace report
