// zolt-draw: reads the report that zolt writes and draws the part it
// describes: a workshop sheet as an SVG page or a PDF, the part full size
// as an ASCII DXF file, the hole table as CSV, or the outlines to cut it
// from as DXF or SVG.
//
// The folder, in the order a run goes through it:
//   run.cpp             the run, and every message but the command line's
//   parse_args.cpp      the command line
//   drawing_of.cpp      the report as a drawing: its frame, its title, its overlaps
//   part_extent.cpp, fits.cpp   how far the part reaches, and whether a drawing of it can
//   scene.cpp           the spatial index that keeps the texts clear of all else
//   lay_out_part.cpp, place_numbers.cpp, place_callouts.cpp
//                       the part about its centre: circles, holes, numbers, callouts
//   plan_sheet.cpp      the sheet: its scale, and where the part and each block stand;
//   plan_any_sheet.cpp  the same, a dense ring's numbers fanned out where the fan fits
//   hole_table.cpp, title_block.cpp, notes.cpp, paper_dims.cpp
//                       the sheet's blocks, and its paper
//   plan_dxf.cpp        the DXF: the part full size, its numbers, its table
//   plan_cut.cpp        the file to cut: the outlines alone, in cutting order
//   write_svg.cpp, write_pdf.cpp (no_pdf.cpp without cairo), write_dxf.cpp, write_csv.cpp,
//   write_cut.cpp (the cut file's DXF and SVG)
//                       one writer per format, each of a finished plan; they print nothing
//   text_width.cpp, turn_of.cpp, plain_text.cpp, hole_row_of.cpp, number_form.cpp,
//   callout_face.cpp    the type's widths, turns in steps of 5 degrees, text fit to
//                       draw, a row of the hole table, a number as the standard writes
//                       it, what a callout says and the frames about it
// This header is the folder's face, for main, the tests and the fuzzers;
// sheet.h is what its own files share.
#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "cli/cli.h"
#include "part/part.h"
#include "report/report.h"

