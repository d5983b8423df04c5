// The part as drilled, from reports as zolt writes them: the straight webs
// between neighbours, the least of them, and every pair that overlaps.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "part/part.h"
#include "report/report.h"
#include "support.h"

namespace {

using support::write_file;

constexpr double FIGURE = part::ROUNDING;    // what four decimals can tell

struct Pair {
    int i, j;
    double by;
};

struct PartCase {
    const char* why;
    std::string text;               // the report
    int least;                      // the hole after which the least web lies
    double least_web;
    std::vector<Pair> overlaps;
};

// Builds a report from its hole lines, with figures that play no part here.
std::string report_with(const char* bcd, const std::vector<std::string>& holes)
{
    std::string text = std::string("Bolt circle diameter = ") + bcd
        + "\nHole-to-hole spacing = 0.0000\n\nN, hole diameter, x, y, angle(deg))\n\n";
    for (const std::string& h : holes)
        text += h + "\n";
    return text + "\nTheoretical minimum stock diameter = 4.2000\nRecommended stock diameter = 4.2000\n";
}

// clang-format off
const std::vector<PartCase> PART_CASES = {
    // two holes of 10 at spacing 1: the arc is 1, the straight web between
    // +5.0249 and -5.0249 only 10.0498 - 10, twice over (0 to 1, 1 to 0)
    {"two holes of 10 at spacing 1",
     report_with("10.0497", {" 0, 10.0000, +5.0249, +0.0000, 0.0000", " 1, 10.0000, -5.0249, -0.0000, 180.0000"}),
     0, 0.0498, {}},
    // 20, 5, 5, 5 at spacing 1 on the minimum circle: the 20 reaches across
    // all three; hypot(6.1883 + 3.3782, 5.1849) = 10.8812 against 12.5
    {"a hole as wide as the circle", reporttest::BIG_HOLE,
     0, -1.6188, {{0, 1, 1.6188}, {0, 2, 0.1234}, {0, 3, 1.6188}}},
    // the sample at its defaults: webs of about 0.09 where the arc is 0.1;
    // the least, between holes 6 and 7: hypot(0.6920, 0.1105) - 0.6094
    {"the sample", reporttest::SAMPLE,
     6, 0.0914, {}},
    // 0.5, 0.25, 0.25, 0.5 at the defaults: the least web closes the ring,
    // from hole 3 to hole 0, hypot(0.4771, 0.2898) - 0.5; the others are
    // about 0.087 to 0.089
    {"the least web wraps from the last hole to the first",
     report_with("0.6532", {" 0, 0.5000, +0.3266, +0.0000, 0.0000", " 1, 0.2500, -0.0000, +0.3266, 90.0000",
                            " 2, 0.2500, -0.2898, +0.1505, 152.5525", " 3, 0.5000, -0.1505, -0.2898, 242.5525"}),
     3, 0.0582, {}},
    // 10, 20, 10 on 100: from hole 1 to hole 2, hypot(4.4219, 87.3215) - 15
    {"holes of 10, 20 and 10 on a circle of 100", reporttest::EXAMPLE, 1, 72.4334, {}},
    // two big holes across a circle of 2 meet in the middle; the small ones
    // between them stand clear, sqrt(2) - 1.2 from each neighbour
    {"non-neighbours that overlap",
     report_with("2.0000", {" 0, 2.2000, +1.0000, +0.0000, 0.0000", " 1, 0.2000, +0.0000, +1.0000, 90.0000",
                            " 2, 2.2000, -1.0000, +0.0000, 180.0000", " 3, 0.2000, +0.0000, -1.0000, 270.0000"}),
     0, 0.2142, {{0, 2, 0.2}}},
    // ten holes of 700 on the circle the search gave up at: neighbours 36
    // degrees apart, a chord of 2 x 1000.0011 x sin 18 = 618.0347 for 700;
    // two apart they clear each other (1175.6); the figures make the chord
    // from hole 2 to hole 3 the shortest, 2 x 309.0173 = 618.0346
    {"the ring beyond reach",
     report_with("2000.0022", {" 0, 700.0000, +1000.0011, +0.0000, 0.0000", " 1, 700.0000, +809.0179, +587.7859, 36.0000",
                               " 2, 700.0000, +309.0173, +951.0576, 72.0000", " 3, 700.0000, -309.0173, +951.0576, 108.0000",
                               " 4, 700.0000, -809.0179, +587.7859, 144.0000", " 5, 700.0000, -1000.0011, -0.0000, 180.0000",
                               " 6, 700.0000, -809.0179, -587.7859, 216.0000", " 7, 700.0000, -309.0173, -951.0576, 252.0000",
                               " 8, 700.0000, +309.0173, -951.0576, 288.0000", " 9, 700.0000, +809.0179, -587.7859, 324.0000"}),
     2, -81.9654,
     {{0, 1, 81.9653}, {0, 9, 81.9653}, {1, 2, 81.9653}, {2, 3, 81.9653}, {3, 4, 81.9653},
      {4, 5, 81.9653}, {5, 6, 81.9653}, {6, 7, 81.9653}, {7, 8, 81.9653}, {8, 9, 81.9653}}},
};
// clang-format on

class Part : public support::TempDirTest {};

TEST_F(Part, LeastWebsAndOverlaps)
{
    for (const PartCase& c : PART_CASES) {
        write_file("ZOLT.OUT", c.text);
        static geometry::layout r;
        ASSERT_EQ(report::read_report("ZOLT.OUT", &r).status, report::read::ok) << c.why;
        const int least = part::least_web(&r);
        EXPECT_EQ(least, c.least) << c.why;
        EXPECT_NEAR(part::web_after(&r, least), c.least_web, FIGURE) << c.why;
        EXPECT_EQ(part::next_hole(&r, r.nholes - 1), 0) << c.why << ": the last hole's neighbour is the first";
        const std::vector<geometry::hole_pair> pairs = part::overlaps(&r);
        ASSERT_EQ(pairs.size(), c.overlaps.size()) << c.why;
        for (std::size_t k = 0; k < pairs.size(); k++) {
            EXPECT_EQ(pairs[k].i, c.overlaps[k].i) << c.why << ", pair " << k;
            EXPECT_EQ(pairs[k].j, c.overlaps[k].j) << c.why << ", pair " << k;
            EXPECT_NEAR(pairs[k].by, c.overlaps[k].by, FIGURE) << c.why << ", pair " << k;
        }
    }
}

TEST_F(Part, OneHoleHasNoWeb)
{
    write_file("ZOLT.OUT", report_with("2.0000", {" 0, 5.0000, +1.0000, +0.0000, 0.0000"}));
    static geometry::layout r;
    ASSERT_EQ(report::read_report("ZOLT.OUT", &r).status, report::read::ok);
    EXPECT_EQ(part::least_web(&r), -1);
    EXPECT_EQ(part::next_hole(&r, 0), 0) << "a single hole is its own neighbour";
    EXPECT_TRUE(part::overlaps(&r).empty());
}

TEST_F(Part, TouchingHolesDoNotOverlapThroughRounding)
{
    // six holes of 1 at spacing 0 touch; the report's figures put the pairs
    // a hair into each other: hypot(0.5, 0.8660) = 0.99997 against 1
    // clang-format off
    write_file("ZOLT.OUT", report_with("2.0000", {
        " 0, 1.0000, +1.0000, +0.0000, 0.0000", " 1, 1.0000, +0.5000, +0.8660, 60.0000",
        " 2, 1.0000, -0.5000, +0.8660, 120.0000", " 3, 1.0000, -1.0000, +0.0000, 180.0000",
        " 4, 1.0000, -0.5000, -0.8660, 240.0000", " 5, 1.0000, +0.5000, -0.8660, 300.0000"}));
    // clang-format on
    static geometry::layout r;
    ASSERT_EQ(report::read_report("ZOLT.OUT", &r).status, report::read::ok);
    EXPECT_LT(part::web_after(&r, 0), 0.0);
    EXPECT_TRUE(part::overlaps(&r).empty());
}

TEST(OverlapNote, TheReportsFourDecimals)
{
    // clang-format off
    const struct { geometry::hole_pair q; const char* note; const char* why; } rows[] = {
        {{0, 1, 1.61884}, "holes 0 and 1 overlap by 1.6188", "rounded to four decimals"},
        {{98, 99, 0.00025}, "holes 98 and 99 overlap by 0.0003", "the double above the half rounds up"},
        {{3, 7, 1e20}, "holes 3 and 7 overlap by 100000000000000000000.0000", "measured, never cut"},
    };
    // clang-format on
    for (const auto& row : rows)
        EXPECT_EQ(part::overlap_note(&row.q), row.note) << row.why;
}

}  // namespace
