#include <cstdarg>

#include "gcode/writer.h"

namespace gcode {

std::string word(double v)
{
    char t[NUMBER_CAP];
    number_text(v, t);
    return t;
}

std::string text_of(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const int n = std::vsnprintf(nullptr, 0, fmt, ap);
    va_end(ap);
    std::string s(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    va_start(ap, fmt);
    std::vsnprintf(s.data(), s.size() + 1, fmt, ap);
    va_end(ap);
    return s;
}

}  // namespace gcode
