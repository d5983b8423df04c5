#include "draw/draw.h"

namespace draw {

int warn_overlaps(const report::layout* r)
{
    static geometry::hole_pair pairs[geometry::MAX_PAIRS];
    const int n = report::overlaps(r, pairs);
    for (int k = 0; k < n; k++)
        std::fprintf(stderr, "%s: warning: holes %d and %d overlap by %.4f\n",
                     PROGNAME, pairs[k].i, pairs[k].j, pairs[k].by);
    return n;
}

}  // namespace draw
