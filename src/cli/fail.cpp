/*
 * Hands its arguments to say as a va_list; the false lets callers return it directly.
 */
#include <cstdarg>

#include "cli/cli.h"
#include "cli/say.h"

namespace cli {

bool fail(const char* progname, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    say(progname, "", fmt, ap);
    va_end(ap);
    return false;
}

}  // namespace cli
