#include <cmath>

#include "geometry/geometry.h"

namespace geometry {

namespace {

// Scales the differences of two centres so far apart that the sum of their
// squares overflows, or so close that it falls below the normal doubles,
// and back after the root: powers of two, exact.
constexpr double DOWN = 0x1p-512;
constexpr double UP = 0x1p512;
constexpr double LEAST_EXACT_SQUARES = 0x1p-969;   // below, a square may have lost bits: 2^-1022 times 2^53

}  // namespace

double overlap_of(const double* d, const double* x, const double* y, int i, int j)
{
    const double dx = x[j] - x[i];
    const double dy = y[j] - y[i];
    const double squares = dx * dx + dy * dy;
    double dist = std::sqrt(squares);
    if (std::isinf(dist))
        dist = std::sqrt((dx * DOWN) * (dx * DOWN) + (dy * DOWN) * (dy * DOWN)) * UP;
    else if (squares < LEAST_EXACT_SQUARES && (dx != 0.0 || dy != 0.0))
        dist = std::sqrt((dx * UP) * (dx * UP) + (dy * UP) * (dy * UP)) * DOWN;
    return (d[i] * HALF + d[j] * HALF) - dist;
}

}  // namespace geometry
