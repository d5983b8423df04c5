#include <cmath>

#include "geometry/geometry.h"

namespace geometry {

namespace {

constexpr double STOCK_GAPS = 2.0;  // spacings added to the stock, one each side

// Returns the half-width of a hole of diameter d at radius r, degrees.
double half_width_deg(double d, double r)
{
    return std::asin(clamped_ratio(d, r)) * DEG_PER_RAD;
}

}  // namespace

layout place(const data::ring* holes, double bcd)
{
    layout p = {};
    const int n = holes->n;
    const double radius = bcd * HALF;
    double widths_deg = 0.0;
    for (int i = 0; i < n; i++)
        widths_deg = widths_deg + std::asin(clamped_ratio(holes->d[i], radius)) * DEG2_PER_RAD;
    p.bcd = bcd;
    p.nholes = n;
    // the spare angle shared out equally among the n gaps, as an arc length
    p.spacing = radius * RAD_PER_DEG * (FULL_CIRCLE_DEG - widths_deg) / static_cast<double>(n);

    // the first hole on the x axis, each next one two half-widths and a gap
    // further on
    const double gap_deg = p.spacing * DEG_PER_RAD / radius;
    double angle_deg = 0.0;
    for (int i = 0; i < n; i++) {
        p.d[i] = holes->d[i];
        p.x[i] = radius * std::cos(angle_deg * RAD_PER_DEG);
        p.y[i] = radius * std::sin(angle_deg * RAD_PER_DEG);
        p.angle_deg[i] = angle_deg;
        if (i < n - 1) {
            // the two half-widths first, then the gap: the sums in this order
            const double halves_deg = half_width_deg(holes->d[i], radius) + half_width_deg(holes->d[i + 1], radius);
            angle_deg = angle_deg + (halves_deg + gap_deg);
        }
    }

    const double maxhole = hole_sizes(holes).max;
    p.min_stock = bcd + maxhole;
    p.rec_stock = (bcd + maxhole) + p.spacing * STOCK_GAPS;
    return p;
}

}  // namespace geometry
