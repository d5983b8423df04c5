#include "data/data.h"

#include <cstring>

namespace data {

namespace {

// Exactly the six white-space characters of the C locale; nothing with a code
// of 128 or more, whatever the signedness of char.
bool is_white(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

char* trim(char* s)
{
    std::size_t n = std::strlen(s);
    while (n > 0 && is_white(s[n - 1]))
        n--;
    s[n] = '\0';

    std::size_t lead = 0;
    while (is_white(s[lead]))
        lead++;
    std::memmove(s, s + lead, n - lead + 1);    // the terminator moves too
    return s;
}

}  // namespace data
