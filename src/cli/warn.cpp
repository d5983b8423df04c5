/*
 * Passes its variable arguments to say as a va_list, then ends it.
 */
#include <cstdarg>

#include "cli/cli.h"
#include "cli/say.h"

namespace cli {

void warn(const char* progname, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    say(progname, "warning: ", fmt, ap);
    va_end(ap);
}

}  // namespace cli
