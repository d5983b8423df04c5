#include <cmath>

#include "part/part.h"

namespace part {

namespace {

constexpr double QUARTER_DEG = 90.0;     // the work frame turns by the true pi (geometry::TRUE_RAD_PER_DEG)

// Sets *c and *s to the cosine and sine of a degrees; exact for a quarter
// turn, so that a ring turned by 90 keeps the report's digits.
void cos_sin(double a, double* c, double* s)
{
    const double r = std::fmod(a, geometry::FULL_CIRCLE_DEG);   // exact
    const double q = r < 0.0 ? r + geometry::FULL_CIRCLE_DEG : r;
    if (q == 0.0) {
        *c = 1.0, *s = 0.0;
    } else if (q == QUARTER_DEG) {
        *c = 0.0, *s = 1.0;
    } else if (q == geometry::HALF_TURN_DEG) {
        *c = -1.0, *s = 0.0;
    } else if (q == geometry::FULL_CIRCLE_DEG - QUARTER_DEG) {
        *c = 0.0, *s = -1.0;
    } else {
        *c = std::cos(r * geometry::TRUE_RAD_PER_DEG);
        *s = std::sin(r * geometry::TRUE_RAD_PER_DEG);
    }
}

}  // namespace

void to_work(const frame* f, double x, double y, double* wx, double* wy)
{
    if (f->angle_deg == 0.0 && f->cx == 0.0 && f->cy == 0.0) {
        *wx = x;                // the report's own, a -0.0000 included
        *wy = y;
        return;
    }
    double c;
    double s;
    cos_sin(f->angle_deg, &c, &s);
    *wx = (x * c - y * s) + f->cx;
    *wy = (x * s + y * c) + f->cy;
}

}  // namespace part
