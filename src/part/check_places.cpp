#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "part/part.h"

namespace part {

namespace {

constexpr double HALF_DIGIT = 0.00005;          // four decimals put a figure this near the true one
constexpr double DEG_PER_TRUE_RAD = geometry::HALF_TURN_DEG / std::numbers::pi;
// zolt's x = r cos a and y = r sin a, and the hypot here, are each good to
// a few units in the last place of the length; its factor from degrees to
// radians, from pi to 13 decimals, is 10 parts in 2^52 away from the true
// one, which turns a hole by up to that part of its angle.
constexpr double LENGTH_ULPS = 8.0 * DBL_EPSILON;
constexpr double ANGLE_ULPS = 16.0 * DBL_EPSILON;

// Returns how far the figure v of the report may lie from the value zolt
// had: half the last of four decimals, and for a figure so large that a
// double holds no four decimals, its last place.
double figure_error(double v)
{
    const double a = std::fabs(v);
    return HALF_DIGIT + (std::nextafter(a, INFINITY) - a);
}

}  // namespace

misplaced check_places(const geometry::layout* r)
{
    const double radius = r->bcd * geometry::HALF;
    for (int i = 0; i < r->nholes; i++) {
        const double x = r->x[i];
        const double y = r->y[i];
        const double rho = std::hypot(x, y);
        // the hole's true centre lies within pos of (x, y)
        const double pos = std::hypot(figure_error(x), figure_error(y)) + LENGTH_ULPS * rho;
        // on the circle: the true centre lies on the true radius
        const double off = std::fabs(rho - radius);
        if (off > pos + figure_error(r->bcd) * geometry::HALF + LENGTH_ULPS * radius)
            return {placement::off_circle, i, off, 0.0};
        // at its angle: a centre within pos of the middle may stand anywhere
        if (rho <= pos)
            continue;
        const double at_deg = std::atan2(y, x) * DEG_PER_TRUE_RAD;
        const double turn_deg = std::fabs(std::remainder(at_deg - r->angle_deg[i], geometry::FULL_CIRCLE_DEG));
        const double spread_deg = std::asin(std::min(1.0, pos / rho)) * DEG_PER_TRUE_RAD;
        if (turn_deg > figure_error(r->angle_deg[i]) + spread_deg + ANGLE_ULPS * std::fabs(r->angle_deg[i]))
            return {placement::off_angle, i, turn_deg, at_deg < 0.0 ? at_deg + geometry::FULL_CIRCLE_DEG : at_deg};
    }
    return {placement::ok, -1, 0.0, 0.0};
}

}  // namespace part
