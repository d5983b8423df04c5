// The ring of holes on a circle: its closing error, the search for the
// smallest circle that holds it, the layout at a chosen circle, and the
// overlap arithmetic. Pure functions over values; nothing here prints.
#pragma once

#include <numbers>

#include "data/data.h"

namespace geometry {

// Factors from pi = 3.1415926535898, as the layouts have always used them;
// they differ in the last digits from the nearest doubles to the true values.
constexpr double HALF = 0.5;                        // diameter to radius
constexpr double DEG2_PER_RAD = 114.59155902616439; // 360/pi: asin of a half-angle to full width, degrees
constexpr double DEG_PER_RAD = 57.295779513082195;  // 180/pi: radians to degrees
constexpr double RAD_PER_DEG = 0.017453292519943334;// pi/180: degrees to radians
constexpr double FULL_CIRCLE_DEG = 360.0;
constexpr double HALF_TURN_DEG = 180.0;
// The true pi's, for the arithmetic of the true web and the work frame,
// which has no layout of old to match.
constexpr double TWO_PI = 2.0 * std::numbers::pi;
constexpr double TRUE_RAD_PER_DEG = std::numbers::pi / HALF_TURN_DEG;

constexpr double OVERLAP_PER_BCD = 1e-9;            // an overlap below this part of the bcd is rounding: holes that touch
// The search for the least bolt circle as zolt runs it: solve_radius's
// arguments, wherever the least circle is sought.
constexpr double SEARCH_LO = 0.01;                  // smallest radius of the first scan
constexpr double SEARCH_HI = 1000.0;                // largest radius of the first scan
constexpr double SEARCH_TARGET_DEG = 0.0;           // the ring closes exactly
constexpr double SEARCH_TOL_DEG = 0.0001;
constexpr double DIAMETER_PER_RADIUS = 2.0;
constexpr int MAX_PASSES = 200;                     // the search gives up after pass 201
constexpr int MAX_PAIRS = data::MAX_HOLES * (data::MAX_HOLES - 1) / 2;  // pairs of holes in a full table

// A ring laid out at a chosen bolt circle: everything a report says. Lengths
// in the unit of the data file, the origin at the centre of the bolt circle,
// y up. The holes are parallel arrays, as the web and overlap arithmetic
// takes them.
struct layout {
    double bcd;                             // bolt-circle diameter
    double spacing;                         // hole-to-hole spacing, an arc length; may be negative
    int nholes;                             // 1 to data::MAX_HOLES
    double d[data::MAX_HOLES];              // hole diameters
    double x[data::MAX_HOLES];              // centres
    double y[data::MAX_HOLES];
    double angle_deg[data::MAX_HOLES];      // from the positive x axis towards the positive y axis
    double min_stock;                       // theoretical minimum stock diameter
    double rec_stock;                       // recommended stock diameter
};

// The clamped ratio of a hole of diameter d on a circle of radius r: the
// hole's radius over r, held within -1 to 1 for the arc sine.
inline double clamped_ratio(double d, double r)
{
    const double q = (d * HALF) / r;
    if (q < 1.0 && q > -1.0)
        return q;
    return q > 0.0 ? 1.0 : -1.0;
}

// The smallest and the largest diameter of a ring, each tested strictly
// against a start beyond any real hole: 1e9 and 1e-9 stand for a ring
// without a smaller or a larger one.
struct sizes {
    double min, max;
};
sizes hole_sizes(const data::ring* holes);

// Returns the angle, in degrees, by which the holes of the ring and their
// gaps of arc length spacing, on a circle of radius r (not 0), exceed the
// full circle: positive when the ring does not fit.
double angle_excess(const data::ring* holes, double spacing, double r);

// What a search did, pass by pass, for whoever wants to look.
struct search_pass {
    double lo, hi, step;    // bounds and step of the scan
    int points;             // trial radii evaluated
    double best, best_err;  // best point after the pass and its error
};
struct search_trace {
    int passes;             // passes run
    int evals;              // calls of angle_excess
    search_pass pass[MAX_PASSES + 1];
};

// What a search found: the best trial radius, and whether its error came
// within the tolerance. A search that did not converge still gives its best.
struct search_result {
    double r;
    bool converged;
};

// Searches radii from lo to hi (lo < hi), refined pass by pass, for the one
// at which angle_excess of the ring with the given spacing comes within tol
// degrees of target. Fills *trace when trace is not null.
search_result solve_radius(const data::ring* holes, double spacing, double lo, double hi,
                           double target, double tol, search_trace* trace = nullptr);

// Lays out the ring (holes->n >= 1) on the circle of diameter bcd: the
// actual spacing, every centre and angle, both stock diameters.
layout place(const data::ring* holes, double bcd);

// The true web: every two holes, neighbours or not, keep at least s of
// metal between them, straight across. The gap after each hole takes the
// angle its web needs, 2 asin((ri + rj + s) / 2R), and the spare angle is
// shared equally among the gaps.
struct web_fit {
    double bcd;             // the least bolt-circle diameter; 0 for fewer than two holes, an
                            // infinity for a ring beyond the range of a double
    bool converged;         // false when no circle within reach holds the ring
};

// Returns true when the ring, laid out on the circle of diameter bcd as
// place_web lays it out, keeps a web of at least s between every two holes,
// each web computed as overlap_of computes it, and its gaps fit in a turn.
bool web_holds(const data::ring* holes, double bcd, double s);

// Returns the least bolt circle on which the ring keeps a web of at least s
// (0 or more) between every two holes: web_holds is true there and false a
// double below, wherever that is set by the closing of the gaps, by a pair
// that are not neighbours, or by a gap beyond a half turn. Diameters must not
// be negative. Any scale of the ring, down to the least normal double,
// gives its scaled answer: the search halves diameters, and overlap_of keeps
// its squares within the doubles.
web_fit web_minimum(const data::ring* holes, double s);

// Lays out the ring on the circle of diameter bcd by the true-web rule:
// hole 0 on the positive x axis, the others counter-clockwise. The spacing
// of the layout is the least web of any two holes (s for a single hole); the
// stock diameters use the largest hole, with no floor: the theoretical one
// is bcd plus it, the recommended one bcd plus it plus 2 s.
layout place_web(const data::ring* holes, double bcd, double s);

// The order of the holes round the circle whose web minimum is least, as
// best_order finds it.
constexpr double ORDER_TOL = 1e-13;             // orders whose web minima differ by less, relative, are as good
constexpr long ORDER_WORK = 3000000;            // pairs of holes the proof may try before it is given up...
constexpr int ORDER_EXACT_HOLES = 12;           // ...but up to this many holes
constexpr long ORDER_EXACT_WORK = 300000000;    // it may try this many
struct web_order {
    int order[data::MAX_HOLES];     // the ring's index of the hole placed k-th
    double bcd;                     // the web minimum in that order
    double given_bcd;               // the web minimum in the ring's own order
    double lower_bound;             // no order has a web minimum below it
    bool optimal;                   // no order's web minimum lies below bcd by ORDER_TOL of it
    bool converged;                 // web_minimum converged for the order found
};

// Finds the order of the holes of the ring (diameters 0 or more, web s of 0
// or more) whose web minimum is least. A branch and bound over the orders,
// each ring once up to its turns and its mirror image and holes of one
// diameter taken as one, proves the least when it ends within max_work
// pairs of holes tried (ORDER_EXACT_WORK at least up to ORDER_EXACT_HOLES
// holes); otherwise the best found stands, never worse than
// the ring's own order, with the lower bound: the larger of the circle on
// which n equal gaps take the mean chord, (mean diameter + s) / sin(pi / n),
// and the two largest radii and s. The ring's own order is kept unless
// another is better by more than ORDER_TOL.
web_order best_order(const data::ring* holes, double s, long max_work = ORDER_WORK);

// Returns true when every figure of p is a finite number: the diameter, the
// spacing, each hole's diameter, centre and angle, both stock diameters.
bool finite_layout(const layout* p);

// Returns by how much holes i and j of diameters d[] and centres x[], y[]
// overlap: the sum of their radii less the distance between their centres.
// Negative, it is the straight web of material between their edges. The
// distance is sqrt(dx*dx + dy*dy), or where that overflows the same taken
// of the differences scaled down and scaled back.
double overlap_of(const double* d, const double* x, const double* y, int i, int j);

// Two holes that overlap, i < j, and by how much, in the length unit.
struct hole_pair {
    int i, j;
    double by;
};

// Finds every pair of n holes whose overlap exceeds limit, any two and not
// only neighbours, and writes them to out (room for MAX_PAIRS) in the order
// (0,1), (0,2), ..., (1,2), ... Returns how many it wrote.
int find_overlaps(int n, const double* d, const double* x, const double* y,
                  double limit, hole_pair* out);

// Returns the index in p[0..count) of the pair with the largest overlap, the
// first of equals; -1 when count is 0.
int worst_overlap(const hole_pair* p, int count);

}  // namespace geometry
