/*
 * Sets the overlap tolerance: ROUNDING is the floor, and large bolt circles raise it.
 */
#include <algorithm>
#include <cmath>

#include "part/part.h"

namespace part {

double overlap_limit(const geometry::layout* r)
{
    return std::max(ROUNDING, geometry::OVERLAP_PER_BCD * std::fabs(r->bcd));
}

}  // namespace part
