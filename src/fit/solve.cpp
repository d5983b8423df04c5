/*
 * Finds the least bolt circle for a ring of holes and lays the holes out on it or on a larger one.
 * The arc model searches for a radius, the web model goes through web_solve, and both then share
 * the check against the minimum and the final layout. The result is filled step by step, so an
 * early return leaves its later fields unset here.
 */
#include <cmath>

#include "fit/fit.h"

namespace fit {

namespace {

// Finds the web minimum of the ring, or of its best order; lays out the
// ring in that order into *ordered.
outcome web_solve(const data::ring* holes, double spacing, bool best, result* r, data::ring* ordered)
{
    if (spacing < 0.0)
        return outcome::negative_spacing;
    for (int i = 0; i < holes->n; i++)
        if (holes->d[i] < 0.0) {
            r->bad_hole = i;
            return outcome::negative_diameter;
        }
    *ordered = *holes;
    if (!best) {
        const geometry::web_fit found = geometry::web_minimum(holes, spacing);
        r->min_bcd = found.bcd;
        r->converged = found.converged;
    } else {
        r->order = geometry::best_order(holes, spacing);
        r->min_bcd = r->order.bcd;
        r->converged = r->order.converged;
        // order[k] is the data index of the hole placed k-th: order 2, 0, 1 lays out d[2], d[0],
        // d[1].
        for (int k = 0; k < holes->n; k++)
            ordered->d[k] = holes->d[r->order.order[k]];
    }
    return std::isfinite(r->min_bcd) ? outcome::ok : outcome::out_of_range;
}

}  // namespace

outcome solve(const data::ring* holes, model m, double spacing, const double* bcd, result* r, bool best)
{
    r->m = m;
    r->spacing = spacing;
    // Only the web model fills r->order, and write_json prints it whenever this flag is set.
    r->best_order = best && m == model::web;
    data::ring ordered = *holes;
    if (m == model::arc) {
        const geometry::search_result found = geometry::solve_radius(holes, spacing, geometry::SEARCH_LO, geometry::SEARCH_HI,
                                                                     geometry::SEARCH_TARGET_DEG, geometry::SEARCH_TOL_DEG);
        r->min_bcd = found.r * geometry::DIAMETER_PER_RADIUS;
        r->converged = found.converged;
    } else {
        const outcome got = web_solve(holes, spacing, r->best_order, r, &ordered);
        if (got != outcome::ok)
            return got;
    }
    // zolt's test: at least the minimum, to the last bit
    double use = bcd != nullptr ? *bcd : r->min_bcd;
    // Negated so that a NaN on either side is refused too; a diameter equal to the minimum passes.
    if (!(use >= r->min_bcd))
        return outcome::below_minimum;
    // Only a computed minimum goes through report_bcd; a diameter the caller gives is laid out
    // exactly as given.
    if (m == model::web && bcd == nullptr)
        use = report_bcd(&ordered, r->min_bcd, spacing);
    r->laid = m == model::arc ? geometry::place(holes, use) : geometry::place_web(&ordered, use, spacing);
    if (!geometry::finite_layout(&r->laid))
        return outcome::out_of_range;
    return outcome::ok;
}

}  // namespace fit
