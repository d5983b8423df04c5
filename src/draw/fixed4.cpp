/*
 * Writes a double with four decimals, measuring the length first so that large values fit.
 */
#include <cstdio>

#include "draw/sheet.h"

namespace draw {

std::string fixed4(double v)
{
    const int n = std::snprintf(nullptr, 0, "%.4f", v);
    std::string s(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    std::snprintf(s.data(), s.size() + 1, "%.4f", v);
    return s;
}

}  // namespace draw
