/*
 * Runs vsnprintf twice, each pass on its own va_list, because the first pass uses ap up.
 */
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <string>

#include "text/text.h"

namespace text {

std::string format(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    va_list again;
    va_copy(again, ap);
    const int n = std::vsnprintf(nullptr, 0, fmt, ap);     // length only
    va_end(ap);
    // A negative length, which reports an encoding error, becomes an empty string.
    std::string s(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    // The + 1 counts the string's own terminator; without it the last character would be cut.
    std::vsnprintf(s.data(), s.size() + 1, fmt, again);     // the text itself
    va_end(again);
    return s;
}

}  // namespace text
