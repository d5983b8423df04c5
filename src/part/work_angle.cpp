#include <cmath>

#include "part/part.h"

namespace part {

double work_angle(const frame* f, double angle_deg)
{
    if (f->angle_deg == 0.0)
        return angle_deg;
    const double a = std::fmod(angle_deg + f->angle_deg, geometry::FULL_CIRCLE_DEG);
    // fmod keeps the sign; just below 0 a turn up may round to 360 itself
    if (a >= 0.0)
        return a;
    const double up = a + geometry::FULL_CIRCLE_DEG;
    return up < geometry::FULL_CIRCLE_DEG ? up : 0.0;
}

}  // namespace part
