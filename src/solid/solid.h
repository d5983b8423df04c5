// zolt-solid: reads the report that zolt writes and makes the part as a
// solid for CAD: the disc of the chosen stock with the centre bore and every
// hole through it, as one solid in a STEP file (AP214), or a mesh of it as
// STL, for printing a drilling jig.
//
// The folder, in the order a run goes through it:
//   run.cpp             the run, and every message but the command line's
//   parse_args.cpp      the command line
//   part_of.cpp         the report as the part: its centre, outside, bore and holes
//   make_solid.cpp      the solid through OpenCASCADE, and its STEP and STL
//                       (no_step.cpp in a build without it)
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "cli/cli.h"
#include "part/part.h"
#include "report/report.h"

namespace solid {

constexpr const char* PROGNAME = "zolt-solid";      // the first word of every message
constexpr const char* OUTPUT_DEFAULT = "ZOLT.STEP";
constexpr const char* TITLE_DEFAULT = "BOLT CIRCLE LAYOUT";     // no --title and no data file's
constexpr bool STEP_BUILT = ZOLT_SOLID_STEP;        // false when built without OpenCASCADE

// The mesh of an STL keeps within this of the true surface, by unit.
constexpr double CHORD_MM = 0.01;
constexpr double CHORD_IN = 0.0005;

// One run of zolt-solid on its command line: reads the report, makes the
// solid and writes it. Returns the exit status: 0 written, 1 refused or
// failed (after one line on standard error), 2 usage error.
int run(int argc, char** argv);

// Output formats, told by --format or by the ending of the output's name.
enum class file_format {
    none,
    step,
    stl,
};

// The report's length unit, as --units names it.
enum class unit {
    in,
    mm,
};

struct options {
    const char* report;         // the report to read
    const char* output;         // the file to write
    file_format format;
    unit units;                 // --units, required
    cli::part_size size;        // --stock, --bore and --thickness (required); 0 when not given
    part::frame work;           // --centre and --start-angle
    const char* title;          // --title; null for the data file's
    bool allow_overlap;         // --allow-overlap
};

// Reads the command line into *o. Returns cli::args::run, or args::done
// after printing the help or the version on standard output, or
// args::usage after printing one line on standard error.
cli::args parse_args(int argc, char** argv, options* o);

// The endings that choose a format when --format names none, in any case,
// after at least one character of the file's own name.
constexpr cli::named<file_format> ENDINGS[] = {
    {".step", file_format::step},
    {".stp", file_format::step},
    {".stl", file_format::stl},
};

// The part as it is made, in the work frame, in the report's unit: a disc
// from z = 0 up to the thickness about (cx, cy), the bore and every hole
// through it. A hole of diameter 0 is not made.
struct solid_part {
    double cx, cy;
    double stock, bore, thickness;      // bore 0 for none
    int nholes;
    double x[report::MAX_HOLES], y[report::MAX_HOLES], d[report::MAX_HOLES];
};

// Returns the part of r as o asks for it: the stock o gives or the
// report's recommended, the holes in o's work frame.
solid_part part_of(const geometry::layout* r, const options* o);

// The solid as OpenCASCADE holds it; opaque to all but make_solid.cpp.
struct shape;
struct shape_free {
    void operator()(shape* s) const;
};
using shape_ptr = std::unique_ptr<shape, shape_free>;

// What became of a solid.
struct made {
    bool built;         // the boolean cut ran and gave a valid shape
    int solids;         // how many solids it left: 1 when the part is whole
};

// Makes the solid of p into *out: the disc less one boolean cut of the
// bore and every hole together. Prints nothing.
made make_solid(const solid_part* p, shape_ptr* out);

// Write s whole to f: as an AP214 STEP file in unit u with title as the
// product's name, or as a binary STL meshed within the chord of u. Return
// false when a write failed; they print nothing.
bool write_step(std::FILE* f, const shape* s, unit u, const std::string& title);
bool write_stl(std::FILE* f, const shape* s, unit u);

}  // namespace solid
