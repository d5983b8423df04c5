#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "fit/fit.h"

namespace fit {

namespace {

constexpr int MAX_DIGITS = 17;      // enough for every double to read back
constexpr double PLAIN_FROM = 1.0;  // from here whole digits are written out...
constexpr double PLAIN_TO = 1e17;   // ...up to here, rather than with an exponent

}  // namespace

void shortest(double v, char* text)
{
    // the fewest significant digits that read back as v
    int digits = 1;
    for (; digits < MAX_DIGITS; digits++) {
        std::snprintf(text, NUMBER_ROOM, "%.*g", digits, v);
        if (std::strtod(text, nullptr) == v)
            break;
    }
    // a whole part written out in full, not as 1e+02
    const double a = std::fabs(v);
    if (a >= PLAIN_FROM && a < PLAIN_TO) {
        const int whole = std::snprintf(nullptr, 0, "%.0f", std::trunc(a));
        if (whole > digits)
            digits = whole;
    }
    std::snprintf(text, NUMBER_ROOM, "%.*g", digits, v);
}

}  // namespace fit
