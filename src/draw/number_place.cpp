/*
 * Puts a hole's number beyond its edge by gap, straight out from the centre; for a hole at the
 * centre, toward positive y.
 */
#include <cmath>

#include "draw/draw.h"

namespace draw {

void number_place(const geometry::layout* r, int i, double gap, double* x, double* y)
{
    const double len = std::hypot(r->x[i], r->y[i]);
    const double ux = len > 0.0 ? r->x[i] / len : 0.0;
    const double uy = len > 0.0 ? r->y[i] / len : 1.0;
    const double away = r->d[i] * geometry::HALF + gap;
    *x = r->x[i] + ux * away;
    *y = r->y[i] + uy * away;
}

}  // namespace draw
