#include <cmath>
#include <numbers>

#include "geometry/web.h"

namespace geometry {

namespace {

constexpr double DEG_PER_RAD_TRUE = 180.0 / std::numbers::pi;
constexpr double STOCK_WEBS = 2.0;      // webs added to the stock, one each side

// Returns the largest diameter of the ring, with no floor: a ring of holes
// of 0 has 0.
double largest(const data::ring* holes)
{
    double m = holes->d[0];
    for (int i = 1; i < holes->n; i++)
        m = holes->d[i] > m ? holes->d[i] : m;
    return m;
}

}  // namespace

layout place_web(const data::ring* holes, double bcd, double s)
{
    layout p = {};
    double angle[data::MAX_HOLES];
    web_centres(holes, bcd, s, p.x, p.y, angle);
    p.bcd = bcd;
    p.nholes = holes->n;
    for (int i = 0; i < p.nholes; i++) {
        p.d[i] = holes->d[i];
        p.angle_deg[i] = angle[i] * DEG_PER_RAD_TRUE;
    }
    // the spacing line tells the least web of any two holes; a single hole
    // keeps the web asked for
    p.spacing = s;
    for (int i = 0; i < p.nholes; i++)
        for (int j = i + 1; j < p.nholes; j++) {
            const double web = -overlap_of(p.d, p.x, p.y, i, j);
            if ((i == 0 && j == 1) || web < p.spacing)
                p.spacing = web;
        }
    const double maxhole = largest(holes);
    p.min_stock = bcd + maxhole;
    p.rec_stock = (bcd + maxhole) + s * STOCK_WEBS;
    return p;
}

}  // namespace geometry
