/*
 * Checks the fitting library by direct calls: the shortest text of a number, the CSV of a solved
 * ring, the outcome of asked-for layouts and the rounding of the report's circle. Three of the
 * tests walk a constant table whose rows hold the input, the answer expected and a reason printed
 * when the row fails. The CSV test solves a ring, writes it to a file and reads the bytes back, so
 * it runs on a fixture.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "fit/fit.h"
#include "support.h"

namespace {

using support::read_file;

struct ShortestCase {
    double v;
    const char* text;
    const char* why;
};

// clang-format off
const ShortestCase SHORTEST_CASES[] = {
    {0.1, "0.1", "one digit is enough"},
    {1.0 / 3.0, "0.3333333333333333", "sixteen digits are enough"},
    {0.1 + 0.2, "0.30000000000000004", "seventeen are needed"},
    {100.0, "100", "a whole number written out, not 1e+02"},
    {123456.75, "123456.75", "digits on both sides of the point"},
    {-0.0, "-0", "the sign of zero stays"},
    {1e300, "1e+300", "an exponent when it is shorter"},
    {4.9e-324, "5e-324", "the least subnormal"},
    {1e17, "1e+17", "from 1e17 an exponent again"},
};
// clang-format on

TEST(Fit, ShortestFormReadsBack)
{
    for (const ShortestCase& c : SHORTEST_CASES) {
        char t[fit::NUMBER_ROOM];
        fit::shortest(c.v, t);
        // The table fixes the text itself, and for -0.0 this is the check that counts: the sign of
        // zero is lost in the comparison of doubles below, where -0.0 equals 0.0.
        EXPECT_STREQ(t, c.text) << c.why;
        // Exact equality is meant: one digit too few, such as 0.3 for 0.1 + 0.2, reads back as a
        // neighbouring double and fails.
        EXPECT_EQ(std::strtod(t, nullptr), c.v) << c.why;
    }
}

class FitFiles : public support::TempDirTest {
protected:
    // Hands an open file to write, whose result must convert to true, and returns the bytes. The
    // file is closed before it is read, since buffered text may reach the disk no earlier than
    // that.
    template <typename F>
    std::string written(F write)
    {
        std::FILE* f = std::fopen("out", "w");
        EXPECT_TRUE(write(f));
        std::fclose(f);
        return read_file("out");
    }
};

TEST_F(FitFiles, CsvHasAHeaderAndARowPerHole)
{
    // the worked three-hole ring at 100: hole 0 on the x axis
    const data::ring holes = {3, {10.0, 20.0, 10.0}};
    fit::result r = {};
    ASSERT_EQ(fit::solve(&holes, fit::model::arc, 0.1, nullptr, &r), fit::outcome::ok);
    const double bcd = 100.0;
    ASSERT_EQ(fit::solve(&holes, fit::model::arc, 0.1, &bcd, &r), fit::outcome::ok);
    const std::string csv = written([&](std::FILE* f) { return fit::write_csv(f, &r.laid); });
    // The inner find stops at the header's line end, the outer one starts 2 bytes on and stops at
    // the next, and the last + 2 takes that line end in: the header and hole 0, at radius 100 / 2
    // = 50.
    EXPECT_EQ(csv.substr(0, csv.find("\r\n", csv.find("\r\n") + 2) + 2),
              "n,diameter,x,y,angle_deg\r\n0,10,50,0,0\r\n");
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 4);
}

struct OutcomeCase {
    std::initializer_list<double> holes;
    fit::model m;
    double spacing;
    double bcd;             // 0: none asked for
    fit::outcome got;
    const char* why;
};

// clang-format off
const OutcomeCase OUTCOME_CASES[] = {
    {{1.0, 1.0}, fit::model::web, -1.0, 0.0, fit::outcome::negative_spacing, "no negative web"},
    {{1.0, -1.0}, fit::model::web, 0.5, 0.0, fit::outcome::negative_diameter, "no negative hole"},
    {{1.0, -1.0}, fit::model::arc, 0.5, 0.0, fit::outcome::ok, "the arc model takes the table as zolt does"},
    {{1.0, 1.0}, fit::model::web, 0.5, 1.4999, fit::outcome::below_minimum, "below 0.5 + 0.5 + 0.5"},
    {{1.0, 1.0}, fit::model::web, 0.5, 1.5, fit::outcome::ok, "the minimum itself"},
    {{1.0}, fit::model::arc, 0.1, 1e308, fit::outcome::out_of_range, "a layout beyond a double"},
};
// clang-format on

TEST(Fit, Outcomes)
{
    for (const OutcomeCase& c : OUTCOME_CASES) {
        // Cleared for each row, so that n counts up from 0 and no hole of the row before is left.
        data::ring holes = {};
        for (double d : c.holes)
            holes.d[holes.n++] = d;
        static fit::result r;
        // A circle of 0 in the table becomes a null pointer, which asks for no circle at all.
        EXPECT_EQ(fit::solve(&holes, c.m, c.spacing, c.bcd > 0.0 ? &c.bcd : nullptr, &r), c.got) << c.why;
    }
}

struct ReportBcdCase {
    double d;           // both holes of a ring of two
    double s;
    double min_bcd;
    double bcd;
    const char* why;
};

// clang-format off
const ReportBcdCase REPORT_BCD_CASES[] = {
    {1.0, 0.5, 1.5, 1.5, "four decimals already: the minimum itself"},
    {1.0, 0.5, 1.50000000001, 1.5001, "a hair above: the next four decimals up"},
    {1.0, 0.5, 1.49999999999, 1.5, "a hair below: up, not to the nearest"},
    {0.0, 0.00001, 0.00001, 0.0001, "below the least four decimals: 0.0001"},
    {0.0, 0.0, 0.0, 0.0, "no circle: nothing to round"},
    {1.0, 0.5, 0x1p40 + 0x1p-12, 0x1p40 + 0x1p-12, "a double coarser than four decimals is its own text"},
    {1.0, 0.5, 0.5, 0.5, "a ring that holds on none of the next diameters: the minimum itself"},
};
// clang-format on

TEST(Fit, ReportBcdRoundsUpToTheReportsDecimals)
{
    for (const ReportBcdCase& c : REPORT_BCD_CASES) {
        const data::ring holes = {2, {c.d, c.d}};
        const double got = fit::report_bcd(&holes, c.min_bcd, c.s);
        EXPECT_EQ(got, c.bcd) << c.why;
        char text[64];
        std::snprintf(text, sizeof text, "%.4f", got);
        // The text is tested where the value was rounded up, and for the 1.5 row, which has four
        // decimals as it stands. The other rows that give back their minimum unchanged are passed
        // over.
        if (got != c.min_bcd || c.min_bcd == 1.5) {
            EXPECT_EQ(std::strtod(text, nullptr), got) << c.why << ": the report's text reads back as it";
        }
    }
}

}  // namespace
