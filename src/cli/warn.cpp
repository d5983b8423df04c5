#include <cstdarg>
#include <cstdio>

#include "cli/cli.h"

namespace cli {

void warn(const char* progname, const char* fmt, ...)
{
    std::fprintf(stderr, "%s: warning: ", progname);
    va_list ap;
    va_start(ap, fmt);
    std::vfprintf(stderr, fmt, ap);
    va_end(ap);
    std::fputc('\n', stderr);
}

}  // namespace cli
