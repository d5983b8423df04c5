#include <cmath>

#include "geometry/geometry.h"

namespace geometry {

double overlap_of(const double* d, const double* x, const double* y, int i, int j)
{
    const double dx = x[j] - x[i];
    const double dy = y[j] - y[i];
    return (d[i] * HALF + d[j] * HALF) - std::sqrt(dx * dx + dy * dy);
}

}  // namespace geometry
