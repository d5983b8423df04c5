#include "geometry/geometry.h"

namespace geometry {

namespace {

constexpr double MIN_START = 1000000000.0;  // above any hole, length unit
constexpr double MAX_START = 1e-9;          // below any hole, length unit

}  // namespace

sizes hole_sizes(const data::ring* holes)
{
    sizes s = {MIN_START, MAX_START};
    for (int i = 0; i < holes->n; i++) {
        if (holes->d[i] < s.min)
            s.min = holes->d[i];
        if (holes->d[i] > s.max)
            s.max = holes->d[i];
    }
    return s;
}

}  // namespace geometry
