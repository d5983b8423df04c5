/*
 * Builds the line in three writes; ap is spent afterwards, and ending it stays with the caller.
 */
#include <cstdio>

#include "text/say.h"

namespace text {

void say(const char* progname, const char* head, const char* fmt, va_list ap)
{
    std::fprintf(stderr, "%s: %s", progname, head);
    std::vfprintf(stderr, fmt, ap);
    std::fputc('\n', stderr);
}

}  // namespace text
