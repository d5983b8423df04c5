#include "geometry/geometry.h"

namespace geometry {

int worst_overlap(const hole_pair* p, int count)
{
    int worst = -1;
    for (int k = 0; k < count; k++)
        if (worst < 0 || p[k].by > p[worst].by)     // equals keep the first
            worst = k;
    return worst;
}

}  // namespace geometry
