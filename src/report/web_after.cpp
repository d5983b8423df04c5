/*
 * Gives the web between hole i and its neighbour as their negated overlap.
 */
#include "report/report.h"

namespace report {

double web_after(const geometry::layout* r, int i)
{
    // The ring closes: of 6 holes, hole 5 is paired with hole 0.
    const int next = i + 1 < r->nholes ? i + 1 : 0;
    return -geometry::overlap_of(r->d, r->x, r->y, i, next);
}

}  // namespace report
