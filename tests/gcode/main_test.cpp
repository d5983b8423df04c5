// Runs of the built zolt-gcode: its refusals with their messages and
// statuses, its files, and the golden program.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gcode_fixture.h"
#include "support.h"

namespace {

using gcodetest::EXAMPLE;
using gcodetest::BIG_HOLE;
using gcodetest::run_gcode;
using reporttest::with_line;

class ZoltGcode : public support::TempDirTest {};

// The options every run needs.
std::vector<std::string> needed(std::vector<std::string> more = {})
{
    std::vector<std::string> args = {"--units", "mm", "--depth", "5", "--feed", "100"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

const std::string LENGTHS = "a length from 0.0001 to 9999.9999";

struct UsageCase {
    std::vector<std::string> args;
    std::string message;    // all of standard error, after "zolt-gcode: "
    const char* why;
};

// clang-format off
const UsageCase USAGE_CASES[] = {
    // the required options
    {{}, "option '--units' is required", "nothing given"},
    {{"--depth", "5", "--feed", "100"}, "option '--units' is required", "no unit"},
    {{"--units", "in", "--feed", "4"}, "option '--depth' is required", "no depth"},
    {{"--units", "in", "--depth", "0.5"}, "option '--feed' is required", "no feed"},
    {{"--units", "cm", "--depth", "5", "--feed", "100"}, "option '--units' takes in or mm, not 'cm'",
     "another unit"},
    {{"--units", "MM", "--depth", "5", "--feed", "100"}, "option '--units' takes in or mm, not 'MM'",
     "the unit in lower case only"},
    {{"--depth", "5", "--feed", "100", "--units"}, "option '--units' needs in or mm", "--units last"},
    {{"--units=", "--depth", "5", "--feed", "100"}, "option '--units' takes in or mm, not ''", "an empty value"},
    // lengths and feeds: finite, positive, four decimals, eight digits
    {needed({"--depth=6"}), "option '--depth' given twice", "twice, once with '='"},
    {{"--feed", "100", "--units", "cm", "--depth", "abc"}, "option '--units' takes in or mm, not 'cm'",
     "values are judged in the order the help lists them, not the words"},
    {{"--units", "mm", "--depth", "abc", "--feed", "100"}, "option '--depth' takes " + LENGTHS + ", not 'abc'",
     "a word"},
    {{"--units", "mm", "--depth", "0", "--feed", "100"}, "option '--depth' takes " + LENGTHS + ", not '0'",
     "zero"},
    {{"--units", "mm", "--depth", "-5", "--feed", "100"}, "option '--depth' takes " + LENGTHS + ", not '-5'",
     "a depth given as the Z it reaches"},
    {{"--units", "mm", "--depth", "nan", "--feed", "100"}, "option '--depth' takes " + LENGTHS + ", not 'nan'",
     "nan"},
    {{"--units", "mm", "--depth", "inf", "--feed", "100"}, "option '--depth' takes " + LENGTHS + ", not 'inf'",
     "infinity"},
    {{"--units", "mm", "--depth", "1e400", "--feed", "100"},
     "option '--depth' takes " + LENGTHS + ", not '1e400'", "beyond a double"},
    {{"--units", "mm", "--depth", "0.00004", "--feed", "100"},
     "option '--depth' takes " + LENGTHS + ", not '0.00004'", "positive, but written 0.0000"},
    {{"--units", "mm", "--depth", "9999.99996", "--feed", "100"},
     "option '--depth' takes " + LENGTHS + ", not '9999.99996'", "written 10000.0000, nine digits"},
    {{"--units", "mm", "--depth", "5,5", "--feed", "100"}, "option '--depth' takes " + LENGTHS + ", not '5,5'",
     "a decimal comma"},
    {{"--units", "mm", "--depth", "5", "--feed", "0"},
     "option '--feed' takes a feed from 0.0001 to 9999.9999, not '0'", "no feed at all"},
    {needed({"--retract", "-1"}), "option '--retract' takes " + LENGTHS + ", not '-1'",
     "an R plane below the part"},
    {needed({"--clearance", "0"}), "option '--clearance' takes " + LENGTHS + ", not '0'", "clearance at Z0"},
    {needed({"--peck", "0"}), "option '--peck' takes " + LENGTHS + ", not '0'", "a peck of nothing"},
    {needed({"--peck"}), "option '--peck' needs a length", "--peck last"},
    // the retract plane and the clearance
    {needed({"--clearance", "1"}), "clearance 1.0000 is below the retract plane 2.0000",
     "below the default R plane of mm"},
    {{"--units", "in", "--depth", "0.5", "--feed", "4", "--retract", "0.5", "--clearance", "0.4"},
     "clearance 0.4000 is below the retract plane 0.5000", "both given"},
    {{"--units", "in", "--depth", "0.5", "--feed", "4", "--retract", "2"},
     "clearance 1.0000 is below the retract plane 2.0000", "an R plane above the default clearance"},
    // whole numbers
    {needed({"--spindle", "1200.5"}), "option '--spindle' takes a whole number from 1 to 99999, not '1200.5'",
     "S takes no fraction"},
    {needed({"--spindle", "0"}), "option '--spindle' takes a whole number from 1 to 99999, not '0'",
     "a spindle standing still"},
    {needed({"--spindle", "100000"}), "option '--spindle' takes a whole number from 1 to 99999, not '100000'",
     "six digits"},
    {needed({"--first-tool", "0"}), "option '--first-tool' takes a whole number from 1 to 9999, not '0'",
     "T0 is no tool"},
    {needed({"--first-tool", "2.5"}), "option '--first-tool' takes a whole number from 1 to 9999, not '2.5'",
     "half a tool"},
    {needed({"--first-tool", "10000"}), "option '--first-tool' takes a whole number from 1 to 9999, not '10000'",
     "five digits"},
    // work coordinates, as zolt-draw takes them
    {needed({"--centre", "abc"}), "option '--centre' takes X,Y, two numbers, not 'abc'", "a word"},
    {needed({"--centre", "1,2,3"}), "option '--centre' takes X,Y, two numbers, not '1,2,3'", "three numbers"},
    {needed({"--centre", "nan,0"}), "option '--centre' takes X,Y, two numbers, not 'nan,0'", "nan"},
    {needed({"--centre", "10"}), "option '--centre' takes X,Y, two numbers, not '10'", "one number"},
    {needed({"--centre", "10000,0"}),
     "option '--centre' takes X and Y from -9999.9999 to 9999.9999, not '10000,0'", "a centre beyond the range"},
    {needed({"--start-angle", "inf"}), "option '--start-angle' takes a number of degrees, not 'inf'", "infinity"},
    {needed({"--start-angle", "30deg"}), "option '--start-angle' takes a number of degrees, not '30deg'",
     "a unit after the number"},
    {needed({"--start-angle"}), "option '--start-angle' needs an angle in degrees", "--start-angle last"},
    // the flag; the rest of the command line is both tools': tests/cli
    {needed({"--allow-overlap=yes"}), "unknown option '--allow-overlap=yes'", "a flag takes no value"},
    {needed({"-o", "ZOLT.OUT", "--peck", "0"}), "option '--peck' takes " + LENGTHS + ", not '0'",
     "values are judged before the output"},
};
// clang-format on

TEST_F(ZoltGcode, UsageErrors)
{
    write_file("ZOLT.OUT", EXAMPLE);
    for (const UsageCase& c : USAGE_CASES) {
        const gcodetest::run_result r = run_gcode(c.args);
        EXPECT_EQ(r.status, 2) << c.why;
        EXPECT_EQ(r.err, "zolt-gcode: " + c.message + "\n") << c.why;
        EXPECT_EQ(r.out, "") << c.why;
    }
    EXPECT_EQ(read_file("ZOLT.OUT"), EXAMPLE) << "the report is never touched";
    EXPECT_FALSE(std::filesystem::exists("ZOLT.NGC"));
}

TEST_F(ZoltGcode, ValuesAtTheEdgesOfTheirRanges)
{
    write_file("ZOLT.OUT", EXAMPLE);
    // clang-format off
    const struct { std::vector<std::string> args; const char* line; const char* why; } rows[] = {
        {{"--units", "mm", "--depth", "0.0001", "--feed", "100"}, "G98 G81 Z-0.0001 R2.0000 F100.0000",
         "the least depth"},
        {{"--units", "mm", "--depth", "9999.9999", "--feed=1e3"}, "G98 G81 Z-9999.9999 R2.0000 F1000.0000",
         "the deepest, and an exponent"},
        {{"--units", "mm", "--depth", "0.00005", "--feed", "100"}, "G98 G81 Z-0.0001 R2.0000 F100.0000",
         "the double of 0.00005 lies above the half: rounded up to the least"},
        {{"--units", "mm", "--retract", "25", "--depth=+5.00004", "--feed", "100"},
         "G98 G81 Z-5.0000 R25.0000 F100.0000", "R at the clearance, a plus sign"},
        {needed({"--spindle", "99999"}), "S99999 M3", "the fastest spindle"},
        {needed({"--first-tool", "9998"}), "T9999 M6", "the last tool number"},
    };
    // clang-format on
    for (const auto& row : rows) {
        const gcodetest::run_result r = run_gcode(row.args);
        EXPECT_EQ(r.status, 0) << row.why << ": " << r.err;
        const std::vector<std::string> lines = support::lines_of(read_file("ZOLT.NGC"));
        EXPECT_NE(std::find(lines.begin(), lines.end(), row.line), lines.end()) << row.why;
        std::filesystem::remove("ZOLT.NGC");
    }
}

TEST_F(ZoltGcode, HelpListsItsOptions)
{
    // the help and the version of both tools: tests/cli
    const std::string help = run_gcode({"--help"}).out;
    EXPECT_EQ(help.substr(0, help.find('\n') + 1),
              "usage: zolt-gcode [REPORT] [-o OUTPUT] --units in|mm --depth D --feed F\n");
    for (const char* option : {"\n  --units in|mm ", "\n  --depth D ", "\n  --feed F ", "\n  --retract R ",
                               "\n  --clearance C ", "\n  --peck Q ", "\n  --spindle S ", "\n  --first-tool N ",
                               "\n  --allow-overlap "})
        EXPECT_NE(help.find(option), std::string::npos) << "the help lists \"" << option + 3 << '"';
}

TEST_F(ZoltGcode, AFlagMayBeGivenTwice)
{
    write_file("ZOLT.OUT", BIG_HOLE);
    const gcodetest::run_result r = run_gcode(needed({"--allow-overlap", "--allow-overlap"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists("ZOLT.NGC"));
}

TEST_F(ZoltGcode, CommentsSayWhatIsDrilledWhere)
{
    const std::string zero = with_line(EXAMPLE, 7, " 1, 0.0000, -26.4461, +42.4335, 121.9326");
    // clang-format off
    const struct { std::string report; std::vector<std::string> more; const char* line; const char* why; } rows[] = {
        {EXAMPLE, {"--centre", "100,-50", "--start-angle", "-330"},
         "(centre X100.0000 Y-50.0000, ring turned 30.0000 deg)", "the work frame, the turn within a circle"},
        {EXAMPLE, {"--start-angle", "-0.00001"}, "(centre X0.0000 Y0.0000, ring turned 0.0000 deg)",
         "a turn a hair short of a circle is written 0, not 360"},
        {zero, {}, "(diameter 0, not drilled: hole 1)", "the hole left out"},
        {zero, {}, "(bolt circle diameter 100.0000 mm, 3 holes)", "the report's count, the hole left out too"},
        {zero, {}, "(T1 drill 10.0000: 2 holes)", "the one tool left"},
    };
    // clang-format on
    for (const auto& row : rows) {
        write_file("ZOLT.OUT", row.report);
        const gcodetest::run_result r = run_gcode(needed(row.more));
        ASSERT_EQ(r.status, 0) << row.why << ": " << r.err;
        const std::vector<std::string> lines = support::lines_of(read_file("ZOLT.NGC"));
        EXPECT_NE(std::find(lines.begin(), lines.end(), row.line), lines.end()) << row.why;
    }
}

struct RefusalCase {
    std::string report;         // the bytes of ZOLT.OUT
    std::vector<std::string> more;
    int status;
    std::string err;            // all of standard error
    bool written;               // ZOLT.NGC written
    const char* why;
};

// In BIG_HOLE, hole 0 (radius 10 at 6.1883, 0) and hole 1 (radius 2.5 at
// -3.3782, 5.1849) lie sqrt(9.5665^2 + 5.1849^2) = 10.8812 apart: an overlap
// of 12.5 - 10.8812 = 1.6188; hole 3 is hole 1's mirror image. Hole 2, at
// -6.1883, 0, lies 12.3766 from hole 0 across the ring: 0.1234.
// clang-format off
const RefusalCase REFUSAL_CASES[] = {
    {BIG_HOLE, {}, 1,
     "zolt-gcode: warning: holes 0 and 1 overlap by 1.6188\n"
     "zolt-gcode: warning: holes 0 and 2 overlap by 0.1234\n"
     "zolt-gcode: warning: holes 0 and 3 overlap by 1.6188\n"
     "zolt-gcode: not written: holes overlap (--allow-overlap drills them anyway)\n",
     false, "holes that overlap are not drilled"},
    {BIG_HOLE, {"--allow-overlap"}, 0,
     "zolt-gcode: warning: holes 0 and 1 overlap by 1.6188\n"
     "zolt-gcode: warning: holes 0 and 2 overlap by 0.1234\n"
     "zolt-gcode: warning: holes 0 and 3 overlap by 1.6188\n",
     true, "unless the user allows it, and is still told"},
    {with_line(EXAMPLE, 7, " 1, 0.0000, -26.4461, +42.4335, 121.9326"), {}, 0,
     "zolt-gcode: warning: hole 1 has diameter 0 and is not drilled\n", true, "a hole of diameter 0"},
    {with_line(BIG_HOLE, 6, " 0, 0.0000, +6.1883, +0.0000, 0.0000"), {}, 0,
     "zolt-gcode: warning: hole 0 has diameter 0 and is not drilled\n", true,
     "a hole that is not drilled overlaps nothing"},
    {with_line(BIG_HOLE, 8, " 2, 0.0000, -3.3782, +5.1849, 123.0862"), {}, 1,
     "zolt-gcode: warning: hole 2 has diameter 0 and is not drilled\n"
     "zolt-gcode: warning: holes 0 and 1 overlap by 1.6188\n"
     "zolt-gcode: warning: holes 0 and 3 overlap by 1.6188\n"
     "zolt-gcode: not written: holes overlap (--allow-overlap drills them anyway)\n",
     false, "a point on another hole's centre overlaps nothing; the rest still do"},
    {with_line(with_line(with_line(EXAMPLE, 6, " 0, 0.0000, +50.0000, +0.0000, 0.0000"), 7,
                         " 1, 0.0000, -26.4461, +42.4335, 121.9326"), 8, " 2, -0.0000, -22.0242, -44.8880, 243.8652"),
     {}, 1,
     "zolt-gcode: warning: hole 0 has diameter 0 and is not drilled\n"
     "zolt-gcode: warning: hole 1 has diameter 0 and is not drilled\n"
     "zolt-gcode: warning: hole 2 has diameter 0 and is not drilled\n"
     "zolt-gcode: no hole to drill\n",
     false, "nothing to drill, -0.0000 included"},
    {EXAMPLE, {"--centre", "9950,0"}, 1,
     "zolt-gcode: hole 0 at 10000.0000, 0.0000 is beyond the program's range, -9999.9999 to 9999.9999\n",
     false, "a hole moved beyond eight digits"},
    {EXAMPLE, {"--centre", "9949.99994,0"}, 0, "", true, "the last hole that fits"},
    {with_line(EXAMPLE, 7, " 1, 10000.0000, -26.4461, +42.4335, 121.9326"), {"--allow-overlap"}, 1,
     "zolt-gcode: hole 1 of diameter 10000.0000 is beyond the program's range, up to 9999.9999\n",
     false, "a drill beyond eight digits"},
    {with_line(EXAMPLE, 1, "Bolt circle diameter = 20000.0000"), {}, 1,
     "zolt-gcode: bolt circle diameter 20000.0000 is beyond the program's range, up to 9999.9999\n",
     false, "a bolt circle beyond eight digits"},
    {EXAMPLE, {"--first-tool", "9999"}, 1, "zolt-gcode: the 2 tools, T9999 to T10000, go beyond T9999\n", false,
     "tool numbers beyond four digits"},
    {with_line(EXAMPLE, 7, nullptr), {}, 1, "zolt-gcode: ZOLT.OUT:7: expected hole index \" 1\"\n", false,
     "not a report: the reader's message, under this program's name"},
};
// clang-format on

TEST_F(ZoltGcode, Refusals)
{
    for (const RefusalCase& c : REFUSAL_CASES) {
        write_file("ZOLT.OUT", c.report);
        std::filesystem::remove("ZOLT.NGC");
        const gcodetest::run_result r = run_gcode(needed(c.more));
        EXPECT_EQ(r.status, c.status) << c.why;
        EXPECT_EQ(r.err, c.err) << c.why;
        EXPECT_EQ(r.out, "") << c.why;
        EXPECT_EQ(std::filesystem::exists("ZOLT.NGC"), c.written) << c.why;
    }
}

TEST_F(ZoltGcode, LeavesAnOldProgramAloneOnFailure)
{
    write_file("ZOLT.NGC", "old program");
    write_file("ZOLT.OUT", BIG_HOLE);
    EXPECT_EQ(run_gcode(needed()).status, 1);
    EXPECT_EQ(read_file("ZOLT.NGC"), "old program");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 2)
        << "no scratch file is left";
}

TEST_F(ZoltGcode, WritesToStandardOutput)
{
    // what the page offers as a download: the same bytes as the file
    write_file("ZOLT.OUT", EXAMPLE);
    const gcodetest::run_result r = run_gcode(needed({"-o", "-"}));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_FALSE(std::filesystem::exists("ZOLT.NGC"));
    EXPECT_FALSE(std::filesystem::exists("-"));
    EXPECT_EQ(run_gcode(needed({"-o", "part.ngc"})).status, 0);
    EXPECT_EQ(r.out, read_file("part.ngc"));
}

TEST_F(ZoltGcode, FilesThatCannotBeUsed)
{
    write_file("ZOLT.OUT", EXAMPLE);
    std::filesystem::create_directory("folder.out");
    // clang-format off
    const struct { std::vector<std::string> args; const char* message; const char* why; } rows[] = {
        {{"missing.out"}, "cannot open missing.out: No such file or directory", "no report"},
        {{"folder.out"}, "cannot read folder.out: Is a directory", "a folder for the report"},
    };
    // clang-format on
    for (const auto& row : rows) {
        const gcodetest::run_result r = run_gcode(needed(row.args));
        EXPECT_EQ(r.status, 1) << row.why;
        EXPECT_EQ(r.err, std::string("zolt-gcode: ") + row.message + "\n") << row.why;
    }
}

// ZOLT_UPDATE_GOLDEN=1 rewrites the golden program from what the run writes.
TEST_F(ZoltGcode, GoldenProgramOfTheThreeHoles)
{
    const std::string golden = ZOLT_GCODE_GOLDEN "/three_holes.ngc";
    write_file("ZOLT.OUT", EXAMPLE);
    const gcodetest::run_result r = run_gcode(needed());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    if (std::getenv("ZOLT_UPDATE_GOLDEN") != nullptr) {
        std::filesystem::copy_file("ZOLT.NGC", golden, std::filesystem::copy_options::overwrite_existing);
        return;
    }
    EXPECT_EQ(read_file("ZOLT.NGC"), gcodetest::slurp(golden));
}

}  // namespace
