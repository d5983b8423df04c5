#include <cmath>

#include "part/part.h"

namespace part {

double work_angle(const frame* f, double angle_deg)
{
    if (f->angle_deg == 0.0)
        return angle_deg;
    // the turn as to_work takes it, within a turn (exact), so that the
    // angle agrees with the turned x and y however far the frame turns
    const double turn = std::fmod(f->angle_deg, geometry::FULL_CIRCLE_DEG);
    const double a = std::fmod(angle_deg + turn, geometry::FULL_CIRCLE_DEG);
    // fmod keeps the sign; just below 0 a turn up may round to 360 itself
    if (a >= 0.0)
        return a;
    const double up = a + geometry::FULL_CIRCLE_DEG;
    return up < geometry::FULL_CIRCLE_DEG ? up : 0.0;
}

}  // namespace part
