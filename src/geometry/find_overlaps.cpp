/*
 * Tests each pair of holes once, listing those that overlap beyond a limit.
 */
#include "geometry/geometry.h"

namespace geometry {

int find_overlaps(int n, const double* d, const double* x, const double* y,
                  double limit, hole_pair* out)
{
    int count = 0;
    for (int i = 0; i < n; i++)
        for (int j = i + 1; j < n; j++) {
            const double by = overlap_of(d, x, y, i, j);
            // Strict, so a NaN or an overlap equal to limit is skipped.
            if (by > limit)
                out[count++] = {i, j, by};
        }
    return count;
}

}  // namespace geometry
