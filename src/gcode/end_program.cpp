#include "gcode/writer.h"

namespace gcode {

void end_program(const writer* w)
{
    const options* o = w->o;
    std::fputs("M5\n", w->f);
    if (o->cool != coolant::off)
        std::fputs("M9\n", w->f);
    // out of the way, for the part to come off
    if (o->ctl == control::linuxcnc)
        std::fputs("G49\nG53 G0 Z0\n", w->f);
    else if (o->ctl == control::fanuc)
        std::fputs("G49\nG91 G28 Z0\nG90\n", w->f);
    stop_by_hand(w);
    std::fputs("M30\n", w->f);
}

}  // namespace gcode
