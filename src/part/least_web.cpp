/*
 * Walks the ring once, measuring the web after each hole, so that the last hole's web wraps round
 * to hole 0.
 */
#include "part/part.h"

namespace part {

int least_web(const geometry::layout* r)
{
    if (r->nholes < 2)
        return -1;
    int least = 0;
    double least_web_len = web_after(r, 0);
    for (int i = 1; i < r->nholes; i++) {
        const double w = web_after(r, i);
        if (w < least_web_len) {        // equals keep the first
            least = i;
            least_web_len = w;
        }
    }
    return least;
}

}  // namespace part
