// ZOLT.OUT's format: the strict reader, the scanner of its numbers and the
// writer, with one set of labels for both; and the hole table as CSV, which
// zolt-fit and zolt-draw write. Nothing here prints: the reader returns how
// the reading ended and the message it makes.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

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

// How a reading of a report ended.
enum class read {
    ok,
    cannot_open,    // fopen failed, with err
    cannot_read,    // a read failed, with err
    bad_text,       // the text is not a report: note says why at line
};
struct read_result {
    read status;
    int err;            // errno's value, for cannot_open and cannot_read
    long line;          // the line, from 1, for bad_text
    std::string note;   // what is wrong there, "expected 5 numbers", for bad_text
};

// Reads the report named name into *r, of which what is read is set, and
// returns how the reading ended. Prints nothing.
read_result read_report(const char* name, geometry::layout* r);

// Returns the message of a reading that failed, without the program's name:
// "cannot open NAME: REASON", "cannot read NAME: REASON" or
// "NAME:LINE: NOTE", the name shown on one line (text::shown).
std::string read_message(const char* name, const read_result* got);

// Writes the report of layout p to f, every figure with four decimals.
// Returns false when a write failed; prints nothing.
bool write_report(std::FILE* f, const geometry::layout* p);

// One hole's record in the CSV hole table, each field as it is written.
struct csv_hole {
    std::string n, d, x, y, angle;
};

// Writes the hole table as CSV (RFC 4180): the header line
// "n,diameter,x,y,angle_deg", or with the lengths' unit when it is known
// ("mm": "n,diameter_mm,x_mm,y_mm,angle_deg"), then one record a hole,
// every line ended by CR LF. No field holds a comma, a quote or a line
// end, so none is quoted. Returns false when a write failed; prints
// nothing.
bool write_csv(std::FILE* f, const std::vector<csv_hole>& holes, const char* unit);

}  // namespace report
