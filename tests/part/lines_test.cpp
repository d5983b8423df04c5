// The spacing and stock lines beside the holes: every report zolt and
// zolt-fit write passes, its spacing named for what it is; a line edited
// beyond the report's rounding does not.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fit/fit.h"
#include "part/part.h"
#include "report/report.h"
#include "support.h"

namespace {

using reporttest::EXAMPLE;
using reporttest::SAMPLE;
using reporttest::with_line;
using support::write_file;

class Lines : public support::TempDirTest {
protected:
    // Reads text as a report into last and checks its lines; the report must read.
    part::line_check check(const std::string& text, const std::string& why)
    {
        write_file("ZOLT.OUT", text);
        EXPECT_EQ(report::read_report("ZOLT.OUT", &last).status, report::read::ok) << why;
        return part::check_lines(&last);
    }
    // Writes r as zolt-fit writes it, reads it back and checks its lines.
    part::line_check round_trip(const geometry::layout* r, const std::string& why)
    {
        std::FILE* f = std::fopen("ZOLT.OUT", "w");
        EXPECT_NE(f, nullptr);
        if (f == nullptr)
            return {};
        EXPECT_TRUE(report::write_report(f, r)) << why;
        std::fclose(f);
        EXPECT_EQ(report::read_report("ZOLT.OUT", &last).status, report::read::ok) << why;
        return part::check_lines(&last);
    }
    geometry::layout last = {};
};

TEST_F(Lines, EveryGoldenReportPasses)
{
    for (const auto& c : std::filesystem::directory_iterator(ZOLT_GOLDEN_DIR)) {
        const std::filesystem::path out = c.path() / "after" / "ZOLT.OUT";
        if (!std::filesystem::exists(out) || report::read_report(out.c_str(), &last).status != report::read::ok)
            continue;           // not a report the programs take
        const part::line_check got = part::check_lines(&last);
        EXPECT_EQ(got.what, part::line_fault::ok) << c.path().filename() << ": " << part::line_note(&last, &got);
        EXPECT_EQ(got.kind, part::spacing_kind::arc) << c.path().filename() << ": zolt's spacing is along the circle";
    }
}

TEST_F(Lines, ReportsZoltWritesPass)
{
    // clang-format off
    const struct { std::vector<double> d; const char* answers; const char* why; } rows[] = {
        {{0.5312, 0.5312, 0.25, 0.5312, 0.5312, 0.375, 0.5312, 0.6875}, "\n\n", "the sample at the least circle"},
        {{0.5312, 0.5312, 0.25, 0.5312, 0.5312, 0.375, 0.5312, 0.6875}, "0.1\n2.75\n", "and on a larger one"},
        {{1e150, 3e150, 2e150}, "0\n1e155\n", "a huge circle, beyond four decimals in a double"},
        {{12.5, 40, 7.25, 7.25, 19}, "0.5\n1234567.891\n", "seven digits before the point"},
        {{0.0002, 0.0001, 0.0003}, "0.00001\n\n", "a circle of a few ten-thousandths"},
        {{0.00001, 0.00001, 0.00001, 0.00001}, "0\n\n", "a circle that four decimals write as next to nothing"},
        {{3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, "-0.2\n\n", "a negative spacing"},
        {{2500, 2500}, "0\n\n", "two holes beyond any circle the search reaches"},
        {{0.25, 0.0, 0.25}, "0.05\n\n", "a hole of no size"},
    };
    // clang-format on
    for (const auto& row : rows) {
        const std::filesystem::path run = dir / "run";
        std::filesystem::create_directory(run);
        write_file(run / "ZOLT.DAT", reporttest::data_of(row.d));
        const support::run_result z = support::run_zolt(run, row.answers);
        ASSERT_EQ(z.status, 0) << row.why << ": " << z.out;
        const part::line_check got = check(support::read_file(run / "ZOLT.OUT"), row.why);
        EXPECT_EQ(got.what, part::line_fault::ok) << row.why << ": " << part::line_note(&last, &got);
        EXPECT_EQ(got.kind, part::spacing_kind::arc) << row.why;
        std::filesystem::remove_all(run);
    }
}

// A ring of n holes from d0 to d0 * 4, in a shuffled order.
data::ring ring_of(int n, double d0)
{
    data::ring ring = {n, {}};
    for (int i = 0; i < n; i++)
        ring.d[i] = d0 * (1.0 + static_cast<double>((i * 37 + 11) % 13) / 4.0);
    return ring;
}

TEST_F(Lines, ZoltFitsReportsPass)
{
    // arc and web, in inches and millimetres, from 1 to 100 holes, at the
    // least circle and at circles asked for beyond it
    const int counts[] = {1, 2, 3, 4, 7, 12, 31, 100};
    const double unit_sizes[] = {0.0625, 1.5};          // the smallest hole, inches or millimetres
    const double spacings[] = {0.0, 0.001, 0.1, 2.0, 37.5};
    const double wider[] = {0.0, 1.0001, 1.5, 7.0};     // 0: the least circle
    int checked = 0;
    for (int n : counts)
        for (double d0 : unit_sizes)
            for (double s : spacings)
                for (double k : wider)
                    for (fit::model m : {fit::model::arc, fit::model::web}) {
                        if (m == fit::model::web && n == 100 && k > 1.2)
                            continue;       // the long searches once for 100 holes
                        const data::ring ring = ring_of(n, d0);
                        // the best order of the holes, for the web of a few
                        const bool best = m == fit::model::web && n <= 7 && k == 0.0;
                        fit::result least = {};
                        if (fit::solve(&ring, m, s, nullptr, &least, best) != fit::outcome::ok)
                            continue;
                        const double bcd = least.laid.bcd * (k > 0.0 ? k : 1.0);
                        fit::result r = {};
                        if (fit::solve(&ring, m, s, k > 0.0 ? &bcd : nullptr, &r, best) != fit::outcome::ok)
                            continue;
                        char why[160];
                        std::snprintf(why, sizeof why, "%s%s, %d holes from %g, spacing %g, circle %g",
                                      m == fit::model::arc ? "arc" : "web", best ? " in the best order" : "", n, d0, s,
                                      r.laid.bcd);
                        const part::line_check got = round_trip(&r.laid, why);
                        checked++;
                        EXPECT_EQ(got.what, part::line_fault::ok) << why << ": " << part::line_note(&last, &got);
                        if (m == fit::model::arc) {
                            EXPECT_EQ(got.kind, part::spacing_kind::arc) << why;
                        } else if (n > 1 && std::fabs(got.arc - last.spacing) > 0.001) {
                            EXPECT_EQ(got.kind, part::spacing_kind::web) << why;
                        }
                    }
    std::printf("checked the lines of %d reports\n", checked);
}

// SAMPLE's lines: 2 the spacing, 15 the minimum, 16 the recommended;
// EXAMPLE's: 2, 10 and 11.
struct LineCase {
    std::string report;
    part::line_fault what;
    const char* why;
};
// clang-format off
const LineCase LINE_CASES[] = {
    {SAMPLE, part::line_fault::ok, "zolt's own"},
    {EXAMPLE, part::line_fault::ok, "holes of 10, 20 and 10: 91.33 along the circle, 120 + 2 x 91.33"},
    {with_line(SAMPLE, 15, "Theoretical minimum stock diameter = 2.2326"), part::line_fault::ok,
     "a last digit within the rounding of the circle and the hole"},
    {with_line(SAMPLE, 15, "Theoretical minimum stock diameter = 2.2327"), part::line_fault::min_stock,
     "two in the last digit: beyond three figures' rounding"},
    {with_line(SAMPLE, 15, "Theoretical minimum stock diameter = 1.5450"), part::line_fault::min_stock,
     "the bolt circle alone"},
    {with_line(SAMPLE, 16, "Recommended stock diameter = 1.0000"), part::line_fault::rec_stock,
     "a recommended stock below the bolt circle, drawn through the holes"},
    {with_line(SAMPLE, 16, "Recommended stock diameter = 2.4328"), part::line_fault::rec_stock,
     "three in the last digit"},
    {with_line(SAMPLE, 2, "Hole-to-hole spacing = 0.2000"), part::line_fault::spacing,
     "neither along the circle nor straight across"},
    {with_line(with_line(SAMPLE, 2, "Hole-to-hole spacing = 0.2000"), 16, "Recommended stock diameter = 2.6325"),
     part::line_fault::spacing, "edited with the recommended stock to match"},
    {with_line(EXAMPLE, 2, "Hole-to-hole spacing = 91.3310"), part::line_fault::spacing,
     "a spacing ten in the last digit off"},
};
// clang-format on

TEST_F(Lines, EditedLinesAreFound)
{
    for (const LineCase& c : LINE_CASES) {
        const part::line_check got = check(c.report, c.why);
        EXPECT_EQ(got.what, c.what) << c.why << ": " << part::line_note(&last, &got);
    }
}

TEST_F(Lines, TheWebOfZoltFitIsNamedSo)
{
    // the sample at a web of 0.1: zolt-fit's least web is 0.1000, its
    // spacing along the circle some hundredths more
    data::ring ring = {8, {0.5312, 0.5312, 0.25, 0.5312, 0.5312, 0.375, 0.5312, 0.6875}};
    fit::result r = {};
    ASSERT_EQ(fit::solve(&ring, fit::model::web, 0.1, nullptr, &r), fit::outcome::ok);
    const part::line_check got = round_trip(&r.laid, "the sample's web");
    EXPECT_EQ(got.what, part::line_fault::ok) << part::line_note(&last, &got);
    EXPECT_EQ(got.kind, part::spacing_kind::web);
    EXPECT_GT(got.arc, last.spacing + 0.001) << "the arcs are longer than the least web";
    // the recommended stock may lie anywhere from the minimum to two of the
    // widest webs beyond it; not beyond
    last.rec_stock = 3.0;
    EXPECT_EQ(part::check_lines(&last).what, part::line_fault::rec_stock);
    last.rec_stock = last.min_stock - 0.001;
    EXPECT_EQ(part::check_lines(&last).what, part::line_fault::rec_stock) << "below the minimum";
}

}  // namespace
