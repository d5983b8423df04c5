/*
 * Writes a report text to ZOLT.OUT, has draw::read_report parse it into a draw::report and
 * compares the fields with numbers spelled out in the tests. The text is EXAMPLE, EXAMPLE with a
 * line or two replaced, or a generated report of a hundred holes. Each test asserts DRAW_OK first,
 * so fields are looked at only after a read that succeeded. Doubles are compared exactly: a parsed
 * decimal must be the same double as the literal.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "draw/draw.h"
#include "draw_fixture.h"
#include "support.h"

namespace {

using drawtest::EXAMPLE;

class ReadReport : public support::TempDirTest {};

// Puts a '\r' before each '\n' and copies the rest, so "a\n" becomes "a\r\n". A text that already
// has "\r\n" would get a second '\r'.
std::string crlf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

TEST_F(ReadReport, TakesTheExampleAsWritten)
{
    // the same report with "\n" and with "\r\n" line ends
    const struct { std::string text; const char* why; } rows[] = {
        {EXAMPLE, "line feeds"},
        {crlf(EXAMPLE), "carriage returns and line feeds"},
    };
    for (const auto& row : rows) {
        write_file("ZOLT.OUT", row.text);
        draw::report r{};
        ASSERT_EQ(draw::read_report("ZOLT.OUT", &r), draw::DRAW_OK) << row.why;
        EXPECT_EQ(r.bcd, 100.0) << row.why;
        EXPECT_EQ(r.spacing, 91.33) << row.why;
        // An assertion, because the loop below indexes three holes.
        ASSERT_EQ(r.nholes, 3) << row.why;
        const draw::hole want[] = {
            {10.0, 50.0, 0.0, 0.0},
            {20.0, -26.4461, 42.4335, 121.9326},
            {10.0, -22.0242, -44.888, 243.8652},
        };
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(r.holes[i].d, want[i].d) << row.why << ", hole " << i;
            EXPECT_EQ(r.holes[i].x, want[i].x) << row.why << ", hole " << i;
            EXPECT_EQ(r.holes[i].y, want[i].y) << row.why << ", hole " << i;
            EXPECT_EQ(r.holes[i].angle_deg, want[i].angle_deg) << row.why << ", hole " << i;
        }
        EXPECT_EQ(r.min_stock, 120.0) << row.why;
        EXPECT_EQ(r.rec_stock, 302.66) << row.why;
    }
}

TEST_F(ReadReport, TakesAHundredHoles)
{
    write_file("ZOLT.OUT", drawtest::report_of(100));
    draw::report r{};
    ASSERT_EQ(draw::read_report("ZOLT.OUT", &r), draw::DRAW_OK);
    ASSERT_EQ(r.nholes, 100);
    // hole 99: diameter 1 + 99 % 5 = 5, x = 99 - 50 = 49, y = 693 % 23 - 11 = 3 - 11 = -8
    EXPECT_EQ(r.holes[99].d, 5.0);
    EXPECT_EQ(r.holes[99].x, 49.0);
    EXPECT_EQ(r.holes[99].y, -8.0);
    // 99 steps of 360 / 100 = 3.6 degrees.
    EXPECT_EQ(r.holes[99].angle_deg, 356.4);
}

TEST_F(ReadReport, NegativeZeroAndNegativeSpacing)
{
    // a residue at 180 degrees is written "-0.0000"; a crowded ring has a
    // negative spacing; neither is a diameter
    std::string text = drawtest::with_line(EXAMPLE, 2, "Hole-to-hole spacing = -3.2500");
    text = drawtest::with_line(text, 6, " 0, 10.0000, +50.0000, -0.0000, 0.0000");
    write_file("ZOLT.OUT", text);
    draw::report r{};
    ASSERT_EQ(draw::read_report("ZOLT.OUT", &r), draw::DRAW_OK);
    EXPECT_EQ(r.spacing, -3.25);
    // -0.0 == 0.0 is true, so only the sign bit tells whether the minus was kept.
    EXPECT_TRUE(std::signbit(r.holes[0].y));
}

TEST_F(ReadReport, ZeroDiametersAreTaken)
{
    // a word on a data line of ZOLT.DAT gives a hole of diameter 0
    write_file("ZOLT.OUT", drawtest::with_line(EXAMPLE, 7, " 1, 0.0000, -26.4461, +42.4335, 121.9326"));
    draw::report r{};
    ASSERT_EQ(draw::read_report("ZOLT.OUT", &r), draw::DRAW_OK);
    EXPECT_EQ(r.holes[1].d, 0.0);
}

}  // namespace
