// zolt-fit: the least bolt circle for a data file from the command line,
// with the spacing measured as zolt measures it, along the circle, or as the
// true web of metal between every two holes; the layout as a report, JSON
// or CSV.
#pragma once

#include <cstdio>

#include "data/data.h"
#include "geometry/geometry.h"

namespace fit {

constexpr const char* PROGNAME = "zolt-fit";

enum class model { arc, web };

// What a run works out.
struct result {
    model m;
    double spacing;             // the spacing asked for
    double min_bcd;             // the least bolt circle
    bool converged;             // whether the search for it converged
    geometry::layout laid;      // at the bolt circle used: min_bcd, or the one asked for
};

enum class outcome {
    ok,
    negative_spacing,           // the web model takes no negative web
    negative_diameter,          // nor a negative hole
    below_minimum,              // the bolt circle asked for is below the least one
    out_of_range,               // some figure of the layout is not a finite number
};

// Works out the least bolt circle of the ring (at least one hole) for the
// spacing in model m, and lays the ring out on it, or on the circle of
// diameter *bcd when bcd is not null. Fills *r as far as it got.
outcome solve(const data::ring* holes, model m, double spacing, const double* bcd, result* r);

// Writes the whole result as JSON, every number in the shortest form that
// reads back as the same double. Returns false when a write failed.
bool write_json(std::FILE* f, const result* r);

// Writes the holes as CSV with the header n,diameter,x,y,angle_deg, every
// number as in the JSON. Returns false when a write failed.
bool write_csv(std::FILE* f, const geometry::layout* p);

// Sets text (room for NUMBER_ROOM bytes) to the shortest decimal form of the
// finite v that reads back as v.
constexpr int NUMBER_ROOM = 32;
void shortest(double v, char* text);

}  // namespace fit
