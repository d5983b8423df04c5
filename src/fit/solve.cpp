#include "fit/fit.h"

namespace fit {

outcome solve(const data::ring* holes, model m, double spacing, const double* bcd, result* r)
{
    r->m = m;
    r->spacing = spacing;
    if (m == model::arc) {
        const geometry::search_result found = geometry::solve_radius(holes, spacing, geometry::SEARCH_LO, geometry::SEARCH_HI,
                                                                     geometry::SEARCH_TARGET_DEG, geometry::SEARCH_TOL_DEG);
        r->min_bcd = found.r * geometry::DIAMETER_PER_RADIUS;
        r->converged = found.converged;
    } else {
        if (spacing < 0.0)
            return outcome::negative_spacing;
        for (int i = 0; i < holes->n; i++)
            if (holes->d[i] < 0.0)
                return outcome::negative_diameter;
        const geometry::web_fit found = geometry::web_minimum(holes, spacing);
        r->min_bcd = found.bcd;
        r->converged = found.converged;
    }
    // zolt's test: at least the minimum, to the last bit
    const double use = bcd != nullptr ? *bcd : r->min_bcd;
    if (!(use >= r->min_bcd))
        return outcome::below_minimum;
    r->laid = m == model::arc ? geometry::place(holes, use) : geometry::place_web(holes, use, spacing);
    if (!geometry::finite_layout(&r->laid))
        return outcome::out_of_range;
    return outcome::ok;
}

}  // namespace fit
