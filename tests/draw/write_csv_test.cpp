// The hole table as CSV: RFC 4180, a header row, the report's digits.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "draw_fixture.h"
#include "support.h"

namespace {

using support::read_file;
using support::write_file;

class WriteCsv : public support::TempDirTest {
protected:
    // Takes a report all the way to CSV text: writes it as ZOLT.OUT, makes the drawing from it
    // with args, writes the table and reads that back.
    std::string drawn(const std::string& report, const std::vector<const char*>& args = {})
    {
        write_file("ZOLT.OUT", report);
        m = std::make_unique<drawtest::made>();
        drawtest::make("ZOLT.OUT", args, m.get(), false);
        std::FILE* f = std::fopen("holes.csv", "w");
        EXPECT_TRUE(draw::write_csv(f, &m->d));
        // Closing flushes the stream; read_file before this could see a short file.
        std::fclose(f);
        return read_file("holes.csv");
    }

    // Replaced by each call of drawn, so it holds the drawing of the latest one.
    std::unique_ptr<drawtest::made> m;
};

TEST_F(WriteCsv, TheReportsDigitsLineByLine)
{
    // every line ends in CR LF; the report's "+50.0000" is 50.0000
    EXPECT_EQ(drawn(drawtest::EXAMPLE),
              "n,diameter,x,y,angle_deg\r\n"
              "0,10.0000,50.0000,0.0000,0.0000\r\n"
              "1,20.0000,-26.4461,42.4335,121.9326\r\n"
              "2,10.0000,-22.0242,-44.8880,243.8652\r\n");
}

// Hole 1 starts at (-26.4461, 42.4335), 121.9326 degrees. A quarter turn adds 90 to the angle,
// giving 211.9326; the centre (100, -25.5) is added to x and y, giving 73.5539 and 16.9335.
TEST_F(WriteCsv, WorkCoordinates)
{
    // clang-format off
    const struct { std::vector<const char*> args; const char* line1; const char* why; } rows[] = {
        {{"--start-angle", "90"}, "1,20.0000,-42.4335,-26.4461,211.9326", "a quarter turn: (x, y) to (-y, x)"},
        {{"--centre", "100,-25.5"}, "1,20.0000,73.5539,16.9335,121.9326", "moved: the angle stays"},
        {{"--start-angle", "-121.93261"}, "1,20.0000,50.0000,0.0000,0.0000",
         "hole 1 turned a hair past the x axis: 359.99999 degrees is written 0.0000, not 360.0000"},
    };
    // clang-format on
    for (const auto& row : rows) {
        const std::vector<std::string> lines = support::lines_of(drawn(drawtest::EXAMPLE, row.args));
        // A header and three holes; asserted because lines[2] is read next.
        ASSERT_EQ(lines.size(), 4u) << row.why;
        EXPECT_EQ(lines[2], std::string(row.line1) + "\r") << row.why;
    }
}

TEST_F(WriteCsv, AsManyRecordsAsHoles)
{
    // The header makes it 101.
    EXPECT_EQ(support::lines_of(drawn(drawtest::report_of(100))).size(), 101u);
    EXPECT_EQ(drawn(drawtest::report_of(1)), "n,diameter,x,y,angle_deg\r\n0,1.0000,-50.0000,-11.0000,0.0000\r\n");
}

}  // namespace
