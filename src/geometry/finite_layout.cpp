/*
 * Checks a layout for infinities and NaNs, stopping at the first.
 */
#include <cmath>

#include "geometry/geometry.h"

namespace geometry {

bool finite_layout(const layout* p)
{
    const double figures[] = {p->bcd, p->spacing, p->min_stock, p->rec_stock};
    for (const double v : figures)
        if (!std::isfinite(v))
            return false;
    // Only the first nholes entries are read, so nholes must not exceed data::MAX_HOLES.
    for (int i = 0; i < p->nholes; i++)
        if (!std::isfinite(p->d[i]) || !std::isfinite(p->x[i]) || !std::isfinite(p->y[i])
            || !std::isfinite(p->angle_deg[i]))
            return false;
    return true;
}

}  // namespace geometry
