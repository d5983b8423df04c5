/*
 * Trims white space from a string in place, the back end first.
 */
#include "data/chars.h"
#include "data/data.h"

#include <cstring>

namespace data {

char* trim(char* s)
{
    std::size_t n = std::strlen(s);
    while (n > 0 && is_white(s[n - 1]))
        n--;
    s[n] = '\0';

    std::size_t lead = 0;
    while (is_white(s[lead]))
        lead++;
    // The two ranges can overlap, which memcpy does not allow.
    std::memmove(s, s + lead, n - lead + 1);    // the terminator moves too
    return s;
}

}  // namespace data
