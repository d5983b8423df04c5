#include <cstdio>
#include <cstdlib>

#include "fit/fit.h"

namespace fit {

namespace {

constexpr int MAX_DIGITS = 17;      // enough for every double to read back

}  // namespace

void shortest(double v, char* text)
{
    for (int digits = 1; digits <= MAX_DIGITS; digits++) {
        std::snprintf(text, NUMBER_ROOM, "%.*g", digits, v);
        if (std::strtod(text, nullptr) == v)
            return;
    }
}

}  // namespace fit
