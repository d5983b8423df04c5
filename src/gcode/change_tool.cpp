#include "gcode/writer.h"

namespace gcode {

namespace {

constexpr const char* SPINDLE_STOP = "M5";
constexpr const char* COOLANT_STOP = "M9";
constexpr const char* LENGTH_CANCEL = "G49";
constexpr const char* MACHINE_Z0 = "G53 G0 Z0";           // linuxcnc: the tool change height
constexpr const char* REFERENCE_Z = "G91 G28 Z0\nG90";    // fanuc: by the Z reference point
constexpr const char* START_BY_HAND = "START THE SPINDLE, THEN RESUME";

// Returns what the user fits on a control without a tool changer.
std::string drill_named(const tool* t)
{
    return t->spot ? "SPOT DRILL 90 DEG" : "DRILL " + word(t->d);
}

}  // namespace

void change_tool(const writer* w, const tool* t, bool first)
{
    const options* o = w->o;
    const std::string clearance = word(o->clearance);
    std::fprintf(w->f, "%s\n", SPINDLE_STOP);
    if (o->cool != coolant::off)
        std::fprintf(w->f, "%s\n", COOLANT_STOP);
    // the retract, and the tool fitted
    if (o->ctl == control::grbl) {
        std::fprintf(w->f, "G0 Z%s\n", clearance.c_str());
        if (!first) {
            const char* stop = o->spindle == speed::by_hand ? "STOP THE SPINDLE, " : "";
            std::fprintf(w->f, "M0 (%sFIT T%ld: %s, THEN SET Z0 AND RESUME)\n", stop, t->number,
                         drill_named(t).c_str());
            std::fprintf(w->f, "G0 Z%s\n", clearance.c_str());     // Z0 may have moved
        }
    } else {
        std::fprintf(w->f, "%s\n%s\n", LENGTH_CANCEL, o->ctl == control::fanuc ? REFERENCE_Z : MACHINE_Z0);
        if (!first)
            stop_by_hand(w);
        std::fprintf(w->f, "T%ld M6\n", t->number);
    }
    // the spindle, then the coolant
    if (o->spindle == speed::by_hand) {
        std::fputs("M0 ", w->f);
        comment(w, START_BY_HAND);
    } else {
        std::fprintf(w->f, "S%ld M3\n", t->s);
    }
    if (o->cool != coolant::off)
        std::fputs(o->cool == coolant::flood ? "M8\n" : "M7\n", w->f);
    // above the first hole, the tool's length on as it comes down
    const int i = w->p->hole[t->first];
    std::fprintf(w->f, "G0 X%s Y%s\n", word(w->p->x[i]).c_str(), word(w->p->y[i]).c_str());
    if (o->ctl != control::grbl)
        std::fprintf(w->f, "G0 G43 H%ld Z%s\n", t->number, clearance.c_str());
}

void stop_by_hand(const writer* w)
{
    if (w->o->spindle != speed::by_hand)
        return;
    std::fputs("M0 ", w->f);
    comment(w, "STOP THE SPINDLE, THEN RESUME");
}

}  // namespace gcode
