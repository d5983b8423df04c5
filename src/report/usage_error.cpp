/*
 * Prints a printf-style message on stderr after the program's name; returning ARGS_BAD lets a
 * caller return the call itself.
 */
#include <cstdarg>
#include <cstdio>

#include "report/report.h"

namespace report {

std::int8_t usage_error(const char* fmt, ...)
{
    std::fprintf(stderr, "%s: ", progname);
    va_list ap;
    va_start(ap, fmt);
    std::vfprintf(stderr, fmt, ap);
    va_end(ap);
    std::fputc('\n', stderr);
    return ARGS_BAD;
}

}  // namespace report
