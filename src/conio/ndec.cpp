#include "conio/conio.h"
#include "conio/letters.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace conio {

namespace {

// clang-format off
constexpr double TOL        = 1e-9;  // absolute read-back error accepted
constexpr int    DEC_MAX    = 10;    // the answer when no trial passes; never tried
// clang-format on

}  // namespace

// Tries precisions 0 to 9 in turn: print the value with it, read the text
// back with strtod, stop at the first whose error is below TOL. A float is
// compared as a float, so "0.3" passes for the float nearest 0.3 although
// that float is 1.2e-8 away from 0.3. Infinity and NaN never pass.
int ndec(const void* value, const char* conv)
{
    const std::int8_t code = cf(conv);
    const char* letter = std::strpbrk(conv, REAL_LETTERS);
    if (letter == nullptr)                  // names no real: nothing to try
        return DEC_MAX;

    const bool single = code == CF_FLOAT;
    float vf = 0.0F;
    double vd = 0.0;
    if (single) {
        std::memcpy(&vf, value, sizeof vf);
        vd = vf;
    } else {
        std::memcpy(&vd, value, sizeof vd);
    }

    for (int i = 0; i < DEC_MAX; ++i) {
        const std::string fmt = "%." + std::to_string(i) + (code == CF_DOUBLE ? "l" : "") + *letter;
        const int n = std::snprintf(nullptr, 0, fmt.c_str(), vd);
        std::string text(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
        std::snprintf(text.data(), text.size() + 1, fmt.c_str(), vd);

        const double back = std::strtod(text.c_str(), nullptr);
        // a float is judged by the float the text reads back as
        const double diff = single ? static_cast<double>(vf - static_cast<float>(back)) : vd - back;
        if (std::fabs(diff) < TOL)
            return i;
    }
    return DEC_MAX;
}

}  // namespace conio
