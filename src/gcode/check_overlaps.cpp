#include "gcode/gcode.h"
#include "text/text.h"

namespace gcode {

bool check_overlaps(const geometry::layout* r, const std::vector<geometry::hole_pair>& pairs, const options* o)
{
    int drilled = 0;
    for (const geometry::hole_pair& q : pairs) {
        if (r->d[q.i] == 0.0 || r->d[q.j] == 0.0)
            continue;                   // a hole that is not drilled meets nothing
        text::warn(PROGNAME, "%s", part::overlap_note(&q).c_str());
        drilled++;
    }
    if (drilled > 0 && !o->allow_overlap)
        return text::fail(PROGNAME, "not written: holes overlap (--allow-overlap drills them anyway)");
    return true;
}

}  // namespace gcode
