/*
 * Warns of each overlapping pair whose holes are both drilled, and refuses the job if there is one
 * and overlaps are not allowed. The warnings stay in said even when it refuses.
 */
#include "gcode/gcode.h"

namespace gcode {

bool check_overlaps(const geometry::layout* r, const std::vector<geometry::hole_pair>& pairs, const options* o, notes* said)
{
    int drilled = 0;
    for (const geometry::hole_pair& q : pairs) {
        if (r->d[q.i] == 0.0 || r->d[q.j] == 0.0)
            continue;                   // a hole that is not drilled meets nothing
        said->warnings.push_back(part::overlap_note(&q));
        drilled++;
    }
    if (drilled > 0 && !o->allow_overlap) {
        said->failure = "not written: holes overlap (--allow-overlap drills them anyway)";
        return false;
    }
    return true;
}

}  // namespace gcode
