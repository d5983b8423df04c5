// zolt-draw: reads the report that zolt writes and draws the part it
// describes, as an SVG page or an ASCII DXF file.
#pragma once

#include <cstdio>
#include <vector>

#include "cli/cli.h"
#include "part/part.h"
#include "report/report.h"

namespace draw {

constexpr const char* PROGNAME = "zolt-draw";       // the first word of every message
constexpr const char* OUTPUT_DEFAULT = "ZOLT.SVG";

// Output formats, told by --format or by the ending of the output's name.
enum class file_format {
    none,
    svg,
    dxf,
};

struct options {
    const char* report;     // the report to read
    const char* output;     // the drawing to write
    file_format format;     // svg or dxf
    part::frame work;       // --centre and --start-angle; the report's own frame by default
};

// Reads the command line into *o. Returns cli::args::run, or args::done
// after printing the help or the version on standard output, or
// args::usage after printing one line on standard error.
cli::args parse_args(int argc, char** argv, options* o);

// Returns the format that the ending of name asks for, .svg or .dxf in any
// case after at least one character of its own, or file_format::none.
file_format format_of(const char* name);

// Returns the radius of the circle about the bolt circle's centre that holds
// every circle of the report, so that it holds the part however it is
// turned; finite, 0 or more.
double part_extent(const geometry::layout* r);

// Returns true when every point of the drawing of r, read from the report
// name, in the work frame f is a finite number: the part, its numbers and
// its centre lines, turned and moved. Otherwise returns false after
// printing one line on standard error.
bool fits(const char* name, const geometry::layout* r, const part::frame* f);

// Which holes of a drawing cut into another.
struct overlap_marks {
    bool hole[report::MAX_HOLES];   // hole i overlaps some other
    bool any;                       // some pair overlaps
};

// Returns the marks of the holes that the overlapping pairs name.
overlap_marks mark_overlaps(const std::vector<geometry::hole_pair>& pairs);

// Sets *x, *y to where hole i's number stands, in the report's coordinates:
// gap beyond the hole's edge, away from the bolt circle's centre (above a
// hole on the centre).
void number_place(const geometry::layout* r, int i, double gap, double* x, double* y);

// Write the whole drawing of r, in the work frame f, with the overlapping
// pairs of part::overlaps marked, to out. Return false when a write failed;
// they print nothing.
bool write_svg(std::FILE* out, const geometry::layout* r, const part::frame* f,
               const std::vector<geometry::hole_pair>& pairs);
bool write_dxf(std::FILE* out, const geometry::layout* r, const part::frame* f,
               const std::vector<geometry::hole_pair>& pairs);

// Writes the drawing of r in format, in the work frame f, with its
// overlapping pairs marked, to the file name as the output module writes
// every file: through a scratch file that replaces name only when all of it
// was written. Returns false after printing one line on standard error.
bool save_drawing(const char* name, file_format format, const geometry::layout* r, const part::frame* f,
                  const std::vector<geometry::hole_pair>& pairs);

}  // namespace draw
