#include <cstdio>

#include "draw/sheet.h"

namespace draw {

// "%g" writes 1 to 1e6 of the 1-2-5 series in full, and beyond that an
// exponent that still reads as the number it is.
std::string ratio_text(ratio q, unit u)
{
    char text[sizeof "-1.23457e+308 mm/unit"];
    if (u == unit::none)
        std::snprintf(text, sizeof text, "%g mm/unit", q.up / q.down);
    else if (q.down == 1.0)
        std::snprintf(text, sizeof text, "%g:1", q.up);
    else
        std::snprintf(text, sizeof text, "1:%g", q.down);
    return text;
}

}  // namespace draw
