/*
 * Matches argv[*i] against one long option, taking its value from after '=' or from the next
 * argument, which advances *i.
 */
#include <cstring>

#include "report/report.h"

namespace report {

bool long_option(int argc, char** argv, int* i, const char* name, const char** value)
{
    const char* a = argv[*i];
    const std::size_t n = std::strlen(name);
    // The character after name must end it, so --stockpile does not pass for --stock.
    if (std::strncmp(a, name, n) != 0 || (a[n] != '\0' && a[n] != '='))
        return false;
    if (a[n] == '=')
        *value = a + n + 1;
    else if (*i + 1 < argc)
        *value = argv[++*i];
    else
        *value = nullptr;
    return true;
}

}  // namespace report
