/*
 * Adds up the angles that the holes and their gaps take on a circle of radius r; a result above
 * zero means they need more than a full turn.
 */
#include <cmath>

#include "geometry/geometry.h"

namespace geometry {

double angle_excess(const data::ring* holes, double spacing, double r)
{
    // The spacing is taken as an arc, so its angle is spacing / r in radians.
    const double gap_deg = (spacing * DEG_PER_RAD) / r;    // the same for every gap
    double total_deg = 0.0;
    for (int i = 0; i < holes->n; i++) {
        const double s = clamped_ratio(holes->d[i], r);
        total_deg = total_deg + (std::asin(s) * DEG2_PER_RAD + gap_deg);
    }
    return total_deg - FULL_CIRCLE_DEG;
}

}  // namespace geometry
