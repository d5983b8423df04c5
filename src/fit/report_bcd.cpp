#include <cmath>

#include "fit/fit.h"

namespace fit {

namespace {

constexpr double PER_UNIT = 10000.0;        // the report's four decimals
constexpr double EXACT_BELOW = 0x1p39;      // from here a double's step is above 0.0001: its text is itself
constexpr int MAX_STEPS = 100;              // steps of 0.0001 tried where the ring does not hold at once

}  // namespace

double report_bcd(const data::ring* holes, double min_bcd, double s)
{
    if (!(min_bcd > 0.0) || !(min_bcd < EXACT_BELOW))
        return min_bcd;
    // the double nearest k / 10000 is what the report's text reads back as
    double k = std::ceil(min_bcd * PER_UNIT);
    while (k > 1.0 && (k - 1.0) / PER_UNIT >= min_bcd)
        k -= 1.0;
    while (k / PER_UNIT < min_bcd)
        k += 1.0;
    for (int step = 0; step < MAX_STEPS; step++, k += 1.0)
        if (geometry::web_holds(holes, k / PER_UNIT, s))
            return k / PER_UNIT;
    return min_bcd;
}

}  // namespace fit
