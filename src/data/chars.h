// The characters the reader tells apart; for this folder only.
#pragma once

namespace data {

// Returns true for the six white-space characters of the C locale and
// nothing else, whatever the signedness of char.
inline bool is_white(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace data
