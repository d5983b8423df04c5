#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "report/labels.h"
#include "report/report.h"

namespace report {

namespace {

constexpr const char* NONFINITE[] = {"inf", "nan"};  // what printf writes for the others

// Returns true when the lower-case word w stands at p, in any case, as a
// whole word.
bool word_at(const char* p, const char* end, const char* w)
{
    for (; *w != '\0'; p++, w++)
        if (p == end || (*p != *w && *p != *w - 'a' + 'A'))
            return false;
    return p == end || !std::isalpha(static_cast<unsigned char>(*p));
}

}  // namespace

scan scan_number(const char* p, const char* end, const char** stop, double* v)
{
    *stop = p;
    *v = 0.0;
    const char* s = p;
    if (s < end && (*s == '+' || *s == '-'))
        s++;
    for (const char* w : NONFINITE)
        if (word_at(s, end, w))
            return scan::infinite;
    // the whole part, the point, the four decimals
    const char* whole = s;
    while (s < end && std::isdigit(static_cast<unsigned char>(*s)))
        s++;
    if (s == whole || s == end || *s != '.')
        return scan::bad;
    const char* frac = ++s;
    while (s < end && std::isdigit(static_cast<unsigned char>(*s)))
        s++;
    if (s - frac != DECIMALS)
        return scan::bad;
    // strtod reads the text we accepted, nothing more: it ends at a NUL
    const std::string text(p, s);
    char* e = nullptr;
    const double x = std::strtod(text.c_str(), &e);
    if (e != text.c_str() + text.size())
        return scan::bad;
    if (!std::isfinite(x))
        return scan::infinite;
    *stop = s;
    *v = x;
    return scan::ok;
}

}  // namespace report
