#include <cmath>
#include <cstdio>

#include "data/data.h"
#include "geometry/geometry.h"

namespace geometry {

std::FILE* outfile;
double holex[data::MAX_HOLES];
double holey[data::MAX_HOLES];

namespace {

constexpr double STOCK_GAPS = 2.0;  // spacings added to the stock, one each side

// Returns the half-width of a hole of diameter d at radius r, degrees.
double half_width_deg(double d, double r)
{
    return std::asin(clamped_ratio(d, r)) * DEG_PER_RAD;
}

}  // namespace

std::int8_t layout_report()
{
    const int n = data::nholes;
    radius = bcd * HALF;
    double widths_deg = 0.0;
    for (int i = 0; i < n; i++)
        widths_deg = widths_deg + std::asin(clamped_ratio(data::holedia[i], radius)) * DEG2_PER_RAD;
    // the spare angle shared out equally among the n gaps, as an arc length
    spacing = radius * RAD_PER_DEG * (FULL_CIRCLE_DEG - widths_deg) / static_cast<double>(n);
    std::printf("For a bcd = %.4lf, the hole-to-hole spacing will be %.4lf\n", bcd, spacing);

    bool ok = std::fprintf(outfile, "Bolt circle diameter = %.4lf\n", bcd) >= 0;
    ok = std::fprintf(outfile, "Hole-to-hole spacing = %.4lf\n\n", spacing) >= 0 && ok;
    ok = std::fprintf(outfile, "N, hole diameter, x, y, angle(deg))\n\n") >= 0 && ok;

    // place the holes: the first on the x axis, each next one two
    // half-widths and a gap further on
    const double gap_deg = spacing * DEG_PER_RAD / radius;
    double angle_deg = 0.0;
    for (int i = 0; i < n; i++) {
        holex[i] = radius * std::cos(angle_deg * RAD_PER_DEG);
        holey[i] = radius * std::sin(angle_deg * RAD_PER_DEG);
        // clang-format off
        ok = std::fprintf(outfile, "%2d, %.4lf, %+.4lf, %+.4lf, %.4lf\n",
                          i, data::holedia[i], holex[i], holey[i], angle_deg) >= 0 && ok;
        if (i < n - 1)
            angle_deg = angle_deg + ((half_width_deg(data::holedia[i], radius)
                                      + half_width_deg(data::holedia[i + 1], radius))
                                     + gap_deg);
    }

    ok = std::fprintf(outfile, "\nTheoretical minimum stock diameter = %.4lf\n", bcd + maxhole) >= 0 && ok;
    ok = std::fprintf(outfile, "Recommended stock diameter = %.4lf\n",
                      (bcd + maxhole) + spacing * STOCK_GAPS) >= 0 && ok;
        // clang-format on
    return ok ? WRITE_OK : WRITE_FAIL;
}

}  // namespace geometry
