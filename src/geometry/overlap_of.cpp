#include <cmath>

#include "geometry/geometry.h"

namespace geometry {

namespace {

// Scales the differences of two centres so far apart that the sum of their
// squares overflows, and back after the root: powers of two, exact.
constexpr double DOWN = 0x1p-512;
constexpr double UP = 0x1p512;

}  // namespace

double overlap_of(const double* d, const double* x, const double* y, int i, int j)
{
    const double dx = x[j] - x[i];
    const double dy = y[j] - y[i];
    double dist = std::sqrt(dx * dx + dy * dy);
    if (std::isinf(dist))
        dist = std::sqrt((dx * DOWN) * (dx * DOWN) + (dy * DOWN) * (dy * DOWN)) * UP;
    return (d[i] * HALF + d[j] * HALF) - dist;
}

}  // namespace geometry
