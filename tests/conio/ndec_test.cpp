/*
 * Checks how many decimals ndec finds for a value: the smallest precision from 0 to 9 at which the
 * printed number reads back closely enough, or 10 when none does. Doubles pass when they are less
 * than 1e-9 off, floats when the text reads back as the same float. Two tables feed two loops, one
 * per value type, and the double loop also checks that nothing is printed.
 */
#include "conio/conio.h"

#include <limits>
#include <string>

#include "support.h"

using namespace conio;

namespace {

// For 12.345, two decimals are about 0.005 off and three read back exactly, so decimals is 3.
struct DoubleCase {
    double value;
    const char* conv;
    int decimals;
    const char* reason;
};

// clang-format off
const DoubleCase DOUBLE_CASES[] = {
    {0.1,             "lf", 1, "0.1 reads back as itself"},
    {0.000012,        "lf", 6, "six decimals to reach the 1"},
    {1234567.5,       "lf", 1, "precision 0 prints 1234568, 0.5 off"},
    {3.14159,         "lf", 5, "five decimals typed"},
    {12.345,          "lf", 3, "three decimals typed"},
    {2.0 / 3.0,       "lf", 9, "0.666666667 is 3.3e-10 off, 0.66666667 is 3.3e-9 off"},
    {0.0,             "lf", 0, "zero prints as 0"},
    {5e-10,           "lf", 0, "below 1e-9: 0 is close enough"},
    {1.5e-9,          "lf", 9, "0.000000002 is 5e-10 off; 0.00000000 is 1.5e-9 off"},
    {1e-9,            "lf", 9, "exactly 1e-9 off at precision 8: the bound is strict"},
    {1e20,            "lf", 0, "a large integral value reads back exactly"},
    {1e300,           "lf", 0, "fixed notation of 301 digits, far past 79 characters"},
    {-3.14159,        "lf", 5, "the sign changes nothing"},
    {-1234567.5,      "lf", 1, "the sign changes nothing"},
    {0.1,             "le", 0, "1e-01 reads back as 0.1"},
    {123.456,         "le", 5, "1.23456e+02"},
    {123456789012.5,  "le", 10, "nine decimals fall 12.5 short; 10 is never tried"},
    {1234567.5,       "lg", 8, "g counts significant digits"},
    {1234567.5,       "%12.4Lf", 1, "flags, width, precision and L play no part; l is used"},
    {12.345,          "lf mm", 3, "the text after the letter plays no part"},
    {std::numeric_limits<double>::infinity(), "lf", 10, "inf - inf is NaN: no trial passes"},
    {std::numeric_limits<double>::quiet_NaN(), "lf", 10, "NaN never passes"},
};
// clang-format on

struct FloatCase {
    // Each conv resolves to a float by cf's letter rules and so agrees with the type of value;
    // "hf" would name a long instead.
    float value;
    const char* conv;
    int decimals;
    const char* reason;
};

// clang-format off
const FloatCase FLOAT_CASES[] = {
    {0.3F,        "f", 1, "\"0.3\" reads back as the same float, though 1.2e-8 from 0.3"},
    {1.0F / 3.0F, "f", 8, "0.3333333 is another float; 0.33333334 is this one"},
    {2.0F / 3.0F, "f", 7, "0.6666667 is this float"},
    {0.1F,        "e", 0, "1e-01 reads back as this float"},
    {1.1F,        "hlf", 1, "'h' and 'l' cancel: still a float"},
};
// clang-format on

}  // namespace

TEST(Ndec, DoubleValues)
{
    for (const DoubleCase& c : DOUBLE_CASES) {
        // No row expects -1, so a call that leaves n unassigned fails the check.
        int n = -1;
        const std::string out = support::capture_stdout([&] { n = ndec(&c.value, c.conv); });
        EXPECT_EQ(n, c.decimals) << c.value << " with \"" << c.conv << "\": " << c.reason;
        EXPECT_EQ(out, "") << c.value << " with \"" << c.conv << "\": prints nothing";
    }
}

// The 1e-9 bound used for doubles would turn down "0.3" for 0.3F, which lies 1.2e-8 away; reading
// the text back as a float accepts it at precision 1.
TEST(Ndec, FloatValuesAreComparedAsFloats)
{
    for (const FloatCase& c : FLOAT_CASES)
        EXPECT_EQ(ndec(&c.value, c.conv), c.decimals)
            << c.value << " with \"" << c.conv << "\": " << c.reason;
}
