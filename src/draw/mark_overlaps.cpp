#include "draw/draw.h"

namespace draw {

int mark_overlaps(const geometry::layout* r, bool* hole)
{
    static geometry::hole_pair pairs[geometry::MAX_PAIRS];
    const int n = report::overlaps(r, pairs);
    for (int i = 0; i < r->nholes; i++)
        hole[i] = false;
    for (int k = 0; k < n; k++) {
        hole[pairs[k].i] = true;
        hole[pairs[k].j] = true;
    }
    return n;
}

}  // namespace draw
