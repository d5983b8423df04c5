/*
 * Turns the list of overlapping pairs into a flag per hole and one for the ring.
 */
#include "draw/draw.h"

namespace draw {

overlap_marks mark_overlaps(const std::vector<geometry::hole_pair>& pairs)
{
    overlap_marks m = {};
    for (const geometry::hole_pair& q : pairs) {
        m.hole[q.i] = true;
        m.hole[q.j] = true;
    }
    m.any = !pairs.empty();
    return m;
}

}  // namespace draw
