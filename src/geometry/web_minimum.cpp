#include <algorithm>
#include <cmath>

#include "geometry/web.h"

namespace geometry {

namespace {

constexpr double REL_TOL = 1e-13;       // bisection stops when the bracket is this small against R
constexpr int MAX_HALVINGS = 200;       // far more than a double's bits
constexpr int MAX_DOUBLINGS = 64;       // for a ring whose holes cut in at every radius tried
constexpr double CUT_IN_TOL = 1e-12;    // a web this much short of s, relative to R, is rounding

// Returns the chord that the gap after hole i needs: both radii and s.
double chord_after(const data::ring* holes, int i, double s)
{
    const int next = i + 1 < holes->n ? i + 1 : 0;
    return (holes->d[i] * HALF + holes->d[next] * HALF) + s;
}

// Returns by how much the angles that the gaps need at radius r exceed the
// full turn, radians; r at least every chord's half.
double gaps_excess(const data::ring* holes, double s, double r)
{
    double total = 0.0;
    for (int i = 0; i < holes->n; i++)
        total += 2.0 * std::asin(std::min(1.0, chord_after(holes, i, s) / (2.0 * r)));
    return total - TWO_PI;
}

// Returns true when no two holes of the ring, placed at radius r, have less
// than s between them beyond rounding. Neighbours are checked too: a gap
// that its share of the spare angle takes beyond a half turn brings its
// holes closer again.
bool no_cut_in(const data::ring* holes, double s, double r)
{
    const int n = holes->n;
    double angle[data::MAX_HOLES];
    double x[data::MAX_HOLES];
    double y[data::MAX_HOLES];
    web_angles(holes, r, s, angle);
    for (int i = 0; i < n; i++) {
        x[i] = r * std::cos(angle[i]);
        y[i] = r * std::sin(angle[i]);
    }
    const double limit = -(s - CUT_IN_TOL * r);
    for (int i = 0; i < n; i++)
        for (int j = i + 1; j < n; j++)
            if (overlap_of(holes->d, x, y, i, j) > limit)
                return false;
    return true;
}

// Returns the least radius in (lo, hi] at which ok holds, ok false at lo
// and true at hi, by halving.
template <typename F>
double least_radius(double lo, double hi, F ok)
{
    for (int k = 0; k < MAX_HALVINGS && hi - lo > REL_TOL * hi; k++) {
        const double mid = lo + (hi - lo) * HALF;
        if (mid <= lo || mid >= hi)
            break;
        if (ok(mid))
            hi = mid;
        else
            lo = mid;
    }
    return hi;
}

}  // namespace

web_fit web_minimum(const data::ring* holes, double s)
{
    if (holes->n < 2)
        return {0.0, true};                     // nothing to keep apart
    // below half the longest chord some gap cannot be spanned at all
    double lo = 0.0;
    for (int i = 0; i < holes->n; i++)
        lo = std::max(lo, chord_after(holes, i, s) * HALF);
    if (!(lo > 0.0) || !std::isfinite(lo))
        return {0.0, lo == 0.0};
    // the radius at which the gaps close the ring
    double r = lo;
    if (gaps_excess(holes, s, lo) > 0.0) {
        double hi = lo;
        int k = 0;
        for (; k < MAX_DOUBLINGS && gaps_excess(holes, s, hi) > 0.0; k++)
            hi *= 2.0;
        if (k == MAX_DOUBLINGS)
            return {2.0 * hi, false};
        r = least_radius(lo, hi, [&](double t) { return gaps_excess(holes, s, t) <= 0.0; });
    }
    if (no_cut_in(holes, s, r))
        return {2.0 * r, true};
    // a hole between smaller ones cuts in, or a gap went beyond a half
    // turn: a larger circle, until no pair is short of its web
    double hi = r;
    int k = 0;
    for (; k < MAX_DOUBLINGS && !no_cut_in(holes, s, hi); k++)
        hi *= 2.0;
    if (k == MAX_DOUBLINGS)
        return {2.0 * hi, false};
    r = least_radius(hi * HALF, hi, [&](double t) { return no_cut_in(holes, s, t); });
    return {2.0 * r, true};
}

}  // namespace geometry
