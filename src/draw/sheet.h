// The workshop sheet as zolt-draw lays it out: what stands where on the
// paper, in millimetres from its top left corner, y down. One layout, drawn
// alike by the SVG and the PDF writers; the DXF takes the hole numbers'
// places from the same arithmetic at a scale of its own.
#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "draw/draw.h"

namespace draw {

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
constexpr const char* FONT_FAMILY = "Liberation Sans";
constexpr const char* SVG_FONTS = "'Liberation Sans', Arial, Helvetica, sans-serif";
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
constexpr int FULL_TURN_FIVES = 72;
constexpr int QUARTER_FIVES = 18;
struct turn {
    double c, s;
};

// Returns the turn by fives steps of 5 degrees, any number of them.
turn turn_of(int fives);

// Sets *dx, *dy to (ux, uy) turned by fives steps of 5 degrees.
inline void turned(double ux, double uy, int fives, double* dx, double* dy)
{
    const turn t = turn_of(fives);
    *dx = ux * t.c - uy * t.s;
    *dy = ux * t.s + uy * t.c;
}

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
    hidden,         // thin, dashed: the theoretical minimum stock
    overlap,        // a hole that cuts into another, in red
    overlap_fine,   // the same on a template
    fill,           // no line: a filled shape, black
};
struct pen_style {
    double width;           // millimetres
    const char* dashes;     // SVG's dash list in millimetres; null for a solid line
    bool red;
};
constexpr const char* OVERLAP_COLOUR = "#e00000";       // red marks a hole that cuts into another
constexpr double RED_R = 224.0 / 255.0;                 // the same for cairo
// clang-format off
constexpr pen_style PENS[] = {
    {0.5, nullptr, false},
    {0.25, nullptr, false},
    {0.18, nullptr, false},
    {0.25, "8 1.5 1.5 1.5", false},
    {0.25, "3 1.5", false},
    {0.7, nullptr, true},
    {0.25, nullptr, true},
    {0.0, nullptr, false},
};
// clang-format on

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
constexpr const char* LAYER_CLASS[] = {"frame", "stock", "centre-lines", "holes", "centre-marks", "callouts",
                                       "hole-numbers", "hole-table", "title-block", "notes", "scale-bar"};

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

// Returns the box a reader draws about t: its advance across, from its
// ascent above the baseline to its descent below it.
box text_box(const sheet_text* t);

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
};

// The type of a sheet: the size of its texts and the pitch of the hole
// table's rows. The small type is for a table that needs it: capitals of
// 2.03 mm, still legible in print; its rows just clear one another.
struct type_size {
    double text, pitch;     // millimetres
};
constexpr type_size NORMAL_TYPE = {3.5, 4.2};
constexpr type_size SMALL_TYPE = {2.95, 3.35};
constexpr double TITLE_MM = 5.0;            // the title, at most
constexpr int MAX_CALLOUTS = 8;             // more diameters than this: the table gives them

// Returns how many diameters of r's holes there are, leaving out a hole
// of no size.
int distinct_sizes(const geometry::layout* r);

// The hole table: its headings, the width of each field at its widest,
// and its rows.
constexpr int TABLE_FIELDS = 6;             // N, diameter, X, Y, angle, web
constexpr double TABLE_RULE_GAP_MM = 0.6;   // the rule under the headings takes this much more
struct table_plan {
    type_size type;
    std::string head[TABLE_FIELDS];
    double field_w[TABLE_FIELDS];
    double gap;                             // between two fields
    double w;                               // a column's width
    std::vector<hole_row> rows;
};

// Measures the hole table of d in the type t.
table_plan measure_table(const drawing* d, type_size t);

// Returns the height of a column of the table t of n rows.
double column_height(const table_plan* t, int n);

// Adds to *out a column of the table t with its rows [first, first + n),
// its top left corner at (x, y); the number of a hole that overlaps
// another in red.
void table_column(const table_plan* t, const drawing* d, int first, int n, double x, double y, sheet* out);

