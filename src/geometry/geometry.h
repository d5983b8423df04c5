// The ring of holes on a circle: its closing error, the search for the
// smallest circle that holds it, and the layout report at a chosen circle.
#pragma once

#include <cstdint>
#include <cstdio>

namespace geometry {

// Factors from pi = 3.1415926535898, as the layouts have always used them;
// they differ in the last digits from the nearest doubles to the true values.
constexpr double HALF = 0.5;                        // diameter to radius
constexpr double DEG2_PER_RAD = 114.59155902616439; // 360/pi: asin of a half-angle to full width, degrees
constexpr double DEG_PER_RAD = 57.295779513082195;  // 180/pi: radians to degrees
constexpr double RAD_PER_DEG = 0.017453292519943334;// pi/180: degrees to radians
constexpr double FULL_CIRCLE_DEG = 360.0;

constexpr int MAX_PASSES = 200;                     // the search gives up after pass 201

// Run values shared with the driver, in the data file's length unit.
extern double spacing;  // desired spacing during the search; actual one after layout_report
extern double bcd;      // the chosen bolt-circle diameter
extern double radius;   // bcd * HALF, set by layout_report
extern double maxhole;  // largest hole of the table, for the stock diameters

// The report stream, ZOLT.OUT, open from the driver's creating it to the end
// of the run.
extern std::FILE* outfile;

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

constexpr std::int8_t WRITE_OK   = 0;
constexpr std::int8_t WRITE_FAIL = 1;

// Lays out the holes on the circle of diameter bcd (nholes >= 1): sets radius
// and spacing to the actual spacing, prints the spacing line on the console
// and writes the whole report to outfile. Returns WRITE_FAIL when a write to
// the report failed; prints nothing about it.
std::int8_t layout_report();

}  // namespace geometry
