/*
 * Prints one overlapping pair as a warning on stderr, to four decimals.
 */
#include <cstdio>

#include "report/report.h"

namespace report {

void warn_overlap(const geometry::hole_pair* q)
{
    std::fprintf(stderr, "%s: warning: holes %d and %d overlap by %.4f\n", progname, q->i, q->j, q->by);
}

}  // namespace report
