/*
 * Prints one prefixed line on standard error; ap is spent afterwards, and va_end stays with the
 * caller.
 */
#include <cstdio>

#include "cli/say.h"

namespace cli {

void say(const char* progname, const char* head, const char* fmt, va_list ap)
{
    std::fprintf(stderr, "%s: %s", progname, head);
    std::vfprintf(stderr, fmt, ap);
    std::fputc('\n', stderr);
}

}  // namespace cli
