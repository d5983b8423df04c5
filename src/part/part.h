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

}  // namespace part
