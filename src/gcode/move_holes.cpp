#include <algorithm>

#include "gcode/writer.h"

namespace gcode {

namespace {

// A peck comes back down at full speed to this far above the depth it left,
// as linuxcnc's G83 does; a chip-breaking peck (G73) backs off this far:
// 0.010 in.
constexpr double PECK_CLEAR_IN = 0.01;
constexpr double PECK_CLEAR_MM = 0.254;

// Writes one hole's feeds from the R plane down to bottom, each peck out to
// R and back down to gap above the depth it left (G83).
void pecks_out(const writer* w, double bottom, double step, double gap, const std::string& f)
{
    const options* o = w->o;
    const std::string r = word(w, o->retract);
    for (double reached = o->retract;;) {
        const double next = step > 0.0 && reached - step > bottom ? reached - step : bottom;
        if (reached < o->retract)
            std::fprintf(w->f, "G0 Z%s\n", word(w, std::min(reached + gap, o->retract)).c_str());
        std::fprintf(w->f, "G1 Z%s F%s\n", word(w, next).c_str(), f.c_str());
        if (next == bottom)
            break;
        std::fprintf(w->f, "G0 Z%s\n", r.c_str());
        reached = next;
    }
}

// The same with each peck backing off by gap and feeding on from there,
// the chip broken but the drill left in the hole (G73), the depths
// counted as linuxcnc counts them.
void pecks_in(const writer* w, double bottom, double step, double gap, const std::string& f)
{
    for (double depth = w->o->retract - step; depth > bottom; depth -= step) {
        std::fprintf(w->f, "G1 Z%s F%s\n", word(w, depth).c_str(), f.c_str());
        std::fprintf(w->f, "G0 Z%s\n", word(w, depth + gap).c_str());
    }
    std::fprintf(w->f, "G1 Z%s F%s\n", word(w, bottom).c_str(), f.c_str());
}

}  // namespace

void move_holes(const writer* w, const tool* t)
{
    const options* o = w->o;
    const plan* p = w->p;
    const std::string clearance = word(w, o->clearance);
    const std::string f = word(w, t->f);
    const double gap = o->units == unit::mm ? PECK_CLEAR_MM : PECK_CLEAR_IN;
    for (int k = 0; k < t->count; k++) {
        const int i = p->hole[t->first + k];
        if (k > 0)
            std::fprintf(w->f, "G0 X%s Y%s\n", word(w, p->x[i]).c_str(), word(w, p->y[i]).c_str());
        std::fprintf(w->f, "G0 Z%s\n", word(w, o->retract).c_str());
        if (o->chip_break && t->q > 0.0)
            pecks_in(w, -t->depth, t->q, gap, f);
        else
            pecks_out(w, -t->depth, t->q, gap, f);
        if (t->spot)
            std::fprintf(w->f, "G4 P%s\n", SPOT_DWELL_S);
        std::fprintf(w->f, "G0 Z%s\n", clearance.c_str());
    }
}

}  // namespace gcode
