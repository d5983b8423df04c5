/*
 * Hands its arguments to say with the warning head and, unlike fail, returns nothing.
 */
#include <cstdarg>

#include "text/say.h"
#include "text/text.h"

namespace text {

void warn(const char* progname, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    say(progname, "warning: ", fmt, ap);
    va_end(ap);
}

}  // namespace text
