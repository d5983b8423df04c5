#include <algorithm>
#include <cmath>

#include "geometry/web.h"

namespace geometry {

namespace {

constexpr int MAX_HALVINGS = 4200;      // more than the doubles between any two
constexpr int MAX_DOUBLINGS = 64;       // for a ring whose holes cut in at every circle tried

// Returns the chord that the gap after hole i needs: both radii and s.
double chord_after(const data::ring* holes, int i, double s)
{
    const int next = i + 1 < holes->n ? i + 1 : 0;
    return (holes->d[i] * HALF + holes->d[next] * HALF) + s;
}

// Returns true when the gaps that the webs need on the circle of diameter
// bcd fit in a turn.
bool gaps_fit(const data::ring* holes, double s, double bcd)
{
    double gap[data::MAX_HOLES];
    return web_gaps(holes, bcd * HALF, s, gap) <= TWO_PI;
}

// Returns the least diameter in (lo, hi] at which ok holds, ok false at lo
// and true at hi, by halving down to neighbouring doubles.
template <typename F>
double least_bcd(double lo, double hi, F ok)
{
    for (int k = 0; k < MAX_HALVINGS; k++) {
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

// Returns the first of from, 2 from, 4 from ... at which ok holds, or an
// infinity when none within MAX_DOUBLINGS does or the doubles run out.
template <typename F>
double first_doubling(double from, F ok)
{
    double hi = from;
    for (int k = 0; k < MAX_DOUBLINGS && std::isfinite(hi); k++, hi *= 2.0)
        if (ok(hi))
            return hi;
    return INFINITY;
}

}  // namespace

bool web_holds(const data::ring* holes, double bcd, double s)
{
    double x[data::MAX_HOLES];
    double y[data::MAX_HOLES];
    double angle[data::MAX_HOLES];
    if (!(web_centres(holes, bcd, s, x, y, angle) >= 0.0))
        return false;
    for (int i = 0; i < holes->n; i++)
        for (int j = i + 1; j < holes->n; j++)
            if (!(-overlap_of(holes->d, x, y, i, j) >= s))
                return false;
    return true;
}

web_fit web_minimum(const data::ring* holes, double s)
{
    if (holes->n < 2)
        return {0.0, true};                     // nothing to keep apart
    // below the longest chord some gap cannot be spanned at all
    double lo = 0.0;
    for (int i = 0; i < holes->n; i++)
        lo = std::max(lo, chord_after(holes, i, s));
    if (lo == 0.0 || !std::isfinite(lo))
        return {lo, true};                      // holes of 0 at a web of 0; or beyond a double
    // the diameter at which the gaps close the ring
    const auto fit = [&](double b) { return gaps_fit(holes, s, b); };
    double bcd = first_doubling(lo, fit);
    if (!std::isfinite(bcd))
        return {bcd, false};
    if (bcd > lo)
        bcd = least_bcd(bcd * HALF, bcd, fit);
    // a hole between smaller ones cuts in, or a gap went beyond a half
    // turn, or rounding left a web a hair short: a larger circle, until no
    // pair is short of its web as the layout computes it
    const auto holds = [&](double b) { return web_holds(holes, b, s); };
    if (holds(bcd))
        return {bcd, true};
    const double hi = first_doubling(bcd, holds);
    if (!std::isfinite(hi))
        return {hi, false};
    return {least_bcd(std::max(bcd, hi * HALF), hi, holds), true};
}

}  // namespace geometry