// The title block: the title, the unit, the scale, the paper and the
// report's name.
constexpr double TITLE_BLOCK_W = 90.0;
constexpr double TITLE_BLOCK_H = 19.5;

// Adds to *out the title block of d on the sheet *out, in unit u, its top
// left corner at (x, y).
void title_block(const drawing* d, unit u, double x, double y, sheet* out);

// The notes: what the report says of the part beyond its holes, the work
// frame, a warning when holes overlap, how to print a template; and the
// scale bar, a block of its own.
struct notes_plan {
    std::vector<std::string> lines;
    bool overlap_note;                      // the last line warns in red
    type_size type;
    double w, h;                            // the lines
    double bar_mm;                          // the scale bar's length on the paper
    std::string bar_words, bar_end;         // what the bar says of itself, at its end
    double bar_w, bar_h;                    // the bar with its words and figures
};
constexpr double NOTE_PITCH_EM = 1.25;      // from one note's baseline to the next
constexpr double BAR_GAP_MM = 1.0;          // from the bar's words to the bar
constexpr double BAR_H_MM = 1.2;
constexpr double TICK_MM = 1.2;             // the bar's tenths, below it
constexpr double TICK_GAP_MM = 0.4;         // from the tenths to the figures of its ends

// Measures the notes of d as o asks for the sheet, on paper p, in type t.
notes_plan measure_notes(const drawing* d, const options* o, paper_size p, type_size t);

// Adds the lines of the notes n to *out, their top left corner at (x, y),
// and the scale bar, its top left corner at (bx, by).
void notes_at(const notes_plan* n, double x, double y, double bx, double by, sheet* out);

// Lays out the sheet of d as o asks for it into *out: the part at o's
// scale, or at the largest standard scale at which the part and its hole
// table fit the paper, the table in columns beside it, the title block in
// the lower right corner, the notes and a scale bar. Returns false after
// printing one line on standard error: a fixed scale or a template that
// does not fit the paper, with the size it needs; a table that fits no
// scale.
bool plan_sheet(const drawing* d, const options* o, sheet* out);

constexpr double CLEAR_MM = 0.5;    // between a text and anything else
constexpr double WORD_GAP_EM = 0.6; // between two texts side by side, over their type size

// Where things stand while the part is laid out: what a hole number or a
// callout must keep clear of, in paper millimetres about the bolt circle's
// centre, and in which squares of the paper each stands, so that a text
// is held against its neighbours only.
struct scene {
    std::vector<circle_at> discs;   // the holes, discs[i] hole i: nothing stands inside or on one
    std::vector<circle_at> rings;   // circles that a text must not cross: few, held against every text
    std::vector<seg> segs;          // lines that a text must not cross
    std::vector<box> boxes;         // texts
    double text_gap = CLEAR_MM;     // between two texts side by side: more than a word space,
                                    // so that "2" and "3" are not read as 23
    std::unordered_map<std::int64_t, std::vector<int>> cells;   // the ids in each square
    std::vector<int> everywhere;    // the ids of shapes too large for squares
    mutable std::vector<std::uint32_t> seen;    // by id: the last look that met it, so that
    mutable std::uint32_t looks = 0;            // one look lists a shape once
};
constexpr double CELL_MM = 8.0;     // the side of a square
constexpr double MAX_CELLS = 4096.0;        // a shape over more squares is held against every text
constexpr std::int64_t CELL_ROW = std::int64_t{1} << 31;    // the key of a square: its row times this,
                                                            // plus its column
constexpr int ID_KINDS = 3;         // an id: index * ID_KINDS + ID_DISC, ID_SEG or ID_BOX
constexpr int ID_DISC = 0;
constexpr int ID_SEG = 1;
constexpr int ID_BOX = 2;

constexpr double MAX_SQUARE = 1e9;          // a square numbered beyond this is off the grid

