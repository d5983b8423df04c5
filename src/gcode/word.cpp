#include <cstdlib>

#include "gcode/writer.h"

namespace gcode {

std::string word(const writer* w, double v)
{
    char t[NUMBER_CAP];
    if (w->decimals == NUMBER_DECIMALS) {
        number_text(v, t);
        return t;
    }
    // fewer decimals than the options were checked with: the same range fits
    std::snprintf(t, sizeof t, "%.*f", w->decimals, v);
    const std::string s = t;
    return s[0] == '-' && std::strtod(t, nullptr) == 0.0 ? s.substr(1) : s;
}

void stop(const writer* w, const std::string& text)
{
    std::fputs("M0 ", w->f);
    comment(w, w->o->ctl == control::linuxcnc ? "MSG, " + text : text);
}

}  // namespace gcode
