// zolt-fit: the least bolt circle for a data file from the command line,
// with the spacing measured as zolt measures it, along the circle, or as the
// true web of metal between every two holes; the layout as a report, JSON
// or CSV. The run (fit::run) reads, solves and writes; only it prints.
#pragma once

#include <cstdio>

#include "cli/cli.h"
#include "data/data.h"
#include "geometry/geometry.h"

namespace fit {

constexpr const char* PROGNAME = "zolt-fit";

enum class model {
    arc,
    web,
};

enum class file_format {
    report,
    json,
    csv,
};

// What the command line asks for.
struct options {
    const char* data;           // the data file to read
    const char* output;         // the file to write, "-" for standard output
    file_format format;
    model m;
    double spacing;
    bool have_bcd;
    double bcd;                 // the bolt circle to use, when have_bcd
    bool best_order;            // the holes in the order whose web minimum is least
    const char* write_data;     // the data file to write in that order; null for none
};

// Reads the command line into *o. Returns cli::args::run, or done after
// printing the help or the version, or usage after printing one line on
// standard error.
cli::args parse_args(int argc, char** argv, options* o);

// One run of zolt-fit on its command line: reads the data file, works out
// the layout and writes it. Returns the exit status: 0 written, 1 refused
// or failed (after one line on standard error), 2 usage error.
int run(int argc, char** argv);

// What a run works out.
struct result {
    model m;
    double spacing;             // the spacing asked for
    double min_bcd;             // the least bolt circle, in the order laid out
    bool converged;             // whether the search for it converged
    bool best_order;            // whether the order was sought
    geometry::web_order order;  // the order laid out, when best_order
    int bad_hole;               // the negative hole of outcome::negative_diameter
    geometry::layout laid;      // at the bolt circle used: min_bcd, or the one asked for,
                                // or with the web and no bcd asked for, min_bcd rounded up
                                // to the report's four decimals
};

enum class outcome {
    ok,
    negative_spacing,           // the web model takes no negative web
    negative_diameter,          // nor a negative hole
    below_minimum,              // the bolt circle asked for is below the least one
    out_of_range,               // some figure of the layout is not a finite number
};

// Works out the least bolt circle of the ring (at least one hole) for the
// spacing in model m, with best the order of the holes whose least circle
// is least (the web model only), and lays the ring out in that order on the
// circle of diameter *bcd when bcd is not null; otherwise on the least
// circle, in the web model rounded up to four decimals where the ring
// still holds there. Fills *r as far as it got.
outcome solve(const data::ring* holes, model m, double spacing, const double* bcd, result* r,
              bool best = false);

// Returns the least diameter of four decimals, as the report prints it, at
// or above min_bcd on which the ring keeps its web s; min_bcd itself when
// no such diameter is near or four decimals do not reach its last digit.
double report_bcd(const data::ring* holes, double min_bcd, double s);

// Writes the data file of text again with its values in order (order[k]
// the index of the k-th), each value's line moved whole, every other line
// where it stood. Returns false when a write failed.
bool write_data(std::FILE* f, const data::file_text* text, int n, const int* order);

// Writes the whole result as JSON, every number in the shortest form that
// reads back as the same double. Returns false when a write failed.
bool write_json(std::FILE* f, const result* r);

// Writes the holes as CSV (report::write_csv), every number as in the JSON.
// Returns false when a write failed.
bool write_csv(std::FILE* f, const geometry::layout* p);

// Sets text (room for NUMBER_ROOM bytes) to the shortest decimal form of the
// finite v that reads back as v.
constexpr int NUMBER_ROOM = 32;
void shortest(double v, char* text);

}  // namespace fit
