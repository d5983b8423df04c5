/*
 * Counts the different hole diameters by exact comparison, leaving out zero.
 */
#include <set>

#include "draw/sheet.h"

namespace draw {

int distinct_sizes(const geometry::layout* r)
{
    std::set<double> sizes(r->d, r->d + r->nholes);
    sizes.erase(0.0);
    return static_cast<int>(sizes.size());
}

}  // namespace draw
