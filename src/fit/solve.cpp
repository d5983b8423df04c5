#include "fit/fit.h"

namespace fit {

namespace {

// The search zolt runs, with its arguments.
constexpr double SEARCH_LO = 0.01;
constexpr double SEARCH_HI = 1000.0;
constexpr double SEARCH_TARGET_DEG = 0.0;
constexpr double SEARCH_TOL_DEG = 0.0001;
constexpr double DIAMETER_PER_RADIUS = 2.0;

}  // namespace

outcome solve(const data::ring* holes, model m, double spacing, const double* bcd, result* r)
{
    r->m = m;
    r->spacing = spacing;
    if (m == model::arc) {
        const geometry::search_result found = geometry::solve_radius(holes, spacing, SEARCH_LO, SEARCH_HI,
                                                                     SEARCH_TARGET_DEG, SEARCH_TOL_DEG);
        r->min_bcd = found.r * DIAMETER_PER_RADIUS;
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
