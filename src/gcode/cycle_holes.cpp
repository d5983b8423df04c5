/*
 * Drills one tool's holes with a canned cycle. The cycle is modal, so the first hole's block
 * carries all its words and later holes need only X and Y, until G80 cancels it.
 */
#include "gcode/writer.h"

namespace gcode {

void cycle_holes(const writer* w, const tool* t)
{
    const options* o = w->o;
    const plan* p = w->p;
    for (int k = 0; k < t->count; k++) {
        const int i = p->hole[t->first + k];
        if (k > 0) {
            std::fprintf(w->f, "X%s Y%s\n", word(w, p->x[i]).c_str(), word(w, p->y[i]).c_str());
            continue;
        }
        // the first hole's cycle: the tool stands above it
        std::string cycle = "G81";
        std::string more;
        if (t->spot) {
            cycle = "G82";
            more = text::format(" P%s", o->ctl == control::fanuc ? SPOT_DWELL_MS : SPOT_DWELL_S);
        } else if (t->q > 0.0) {
            cycle = o->chip_break ? "G73" : "G83";
            more = text::format(" Q%s", word(w, t->q).c_str());
        }
        // G98 brings the tool back between holes to the Z where the cycle began, the clearance
        // height change_tool left it at, not just to R. Depth is kept positive, hence the minus
        // sign.
        std::fprintf(w->f, "G98 %s Z%s R%s%s F%s\n", cycle.c_str(), word(w, -t->depth).c_str(),
                     word(w, o->retract).c_str(), more.c_str(), word(w, t->f).c_str());
    }
    std::fputs("G80\n", w->f);
    std::fprintf(w->f, "G0 Z%s\n", word(w, o->clearance).c_str());
}

}  // namespace gcode
