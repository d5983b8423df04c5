// zolt-solid's refusals, as the built program says them: each names what
// is wrong and leaves no file; and a build without OpenCASCADE says so.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "solid/solid.h"
#include "solid_reports.h"
#include "support.h"

namespace {

// Puts a report in ZOLT.OUT, runs the built zolt-solid beside it, and compares the exit status and
// the whole of standard error, so one extra or reworded message fails a test. The table and the
// overlap refusal are expected whether or not solid::STEP_BUILT, so those refusals must come
// before the one for a missing OpenCASCADE. Runs that must make a STEP file come only after
// STEP_BUILT has been looked at.
class SolidRefusal : public support::TempDirTest {};

struct RefusalCase {
    std::vector<std::string> args;
    // 1 where the options read well but the part cannot be made from them, 2 where the command
    // line itself is refused.
    int status;
    // Bore 0.7575 leaves (1.5450 - 0.6875 - 0.7575) / 2 = 0.0500, under the spacing; 0.9575 gives
    // -0.0500, so the same option gets a different message.
    const char* err;        // all of standard error
    // Printed when a check fails, to tell which row it was.
    const char* why;
};

// The sample, in inches: bolt circle 1.5450, spacing 0.1000, largest hole 7
// (0.6875), theoretical minimum stock 2.2325, recommended 2.4325. A bore
// leaves (1.5450 - 0.6875 - B) / 2 to hole 7: 0.1000 at B = 0.6575; a stock
// D leaves (D - 1.5450 - 0.6875) / 2 between it and the outside.
// clang-format off
const RefusalCase REFUSALS[] = {
    {{"-o", "p.step", "--units", "in", "--thickness", "0.5", "--bore", "0.7575"}, 1,
     "zolt-solid: --bore 0.7575 leaves 0.0500 of metal to hole 7, less than the spacing 0.1000\n",
     "a bore that leaves less than the spacing, the hole and the metal named"},
    {{"-o", "p.step", "--units", "in", "--thickness", "0.5", "--bore", "0.9575"}, 1,
     "zolt-solid: --bore 0.9575 meets hole 7: it leaves -0.0500 of metal\n",
     "a bore that cuts into a hole meets it"},
    {{"-o", "p.step", "--units", "in", "--thickness", "0.5", "--stock", "2.2323"}, 1,
     "zolt-solid: --stock 2.2323 is below the theoretical minimum stock 2.2325: hole 7 breaks out by 0.0001\n",
     "a stock just below the theoretical minimum"},
    {{"-o", "p.step", "--units", "in", "--thickness", "0.5", "--stock", "2.0325"}, 1,
     "zolt-solid: --stock 2.0325 is below the theoretical minimum stock 2.2325: hole 7 breaks out by 0.1000\n",
     "a stock far below it"},
    {{"-o", "p.step", "--units", "in"}, 2, "zolt-solid: option '--thickness' is required\n", "no thickness"},
    {{"-o", "p.step", "--thickness", "0.5"}, 2, "zolt-solid: option '--units' is required\n", "no unit"},
    {{"-o", "p.step", "--units", "in", "--thickness", "0"}, 2,
     "zolt-solid: option '--thickness' takes a length from 0.0001 to 9999.9999, not '0'\n", "a thickness of 0"},
    {{"-o", "p.iges", "--units", "in", "--thickness", "1"}, 2,
     "zolt-solid: output 'p.iges' must end in .step, .stp or .stl\n", "a format it does not write"},
    {{"-o", "ZOLT.OUT", "--format", "step", "--units", "in", "--thickness", "1"}, 2,
     "zolt-solid: output 'ZOLT.OUT' would overwrite the report\n", "the report kept"},
    {{"-o", "ZOLT.DAT", "--format", "stl", "--units", "in", "--thickness", "1"}, 2,
     "zolt-solid: output 'ZOLT.DAT' would overwrite the data file\n", "and the data file beside it"},
};
// clang-format on

TEST_F(SolidRefusal, SaysWhatIsWrongAndWritesNothing)
{
    // Written once for all rows, so a row that overwrote it would spoil the ones after it.
    support::write_file("ZOLT.OUT", reporttest::SAMPLE);
    for (const RefusalCase& row : REFUSALS) {
        const support::run_result got = solidtest::run_solid(row.args);
        EXPECT_EQ(got.status, row.status) << row.why;
        EXPECT_EQ(got.err, row.err) << row.why;
        // Nothing is removed between rows: a p.step left by one row fails the later ones too.
        EXPECT_FALSE(std::filesystem::exists("p.step")) << row.why;
    }
}

TEST_F(SolidRefusal, OverlappingHolesUnlessAllowed)
{
    support::write_file("ZOLT.OUT", reporttest::BIG_HOLE);
    const std::vector<std::string> args = {"-o", "p.step", "--units", "mm", "--thickness", "3"};
    const support::run_result refused = solidtest::run_solid(args);
    EXPECT_EQ(refused.status, 1);
    // Each overlapping pair gets its own warning, in hole order, before the single line that
    // refuses.
    EXPECT_EQ(refused.err, "zolt-solid: warning: holes 0 and 1 overlap by 1.6188\n"
                           "zolt-solid: warning: holes 0 and 2 overlap by 0.1234\n"
                           "zolt-solid: warning: holes 0 and 3 overlap by 1.6188\n"
                           "zolt-solid: not written: holes overlap (--allow-overlap makes the solid anyway)\n");
    // This also shows that the p.step found at the end comes from the second run.
    EXPECT_FALSE(std::filesystem::exists("p.step"));
    // The refusal has been checked by now, so a build that cannot write STEP passes here instead
    // of being skipped.
    if (!solid::STEP_BUILT)
        return;
    // The same arguments plus the one flag, so nothing else can explain the different outcome.
    std::vector<std::string> allowed = args;
    allowed.push_back("--allow-overlap");
    const support::run_result made = solidtest::run_solid(allowed);
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_TRUE(std::filesystem::exists("p.step"));
}

TEST_F(SolidRefusal, StockBelowTheRecommendedIsAWarning)
{
    // Success here means a written STEP file, which needs OpenCASCADE.
    if (!solid::STEP_BUILT)
        GTEST_SKIP() << "this zolt-solid was built without OpenCASCADE";
    support::write_file("ZOLT.OUT", reporttest::SAMPLE);
    // 2.3325 lies between the minimum 2.2325 and the recommended 2.4325; the edge distance is
    // (2.3325 - 2.2325) / 2 = 0.0500.
    const support::run_result got =
        solidtest::run_solid({"-o", "p.step", "--units", "in", "--thickness", "0.5", "--stock", "2.3325"});
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.err, "zolt-solid: warning: --stock 2.3325 is below the recommended stock 2.4325: the least edge "
                       "distance is 0.0500, at hole 7\n");
    // Unlike an overlap, this warning does not stop the file from being written.
    EXPECT_TRUE(std::filesystem::exists("p.step"));
}

TEST_F(SolidRefusal, WithoutOpenCascadeSaysSo)
{
    if (solid::STEP_BUILT)
        GTEST_SKIP() << "this zolt-solid was built with OpenCASCADE; tests/packaging/check.sh bare checks the other";
    support::write_file("ZOLT.OUT", reporttest::SAMPLE);
    // A request with nothing else wrong in it, so the missing library is the only reason left to
    // refuse.
    const support::run_result got = solidtest::run_solid({"-o", "p.step", "--units", "in", "--thickness", "0.5"});
    EXPECT_EQ(got.status, 1);
    EXPECT_EQ(got.err, "zolt-solid: cannot write STEP: this zolt-solid was built without OpenCASCADE\n");
    EXPECT_FALSE(std::filesystem::exists("p.step"));
}

}  // namespace
