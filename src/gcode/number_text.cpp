#include <cmath>
#include <cstdlib>
#include <cstring>

#include "gcode/gcode.h"

namespace gcode {

namespace {

constexpr double FITS_BELOW = 1e5;      // below it "%.4f" fits NUMBER_CAP with room
constexpr const char* NEGATIVE_ZERO = "-0.0000";

}  // namespace

bool number_text(double v, char* text)
{
    text[0] = '\0';
    if (!(std::fabs(v) < FITS_BELOW))   // nan and the infinities too
        return false;
    std::snprintf(text, NUMBER_CAP, "%.4f", v);
    // judged by the text, so that what is written is what was checked
    if (std::fabs(std::strtod(text, nullptr)) > MAX_NUMBER) {
        text[0] = '\0';
        return false;
    }
    if (std::strcmp(text, NEGATIVE_ZERO) == 0)
        std::memmove(text, text + 1, std::strlen(text));
    return true;
}

}  // namespace gcode
