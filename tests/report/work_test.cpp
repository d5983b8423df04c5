// Work coordinates and the numbers a command line gives for them.
#include <cmath>

#include <gtest/gtest.h>

#include "report/report.h"

namespace {

// f holds the offset in x and y, then the turn in degrees. The turn is about (0, 0), which is the
// bolt circle's centre in the report.
struct WorkCase {
    const char* why;
    report::frame f;
    double x, y;            // the report's point
    double wx, wy;          // where it goes
    double tol;             // 0: bit for bit
};

// In the last row (0, 50) turned by 30 deg is (-25, 43.3013), and the offset (100, 200) takes it
// to (75, 243.3013). The square root of 3 has no exact double, so such rows need a tolerance.
const WorkCase WORK_CASES[] = {
    {"the report's own frame", report::REPORT_FRAME, -26.4461, 42.4335, -26.4461, 42.4335, 0.0},
    {"a quarter turn is exact", {0.0, 0.0, 90.0}, 50.0, 0.0, 0.0, 50.0, 0.0},
    {"a quarter turn of a point off the axes", {0.0, 0.0, 90.0}, -26.4461, 42.4335, -42.4335, -26.4461, 0.0},
    {"a half turn", {0.0, 0.0, 180.0}, -22.0242, -44.888, 22.0242, 44.888, 0.0},
    {"a quarter turn back", {0.0, 0.0, -90.0}, 50.0, 0.0, 0.0, -50.0, 0.0},
    {"five quarter turns are one", {0.0, 0.0, 450.0}, 50.0, 0.0, 0.0, 50.0, 0.0},
    // 50 (cos 30, sin 30) = (25 sqrt 3, 25)
    {"thirty degrees", {0.0, 0.0, 30.0}, 50.0, 0.0, 43.30127018922193, 25.0, 1e-12},
    {"an offset centre", {10.0, -5.0, 0.0}, 50.0, 0.0, 60.0, -5.0, 0.0},
    // turned first, about the bolt circle's centre, then moved
    {"a quarter turn and an offset", {10.0, -5.0, 90.0}, -26.4461, 42.4335, -32.4335, -31.4461, 1e-12},
    {"thirty degrees and an offset", {100.0, 200.0, 30.0}, 0.0, 50.0, 75.0, 243.30127018922193, 1e-12},
};

TEST(ToWork, TurnsThenMoves)
{
    for (const WorkCase& c : WORK_CASES) {
        double wx = 0.0;
        double wy = 0.0;
        report::to_work(&c.f, c.x, c.y, &wx, &wy);
        // A quarter turn only swaps the coordinates and changes signs, so no rounding may creep
        // into these rows.
        if (c.tol == 0.0) {
            EXPECT_EQ(wx, c.wx) << c.why;
            EXPECT_EQ(wy, c.wy) << c.why;
        } else {
            EXPECT_NEAR(wx, c.wx, c.tol) << c.why;
            EXPECT_NEAR(wy, c.wy, c.tol) << c.why;
        }
    }
}

TEST(ToWork, TheReportsNegativeZeroStays)
{
    // a residue written "-0.0000" is drawn as the report wrote it
    double wx = 1.0;
    // Starting from 1.0, a sign bit found afterwards can only have come from to_work.
    double wy = 1.0;
    report::to_work(&report::REPORT_FRAME, -0.0, -0.0, &wx, &wy);
    EXPECT_TRUE(std::signbit(wx));
    EXPECT_TRUE(std::signbit(wy));
}

struct NumberCase {
    const char* text;
    bool ok;
    double value;
};

// Wider than the figures of a report: any number of decimals will do, and an exponent or a point
// at either end of the digits is taken. What is refused is anything left over in the word, and any
// value that is not finite.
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

TEST(OptionNumber, AFiniteDecimalAndNothingElse)
{
    for (const NumberCase& c : NUMBER_CASES) {
        // -7.0 is the value of no row, so finding it afterwards shows that a refused text left the
        // caller's variable alone.
        double v = -7.0;
        EXPECT_EQ(report::option_number(c.text, &v), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(v, c.ok ? c.value : -7.0) << '"' << c.text << "\" sets nothing when refused";
    }
}

TEST(OptionPoint, TwoNumbersAndOneComma)
{
    const struct {
        const char* text;
        bool ok;
        double x, y;
    } rows[] = {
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
    // Each side of the comma has to be a whole number by itself, so "1, 2" fails on the blank
    // ahead of the 2.
    for (const auto& row : rows) {
        double x = -7.0;
        double y = -7.0;
        EXPECT_EQ(report::option_point(row.text, &x, &y), row.ok) << '"' << row.text << '"';
        // "1," has a good first number, yet x must still be -7.0: both numbers have to be accepted
        // before either is stored.
        EXPECT_EQ(x, row.ok ? row.x : -7.0) << '"' << row.text << '"';
        EXPECT_EQ(y, row.ok ? row.y : -7.0) << '"' << row.text << '"';
    }
}

}  // namespace
