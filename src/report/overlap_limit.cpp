/*
 * Scales the overlap limit with the bolt circle's size, but never below ROUNDING.
 */
#include <algorithm>
#include <cmath>

#include "report/report.h"

namespace report {

double overlap_limit(const geometry::layout* r)
{
    return std::max(ROUNDING, OVERLAP_PER_BCD * std::fabs(r->bcd));
}

}  // namespace report
