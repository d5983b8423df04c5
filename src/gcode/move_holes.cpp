#include <algorithm>

#include "gcode/writer.h"

namespace gcode {

namespace {

// A peck comes back down at full speed to this far above the depth it left,
// as linuxcnc's G83 does: 0.010 in.
constexpr double PECK_CLEAR_IN = 0.01;
constexpr double PECK_CLEAR_MM = 0.254;

}  // namespace

void move_holes(const writer* w, const tool* t)
{
    const options* o = w->o;
    const plan* p = w->p;
    const std::string clearance = word(o->clearance);
    const std::string r = word(o->retract);
    const std::string f = word(t->f);
    const double bottom = -t->depth;
    const double step = t->spot ? 0.0 : o->peck;        // 0: down in one feed
    const double gap = o->units == unit::mm ? PECK_CLEAR_MM : PECK_CLEAR_IN;
    for (int k = 0; k < t->count; k++) {
        const int i = p->hole[t->first + k];
        if (k > 0)
            std::fprintf(w->f, "G0 X%s Y%s\n", word(p->x[i]).c_str(), word(p->y[i]).c_str());
        std::fprintf(w->f, "G0 Z%s\n", r.c_str());
        // each peck from the R plane down by one more step, out to R between
        for (double reached = o->retract;;) {
            const double next = step > 0.0 && reached - step > bottom ? reached - step : bottom;
            if (reached < o->retract)
                std::fprintf(w->f, "G0 Z%s\n", word(std::min(reached + gap, o->retract)).c_str());
            std::fprintf(w->f, "G1 Z%s F%s\n", word(next).c_str(), f.c_str());
            if (next == bottom)
                break;
            std::fprintf(w->f, "G0 Z%s\n", r.c_str());
            reached = next;
        }
        if (t->spot)
            std::fprintf(w->f, "G4 P%s\n", SPOT_DWELL_S);
        std::fprintf(w->f, "G0 Z%s\n", clearance.c_str());
    }
}

}  // namespace gcode
