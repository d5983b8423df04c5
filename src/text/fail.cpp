/*
 * Hands its arguments to say with an empty head, then returns false whatever was printed.
 */
#include <cstdarg>

#include "text/say.h"
#include "text/text.h"

namespace text {

bool fail(const char* progname, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    say(progname, "", fmt, ap);
    va_end(ap);
    return false;
}

}  // namespace text
