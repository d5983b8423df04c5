// The ring of holes on a circle: its closing error, the search for the
// smallest circle that holds it, and the layout report at a chosen circle.
#pragma once

#include <cstdint>
#include <cstdio>

#include "data/data.h"

namespace geometry {

// Factors from pi = 3.1415926535898, as the layouts have always used them;
// they differ in the last digits from the nearest doubles to the true values.
constexpr double HALF = 0.5;                        // diameter to radius
constexpr double DEG2_PER_RAD = 114.59155902616439; // 360/pi: asin of a half-angle to full width, degrees
constexpr double DEG_PER_RAD = 57.295779513082195;  // 180/pi: radians to degrees
constexpr double RAD_PER_DEG = 0.017453292519943334;// pi/180: degrees to radians
constexpr double FULL_CIRCLE_DEG = 360.0;

constexpr int MAX_PASSES = 200;                     // the search gives up after pass 201
constexpr int MAX_PAIRS = data::MAX_HOLES * (data::MAX_HOLES - 1) / 2;  // pairs of holes in a full table

// Run values shared with the driver, in the data file's length unit.
extern double spacing;  // desired spacing during the search; actual one after layout_report
extern double bcd;      // the chosen bolt-circle diameter
extern double radius;   // bcd * HALF, set by layout_report
extern double maxhole;  // largest hole of the table, for the stock diameters

// The hole centres as layout_report placed them, before any printing; the
// first nholes entries are set.
extern double holex[data::MAX_HOLES];
extern double holey[data::MAX_HOLES];

// The report stream, open from the driver's creating it to the end of the
// run: the scratch file that will become ZOLT.OUT, or ZOLT.OUT itself when
// that is a device.
extern std::FILE* outfile;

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

// Returns the angle, in degrees, by which the holes and their gaps on a
// circle of radius r (not 0) exceed the full circle: positive when the ring
// does not fit. Reads holedia, nholes and spacing.
double angle_excess(double r);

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

// Returns the trial radius between lo and hi (lo < hi), refined pass by pass,
// at which angle_excess comes within tol degrees of target. Prints a bell
// and still returns the best radius when the search cannot get there. Fills
// *trace when trace is not null.
double solve_radius(double lo, double hi, double target, double tol,
                    search_trace* trace = nullptr);

constexpr std::int8_t WRITE_OK = 0;
constexpr std::int8_t WRITE_FAIL = 1;

// Lays out the holes on the circle of diameter bcd (nholes >= 1): sets radius
// and spacing to the actual spacing, holex and holey to the centres, prints
// the spacing line on the console and writes the whole report to outfile. Returns WRITE_FAIL when a write to
// the report failed; prints nothing about it.
std::int8_t layout_report();

// Returns by how much holes i and j of diameters d[] and centres x[], y[]
// overlap: the sum of their radii less the distance between their centres.
// Negative, it is the straight web of material between their edges.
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
