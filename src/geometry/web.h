// What the true-web routines of this folder share; not for outside use.
#pragma once

#include "geometry/geometry.h"

namespace geometry {

// Sets gap_rad[i] to the angle that the gap after hole i needs on a circle
// of radius r (0 or more) for a web s: 2 asin((ri + rj + s) / 2r), a half
// turn where the chord cannot be spanned. Returns their sum.
double web_gaps(const data::ring* holes, double r, double s, double* gap_rad);

// Sets angle_rad[i] to the angle of hole i's centre on a circle of radius r
// (0 or more) when each gap takes the angle its web s needs and an equal
// share of the rest: hole 0 at 0, counter-clockwise. Returns the share,
// negative when the gaps need more than a turn.
double web_angles(const data::ring* holes, double r, double s, double* angle_rad);

// Sets x[i], y[i] and angle_rad[i] to the centre of hole i as place_web puts
// it on the circle of diameter bcd. Returns the share of web_angles.
double web_centres(const data::ring* holes, double bcd, double s, double* x, double* y, double* angle_rad);

}  // namespace geometry
