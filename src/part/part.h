// The part as it will be drilled, from a report's own figures: the straight
// webs between neighbouring holes, the pairs of holes that overlap beyond
// what the report's rounding explains, whether every hole stands on the bolt
// circle at its angle, and the work frame that puts the ring where the
// user's part has it, and the notes that say what is wrong in words. Pure
// functions over values: nothing here prints.
#pragma once

#include <string>
#include <vector>

#include "geometry/geometry.h"

namespace part {

// Four decimals move each figure by up to 0.00005: an overlap computed from
// them by up to about 0.0002 (both radii, both centres).
constexpr double ROUNDING = 0.0002;

// Returns the overlap above which two holes of r truly overlap: what the
// report's rounding cannot account for.
double overlap_limit(const geometry::layout* r);

// Returns the hole after hole i around the ring of r: the first after the
// last.
int next_hole(const geometry::layout* r, int i);

// Returns the straight web between hole i and the next around the ring:
// the distance between their centres less both radii; negative when they
// overlap.
double web_after(const geometry::layout* r, int i);

// Returns the hole after which the least web of the ring lies, the first
// of equals; -1 for a single hole, which has no neighbour.
int least_web(const geometry::layout* r);

// Returns every pair of holes of r that overlap beyond overlap_limit, in
// the order of geometry::find_overlaps: (0,1), (0,2), ..., (1,2), ...
std::vector<geometry::hole_pair> overlaps(const geometry::layout* r);

// Returns what a warning says of the overlapping pair q: "holes i and j
// overlap by x", x with the report's four decimals.
std::string overlap_note(const geometry::hole_pair* q);

// Whether the holes of a report stand where its bolt circle and its angle
// column put them.
enum class placement {
    ok,
    off_circle,     // a hole's centre lies off the bolt circle
    off_angle,      // on it, but not at the angle its line gives
};
struct misplaced {
    placement what;
    int hole;               // the first hole that is misplaced; -1 when none is
    double off;             // how far: a length off the circle, or degrees off the angle
    double at_deg;          // off_angle: the angle the hole stands at, 0 to 360
};

// Returns the first hole of r whose centre is not on the bolt circle at its
// angle, within what four decimals of x, y, the diameter and the angle
// allow: a report zolt wrote always passes, a hand-edited one may not. The
// nearer a hole stands to the centre, the less its four-decimal x and y tell
// of its angle: a centre within the rounding of the middle may stand at any.
misplaced check_places(const geometry::layout* r);

// Returns what a refusal says of the misplaced hole m of r: "hole i lies x
// off the bolt circle" or "hole i stands at a deg, not at its angle b",
// with four decimals.
std::string misplaced_note(const geometry::layout* r, const misplaced* m);

// What a report's spacing line tells: zolt's and zolt-fit's spacing along
// the bolt circle, zolt-fit --web's least straight web between any two
// holes, or for a single hole the web zolt-fit --web was asked for.
enum class spacing_kind {
    arc,
    web,
    web_asked,
};

// What is wrong with a report's spacing and stock lines, if anything.
enum class line_fault {
    ok,
    min_stock,      // not the bolt circle and the largest hole
    spacing,        // neither the spacing along the bolt circle nor the least web
    rec_stock,      // not what the spacing's rule makes of the minimum
};
struct line_check {
    line_fault what;
    spacing_kind kind;      // what the spacing line is; of a rec_stock fault, the rule held against
    double lo, hi;          // what the faulty stock line should say: the one figure, or the range
    double arc, web;        // the spacing along the bolt circle and the least web, by the report's figures
};

// Returns whether the stock and spacing lines of r are what zolt or
// zolt-fit writes beside its holes, to the report's rounding: the minimum
// the bolt circle and the largest hole; the spacing the spacing along the
// bolt circle that the bolt circle and the holes give, with the minimum
// and two spacings recommended; or the least straight web between any two
// holes, with the minimum and two webs asked for recommended, each from 0
// up to the widest web between neighbours. A report zolt or zolt-fit wrote
// always passes; a hand-edited one may not.
line_check check_lines(const geometry::layout* r);

// Returns what a refusal says of the faulty line c of r: "the spacing S is
// neither the spacing along the bolt circle, A, nor the least web, W" and
// the like, with four decimals.
std::string line_note(const geometry::layout* r, const line_check* c);

// Work coordinates: where the part's origin puts the bolt circle's centre,
// and how far the whole ring is turned counter-clockwise.
struct frame {
    double cx, cy;          // the bolt circle's centre, length unit
    double angle_deg;       // hole 0 stands at this angle
};
constexpr frame REPORT_FRAME = {0.0, 0.0, 0.0};    // the report's own coordinates

// Sets *wx, *wy to the report's point (x, y) turned by f's angle about the
// bolt circle's centre, then moved by its centre. In the report's own frame
// the point is the report's, bit for bit; quarter turns are exact.
void to_work(const frame* f, double x, double y, double* wx, double* wy);

// Returns the angle of a hole at the report's angle_deg in the frame f:
// turned by f's angle, from 0 up to 360; in the report's own frame (no
// turn) angle_deg itself, bit for bit.
double work_angle(const frame* f, double angle_deg);

// ---- the part's outside and its centre bore, as the user chooses them

// Returns the first of the largest holes of r.
int largest_hole(const geometry::layout* r);

// How an outside diameter suits the ring of its report.
enum class stock_fit {
    ok,             // the recommended stock or more
    thin,           // below the recommended, at or above the theoretical minimum: a warning
    too_small,      // below the theoretical minimum: the largest hole breaks out
};
struct stock_check {
    stock_fit what;
    int hole;       // the hole nearest the outside: the first of the largest
    double edge;    // the metal between it and the outside, negative when it breaks out
};

// Returns how the outside diameter stock suits r: the least edge distance,
// (stock - bcd - largest diameter) / 2, against the report's stock lines.
stock_check check_stock(const geometry::layout* r, double stock);

// Returns what a warning or a refusal says of c for stock: "--stock D is
// below the recommended stock R: the least edge distance is E, at hole i"
// or "... below the theoretical minimum stock M: hole i breaks out by E".
std::string stock_note(const geometry::layout* r, double stock, const stock_check* c);

// How a centre bore suits the ring of its report.
enum class bore_fit {
    ok,
    thin,           // it leaves less metal to a hole than the report's spacing
    meets,          // it meets a hole, or touches it
};
struct bore_check {
    bore_fit what;
    int hole;       // the hole nearest the bore: the first of the largest
    double left;    // the metal between them, (bcd - diameter - bore) / 2
};

// Returns how the centre bore of diameter bore suits r: the metal it leaves
// to the nearest hole, against the report's spacing (within the report's
// rounding, so that a bore the report's own figures give passes).
bore_check check_bore(const geometry::layout* r, double bore);

// Returns what a refusal says of c for bore: "--bore B leaves L of metal to
// hole i, less than the spacing S" or "--bore B meets hole i: it leaves L
// of metal".
std::string bore_note(const geometry::layout* r, double bore, const bore_check* c);

// Judges the outside diameter stock and the bore of a part of r, each 0
// when not chosen: returns the refusal's text, a stock below the
// theoretical minimum or a bore too near a hole (stock_note, bore_note),
// empty when the part may be made; sets *warning to the text of a stock
// below the recommended, empty for none.
std::string judge_size(const geometry::layout* r, double stock, double bore, std::string* warning);

// Judges stock and bore as judge_size does and says so on standard error
// as progname: the warning, then the refusal. Returns false when refused.
bool size_said(const char* progname, const geometry::layout* r, double stock, double bore);

}  // namespace part
