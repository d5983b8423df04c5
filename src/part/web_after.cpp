/*
 * Gets the web as the negated overlap of a hole and its successor.
 */
#include "part/part.h"

namespace part {

double web_after(const geometry::layout* r, int i)
{
    return -geometry::overlap_of(r->d, r->x, r->y, i, next_hole(r, i));
}

}  // namespace part
