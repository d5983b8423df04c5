// Every hole on the bolt circle at its angle: every report zolt writes
// passes, whatever its size; a hole moved by a hundredth on a circle of 100,
// or given another angle, does not.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "part/part.h"
#include "report/report.h"
#include "support.h"

namespace {

using support::write_file;

using reporttest::EXAMPLE;
using reporttest::with_line;

// Each test turns a report into a layout through check and compares the misplaced result. A note
// about a misplaced hole is worded from the result and the layout together, so the fixture keeps
// the layout as well.
class Places : public support::TempDirTest {
protected:
    // Reads text as a report and checks it; the report must read.
    part::misplaced check(const std::string& text, const std::string& why)
    {
        write_file("ZOLT.OUT", text);
        static geometry::layout r;
        // EXPECT and not ASSERT: googletest's ASSERT returns without a value, which a function
        // with a result cannot do. A report that does not read is marked as a failure, and the
        // check below still runs on what r holds.
        EXPECT_EQ(report::read_report("ZOLT.OUT", &r).status, report::read::ok) << why;
        // r cannot be reached from outside, so this copy is what the tests hand to misplaced_note
        // after check has returned.
        last = r;
        return part::check_places(&r);
    }
    geometry::layout last;
};

TEST_F(Places, EveryGoldenReportPasses)
{
    int checked = 0;
    for (const auto& c : std::filesystem::directory_iterator(ZOLT_GOLDEN_DIR)) {
        const std::filesystem::path out = c.path() / "after" / "ZOLT.OUT";
        if (!std::filesystem::exists(out))
            continue;
        static geometry::layout r;
        if (report::read_report(out.c_str(), &r).status != report::read::ok)
            continue;           // not a report the programs take
        const part::misplaced m = part::check_places(&r);
        // With ok there is no hole to describe, so the note is only asked for when something is
        // misplaced.
        EXPECT_EQ(m.what, part::placement::ok)
            << c.path().filename() << ": " << (m.what == part::placement::ok ? "" : part::misplaced_note(&r, &m));
        checked++;
    }
    // Without a lower bound the test would pass on an empty directory, or with every report
    // skipped as one that does not read.
    EXPECT_GE(checked, 30) << "the golden cases' reports were found";
}

std::vector<double> hundred_holes()
{
    // The diameters run 0.25, 0.375 and so on up to 1.0 and start over at hole 7. 100 is 14 * 7 +
    // 2, so hole 99 has 0.375 and meets hole 0's 0.25 where the ring closes.
    std::vector<double> d;
    for (int i = 0; i < 100; i++)
        d.push_back(0.25 + 0.125 * (i % 7));    // seven sizes, all around
    return d;
}

// Runs zolt itself on each row: the diameters go into ZOLT.DAT, the answers to the program, and
// the report it leaves is checked like any other. The rows stretch the scale, from diameters of
// 0.0001, where four decimals leave few digits, to a circle of 1e155.
TEST_F(Places, ReportsZoltWritesNowPass)
{
    // clang-format off
    const struct { std::vector<double> d; const char* answers; const char* why; } rows[] = {
        {hundred_holes(), "\n\n", "100 holes at the least circle"},
        {hundred_holes(), "0.03125\n250\n", "100 holes on a circle larger than they need"},
        {{1e150, 3e150, 2e150}, "0\n1e155\n", "a huge circle, beyond four decimals in a double"},
        {{12.5, 40, 7.25, 7.25, 19}, "0.5\n1234567.891\n", "seven digits before the point"},
        {{0.0002, 0.0001, 0.0003}, "0.00001\n\n", "a circle of a few ten-thousandths"},
        {{0.00001, 0.00001, 0.00001, 0.00001}, "0\n\n", "a circle that four decimals write as next to nothing"},
        {{0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, "0.1\n\n", "equal holes, figures of -0.0000 among them"},
        {{3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, "0.2\n\n", "a last hole near 360 degrees"},
    };
    // clang-format on
    for (const auto& row : rows) {
        // Each row has the directory to itself and removes it at the end, so a report left by one
        // run cannot be taken for the next one's.
        const std::filesystem::path run = dir / "run";
        std::filesystem::create_directory(run);
        support::write_file(run / "ZOLT.DAT", reporttest::data_of(row.d));
        const support::run_result z = support::run_zolt(run, row.answers);
        ASSERT_EQ(z.status, 0) << row.why << ": " << z.out;
        const std::string text = support::read_file(run / "ZOLT.OUT");
        const part::misplaced m = check(text, row.why);
        // last is the layout that check has just read, so the note speaks of this row's holes.
        // googletest builds the message only when the comparison fails, so the note is not asked
        // for on ok.
        EXPECT_EQ(m.what, part::placement::ok) << row.why << ": " << part::misplaced_note(&last, &m) << "\n"
                                               << text;
        std::filesystem::remove_all(run);
    }
}

TEST_F(Places, AHoleMovedAHundredthIsRefused)
{
    // on the circle of 100 each hole moved by 0.01 in eight directions: a
    // move along the radius leaves the circle by up to 0.01, one across it
    // turns the hole by 0.01/50 rad = 0.0115 deg; four decimals allow 0.0001
    const double x[] = {50.0, -26.4461, -22.0242};
    const double y[] = {0.0, 42.4335, -44.8880};
    const char* rest[] = {", 0.0000", ", 121.9326", ", 243.8652"};
    const char* size[] = {" 0, 10.0000, ", " 1, 20.0000, ", " 2, 10.0000, "};
    for (int i = 0; i < 3; i++)
        for (int k = 0; k < 8; k++) {
            // k = 0 moves hole 0 to (50.0100, 0.0000), 0.01 off the circle. k = 2 moves it to
            // (50.0000, 0.0100), still on the circle to four decimals, but at 0.0115 deg where its
            // line says 0.0000.
            const double a = k * 45.0 * M_PI / 180.0;
            char line[128];
            std::snprintf(line, sizeof line, "%s%+.4f, %+.4f%s", size[i], x[i] + 0.01 * std::cos(a),
                          y[i] + 0.01 * std::sin(a), rest[i]);
            const std::string why = std::string("moved: ") + line;
            const part::misplaced m = check(with_line(EXAMPLE, 6 + i, line), why);
            // Whether the circle or the angle is at fault depends on the direction of the move, so
            // only ok is ruled out.
            EXPECT_NE(m.what, part::placement::ok) << why;
            EXPECT_EQ(m.hole, i) << why;
        }
}

struct PlaceCase {
    const char* why;
    std::string report;
    part::placement what;
    // -1 when every hole is in place, otherwise the first one that is off: where holes 1 and 2 are
    // both moved by 10, the row expects 1.
    int hole;
    // Also null where the wording is not compared, as in the last row.
    const char* note;       // null when ok
};

// A report of one hole, lines 1 to 6.
std::string one_hole(const char* bcd, const char* hole)
{
    return with_line(with_line(with_line(with_line(EXAMPLE, 8, nullptr), 7, nullptr), 6, hole), 1,
                     (std::string("Bolt circle diameter = ") + bcd).c_str());
}

// clang-format off
const PlaceCase PLACE_CASES[] = {
    {"the 10/20/10 report", EXAMPLE, part::placement::ok, -1, nullptr},
    // hole 2 moved out by 9 along its radius: (-22.0242, -44.8880) 59 / 50
    {"a hole 9 off its circle",
     with_line(EXAMPLE, 8, " 2, 10.0000, -25.9886, -52.9678, 243.8652"), part::placement::off_circle, 2,
     "hole 2 lies 9.0000 off the bolt circle"},
    {"the first hole that is off is named",
     with_line(with_line(EXAMPLE, 7, " 1, 20.0000, -26.4461, +52.4335, 121.9326"), 8,
               " 2, 10.0000, -22.0242, -54.8880, 243.8652"), part::placement::off_circle, 1,
     "hole 1 lies 8.7254 off the bolt circle"},
    // atan2(42.4335, -26.4461) = 121.93266 deg
    {"on the circle at another angle: hole 1's line says 122.9326",
     with_line(EXAMPLE, 7, " 1, 20.0000, -26.4461, +42.4335, 122.9326"), part::placement::off_angle, 1,
     "hole 1 stands at 121.9327 deg, not at its angle 122.9326"},
    {"holes 1 and 2 swapped",
     with_line(with_line(EXAMPLE, 7, " 1, 20.0000, -22.0242, -44.8880, 121.9326"), 8,
               " 2, 10.0000, -26.4461, +42.4335, 243.8652"), part::placement::off_angle, 1,
     "hole 1 stands at 243.8652 deg, not at its angle 121.9326"},
    // 50 sin(-0.0001 deg) = -0.0000873: written -0.0001
    {"just short of 360 stands just below the x axis", one_hole("100.0000", " 0, 10.0000, +50.0000, -0.0001, 359.9999"),
     part::placement::ok, -1, nullptr},
    {"360 is 0", one_hole("100.0000", " 0, 10.0000, +50.0000, +0.0000, 360.0000"), part::placement::ok, -1, nullptr},
    {"0 written below the axis", one_hole("100.0000", " 0, 10.0000, +50.0000, -0.0000, 0.0000"),
     part::placement::ok, -1, nullptr},
    // 50 sin(0.001 deg) = 0.00087: written 0.0009, not -0.0009
    {"a hair below 360, written as if above 0", one_hole("100.0000", " 0, 10.0000, +50.0000, -0.0009, 0.0010"),
     part::placement::off_angle, 0, "hole 0 stands at 359.9990 deg, not at its angle 0.0010"},
    // on a circle of 0.001, x and y within 0.00005 tell the angle to
    // asin(0.0000707 / 0.0005) = 8.1 deg
    {"a tiny circle: 5 deg is within what its figures tell",
     one_hole("0.0010", " 0, 0.0001, +0.0005, +0.0000, 5.0000"), part::placement::ok, -1, nullptr},
    {"a tiny circle: 10 deg is not", one_hole("0.0010", " 0, 0.0001, +0.0005, +0.0000, 10.0000"),
     part::placement::off_angle, 0, "hole 0 stands at 0.0000 deg, not at its angle 10.0000"},
    {"a circle written 0: any angle", one_hole("0.0000", " 0, 0.0001, +0.0000, -0.0000, 123.4567"),
     part::placement::ok, -1, nullptr},
    {"a circle of 0.0002 off by two ten-thousandths", one_hole("0.0002", " 0, 0.0001, +0.0003, +0.0000, 0.0000"),
     part::placement::off_circle, 0, "hole 0 lies 0.0002 off the bolt circle"},
    // a circle of 2e20: its figures are doubles to the last place
    {"a huge circle, on it", one_hole("200000000000000000000.0000", " 0, 1.0000, +100000000000000000000.0000, +0.0000, 0.0000"),
     part::placement::ok, -1, nullptr},
    {"a huge circle, a hundred-millionth off it",
     one_hole("200000000000000000000.0000", " 0, 1.0000, +100000000001000000000.0000, +0.0000, 0.0000"),
     part::placement::off_circle, 0, nullptr},
};
// clang-format on

TEST_F(Places, OffTheCircleOrItsAngle)
{
    for (const PlaceCase& c : PLACE_CASES) {
        const part::misplaced m = check(c.report, c.why);
        EXPECT_EQ(m.what, c.what) << c.why;
        EXPECT_EQ(m.hole, c.hole) << c.why;
        if (c.note != nullptr) {
            // For hole 1 moved to (-26.4461, 52.4335) the distance from the centre is sqrt(699.396
            // + 2749.272) = 58.7254, which is 8.7254 beyond the radius of 50, as its note must
            // say.
            EXPECT_EQ(part::misplaced_note(&last, &m), c.note) << c.why;
        }
    }
}

}  // namespace
