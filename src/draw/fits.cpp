#include <cfloat>
#include <cmath>

#include "draw/draw.h"

namespace draw {

namespace {

// The numbers, centre marks and centre lines, and in a DXF the hole table
// beside the part (six fields of at most the 314 characters of a double's
// four decimals), stand out beyond the part by less than this many times
// its extent.
constexpr double REACH_PER_EXTENT = 200.0;

}  // namespace

bool fits(const geometry::layout* r, const part::frame* f)
{
    // turned, every point stays within its distance from the centre, so a
    // reach that fits about the moved centre holds all of them
    const double reach = part_extent(r) * REACH_PER_EXTENT;
    return reach < DBL_MAX && std::fabs(f->cx) + reach < DBL_MAX && std::fabs(f->cy) + reach < DBL_MAX;
}

}  // namespace draw