namespace draw {

constexpr const char* PROGNAME = "zolt-draw";       // the first word of every message
constexpr const char* OUTPUT_DEFAULT = "ZOLT.SVG";
constexpr const char* TITLE_DEFAULT = "BOLT CIRCLE LAYOUT";     // no --title and no data file's
constexpr bool PDF_BUILT = ZOLT_DRAW_PDF;           // false when built without cairo

// One run of zolt-draw on its command line: reads the report, lays out the
// drawing and writes it. Returns the exit status: 0 drawn, 1 refused or
// failed (after one line on standard error), 2 usage error.
int run(int argc, char** argv);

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

// The drafting standard whose conventions a sheet follows: its number
// forms, its multiplicity sign, its projection symbol, the basic box.
enum class standard {
    iso,        // ISO 128/129: 5× Ø11, first angle
    asme,       // ASME Y14.5: 5X Ø.5312, third angle, the bolt circle boxed as basic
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
    cli::part_size size;    // --stock, --bore and --thickness; 0 each when not given
    bool cut;               // --cut: only the outlines to cut, as DXF or SVG
    standard conventions;   // --standard; asme with --units in, else iso
    double depth;           // --depth: each hole's depth; 0 when not given
    double position_tol;    // --position-tolerance: the holes' position, a diameter; 0 for none
    const char* tolerance;  // --tolerance: the general tolerance note; null for none
    const char *drawing_number, *revision, *material, *drawn_by, *date;  // the title block's; null each
};

// Reads the command line into *o. Returns cli::args::run, or args::done
// after printing the help or the version on standard output, or
// args::usage after printing one line on standard error.
cli::args parse_args(int argc, char** argv, options* o);

// The endings that choose a format when --format names none, in any case,
// after at least one character of the file's own name: "a.SVG", not ".svg"
// (cli::format_of).
constexpr cli::named<file_format> ENDINGS[] = {
    {".svg", file_format::svg},
    {".dxf", file_format::dxf},
    {".pdf", file_format::pdf},
    {".csv", file_format::csv},
};

// Returns text fit for a drawing: valid UTF-8 (a byte that is not, '?'),
// every control character a blank, blanks trimmed, at most TEXT_CAP bytes
// of whole characters.
constexpr std::size_t TEXT_CAP = 200;
std::string plain_text(const char* text);

// ---- the drawing: the report as every writer draws it

// Which holes of a drawing cut into another.
struct overlap_marks {
    bool hole[report::MAX_HOLES];   // hole i overlaps some other
    bool any;                       // some pair overlaps
};

// The workshop's part of a drawing: the standard it follows, the holes'
// depth and tolerances, and the title block's fields, each plain_text,
// empty when not given.
struct workshop {
    standard conventions;
    double depth;           // 0: THRU when the thickness is known, else no word
    double position_tol;    // 0: no feature control frame
    std::string tolerance, drawing_number, revision, material, drawn_by, date;
};

struct drawing {
    const geometry::layout* r;
    part::frame work;
    overlap_marks marks;
    std::string title;      // plain_text
    std::string report;     // the report's name, plain_text
    unit units;
    cli::part_size size = {};   // the stock, bore and thickness chosen; 0 each when not
    workshop shop = {};
    part::spacing_kind spacing = part::spacing_kind::arc;  // what the report's spacing line is
    bool fan = true;            // a ring too dense to number about its holes has its numbers fanned
                                // out beyond it; false where the fan leaves the sheet no room
};

// Returns the drawing of r, read from o's report, with its overlapping
// pairs: the title --title gives, else the data file's, else
// TITLE_DEFAULT. Reads the data file beside the report for it.
drawing drawing_of(const geometry::layout* r, const options* o, const std::vector<geometry::hole_pair>& pairs);

// Returns the radius of the circle about the bolt circle's centre that holds
// every circle of the report, so that it holds the part however it is
// turned; finite, 0 or more.
double part_extent(const geometry::layout* r);

// Returns true when every point of the drawing of r in the work frame f is
// a finite number: the part, its numbers and its centre lines, turned and
// moved, and a DXF's table beside it.
bool fits(const geometry::layout* r, const part::frame* f);

// The row of the hole table for one hole, as every format writes it: in
// work coordinates, four decimals; in the report's own frame the report's
// own digits.
constexpr int TABLE_FIELDS = 6;             // N, diameter, X, Y, angle, web
struct hole_row {
    std::string n, d, x, y, angle, web;     // web: to the next hole; "none" for one hole
};

// Returns the row of hole i of r in the work frame f.
hole_row hole_row_of(const geometry::layout* r, const part::frame* f, int i);

// Returns the report's fixed four-decimal text as standard c writes a
// number of unit u: ISO, and ASME in millimetres, without the zeros after
// the last digit that counts ("11.0000" 11, "0.5000" 0.5); ASME in inches
// with the four places and without the zero before the point (.5312). A
// length is so written; an angle only loses its trailing zeros under ISO.
// Every digit shown is the report's: only zeros go.
std::string number_form(const std::string& fixed, standard c, unit u, bool length);

// Returns number_form of v written with four decimals.
std::string number_form_of(double v, standard c, unit u, bool length);

// Returns true when every hole of r has the one diameter and the holes
// stand equally spaced round the circle, to the report's rounding of the
// angles: the callout says EQ SP.
bool equally_spaced(const geometry::layout* r);

// ---- the sheet: what stands where on the paper, in millimetres from its
// top left corner, y down; drawn alike by the SVG and the PDF writers

constexpr double MM_PER_IN = 25.4;

// A sheet of paper, landscape: its size and its frame.
struct paper_size {
    const char* name;       // as --paper names it
    const char* shown;      // as the title block shows it
    double w, h;            // millimetres
    bool inch;              // a US size: its scale bar, without --units, is 4 in
};

// Returns the size of p.
paper_size paper_dims(paper p);

// Returns what the title block says of the scale q of a drawing in unit u:
// "2:1", "1:10"; for unit::none, where a true ratio is unknown, "50
// mm/unit".
std::string ratio_text(ratio q, unit u);

// Type: Liberation Sans, metric for metric Arial and Helvetica. Heights
// over the type size (the em).
constexpr double ASCENT = 0.905;        // the box a reader draws about a line of text
constexpr double DESCENT = 0.212;
constexpr double CAP_HEIGHT = 0.688;    // of "H"

// Returns the advance of text at size millimetres, in millimetres: the
// font's own widths for the characters it knows, 1 em for any other.
double text_width(const char* text, double size, bool bold);

// Returns true when text_width knows every character of text, so that a
// writer may hold the text to that width.
bool text_exact(const char* text);

// The layout's arithmetic is + - * / and sqrt alone, which IEEE rounds
// alike everywhere, so that a sheet is the same from any C library (the
// page's programs have their own).

// Returns the length of (x, y), scaled so that no square overflows.
inline double length_of(double x, double y)
{
    const double m = std::max(std::fabs(x), std::fabs(y));
    if (m == 0.0 || !(m <= DBL_MAX))
        return m;
    const double a = x / m;
    const double b = y / m;
    return m * std::sqrt(a * a + b * b);
}

// A turn by a whole number of steps of 5 degrees, counter-clockwise on the
// paper's axes as they are drawn: its cosine and sine.
struct turn {
    double c, s;
};

// Returns the turn by fives steps of 5 degrees, any number of them.
turn turn_of(int fives);

// Shapes in paper millimetres: a box along the axes, a line, a circle.
struct box {
    double x0, y0, x1, y1;
};
struct seg {
    double x0, y0, x1, y1;
};
struct circle_at {
    double x, y, r;
};

// The lines of the sheet, by what they draw (ISO 128: thick 0.5, thin 0.25).
enum class pen {
    thick,          // holes, the recommended stock, the frame and the blocks
    thin,           // leaders, rules, ticks
    fine,           // centre marks, punch marks, a template's holes
    centre,         // thin, long dash and dot: centre lines and the bolt circle
    phantom,        // thin, long dash and two short: the theoretical minimum stock
    overlap,        // a hole that cuts into another, in red
    overlap_fine,   // the same on a template
    fill,           // no line: a filled shape, black
};

// What an element belongs to: a group of the SVG, of that class, drawn in
// this order.
enum class layer {
    frame,
    stock,
    centre_lines,
    holes,
    marks,
    callouts,
    numbers,
    table,
    title_block,
    notes,
    scale_bar,
    NLAYERS,
};

struct sheet_circle {
    layer l;
    pen p;
    double x, y, r;
    const char* cls;        // its class in the SVG; null for none
    int hole;               // the hole it draws; -1 for none
};
struct sheet_line {
    layer l;
    pen p;
    double x0, y0, x1, y1;
    int hole = -1;          // the hole a leader stands for; -1 for none
    const char* cls = nullptr;  // its class in the SVG; null for none
};
// A filled shape of three or four corners: an arrowhead, a bar.
struct sheet_fill {
    layer l;
    int n;
    double x[4], y[4];
    bool red;
    const char* cls;        // its class in the SVG; null for none
};
enum class align {
    start,
    middle,
    end,
};
struct sheet_text {
    layer l;
    double x, y;            // where its baseline starts, is centred or ends
    double size;            // the type size, millimetres
    align a;
    bool bold, red;
    std::string text;       // UTF-8
    double w;               // its width by text_width
    const char* cls;        // its class in the SVG; null for none
    int index;              // the hole it stands for; -1 for none
};

struct sheet {
    paper_size paper;
    std::string title;      // for the PDF's own title
    double s;               // paper millimetres per unit of the report
    double cx, cy;          // the bolt circle's centre on the paper
    ratio scale;            // as the title block states it
    std::vector<sheet_circle> circles;
    std::vector<sheet_line> lines;
    std::vector<sheet_fill> fills;
    std::vector<sheet_text> texts;
    int pages = 1;          // 2: the hole table on a page of its own, the paper's height below the
                            // first; every element stands on the page its y falls in; each
                            // page's title block says which of pages it is
};

constexpr double TITLE_BLOCK_W = 100.0;     // the title block, in the lower right corner
constexpr double TITLE_BLOCK_H = 22.0;

// Whether a sheet was laid out, and when not, the sizes that say why.
enum class planned {
    ok,
    no_room,            // at the fixed scale the part needs w by h; the table leaves it no room
    too_large,          // at the fixed scale the part needs w by h; the roomiest way leaves it
                        // room_w by room_h
    table_too_wide,     // the table's columns, w wide in the small type, fit no way
    no_scale,           // at the least scale tried the part's numbers and notes alone need w by h
};
struct plan_outcome {
    planned what;
    double w, h;                // millimetres
    double room_w, room_h;
};

// Lays out the sheet of d as o asks for it into *out: the part at o's
// scale, or at the largest standard scale at which the part and its hole
// table fit the paper, the table in columns beside it, the title block in
// the lower right corner, the notes and a scale bar. At a fixed scale, a
// part that fits the paper but not beside the table gets the page alone,
// and the table a second page with its own frame and title block; with
// second_page, so does a part at the scale that fits, which then fits the
// page alone. Prints nothing.
plan_outcome plan_sheet(const drawing* d, const options* o, bool second_page, sheet* out);

// Lays out the sheet of d as plan_sheet does: the numbers of a ring too
// dense to number about its holes in a fan beyond it, or, where the fan
// leaves the sheet no room beside the table, about the holes as they fit,
// or at a fitting scale the fan with the table on a second page where that
// draws the part larger; else the packed numbers with the table on a second
// page. Returns the outcome of the fan's sheet beside the table when none
// is laid out. Prints nothing.
plan_outcome plan_any_sheet(const drawing* d, const options* o, sheet* out);

// ---- the spatial index that the layout keeps its texts apart with

constexpr double CLEAR_MM = 0.5;    // between a text and anything else
constexpr int ANY_HOLE = -2;        // a leader that may cross every hole
constexpr int LEADER_MAY_RUN_ALONG = 1;     // scene::leader_clear's leeway
constexpr int LEADER_MAY_CROSS = 2;

// Where things stand while the part is laid out: what a hole number or a
// callout must keep clear of, in paper millimetres about the bolt circle's
// centre, filed under the squares of the paper that each covers, so that a
// text is held against its neighbours only.
class scene {
public:
    // text_gap: between two texts side by side; more than a word space, so
    // that "2" and "3" are not read as 23.
    explicit scene(double text_gap);

