#include <algorithm>
#include <cfloat>
#include <cmath>

#include "draw/draw.h"

namespace draw {

double part_extent(const geometry::layout* r)
{
    double e = std::max({r->bcd, r->min_stock, r->rec_stock}) * geometry::HALF;
    for (int i = 0; i < r->nholes; i++)
        e = std::max(e, length_of(r->x[i], r->y[i]) + r->d[i] * geometry::HALF);
    // two values near the largest double may add up beyond it
    return e < DBL_MAX ? e : DBL_MAX;
}

}  // namespace draw
