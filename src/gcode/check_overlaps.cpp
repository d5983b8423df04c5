#include "gcode/gcode.h"

namespace gcode {

std::int8_t check_overlaps(const geometry::layout* r, const options* o)
{
    static geometry::hole_pair pairs[geometry::MAX_PAIRS];
    const int n = report::overlaps(r, pairs);
    int drilled = 0;
    for (int k = 0; k < n; k++) {
        const geometry::hole_pair* q = &pairs[k];
        if (r->d[q->i] == 0.0 || r->d[q->j] == 0.0)
            continue;                   // a hole that is not drilled meets nothing
        report::warn_overlap(q);
        drilled++;
    }
    if (drilled > 0 && !o->allow_overlap) {
        std::fprintf(stderr, "%s: not written: holes overlap (--allow-overlap drills them anyway)\n", PROGNAME);
        return GCODE_FAIL;
    }
    return GCODE_OK;
}

}  // namespace gcode
