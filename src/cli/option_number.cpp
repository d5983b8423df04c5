#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cli/cli.h"

namespace cli {

namespace {

constexpr char POINT_SEP = ',';     // "X,Y"

// Returns the end of the decimal number that starts at p: an optional sign,
// digits with an optional point (at least one digit in all), an optional
// exponent. Returns p when none starts there.
const char* decimal_end(const char* p)
{
    const char* s = p;
    if (*s == '+' || *s == '-')
        s++;
    // the digits and the point
    int digits = 0;
    for (; std::isdigit(static_cast<unsigned char>(*s)); s++)
        digits++;
    if (*s == '.')
        for (s++; std::isdigit(static_cast<unsigned char>(*s)); s++)
            digits++;
    if (digits == 0)
        return p;
    // the exponent, only when digits follow it
    if (*s == 'e' || *s == 'E') {
        const char* e = s + 1;
        if (*e == '+' || *e == '-')
            e++;
        if (std::isdigit(static_cast<unsigned char>(*e))) {
            while (std::isdigit(static_cast<unsigned char>(*e)))
                e++;
            s = e;
        }
    }
    return s;
}

// Reads [p, end) as one decimal number into *v.
bool number_in(const char* p, const char* end, double* v)
{
    if (p == end || decimal_end(p) != end)
        return false;
    const std::string text(p, end);     // strtod reads this and nothing after it
    char* stop = nullptr;
    const double x = std::strtod(text.c_str(), &stop);
    if (stop != text.c_str() + text.size() || !std::isfinite(x))
        return false;
    *v = x;
    return true;
}

}  // namespace

bool option_number(const char* text, double* v)
{
    return number_in(text, text + std::strlen(text), v);
}

bool option_point(const char* text, double* x, double* y)
{
    const char* sep = std::strchr(text, POINT_SEP);
    if (sep == nullptr)
        return false;
    double px;
    double py;
    if (!number_in(text, sep, &px) || !number_in(sep + 1, sep + 1 + std::strlen(sep + 1), &py))
        return false;
    *x = px;
    *y = py;
    return true;
}

}  // namespace cli
