/*
 * Steps round the ring, wrapping from the last hole to 0.
 */
#include "part/part.h"

namespace part {

int next_hole(const geometry::layout* r, int i)
{
    return i + 1 < r->nholes ? i + 1 : 0;
}

}  // namespace part
