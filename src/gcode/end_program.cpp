#include "gcode/writer.h"

namespace gcode {

void end_program(const writer* w)
{
    const options* o = w->o;
    std::fputs("M5\n", w->f);
    if (o->cool != coolant::off)
        std::fputs("M9\n", w->f);
    // out of the way, for the part to come off: the return first, then the
    // length offset cancelled, as at a tool change
    if (o->ctl == control::linuxcnc)
        std::fputs("G53 G0 Z0\nG49\n", w->f);
    else if (o->ctl == control::fanuc)
        std::fputs("G91 G28 Z0\nG90\nG49\n", w->f);
    stop_by_hand(w);
    // the table brought out, in machine coordinates
    if (o->park)
        std::fprintf(w->f, "G53 G0 X%s Y%s\n", word(w, o->park_x).c_str(), word(w, o->park_y).c_str());
    std::fputs("M30\n", w->f);
}

}  // namespace gcode
