#include <cmath>

#include "geometry/geometry.h"

namespace geometry {

namespace {

constexpr double STEP_FACTOR = 0.1;     // first step and each refinement, multiplied
constexpr double NO_ERROR = 1e99;       // best error at the start of every pass

}  // namespace

search_result solve_radius(const data::ring* holes, double spacing, double lo, double hi,
                           double target, double tol, search_trace* trace)
{
    double step = (hi - lo) * STEP_FACTOR;
    int passes = 0;
    int evals = 0;
    double best = lo;                   // stands when no point beats NO_ERROR
    for (;;) {
        // scan: t advances by repeated addition; a pass also ends once the
        // step is too small to move t
        double best_err = NO_ERROR;
        bool stuck = false;
        int points = 0;
        for (double t = lo; t <= hi;) {
            if (t != 0.0) {             // angle_excess has no value at 0
                const double err = std::fabs(angle_excess(holes, spacing, t) - target);
                points++;
                if (err < best_err) {   // ties keep the earlier, smaller radius
                    best = t;
                    best_err = err;
                }
            }
            const double next = t + step;
            if (next == t) {
                stuck = true;
                break;
            }
            t = next;
        }
        evals += points;
        if (trace != nullptr && passes <= MAX_PASSES)
            trace->pass[passes] = {lo, hi, step, points, best, best_err};
        passes++;
        if (trace != nullptr) {
            trace->passes = passes;
            trace->evals = evals;
        }

        // judge: the pass limit first, then the tolerance; a scan that can
        // no longer move will not get any closer
        if (passes > MAX_PASSES)
            return {best, false};
        if (best_err <= tol)
            return {best, true};
        if (stuck)
            return {best, false};

        // refine around the best point with the old step, then shrink it
        lo = best - step;
        hi = best + step;
        step = step * STEP_FACTOR;
    }
}

}  // namespace geometry
