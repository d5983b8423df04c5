#include <cstddef>

#include "part/part.h"

namespace part {

std::vector<geometry::hole_pair> overlaps(const geometry::layout* r)
{
    // room for every pair, then only those found
    const std::size_t n = static_cast<std::size_t>(r->nholes);
    std::vector<geometry::hole_pair> pairs(n * (n - 1) / 2);
    const int found = geometry::find_overlaps(r->nholes, r->d, r->x, r->y, overlap_limit(r), pairs.data());
    pairs.resize(static_cast<std::size_t>(found));
    return pairs;
}

}  // namespace part
