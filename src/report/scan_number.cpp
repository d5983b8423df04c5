#include <cmath>
#include <cstdlib>
#include <string>

#include "report/labels.h"
#include "report/report.h"

namespace report {

namespace {

constexpr const char* NONFINITE[] = {"inf", "nan"};  // what printf writes for the others

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

bool is_letter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Returns true when the lower-case word w stands at p, in any case, as a
// whole word.
bool word_at(const char* p, const char* end, const char* w)
{
    for (; *w != '\0'; p++, w++)
        if (p == end || (*p != *w && *p != *w - 'a' + 'A'))
            return false;
    return p == end || !is_letter(*p);
}

}  // namespace

std::int8_t scan_number(const char* p, const char* end, const char** stop, double* v)
{
    *stop = p;
    *v = 0.0;
    const char* s = p;
    if (s < end && (*s == '+' || *s == '-'))
        s++;
    for (const char* w : NONFINITE)
        if (word_at(s, end, w))
            return NUM_INFINITE;
    // the whole part, the point, the four decimals
    const char* whole = s;
    while (s < end && is_digit(*s))
        s++;
    if (s == whole || s == end || *s != '.')
        return NUM_BAD;
    const char* frac = ++s;
    while (s < end && is_digit(*s))
        s++;
    if (s - frac != DECIMALS)
        return NUM_BAD;
    // strtod reads the text we accepted, nothing more: it ends at a NUL
    const std::string text(p, s);
    char* e = nullptr;
    const double x = std::strtod(text.c_str(), &e);
    if (e != text.c_str() + text.size())
        return NUM_BAD;
    if (!std::isfinite(x))
        return NUM_INFINITE;
    *stop = s;
    *v = x;
    return NUM_OK;
}

}  // namespace report
