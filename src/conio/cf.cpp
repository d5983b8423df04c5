#include "conio/conio.h"

#include <cstdio>
#include <cstring>

namespace conio {

namespace {

// clang-format off
constexpr int NO_TYPE     = -1;  // working code before any type letter is seen
constexpr int SHORT_STEP  = 2;   // 'h': from a type two codes down (int to byte)
constexpr int LONG_STEP   = 2;   // 'l' or 'L' on an integer: two codes up (int to long)
constexpr int DOUBLE_STEP = 1;   // 'l' or 'L' on a real: float to double
// clang-format on

bool holds(const char* text, const char* letters)
{
    return std::strpbrk(text, letters) != nullptr;
}

}  // namespace

// Only whether each letter occurs matters, never where: a unit after the
// conversion letter takes part ("lf cm" is a character). The order of the
// tests settles every mixed text.
std::int8_t cf(const char* conv)
{
    if (holds(conv, "c"))
        return CF_CHAR;
    if (holds(conv, "s"))
        return CF_STRING;

    int code = NO_TYPE;
    if (holds(conv, "di"))
        code = CF_INT;
    if (holds(conv, "u"))
        code = CF_UINT;
    if (holds(conv, "eEfFgG"))
        code = CF_FLOAT;
    if (holds(conv, "h"))
        code -= SHORT_STEP;
    // looks at the code after 'h', so 'h' and 'l' cancel
    if (holds(conv, "lL"))
        code += code == CF_FLOAT ? DOUBLE_STEP : LONG_STEP;

    if (code < 0)
        std::puts("cf ERROR");
    return static_cast<std::int8_t>(code);
}

}  // namespace conio
