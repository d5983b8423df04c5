#include "gcode/writer.h"

namespace gcode {

namespace {

constexpr const char* PERCENT = "%\n";  // the first and last line of a program sent to a control
constexpr const char* SETUP = "G17 G90 G94 G40 G49 G80\n";     // plane, absolute, per minute, no offsets, no cycle
constexpr const char* GRBL_SETUP = "G17 G90 G94\n";            // grbl has neither offsets nor cycles to cancel
constexpr const char* INCH_WORD = "G20";             // lengths in inches
constexpr const char* MM_WORD = "G21";               // in millimetres
constexpr const char* SPOT_HEAD = "spot drill";

}  // namespace

bool write_program(std::FILE* f, const geometry::layout* r, const options* o, const plan* p)
{
    const writer w = {f, o, p};
    const bool grbl = o->ctl == control::grbl;
    if (!grbl)
        std::fputs(PERCENT, f);
    if (o->ctl == control::fanuc) {
        std::fprintf(f, "O%04ld ", o->program_number);
        comment(&w, p->title.substr(0, MAX_LINE - std::string("O0000 ()").size()));
    }
    header(&w, r);
    // the safe start, before any move
    std::fputs(grbl ? GRBL_SETUP : SETUP, f);
    std::fprintf(f, "%s\n", o->units == unit::in ? INCH_WORD : MM_WORD);
    std::fprintf(f, "G%d\n", o->wcs);
    for (int k = 0; k < p->ntools; k++) {
        const tool* t = nth_tool(p, k);
        const std::string what = t->spot ? SPOT_HEAD : "drill " + word(t->d);
        hole_list(&w, text::format("T%ld %s: hole%s", t->number, what.c_str(), t->count == 1 ? "" : "s"),
                  text::format("T%ld holes", t->number), p->hole + t->first, t->count);
        change_tool(&w, t, k == 0);
        if (grbl)
            move_holes(&w, t);
        else
            cycle_holes(&w, t);
    }
    end_program(&w);
    if (!grbl)
        std::fputs(PERCENT, f);
    return !std::ferror(f);
}

}  // namespace gcode
