#include <cstdint>

#include "draw/draw.h"

namespace draw {

namespace {

constexpr char BAD = '?';                   // stands for a byte that is no UTF-8
constexpr char BLANK = ' ';                 // stands for a control character
constexpr unsigned char DEL = 0x7f;
constexpr std::uint32_t C1_FIRST = 0x80;    // the C1 controls, U+0080 to U+009F
constexpr std::uint32_t C1_LAST = 0x9f;
constexpr std::uint32_t SURROGATE_FIRST = 0xd800;
constexpr std::uint32_t SURROGATE_LAST = 0xdfff;
constexpr std::uint32_t NOT_A_CHAR = 0xfffe;    // U+FFFE and U+FFFF: no character of XML
constexpr std::uint32_t MAX_CODE = 0x10ffff;

// Returns the length of the UTF-8 character at p, 1 to 4 (RFC 3629: the
// lead byte tells the length, each byte after it is 10xxxxxx), and sets *code
// to it; 0 when the bytes at p are no character (a stray or missing
// continuation, an overlong form, a surrogate, beyond U+10FFFF).
int utf8_char(const unsigned char* p, std::uint32_t* code)
{
    int n;
    std::uint32_t c;
    std::uint32_t least;
    if (p[0] < 0x80)
        return *code = p[0], 1;
    if (p[0] >= 0xc2 && p[0] <= 0xdf)
        n = 2, c = p[0] & 0x1fu, least = 0x80;
    else if (p[0] >= 0xe0 && p[0] <= 0xef)
        n = 3, c = p[0] & 0x0fu, least = 0x800;
    else if (p[0] >= 0xf0 && p[0] <= 0xf4)
        n = 4, c = p[0] & 0x07u, least = 0x10000;
    else
        return 0;
    for (int k = 1; k < n; k++) {
        if ((p[k] & 0xc0) != 0x80)     // the terminator too
            return 0;
        c = (c << 6) | (p[k] & 0x3fu);
    }
    if (c < least || c > MAX_CODE || (c >= SURROGATE_FIRST && c <= SURROGATE_LAST))
        return 0;
    *code = c;
    return n;
}

}  // namespace

std::string plain_text(const char* text)
{
    std::string out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != '\0') {
        std::uint32_t code = 0;
        const int n = utf8_char(p, &code);
        std::string c;
        if (n == 0)
            c = BAD;
        else if (code < static_cast<unsigned char>(BLANK) || code == DEL || (code >= C1_FIRST && code <= C1_LAST))
            c = BLANK;
        else if ((code & NOT_A_CHAR) == NOT_A_CHAR)     // and their like in the other planes
            c = BAD;
        else
            c.assign(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n));
        p += n == 0 ? 1 : n;
        if (out.size() + c.size() > TEXT_CAP)
            break;
        out += c;
    }
    // the blanks at either end
    const std::size_t first = out.find_first_not_of(BLANK);
    if (first == std::string::npos)
        return "";
    return out.substr(first, out.find_last_not_of(BLANK) - first + 1);
}

}  // namespace draw
