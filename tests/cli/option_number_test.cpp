// The numbers and points that option values give.
#include <gtest/gtest.h>

#include "cli/cli.h"

namespace {

// When ok is false, value is not looked at: the test expects the variable to keep its starting
// value instead.
struct NumberCase {
    const char* text;
    bool ok;
    double value;
};

// clang-format off
const NumberCase NUMBER_CASES[] = {
    {"1", true, 1.0},
    {"-2.5", true, -2.5},
    {"+.5", true, 0.5},
    {"5.", true, 5.0},
    {"1e3", true, 1000.0},
    {"2.5E-1", true, 0.25},
    {"", false, 0},
    {"abc", false, 0},
    {"-", false, 0},
    {".", false, 0},
    {"1e", false, 0},           // an exponent needs digits
    {"1,2", false, 0},
    {" 1", false, 0},           // the whole word is the number
    {"1 ", false, 0},
    {"nan", false, 0},
    {"inf", false, 0},
    {"-Infinity", false, 0},
    {"0x10", false, 0},         // decimals only
    {"1e400", false, 0},        // beyond a double
};
// clang-format on

TEST(OptionNumber, AFiniteDecimalAndNothingElse)
{
    for (const NumberCase& c : NUMBER_CASES) {
        // No row expects -7, so finding it afterwards proves that a refused word wrote nothing.
        double v = -7.0;
        EXPECT_EQ(cli::option_number(c.text, &v), c.ok) << '"' << c.text << '"';
        // Exact comparison works here because every accepted value, such as 0.25 for "2.5E-1", has
        // an exact binary form.
        EXPECT_EQ(v, c.ok ? c.value : -7.0) << '"' << c.text << "\" sets nothing when refused";
    }
}

// The text is split at its one comma and each half follows the number rules above: "-1.5,+2e1"
// gives x = -1.5 and y = 2 * 10 = 20. An empty half, a blank or a second comma refuses the whole
// point.
TEST(OptionPoint, TwoNumbersAndOneComma)
{
    // clang-format off
    const struct { const char* text; bool ok; double x, y; } rows[] = {
        {"1,2", true, 1.0, 2.0},
        {"-1.5,+2e1", true, -1.5, 20.0},
        {"0,0", true, 0.0, 0.0},
        {"1,2,3", false, 0, 0},
        {"1", false, 0, 0},
        {",2", false, 0, 0},
        {"1,", false, 0, 0},
        {"nan,1", false, 0, 0},
        {"1, 2", false, 0, 0},
        {"abc", false, 0, 0},
    };
    // clang-format on
    for (const auto& row : rows) {
        // Both variables must keep -7 on a refusal, even when one half is good. For "1," the x
        // part reads as 1 and still must not be stored.
        double x = -7.0;
        double y = -7.0;
        EXPECT_EQ(cli::option_point(row.text, &x, &y), row.ok) << '"' << row.text << '"';
        EXPECT_EQ(x, row.ok ? row.x : -7.0) << '"' << row.text << '"';
        EXPECT_EQ(y, row.ok ? row.y : -7.0) << '"' << row.text << '"';
    }
}

TEST(PartLength, TheReportsOwnFourDecimals)
{
    // clang-format off
    const struct { const char* text; bool ok; double v; const char* why; } rows[] = {
        {"0.0001", true, 0.0001, "the least"},
        {"0.00009", false, 0, "below it"},
        {"0", false, 0, "no length"},
        {"-5", false, 0, "below 0"},
        {"9999.9999", true, 9999.9999, "the most a report's figure reaches"},
        {"10000", false, 0, "beyond it"},
        {"12.5", true, 12.5, "a thickness"},
        {"1e1", true, 10.0, "an exponent, as every number"},
        {"nan", false, 0, "not a number"},
        {"10mm", false, 0, "a unit"},
    };
    // clang-format on
    for (const auto& row : rows) {
        double v = -7.0;
        EXPECT_EQ(cli::part_length(row.text, &v), row.ok) << row.why;
        EXPECT_EQ(v, row.ok ? row.v : -7.0) << row.why;
    }
}

}  // namespace
