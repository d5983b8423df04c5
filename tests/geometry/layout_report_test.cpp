/*
 * Checks the text that geometry::layout_report writes to the console and to its report file. Input
 * and output pass through globals of geometry: the ring, bcd, maxhole and outfile must be set
 * before the call, and radius is read back after it. The helper layout() runs that sequence and
 * expects success, so the failing write sets up its globals by itself.
 */
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "geometry_fixture.h"
#include "support.h"

namespace {

using support::capture_stdout;

class LayoutReport : public support::TempDirTest {
protected:
    // Lays out the ring at bcd, returns the console line; the report is in
    // report afterwards.
    std::string layout(double bcd, double maxhole)
    {
        geometry::bcd = bcd;
        geometry::maxhole = maxhole;
        geometry::outfile = std::fopen("ZOLT.OUT", "w");
        std::int8_t status = -1;
        std::string console = capture_stdout([&] { status = geometry::layout_report(); });
        EXPECT_EQ(status, geometry::WRITE_OK);
        // Closing flushes the buffered text, so it must come before read_file, or the report could
        // be read short.
        std::fclose(geometry::outfile);
        geometry::outfile = nullptr;
        report = read_file("ZOLT.OUT");
        return console;
    }

    std::string report;
};

TEST_F(LayoutReport, ThreeHolesWorkedExample)
{
    set_ring({10.0, 20.0, 10.0}, 0.1);
    // The stock sizes at the end follow from this line: 100 + 20 = 120, then two actual spacings
    // more, 120 + 2 * 91.33 = 302.66.
    EXPECT_EQ(layout(100.0, 20.0), "For a bcd = 100.0000, the hole-to-hole spacing will be 91.3300\n");
    EXPECT_EQ(report,
              "Bolt circle diameter = 100.0000\n"
              "Hole-to-hole spacing = 91.3300\n"
              "\n"
              "N, hole diameter, x, y, angle(deg))\n"
              "\n"
              " 0, 10.0000, +50.0000, +0.0000, 0.0000\n"
              " 1, 20.0000, -26.4461, +42.4335, 121.9326\n"
              " 2, 10.0000, -22.0242, -44.8880, 243.8652\n"
              "\n"
              "Theoretical minimum stock diameter = 120.0000\n"
              "Recommended stock diameter = 302.6600\n");
    EXPECT_EQ(geometry::radius, 50.0);
}

TEST_F(LayoutReport, EqualHolesAtMultiplesOfTheirShareWithResiduesAsComputed)
{
    // pi/180 from 3.1415926535898 is a hair above the true value, so at 90
    // degrees the cosine and at 180 the sine come out a tiny negative
    set_equal_ring(4, 1.0, 0.1);
    layout(10.0, 1.0);
    const std::string holes = report.substr(report.find(" 0,"));
    // Cuts the table out of the report: from hole 0 to the blank line after the last hole, the + 1
    // keeping that hole's own newline.
    EXPECT_EQ(holes.substr(0, holes.find("\n\n") + 1),
              " 0, 1.0000, +5.0000, +0.0000, 0.0000\n"
              " 1, 1.0000, -0.0000, +5.0000, 90.0000\n"
              " 2, 1.0000, -5.0000, -0.0000, 180.0000\n"
              " 3, 1.0000, +0.0000, -5.0000, 270.0000\n");
}

TEST_F(LayoutReport, SingleHoleLeavesTheRestOfTheCircleAsItsGap)
{
    // 5 * (2 pi - 2 asin(0.1)) = 31.4159265 - 1.0016742 = 30.4142523
    set_ring({1.0}, 0.1);
    EXPECT_EQ(layout(10.0, 1.0), "For a bcd = 10.0000, the hole-to-hole spacing will be 30.4143\n");
    EXPECT_NE(report.find("\n 0, 1.0000, +5.0000, +0.0000, 0.0000\n\n"), std::string::npos) << report;
}

TEST_F(LayoutReport, HoleWiderThanTheCircleTakesAHalfCircle)
{
    // 5 * pi/180 * (360 - 179.9999999999996) = 15.70796...
    set_ring({20.0}, 0.1);
    // The stock below is 10 + 20 + 2 * 15.70796 = 61.4159.
    EXPECT_EQ(layout(10.0, 20.0), "For a bcd = 10.0000, the hole-to-hole spacing will be 15.7080\n");
    EXPECT_NE(report.find("Recommended stock diameter = 61.4159\n"), std::string::npos) << report;
}

TEST_F(LayoutReport, StockUsesMaxholeAndTheActualSpacing)
{
    // the actual spacing of the worked example, 91.33, not the desired 0.1
    set_ring({10.0, 20.0, 10.0}, 0.1);
    // maxhole is 35 although the largest hole is 20, which shows that the stock follows the
    // global: 100 + 35 = 135, and 135 + 2 * 91.33 = 317.66.
    layout(100.0, 35.0);
    EXPECT_NE(report.find("Theoretical minimum stock diameter = 135.0000\n"
                          "Recommended stock diameter = 317.6600\n"),
              std::string::npos)
        << report;
}

TEST_F(LayoutReport, FailedWriteIsReported)
{
    set_ring({1.0}, 0.1);
    geometry::bcd = 10.0;
    geometry::maxhole = 1.0;
    geometry::outfile = std::fopen("/dev/full", "w");
    ASSERT_NE(geometry::outfile, nullptr);
    // Without buffering the error shows while layout_report runs; a buffered stream could hold
    // this short text and fail only at fclose, after the status was returned.
    std::setvbuf(geometry::outfile, nullptr, _IONBF, 0);    // each write meets the full disk
    std::int8_t status = -1;
    capture_stdout([&] { status = geometry::layout_report(); });
    EXPECT_EQ(status, geometry::WRITE_FAIL);
    std::fclose(geometry::outfile);
    geometry::outfile = nullptr;
}

}  // namespace