// Returns true when the squares x0 to x1 across and y0 to y1 down are all
// on the grid, their keys within CELL_ROW.
inline bool on_grid(double x0, double y0, double x1, double y1)
{
    return std::fabs(x0) < MAX_SQUARE && std::fabs(x1) < MAX_SQUARE && std::fabs(y0) < MAX_SQUARE
        && std::fabs(y1) < MAX_SQUARE;
}

// Files the shape of id, within bounds, under the squares it covers.
void index_shape(scene* sc, int id, const box* bounds);

inline void add_disc(scene* sc, circle_at c)
{
    const box b = {c.x - c.r, c.y - c.r, c.x + c.r, c.y + c.r};
    sc->discs.push_back(c);
    index_shape(sc, static_cast<int>(sc->discs.size() - 1) * ID_KINDS + ID_DISC, &b);
}

inline void add_seg(scene* sc, seg s)
{
    const box b = {std::min(s.x0, s.x1), std::min(s.y0, s.y1), std::max(s.x0, s.x1), std::max(s.y0, s.y1)};
    sc->segs.push_back(s);
    index_shape(sc, static_cast<int>(sc->segs.size() - 1) * ID_KINDS + ID_SEG, &b);
}

inline void add_box(scene* sc, box b)
{
    sc->boxes.push_back(b);
    index_shape(sc, static_cast<int>(sc->boxes.size() - 1) * ID_KINDS + ID_BOX, &b);
}

// Returns the ids of what stands in the squares that b, grown by clear,
// covers, and of what is everywhere: each once.
std::vector<int> near_box(const scene* sc, const box* b, double clear);

// Returns true when the segment s passes within clear of the box b.
bool segment_meets_box(const seg* s, const box* b, double clear);

// Returns true when b keeps CLEAR_MM from every disc, ring and line of sc,
// and from every box of it CLEAR_MM above and below, text_gap beside.
bool box_clear(const scene* sc, const box* b);

// Returns true when the leader l crosses no box of sc, runs along none of
// its lines and enters no disc but disc own (-1 for none; ANY_HOLE for a
// leader that may cross holes).
constexpr int ANY_HOLE = -2;
bool leader_clear(const scene* sc, const seg* l, int own);

// The part drawn about the bolt circle's centre, y down, at s paper
// millimetres per unit, the ring turned by the work frame's angle.
struct part_view {
    const geometry::layout* r;
    part::frame turn;       // the work frame's turn alone
    double s;
};

// Sets *x, *y to where the report's point (x, y) stands in the view v.
void view_at(const part_view* v, double x, double y, double* px, double* py);

// Where a hole's number stands: the middle of its text box, its width and
// height, and the leader that joins it to its hole when it stands off.
struct number_spot {
    double x, y, w, h;
    bool leader;
    seg line;
};

// Places the number of every hole of v, in text of size millimetres,
// beyond its hole's edge, away from the centre where it is free, otherwise
// where it is nearest free, clear of every disc, ring, line and text of *sc
// and of one another; one that stands off gets a leader. Adds each, and
// its leader, to *sc.
std::vector<number_spot> place_numbers(const part_view* v, double size, scene* sc);

// What the parts of the sheet are built from: the part drawn about its
// centre, with the bounding box of all of it.
struct part_plan {
    std::vector<sheet_circle> circles;
    std::vector<sheet_line> lines;
    std::vector<sheet_fill> fills;
    std::vector<sheet_text> texts;
    box bounds;
};

// Lays out the part of d at s paper millimetres per unit, its texts of
// size millimetres: the stock and bolt circles, the centre lines, the
// holes and their centre marks (punch marks for a template), one callout
// for each diameter and the bolt circle, and the hole numbers.
part_plan lay_out_part(const drawing* d, double s, double size, bool as_template);

// Adds to *p the callouts of the part seen in v: "5× Ø0.5312" with a
// leader to a hole of that diameter (none for a hole of no size), and
// "Ø1.5450 BC" to the bolt circle, each beyond reach from the centre, in
// text of size millimetres, clear of *sc; adds them to *sc.
void place_callouts(const part_view* v, double reach, double size, scene* sc, part_plan* p);

}  // namespace draw
