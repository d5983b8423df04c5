// How the program writes every length and feed.
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "gcode/gcode.h"

namespace {

// Each row gives a value, the exact text wanted and the words a failure prints. Text is compared,
// not numbers, since -0.0 equals 0.0 as a double and a stray minus sign would pass.
struct NumberCase {
    double v;
    const char* text;       // null: refused
    const char* why;
};

// The limit holds after rounding: 9999.99996 is below 10000 yet refused.
const NumberCase NUMBER_CASES[] = {
    {50.0, "50.0000", "four decimals"},
    {-26.4461, "-26.4461", "the report's digits, as they were"},
    {-0.0, "0.0000", "a report's -0.0000"},
    {-0.00004, "0.0000", "a negative residue that rounds to zero"},
    {-0.00005, "-0.0001", "the nearest double lies beyond the half"},
    {0.00005, "0.0001", "and so on the positive side"},
    {9999.9999, "9999.9999", "the largest"},
    {-9999.9999, "-9999.9999", "and the least"},
    {9999.99996, nullptr, "rounds to 10000.0000, nine digits"},
    {9999.99995, "9999.9999", "the double lies below the half"},
    {10000.0, nullptr, "beyond"},
    {1e300, nullptr, "far beyond"},
    {std::numeric_limits<double>::infinity(), nullptr, "infinity"},
    {std::nan(""), nullptr, "nan"},
};

TEST(NumberText, FourDecimalsNeverMinusZero)
{
    for (const NumberCase& c : NUMBER_CASES) {
        // Filled beforehand so that a refusal must empty the buffer: left alone, "junk" would fail
        // the comparison with "" below.
        char text[gcode::NUMBER_CAP] = "junk";
        const bool ok = gcode::number_text(c.v, text);
        EXPECT_EQ(ok, c.text != nullptr) << c.why;
        EXPECT_EQ(std::string(text), c.text != nullptr ? c.text : "") << c.why;
    }
}

}  // namespace
