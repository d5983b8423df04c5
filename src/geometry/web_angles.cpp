#include <algorithm>
#include <cmath>

#include "geometry/web.h"

namespace geometry {

void web_angles(const data::ring* holes, double r, double s, double* angle_rad)
{
    const int n = holes->n;
    double gap[data::MAX_HOLES];
    double total = 0.0;
    for (int i = 0; i < n; i++) {
        const int next = i + 1 < n ? i + 1 : 0;
        const double chord = (holes->d[i] * HALF + holes->d[next] * HALF) + s;
        gap[i] = r > 0.0 ? 2.0 * std::asin(std::min(1.0, chord / (2.0 * r))) : 0.0;
        total += gap[i];
    }
    const double share = n > 0 ? (TWO_PI - total) / n : 0.0;
    double angle = 0.0;
    for (int i = 0; i < n; i++) {
        angle_rad[i] = angle;
        angle += gap[i] + share;
    }
}

}  // namespace geometry
