/*
 * Finds the largest diameter in one pass; the strict comparison keeps the first of equals.
 */
#include "part/part.h"

namespace part {

int largest_hole(const geometry::layout* r)
{
    int k = 0;
    for (int i = 1; i < r->nholes; i++)
        if (r->d[i] > r->d[k])
            k = i;
    return k;
}

}  // namespace part