    void add_disc(circle_at c);     // a hole: nothing stands inside or on it
    void add_ring(circle_at c);     // a circle no text may cross; few, held against every text
    void add_seg(seg s);            // a line no text may cross
    void add_leader(seg s);         // a leader: a line no text and no other leader may cross
    void add_box(box b);            // a text, an arrowhead

    // Returns true when b keeps CLEAR_MM from every disc, ring and line, and
    // from every box CLEAR_MM above and below, text_gap beside.
    bool box_clear(const box* b) const;

    // Returns true when the leader l crosses no box, no other leader
    // (unless leeway has LEADER_MAY_CROSS) and runs along no line (unless
    // LEADER_MAY_RUN_ALONG: a leader straight out from the centre may lie on
    // a centre line), and enters no disc but disc own (-1 for none; ANY_HOLE
    // for a leader that may cross holes).
    bool leader_clear(const seg* l, int own, int leeway = 0) const;

private:
    void index_shape(int id, const box* bounds);
    std::vector<int> near_box(const box* b, double clear) const;

    std::vector<circle_at> discs;       // in the order added: leader_clear's own is a place here
    std::vector<circle_at> rings;
    std::vector<seg> segs;
    std::vector<bool> is_leader;        // by seg
    std::vector<box> boxes;
    double text_gap;
    std::unordered_map<std::int64_t, std::vector<int>> cells;  // the ids in each square
    std::vector<int> everywhere;        // the ids of shapes too large for squares
    mutable std::vector<std::uint32_t> seen;    // by id: the last look that met it, so that
    mutable std::uint32_t looks = 0;            // one look lists a shape once
};

// Returns true when the segment s passes within clear of the box b.
bool segment_meets_box(const seg* s, const box* b, double clear);

// ---- the DXF: the part full size in work coordinates, its numbers where a
// sheet would put them, its title, unit and hole table beside it

enum class dxf_layer {
    holes,
    overlap,        // holes that cut into another, in red
    numbers,
    center,
    stock,
    title,
    table,
};
enum class dxf_line_type {
    of_layer,       // the layer's own
    continuous,
    center,
    phantom,
};
enum class dxf_kind {
    circle,         // a POINT when its diameter is 0
    line,
    text,
};
struct dxf_entity {
    dxf_kind kind;
    dxf_layer layer;
    dxf_line_type ltype;        // of a circle or a line
    double x0, y0, x1, y1;      // a circle's centre, a line's ends, a text's point
    double size;                // a circle's diameter, a text's height
    std::string words;          // a text's, UTF-8
    int halign, valign;         // a text's alignment on its point; 0 and 0 left on its baseline
};
struct dxf_plan {
    unit units;
    double lo_x, lo_y, hi_x, hi_y;      // everything drawn
    double ltscale;                     // $LTSCALE
    std::vector<dxf_entity> entities;   // in the order the file gives them
};

// Lays out the DXF of d. Prints nothing.
dxf_plan plan_dxf(const drawing* d);

// ---- the file to cut: the closed outlines alone, full size in work
// coordinates, in the order a cutting table takes them

struct cut_circle {
    double x, y, d;
};
struct cut_plan {
    unit units;
    double cx, cy;                      // the outside's centre
    double stock;                       // the outside's diameter
    std::vector<cut_circle> circles;    // every hole of some size, in its order, then the bore, then the outside
};

// Returns the outlines of d's part: the stock d's options give, or else
// the report's recommended; the bore when there is one. Prints nothing.
cut_plan plan_cut(const drawing* d, const cli::part_size* size);

// ---- the writers

// Write the whole drawing to out: the sheet s as SVG or PDF, the plan p as
// DXF, d's hole table as CSV. Return false when a write failed; they print
// nothing.
bool write_svg(std::FILE* out, const sheet* s);
bool write_pdf(std::FILE* out, const sheet* s);
bool write_dxf(std::FILE* out, const dxf_plan* p);
bool write_csv(std::FILE* out, const drawing* d);

// Write the outlines of p to out: as CIRCLEs on the one layer CUT of a DXF
// file, or as the circles of an SVG file whose width and height are its
// size in its unit, strokes only. Return false when a write failed.
bool write_cut_dxf(std::FILE* out, const cut_plan* p);
bool write_cut_svg(std::FILE* out, const cut_plan* p);

}  // namespace draw
