#include <algorithm>
#include <cmath>

#include "geometry/web.h"

namespace geometry {

namespace {

// A sum kept with the rounding error of each addition beside it
// (Neumaier's), so that a hundred gaps add up to their sum rounded once
// and the last gap, the turn less all the others, is not short by all their
// roundings.
struct sum {
    double hi, lo;
};

void add(sum* t, double v)
{
    const double s = t->hi + v;
    t->lo += std::fabs(t->hi) >= std::fabs(v) ? (t->hi - s) + v : (v - s) + t->hi;
    t->hi = s;
}

double value(const sum* t)
{
    return t->hi + t->lo;
}

}  // namespace

double web_gaps(const data::ring* holes, double r, double s, double* gap_rad)
{
    const int n = holes->n;
    sum total = {0.0, 0.0};
    for (int i = 0; i < n; i++) {
        const int next = i + 1 < n ? i + 1 : 0;
        const double chord = (holes->d[i] * HALF + holes->d[next] * HALF) + s;
        // the half chord over r: no 2r to overflow
        gap_rad[i] = r > 0.0 ? 2.0 * std::asin(std::min(1.0, (chord * HALF) / r)) : 0.0;
        add(&total, gap_rad[i]);
    }
    return value(&total);
}

double web_angles(const data::ring* holes, double r, double s, double* angle_rad)
{
    const int n = holes->n;
    double gap[data::MAX_HOLES];
    const double total = web_gaps(holes, r, s, gap);
    const double share = n > 0 ? (TWO_PI - total) / n : 0.0;
    sum angle = {0.0, 0.0};
    for (int i = 0; i < n; i++) {
        angle_rad[i] = value(&angle);
        add(&angle, gap[i]);
        add(&angle, share);
    }
    return share;
}

double web_centres(const data::ring* holes, double bcd, double s, double* x, double* y, double* angle_rad)
{
    const double r = bcd * HALF;
    const double share = web_angles(holes, r, s, angle_rad);
    for (int i = 0; i < holes->n; i++) {
        x[i] = r * std::cos(angle_rad[i]);
        y[i] = r * std::sin(angle_rad[i]);
    }
    return share;
}

}  // namespace geometry
