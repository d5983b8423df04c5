/*
 * Walks the name byte by byte, replacing control characters with visible escapes and copying the
 * rest.
 */
#include <cstdio>
#include <string>

#include "text/text.h"

namespace text {

namespace {

constexpr unsigned char FIRST_PRINTABLE = 0x20;     // below it, control characters
constexpr unsigned char DEL = 0x7f;

}  // namespace

std::string shown(const char* name)
{
    std::string s;
    for (const char* p = name; *p != '\0'; p++) {
        // Unsigned, because UTF-8 bytes from 0x80 up could otherwise be negative and pass for
        // control characters.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\n') {
            s += "\\n";
        } else if (c == '\t') {
            s += "\\t";
        } else if (c == '\r') {
            s += "\\r";
        } else if (c < FIRST_PRINTABLE || c == DEL) {
            // Five bytes: backslash, x, two digits and the NUL, so 0x1b becomes \x1b.
            char hex[sizeof "\\xff"];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            s += hex;
        } else {
            s += *p;
        }
    }
    return s;
}

}  // namespace text
