// What the true-web routines of this folder share; not for outside use.
#pragma once

#include "geometry/geometry.h"

namespace geometry {

// Sets angle_rad[i] to the angle of hole i's centre on a circle of radius r
// (0 or more) when each gap takes the angle its web s needs and an equal
// share of the rest: hole 0 at 0, counter-clockwise.
void web_angles(const data::ring* holes, double r, double s, double* angle_rad);

}  // namespace geometry
