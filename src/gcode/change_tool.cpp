#include <cmath>

#include "gcode/writer.h"

namespace gcode {

namespace {

constexpr const char* SPINDLE_STOP = "M5";
constexpr const char* COOLANT_STOP = "M9";
constexpr const char* OPTIONAL_STOP = "M1";
// The return comes first and the length offset is cancelled after it: a
// Fanuc-style control that applies an offset by moving Z would move a G49
// of its own by the offset, down into the part.
constexpr const char* MACHINE_Z0 = "G53 G0 Z0\nG49";           // linuxcnc: the tool change height
constexpr const char* REFERENCE_Z = "G91 G28 Z0\nG90\nG49";    // fanuc: by the Z reference point
constexpr const char* START_BY_HAND = "START THE SPINDLE, THEN RESUME";

// Returns what the user fits on a control without a tool changer.
std::string drill_named(const writer* w, const tool* t)
{
    return t->spot ? "SPOT DRILL 90 DEG" : "DRILL " + word(w, t->d);
}

// Writes grbl's stop for tool t: before the run, for the first tool of a
// program; at the machine position of the change otherwise.
void fit_on_grbl(const writer* w, const tool* t, bool first)
{
    const options* o = w->o;
    const std::string clearance = word(w, o->clearance);
    if (first) {
        std::fprintf(w->f, "G0 Z%s\n", clearance.c_str());
        stop(w, text::format("FIT T%ld: %s AND SET Z0 BEFORE THIS RUN, THEN RESUME", t->number, drill_named(w, t).c_str()));
        return;
    }
    // fixed-length tooling or a tool setter: no Z0 to set at the change
    std::fprintf(w->f, "G53 G0 Z%s\n", word(w, o->tool_change_z).c_str());
    const char* by_hand = o->spindle == speed::by_hand ? "STOP THE SPINDLE, " : "";
    stop(w, text::format("%sFIT T%ld: %s, THEN RESUME", by_hand, t->number, drill_named(w, t).c_str()));
    std::fprintf(w->f, "G0 Z%s\n", clearance.c_str());
}

}  // namespace

void change_tool(const writer* w, const tool* t, bool first)
{
    const options* o = w->o;
    std::fprintf(w->f, "%s\n", SPINDLE_STOP);
    if (o->cool != coolant::off)
        std::fprintf(w->f, "%s\n", COOLANT_STOP);
    // the retract, and the tool fitted
    if (o->ctl == control::grbl) {
        fit_on_grbl(w, t, first);
    } else {
        std::fprintf(w->f, "%s\n", o->ctl == control::fanuc ? REFERENCE_Z : MACHINE_Z0);
        if (!first) {
            stop_by_hand(w);
            if (o->optional_stop)
                std::fprintf(w->f, "%s\n", OPTIONAL_STOP);
        }
        std::fprintf(w->f, "T%ld M6\n", t->number);
    }
    // the spindle, its speed waited for, then the coolant
    if (o->spindle == speed::by_hand) {
        stop(w, START_BY_HAND);
    } else {
        std::fprintf(w->f, "S%ld M3\n", t->s);
        const long ms = std::lround(o->spin_up * MS_PER_S);
        if (ms > 0 && o->ctl == control::fanuc)
            std::fprintf(w->f, "G4 P%ld\n", ms);
        else if (ms > 0)
            std::fprintf(w->f, "G4 P%s\n", word(w, o->spin_up).c_str());
    }
    if (o->cool != coolant::off)
        std::fputs(o->cool == coolant::flood ? "M8\n" : "M7\n", w->f);
    // above the first hole, the tool's length on as it comes down
    const int i = w->p->hole[t->first];
    std::fprintf(w->f, "G0 X%s Y%s\n", word(w, w->p->x[i]).c_str(), word(w, w->p->y[i]).c_str());
    if (o->ctl != control::grbl)
        std::fprintf(w->f, "G0 G43 H%ld Z%s\n", t->h, word(w, o->clearance).c_str());
}

void stop_by_hand(const writer* w)
{
    if (w->o->spindle == speed::by_hand)
        stop(w, "STOP THE SPINDLE, THEN RESUME");
}

}  // namespace gcode
