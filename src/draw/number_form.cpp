// Numbers as the sheet's standard writes them, from the report's own
// four-decimal text, so that no digit is made up or lost.
#include <cmath>
#include <string>

#include "draw/draw.h"
#include "text/text.h"

namespace draw {

namespace {

constexpr double FULL_CIRCLE_DEG = 360.0;
constexpr double ANGLE_ROUNDING_DEG = 0.0001;   // two angles of the report, each to half of it
constexpr double SAME_GAP_DEG = 1e-9;           // and what the sums of doubles add to that

// Returns s without the zeros after its last digit that counts, and
// without a point left bare: "12.5000" 12.5, "11.0000" 11; "-0" as 0.
std::string without_trailing_zeros(std::string s)
{
    if (s.find('.') == std::string::npos)
        return s;
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    return s == "-0" ? "0" : s;
}

}  // namespace

std::string number_form(const std::string& fixed, standard c, unit u, bool length)
{
    if (c == standard::iso || (u != unit::in && length))
        return without_trailing_zeros(fixed);
    if (!length)
        return fixed;
    // ASME, inches: the point begins a value below 1; a zero has no sign
    if (without_trailing_zeros(fixed) == "0")
        return std::string(fixed, fixed.find('.'), std::string::npos);
    const std::size_t at = fixed[0] == '-' ? 1 : 0;
    if (fixed.compare(at, 2, "0.") == 0)
        return std::string(fixed, 0, at).append(fixed, at + 1, std::string::npos);
    return fixed;
}

std::string number_form_of(double v, standard c, unit u, bool length)
{
    return number_form(text::format("%.4f", v), c, u, length);
}

bool equally_spaced(const geometry::layout* r)
{
    if (r->nholes < 2)
        return false;
    const double step = FULL_CIRCLE_DEG / r->nholes;
    for (int i = 0; i < r->nholes; i++) {
        const int j = part::next_hole(r, i);
        double gap = std::fmod(r->angle_deg[j] - r->angle_deg[i], FULL_CIRCLE_DEG);
        if (gap < 0.0)
            gap += FULL_CIRCLE_DEG;
        if (r->d[i] != r->d[0] || !(std::fabs(gap - step) <= ANGLE_ROUNDING_DEG + SAME_GAP_DEG))
            return false;
    }
    return true;
}

}  // namespace draw
