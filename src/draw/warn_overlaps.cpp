/*
 * Warns of a layout's overlapping pairs and counts them.
 */
#include "draw/draw.h"

namespace draw {

int warn_overlaps(const geometry::layout* r)
{
    // Static: concurrent calls would share this array.
    static geometry::hole_pair pairs[geometry::MAX_PAIRS];
    const int n = report::overlaps(r, pairs);
    for (int k = 0; k < n; k++)
        report::warn_overlap(&pairs[k]);
    return n;
}

}  // namespace draw
