// What the files of zolt-draw share among themselves and nobody else reads:
// the pens and layers as the writers draw them, the part drawn about its
// centre, and the blocks of the sheet before they are placed.
#pragma once

#include <string>
#include <vector>

#include "draw/draw.h"

namespace draw {

constexpr int DXF_INSUNITS_IN = 1;          // a DXF's $INSUNITS: inches
constexpr int DXF_INSUNITS_MM = 4;          // millimetres
constexpr int ALIGN_A = 65;                 // the one alignment a DXF's linetype may have

// The DXF's group codes.
constexpr int CODE_ENTITY = 0;
constexpr int CODE_TEXT = 1;                // also a TEXT's words
constexpr int CODE_NAME = 2;
constexpr int CODE_DESCRIPTION = 3;
constexpr int CODE_LTYPE = 6;
constexpr int CODE_LAYER = 8;
constexpr int CODE_VARIABLE = 9;
constexpr int CODE_X = 10;
constexpr int CODE_X2 = 11;                 // a LINE's end, a TEXT's alignment point
constexpr int CODE_Y = 20;
constexpr int CODE_Z = 30;
constexpr int CODE_RADIUS = 40;             // also a real of the header, the pattern length,
                                            // a TEXT's height
constexpr int CODE_DASH = 49;
constexpr int CODE_COLOUR = 62;
constexpr int CODE_FLAGS = 70;              // also an integer of the header
constexpr int CODE_ALIGN = 72;              // also a TEXT's horizontal alignment
constexpr int CODE_DASHES = 73;             // also a TEXT's vertical alignment

constexpr const char* FONT_FAMILY = "Liberation Sans";
constexpr unsigned char CONTINUATION_MASK = 0xc0;  // UTF-8: 10xxxxxx goes on a character
constexpr unsigned char CONTINUATION = 0x80;
constexpr const char* SVG_FONTS = "'Liberation Sans', Arial, Helvetica, sans-serif";

struct pen_style {
    double width;           // millimetres
    const char* dashes;     // SVG's dash list in millimetres; null for a solid line
    bool red;
};
constexpr const char* OVERLAP_COLOUR = "#e00000";       // red marks a hole that cuts into another
constexpr double RED_R = 224.0 / 255.0;                 // the same for cairo
// By enum class pen.
// clang-format off
constexpr pen_style PENS[] = {
    {0.5, nullptr, false},
    {0.25, nullptr, false},
    {0.18, nullptr, false},
    {0.25, "8 1.5 1.5 1.5", false},
    {0.25, "8 1.5 1.5 1.5 1.5 1.5", false},
    {0.7, nullptr, true},
    {0.25, nullptr, true},
    {0.0, nullptr, false},
};
// clang-format on

// By enum class layer.
constexpr const char* LAYER_CLASS[] = {"frame", "stock", "centre-lines", "holes", "centre-marks", "callouts",
                                       "hole-numbers", "hole-table", "title-block", "notes", "scale-bar"};

// Returns the box a reader draws about t: its advance across, from its
// ascent above the baseline to its descent below it.
box text_box(const sheet_text* t);

// Sets *dx, *dy to (ux, uy) turned by fives steps of 5 degrees.
inline void turned(double ux, double uy, int fives, double* dx, double* dy)
{
    const turn t = turn_of(fives);
    *dx = ux * t.c - uy * t.s;
    *dy = ux * t.s + uy * t.c;
}

// The type of a sheet: the size of its texts and the pitch of the hole
// table's rows. The small type is for a table that needs it: capitals of
// 2.03 mm, still legible in print; its rows just clear one another.
struct type_size {
    double text, pitch;     // millimetres
};
constexpr type_size NORMAL_TYPE = {3.5, 4.2};
constexpr type_size SMALL_TYPE = {2.95, 3.35};
constexpr int MAX_CALLOUTS = 8;             // more diameters than this: the table gives them

// ---- the part, drawn about the bolt circle's centre

// The part drawn about the bolt circle's centre, y down, at s paper
// millimetres per unit, the ring turned by the work frame's angle.
struct part_view {
    const geometry::layout* r;
    part::frame turn;       // the work frame's turn alone
    double s;
    bool thru;              // the part's thickness is known: its holes are called THRU
    const drawing* d;       // what the callouts say: the standard, the depth, the tolerances
};

// Returns the radius about the bolt circle's centre that holds every
// circle the sheet draws of d: the report's (part_extent) and a stock
// chosen beyond them.
inline double sheet_extent(const drawing* d)
{
    const double stock = d->size.stock * geometry::HALF;
    const double e = part_extent(d->r);
    return stock > e ? stock : e;
}

// Sets *px, *py to where the report's point (x, y) stands in the view v:
// the report's y points up, the paper's down.
inline void view_at(const part_view* v, double x, double y, double* px, double* py)
{
    double wx;
    double wy;
    part::to_work(&v->turn, x, y, &wx, &wy);
    *px = wx * v->s;
    *py = -wy * v->s;
}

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
// and of one another, each nearer its own hole than any other or else on a
// leader; one that stands off gets a leader. Adds each, and its leader, to
// *sc. Sets *clean to false when some number found no such place and
// stands where its leader may cross another: packed, a leader that crosses
// holes and leaders but no text, else the first clear place straight out;
// not packed, the numbers after it are not placed at all (a fan will be).
std::vector<number_spot> place_numbers(const part_view* v, double size, bool packed, scene* sc, bool* clean);

// Places the numbers of a ring too dense to number about its holes as a
// fan: each straight out from the centre beyond inner millimetres, on a
// leader along its hole's own direction, so that no two leaders meet and
// none enters another hole; the numbers in rings taken in turn, far
// enough out to clear their neighbours' leaders and, gap apart, one
// another. Adds each, and its leader, to *sc; sets *outer to the radius
// beyond every number, and *clean to false when some number found no room
// in any ring (it stands in the last tried).
std::vector<number_spot> fan_numbers(const part_view* v, double size, double gap, double inner, scene* sc,
                                     double* outer, bool* clean);

// Adds to *p the callouts of the part seen in v: "5× Ø0.5312" with a
// leader to a hole of that diameter ("Ø0: CENTRE MARK ONLY" for a hole of no size), and
// "Ø1.5450 BC" to the bolt circle, its arrow in a gap between holes, each
// beyond reach from the centre, in text of size millimetres, clear of *sc;
// adds them to *sc. About a fan of numbers, whose leaders leave no way
// out, the bolt circle's alone, inside the circle where there is room:
// the hole table gives the diameters.
// inner holds what stands inside the bolt circle, less the centre lines,
// that a callout there may cross: null but about a fan.
void place_callouts(const part_view* v, double reach, double size, const scene* inner, scene* sc, part_plan* p);

// Returns how many diameters of r's holes there are, leaving out a hole
// of no size.
int distinct_sizes(const geometry::layout* r);

// What a callout shows, laid out in a box w by h from its top left corner
// at (0, 0): its texts and the frames about them (the basic box, the
// feature control frame and its position symbol).
struct callout_face {
    std::string words;                  // all it says, in one line
    double w, h;
    double anchor;                      // from the top, where a leader meets its first line
    std::vector<sheet_text> texts;
    std::vector<sheet_line> lines;
    std::vector<sheet_circle> circles;
};

// Returns the callout of the count holes of diameter dia seen in v, in
// text of size millimetres: "5× Ø11 THRU", "5X Ø.5312 ↧.2500", EQ SP where
// the ring is of one size and equally spaced, and below it the feature
// control frame when the drawing has a position tolerance.
callout_face hole_face(const part_view* v, double dia, int count, double size);

// Returns the bolt circle's callout, "Ø120 BC", its diameter boxed as a
// basic dimension in ASME and wherever a position tolerance refers to it.
callout_face bolt_circle_face(const part_view* v, double size);

// Adds the face f to *p with its top left corner at (x, y), each text of
// it standing for hole (-1 for none).
void put_face(const callout_face* f, double x, double y, int hole, part_plan* p);

// ---- the blocks of the sheet

// The hole table: its headings, the width of each field at its widest,
// and its rows.
struct table_plan {
    type_size type;
    std::string head[TABLE_FIELDS];
    double field_w[TABLE_FIELDS];
    double gap;                             // between two fields
    double w;                               // a column's width
    std::vector<hole_row> rows;             // in the sheet's number forms
};

// Returns what the sheet says of where the table's X and Y are measured
// from: the origin's marker, "AT THE BC CENTRE" or "OFF THE SHEET".
std::string origin_caption(const drawing* d);

constexpr const char* ORIGIN_LABEL = "X0 Y0";      // by the work origin's marker

// Returns true when the sheet marks the work origin where it is: it lies
// near enough the part that the part's drawing may hold it.
bool origin_shown(const drawing* d);

// Measures the hole table of d in the type t.
table_plan measure_table(const drawing* d, type_size t);

// Returns the height of a column of the table t of n rows.
double column_height(const table_plan* t, int n);

// Adds to *out a column of the table t with its rows [first, first + n),
// its top left corner at (x, y); the number of a hole that overlaps
// another in red.
void table_column(const table_plan* t, const drawing* d, int first, int n, double x, double y, sheet* out);

// Adds to *out the title block of d on page page (from 1) of the sheet
// *out, in unit u, its top left corner at (x, y): the title, the unit, the
// scale, the paper, the report's name and the page of out->pages.
void title_block(const drawing* d, unit u, double x, double y, int page, sheet* out);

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

// Measures the notes of d as o asks for the sheet, on paper p, in type t.
notes_plan measure_notes(const drawing* d, const options* o, paper_size p, type_size t);

// Adds the lines of the notes n to *out, their top left corner at (x, y),
// and the scale bar, its top left corner at (bx, by).
void notes_at(const notes_plan* n, double x, double y, double bx, double by, sheet* out);

// ---- the DXF

// Returns the UTF-8 text as a TEXT of release 12 spells it.
std::string dxf_words(const std::string& utf8);

}  // namespace draw
