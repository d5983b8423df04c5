/*
 * Hands the layout's holes to geometry::find_overlaps with the limit from overlap_limit.
 */
#include "report/report.h"

namespace report {

int overlaps(const geometry::layout* r, geometry::hole_pair* out)
{
    return geometry::find_overlaps(r->nholes, r->d, r->x, r->y, overlap_limit(r), out);
}

}  // namespace report
