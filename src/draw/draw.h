// zolt-draw: reads the report that zolt writes and draws the part it
// describes: a workshop sheet as an SVG page or a PDF, the part full size
// as an ASCII DXF file, or the hole table as CSV.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "part/part.h"
#include "report/report.h"

namespace draw {

constexpr const char* PROGNAME = "zolt-draw";       // the first word of every message
constexpr const char* OUTPUT_DEFAULT = "ZOLT.SVG";
constexpr const char* TITLE_DEFAULT = "BOLT CIRCLE LAYOUT";     // no --title and no data file's
constexpr bool PDF_BUILT = ZOLT_DRAW_PDF;           // false when built without cairo

// Output formats, told by --format or by the ending of the output's name.
enum class file_format {
    none,
    svg,
    dxf,
    pdf,
    csv,
};

// The report's length unit, as --units names it; none when not given.
enum class unit {
    none,
    in,
    mm,
};

// The sheets, landscape.
enum class paper {
    a4,
    a3,
    letter,
    tabloid,
};

// A scale as a drawing states it, up:down, one of the two 1; FIT for
// "the largest that fits".
struct ratio {
    double up, down;
};
constexpr ratio FIT = {0.0, 0.0};

struct options {
    const char* report;     // the report to read
    const char* output;     // the drawing to write
    file_format format;
    part::frame work;       // --centre and --start-angle; the report's own frame by default
    const char* title;      // --title; null for the data file's
    unit units;             // --units; unit::none
    ratio scale;            // --scale, 1:1 for --template; FIT by default
    paper sheet;            // --paper; A4
    bool as_template;       // --template: a 1:1 sheet to punch the holes from
};

// Reads the command line into *o. Returns cli::args::run, or args::done
// after printing the help or the version on standard output, or
// args::usage after printing one line on standard error.
cli::args parse_args(int argc, char** argv, options* o);

// Returns the format that the ending of name asks for, .svg, .dxf, .pdf or
// .csv in any case after at least one character of its own, or
// file_format::none.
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

// Returns text fit for a drawing: valid UTF-8 (a byte that is not, '?'),
// every control character a blank, blanks trimmed, at most TEXT_CAP bytes
// of whole characters.
constexpr std::size_t TEXT_CAP = 200;
std::string plain_text(const char* text);

// Returns v with the report's four decimals, as "%.4f" writes it.
std::string fixed4(double v);

// The row of the hole table for one hole, as every format writes it: in
// work coordinates, four decimals; in the report's own frame the report's
// own digits.
struct hole_row {
    std::string n, d, x, y, angle, web;     // web: to the next hole; "none" for one hole
};

// Returns the row of hole i of r in the work frame f.
hole_row hole_row_of(const geometry::layout* r, const part::frame* f, int i);

// What every writer draws from: the report, where it stands, which holes
// overlap, and what the sheet says of it.
struct drawing {
    const geometry::layout* r;
    part::frame work;
    overlap_marks marks;
    std::string title;      // plain_text
    std::string report;     // the report's name, plain_text
    unit units;
};

// Returns the drawing of r, read from o's report, with its overlapping
// pairs: the title --title gives, else the data file's, else
// TITLE_DEFAULT. Reads the data file beside the report for it.
drawing drawing_of(const geometry::layout* r, const options* o, const std::vector<geometry::hole_pair>& pairs);

struct sheet;   // sheet.h

// Write the whole drawing to out: the sheet s as SVG or PDF, the part d
// as DXF, d's hole table as CSV. Return false when a write failed; they
// print nothing.
bool write_svg(std::FILE* out, const sheet* s);
bool write_pdf(std::FILE* out, const sheet* s);
bool write_dxf(std::FILE* out, const drawing* d);
bool write_csv(std::FILE* out, const drawing* d);

// Writes d in format to the file name (s, the sheet, for SVG and PDF),
// through a temp file beside it that replaces name only when all of it was
// written. Returns false after printing one line on standard error.
bool save_drawing(const char* name, file_format format, const drawing* d, const sheet* s);

}  // namespace draw
