// Runs of the built zolt-gcode: its refusals with their messages and
// statuses, its files, and the golden program.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "gcode_fixture.h"
#include "support.h"

namespace {

using support::read_file;
using support::write_file;

using gcodetest::EXAMPLE;
using gcodetest::BIG_HOLE;
using gcodetest::THREE_SIZES;
using gcodetest::run_gcode;
using reporttest::with_line;

// Runs zolt-gcode through run_gcode and compares its exit status, standard output, standard error
// and written files with what is expected. Many tests are tables: a loop sets up the input files,
// runs the row's arguments and checks the result, and the row's why text tells which row failed.
// Unless a row says otherwise, the report read is ZOLT.OUT and the program written is ZOLT.NGC,
// both in the working directory. The tests use relative names and one counts the entries of the
// folder, so they rely on the fixture to start each of them in an empty directory of its own. Rows
// of one test share that directory, so leftovers of one row have to be removed, written over or
// ruled out before the next is judged.
class ZoltGcode : public support::TempDirTest {};

// The options every run needs.
std::vector<std::string> needed(std::vector<std::string> more = {})
{
    // The metric baseline, complete enough that a run with nothing added succeeds. A row that
    // wants another depth, feed or spindle cannot simply add it here: a second --depth is refused
    // as given twice, so such rows spell out their whole command line or start from no_spindle.
    std::vector<std::string> args = {"--units", "mm", "--depth", "5", "--feed", "100", "--spindle", "1200"};
    // The extra words go last on purpose. A row such as needed({"--peck"}) then ends the command
    // line with an option that lacks its value, which is how the "needs a length" refusal is
    // reached; placed in front, the next option would follow it.
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The same in inches.
std::vector<std::string> inches(std::vector<std::string> more = {})
{
    // Used where a default depends on the unit. In inches the default clearance is 1.0000, so
    // --retract 2 alone is refused as above it, while in mm the R plane stands at 2.0000 by
    // default and a clearance of 1 is already below it.
    std::vector<std::string> args = {"--units", "in", "--depth", "0.5", "--feed", "4", "--spindle", "1200"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The options every run needs but the spindle's.
std::vector<std::string> no_spindle(std::vector<std::string> more = {})
{
    // Leaves the spindle open, so that a row can add --surface-speed, --spindle-by-hand or its own
    // --spindle value without clashing with the 1200 of needed(). Without any addition it is
    // itself a refused command line, the one that expects NO_SPINDLE.
    std::vector<std::string> args = {"--units", "mm", "--depth", "5", "--feed", "100"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The message without the program's name in front and without a line end; UsageErrors adds both
// before it compares.
const std::string NO_SPINDLE = "the spindle is required: --spindle RPM, --surface-speed V or --spindle-by-hand "
                               "(a drill never feeds with the spindle stopped)";

// The shared tail of the refusals for lengths. The limits are those of a number written with four
// decimals and at most eight digits, and the value is judged as it would be written: 0.00004 would
// become 0.0000 and 9999.99996 would become 10000.0000, so both are refused, while 0.00005 is
// accepted and written 0.0001.
const std::string LENGTHS = "a length from 0.0001 to 9999.9999";

// One command line that is refused for its options alone. The status is not a field because
// UsageErrors expects 2 for all rows; a refusal that depends on the report or on another input
// belongs in RefusalCase, where the status is 1.
struct UsageCase {
    std::vector<std::string> args;
    std::string message;    // all of standard error, after "zolt-gcode: "
    // Printed with a failed check. All rows fail at the same source lines of the loop, so this
    // text is what tells them apart and should differ from row to row.
    const char* why;
};

// clang-format off
const UsageCase USAGE_CASES[] = {
    // the required options
    {{}, "option '--units' is required", "nothing given"},
    {{"--depth", "5", "--feed", "100", "--spindle", "1200"}, "option '--units' is required", "no unit"},
    {{"--units", "in", "--feed", "4", "--spindle", "1200"}, "option '--depth', '--through' or '--thickness' is required",
     "no depth"},
    {{"--units", "in", "--depth", "0.5", "--spindle", "1200"}, "option '--feed' or '--feed-per-rev' is required",
     "no feed"},
    {no_spindle(), NO_SPINDLE, "no spindle: a drill would feed into the part standing still"},
    {no_spindle({"--control", "grbl", "--coolant", "flood"}), NO_SPINDLE, "whatever else is given"},
    {{"--units", "cm", "--depth", "5", "--feed", "100"}, "option '--units' takes in or mm, not 'cm'",
     "another unit, judged before what is missing"},
    {{"--units", "MM", "--depth", "5", "--feed", "100"}, "option '--units' takes in or mm, not 'MM'",
     "the unit in lower case only"},
    {{"--depth", "5", "--feed", "100", "--units"}, "option '--units' needs in or mm", "--units last"},
    {{"--units=", "--depth", "5", "--feed", "100"}, "option '--units' takes in or mm, not ''", "an empty value"},
    // one way each for the depth, the feed and the spindle
    {needed({"--through", "10"}), "options '--depth' and '--through' exclude each other", "a depth and through"},
    {needed({"--feed-per-rev", "0.1"}), "options '--feed' and '--feed-per-rev' exclude each other",
     "two feeds"},
    {needed({"--surface-speed", "60"}), "options '--spindle' and '--surface-speed' exclude each other",
     "two speeds"},
    {needed({"--spindle-by-hand"}), "options '--spindle' and '--spindle-by-hand' exclude each other",
     "a speed and by hand"},
    {no_spindle({"--surface-speed", "60", "--spindle-by-hand"}),
     "options '--surface-speed' and '--spindle-by-hand' exclude each other", "a surface speed and by hand"},
    {{"--units", "mm", "--depth", "5", "--feed-per-rev", "0.1", "--spindle-by-hand"},
     "option '--feed-per-rev' needs '--spindle' or '--surface-speed'", "a feed per revolution of no known speed"},
    {no_spindle({"--spindle-by-hand", "--max-rpm", "3000"}),
     "option '--max-rpm' needs '--spindle' or '--surface-speed'", "a speed limit for a spindle set by hand"},
    {needed({"--max-rpm", "1000"}), "spindle 1200 is above --max-rpm 1000", "a spindle above the machine's"},
    {needed({"--point-angle", "118"}), "option '--point-angle' needs '--through' or '--thickness'",
     "a point for a given depth"},
    {needed({"--thickness", "0"}), "option '--thickness' takes " + LENGTHS + ", not '0'", "a thickness of 0"},
    {needed({"--bore", "x"}), "option '--bore' takes " + LENGTHS + ", not 'x'", "a bore not a number"},
    {needed({"--spot-tool", "9"}), "option '--spot-tool' needs '--spot-depth'", "a spot drill without a spot"},
    {needed({"--program-number", "12"}), "option '--program-number' is for --control fanuc only",
     "an O number for linuxcnc"},
    {needed({"--control", "grbl", "--coolant", "mist"}),
     "--coolant mist is not for --control grbl, which takes M8 and M9 only", "mist on grbl"},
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
    {{"--units", "mm", "--through", "0", "--feed", "100", "--spindle", "1200"},
     "option '--through' takes " + LENGTHS + ", not '0'", "a part of no thickness"},
    {needed({"--spot-depth", "-1"}), "option '--spot-depth' takes " + LENGTHS + ", not '-1'", "a spot above"},
    {no_spindle({"--surface-speed", "0"}), "option '--surface-speed' takes a speed from 0.0001 to 9999.9999, not '0'",
     "a cutting speed of nothing"},
    {{"--units", "mm", "--depth", "5", "--feed-per-rev", "-0.1", "--spindle", "1200"},
     "option '--feed-per-rev' takes a feed from 0.0001 to 9999.9999, not '-0.1'", "a feed back out"},
    // angles and choices
    {{"--units", "mm", "--through", "5", "--point-angle", "0", "--feed", "100", "--spindle", "1200"},
     "option '--point-angle' takes a number of degrees above 0, up to 180, not '0'", "a point of nothing"},
    {{"--units", "mm", "--through", "5", "--point-angle", "180.5", "--feed", "100", "--spindle", "1200"},
     "option '--point-angle' takes a number of degrees above 0, up to 180, not '180.5'", "beyond flat"},
    {needed({"--control", "haas"}), "option '--control' takes linuxcnc, fanuc or grbl, not 'haas'",
     "a control the program does not write for"},
    {needed({"--control", "Grbl"}), "option '--control' takes linuxcnc, fanuc or grbl, not 'Grbl'",
     "the names in lower case"},
    {needed({"--wcs", "G60"}), "option '--wcs' takes G54, G55, G56, G57, G58 or G59, not 'G60'", "beyond G59"},
    {needed({"--wcs", "G53"}), "option '--wcs' takes G54, G55, G56, G57, G58 or G59, not 'G53'",
     "machine coordinates are no work offset"},
    {needed({"--wcs", "g54"}), "option '--wcs' takes G54, G55, G56, G57, G58 or G59, not 'g54'", "lower case"},
    {needed({"--wcs", "54"}), "option '--wcs' takes G54, G55, G56, G57, G58 or G59, not '54'", "no G"},
    {needed({"--wcs", "G54.1"}), "option '--wcs' takes G54, G55, G56, G57, G58 or G59, not 'G54.1'",
     "no extended offsets"},
    {needed({"--coolant", "air"}), "option '--coolant' takes flood, mist or off, not 'air'", "another coolant"},
    // the retract plane and the clearance
    {needed({"--clearance", "1"}), "clearance 1.0000 is below the retract plane 2.0000",
     "below the default R plane of mm"},
    {inches({"--retract", "0.5", "--clearance", "0.4"}), "clearance 0.4000 is below the retract plane 0.5000",
     "both given"},
    {inches({"--retract", "2"}), "clearance 1.0000 is below the retract plane 2.0000",
     "an R plane above the default clearance"},
    // whole numbers
    {no_spindle({"--spindle", "1200.5"}), "option '--spindle' takes a whole number from 1 to 99999, not '1200.5'",
     "S takes no fraction"},
    {no_spindle({"--spindle", "0"}), "option '--spindle' takes a whole number from 1 to 99999, not '0'",
     "a spindle standing still"},
    {no_spindle({"--spindle", "100000"}), "option '--spindle' takes a whole number from 1 to 99999, not '100000'",
     "six digits"},
    {needed({"--max-rpm", "0"}), "option '--max-rpm' takes a whole number from 1 to 99999, not '0'",
     "no speed at all"},
    {needed({"--first-tool", "0"}), "option '--first-tool' takes a whole number from 1 to 9999, not '0'",
     "T0 is no tool"},
    {needed({"--first-tool", "2.5"}), "option '--first-tool' takes a whole number from 1 to 9999, not '2.5'",
     "half a tool"},
    {needed({"--first-tool", "10000"}), "option '--first-tool' takes a whole number from 1 to 9999, not '10000'",
     "five digits"},
    {needed({"--spot-depth", "1", "--spot-tool", "0"}),
     "option '--spot-tool' takes a whole number from 1 to 9999, not '0'", "T0 for the spot drill"},
    {needed({"--control", "fanuc", "--program-number", "0"}),
     "option '--program-number' takes a whole number from 1 to 9999, not '0'", "O0 is no program"},
    {needed({"--control", "fanuc", "--program-number", "10000"}),
     "option '--program-number' takes a whole number from 1 to 9999, not '10000'", "five digits"},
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
    // the flags; the rest of the command line is both tools': tests/cli
    {needed({"--allow-overlap=yes"}), "unknown option '--allow-overlap=yes'", "a flag takes no value"},
    {no_spindle({"--spindle-by-hand=yes"}), "unknown option '--spindle-by-hand=yes'", "nor this one"},
    {needed({"-o", "ZOLT.OUT", "--peck", "0"}), "option '--peck' takes " + LENGTHS + ", not '0'",
     "values are judged before the output"},
    // pecks, stops, the shop's tools and the end
    {needed({"--peck-all"}), "option '--peck-all' needs '--peck' or '--tools'", "every drill pecks by how much?"},
    {needed({"--chip-break"}), "option '--chip-break' needs '--peck' or '--tools'", "a chip broken without pecks"},
    {needed({"--match-tolerance", "0.1"}), "option '--match-tolerance' needs '--tools'", "a match without tools"},
    {needed({"--tool-change-z", "-5"}), "option '--tool-change-z' needs '--one-program'",
     "a change position for programs of one tool each"},
    {needed({"--one-program"}), "option '--one-program' is for --control grbl only", "linuxcnc changes by M6"},
    {needed({"--no-block-numbers"}), "option '--no-block-numbers' is for --control fanuc only",
     "linuxcnc has none to leave out"},
    {needed({"--control", "grbl", "--optional-stop"}),
     "--optional-stop is not for --control grbl, which ignores M1", "an M1 that stops nothing"},
    {needed({"--optional-stop", "--no-optional-stop"}),
     "options '--optional-stop' and '--no-optional-stop' exclude each other", "both ways"},
    {needed({"--spin-up", "-1"}), "option '--spin-up' takes a number of seconds from 0 to 999, not '-1'",
     "a wait before the start"},
    {needed({"--spin-up", "1000"}), "option '--spin-up' takes a number of seconds from 0 to 999, not '1000'",
     "a wait beyond reason"},
    {needed({"--park", "1"}), "option '--park' takes X,Y, two numbers from -9999.9999 to 9999.9999, not '1'",
     "one coordinate"},
    {needed({"--park", "10000,0"}),
     "option '--park' takes X,Y, two numbers from -9999.9999 to 9999.9999, not '10000,0'", "beyond eight digits"},
    {needed({"--control", "grbl", "--one-program", "--tool-change-z", "nan"}),
     "option '--tool-change-z' takes a Z from -9999.9999 to 9999.9999, not 'nan'", "no Z"},
    {needed({"--tools"}), "option '--tools' needs a file name", "--tools last"},
    {{"--units", "mm", "--depth", "5", "--tools", "t.csv", "--feed-per-rev", "0.1", "--spindle-by-hand"},
     "option '--feed-per-rev' needs '--spindle' or '--surface-speed'",
     "a feed per revolution by hand, even with the shop's tools"},
};
// clang-format on

TEST_F(ZoltGcode, UsageErrors)
{
    // A good report is in place, so a missing input cannot be the cause of a refusal: what is
    // reported has to come from the options. It is also the file that the row with -o ZOLT.OUT
    // names as its output.
    write_file("ZOLT.OUT", EXAMPLE);
    // The checks in the loop are EXPECT and not ASSERT, so one wrong message does not hide the
    // rows after it.
    for (const UsageCase& c : USAGE_CASES) {
        const support::run_result r = run_gcode(c.args);
        EXPECT_EQ(r.status, 2) << c.why;
        // The whole of standard error is compared, not a part of it. A run that went on to report
        // a second problem would fail here: with no arguments at all, the missing unit is the one
        // thing named, although the depth, the feed and the spindle are missing too.
        EXPECT_EQ(r.err, "zolt-gcode: " + c.message + "\n") << c.why;
        EXPECT_EQ(r.out, "") << c.why;
    }
    // Checked once after all rows, since nothing in the loop writes the report again. A row that
    // wrote to it at any point would still show here.
    EXPECT_EQ(read_file("ZOLT.OUT"), EXAMPLE) << "the report is never touched";
    EXPECT_FALSE(std::filesystem::exists("ZOLT.NGC"));
}

// Accepted values at or near a limit, each proved by one line of the program. The feed per
// revolution is multiplied by the speed after rounding: 60 m/min on 10 mm gives 1909.86, written
// S1910, and 0.05 x 1910 = 95.5000, where the unrounded speed would give 95.4930. A through depth
// is the thickness, the drill's point and 0.5: for 10 mm, 10 + 3.0043 + 0.5 = 13.5043; at a point
// angle of 90 the point is 5 / tan 45 = 5, so 15.5000.
TEST_F(ZoltGcode, ValuesAtTheEdgesOfTheirRanges)
{
    // EXAMPLE has holes of 10, 20 and 10 mm, so it needs two drills: T1 for the 10 mm holes and T2
    // for the 20 mm one. That is why --first-tool 9998 ends at T9999, and why 9997 does so once a
    // spot drill takes the number after them.
    write_file("ZOLT.OUT", EXAMPLE);
    // clang-format off
    const struct { std::vector<std::string> args; const char* line; const char* why; } rows[] = {
        {{"--units", "mm", "--depth", "0.0001", "--feed", "100", "--spindle", "1200"},
         "G98 G81 Z-0.0001 R2.0000 F100.0000", "the least depth"},
        {{"--units", "mm", "--depth", "9999.9999", "--feed=1e3", "--spindle", "1"},
         "G98 G81 Z-9999.9999 R2.0000 F1000.0000", "the deepest, an exponent, the slowest spindle"},
        {{"--units", "mm", "--depth", "0.00005", "--feed", "100", "--spindle", "1200"},
         "G98 G81 Z-0.0001 R2.0000 F100.0000", "the double of 0.00005 lies above the half: rounded up to the least"},
        {{"--units", "mm", "--retract", "25", "--depth=+5.00004", "--feed", "100", "--spindle", "1200"},
         "G98 G81 Z-5.0000 R25.0000 F100.0000", "R at the clearance, a plus sign"},
        {no_spindle({"--spindle", "99999", "--max-rpm", "99999"}), "S99999 M3", "the fastest spindle"},
        {needed({"--first-tool", "9998"}), "T9999 M6", "the last tool number"},
        {needed({"--first-tool", "9997", "--spot-depth", "1"}), "T9999 M6", "the spot drill the last number"},
        // 60 m/min on 10 mm: 60000 / (pi 10) = 1909.86; on 20 mm 954.93
        {no_spindle({"--surface-speed", "60"}), "S1910 M3", "the surface speed on the 10 mm drill"},
        {no_spindle({"--surface-speed", "60"}), "S955 M3", "and on the 20 mm drill"},
        {no_spindle({"--surface-speed", "60", "--max-rpm", "1500"}), "S1500 M3", "held to the machine's speed"},
        {{"--units", "mm", "--depth", "5", "--feed-per-rev", "0.1", "--spindle", "1200"},
         "G98 G81 Z-5.0000 R2.0000 F120.0000", "0.1 a revolution at 1200"},
        {{"--units", "mm", "--depth", "5", "--feed-per-rev", "0.05", "--surface-speed", "60"},
         "G98 G81 Z-5.0000 R2.0000 F95.5000", "0.05 a revolution at the 10 mm drill's 1910"},
        {{"--units", "mm", "--depth", "5", "--feed-per-rev", "0.05", "--surface-speed", "60"},
         "G98 G81 Z-5.0000 R2.0000 F47.7500", "and at the 20 mm drill's 955"},
        // 10 through, the point 5 / tan 59 = 3.0043, 0.5 beyond
        {{"--units", "mm", "--through", "10", "--feed", "100", "--spindle", "1200"},
         "G98 G81 Z-13.5043 R2.0000 F100.0000", "through 10, the 10 mm drill"},
        {{"--units", "mm", "--through", "10", "--feed", "100", "--spindle", "1200"},
         "(T2 drill 20.0000: 1 hole, depth 16.5086, S1200 F100.0000)", "the 20 mm drill's point, in the header"},
        {{"--units", "mm", "--through", "10", "--point-angle", "180", "--feed", "100", "--spindle", "1200"},
         "G98 G81 Z-10.5000 R2.0000 F100.0000", "a flat drill has no point"},
        {{"--units", "mm", "--through", "10", "--point-angle", "90", "--feed", "100", "--spindle", "1200"},
         "G98 G81 Z-15.5000 R2.0000 F100.0000", "a 90 degree point is half as deep as wide"},
        {needed({"--wcs", "G59"}), "G59", "the last work offset"},
        {needed({"--coolant", "mist"}), "M7", "mist"},
        {needed({"--control", "fanuc", "--program-number", "1"}), "O0001 (ZOLT.OUT)",
         "the least program number, the report's name without a data file"},
        {needed({"--control", "fanuc", "--program-number", "9999"}), "O9999 (ZOLT.OUT)", "the greatest"},
        {needed({"--control", "fanuc", "--spot-depth", "1", "--no-block-numbers"}),
         "G98 G82 Z-1.000 R2.000 P500 F100.000", "fanuc dwells in milliseconds, mm with three decimals"},
        {needed({"--spot-depth", "1"}), "G98 G82 Z-1.0000 R2.0000 P0.5 F100.0000", "linuxcnc in seconds"},
        {needed({"--control", "grbl", "--spot-depth", "1", "--one-program"}), "G4 P0.5", "grbl too"},
    };
    // clang-format on
    for (const auto& row : rows) {
        // The output is left at its default, so the program is looked for in ZOLT.NGC below.
        const support::run_result r = run_gcode(row.args);
        EXPECT_EQ(r.status, 0) << row.why << ": " << r.err;
        const std::vector<std::string> lines = support::lines_of(read_file("ZOLT.NGC"));
        // The search is for a whole line, not for text within one. A fanuc row must therefore
        // either carry the block's N number, name a line that has none, such as the O number, or
        // turn the numbers off with --no-block-numbers.
        EXPECT_NE(std::find(lines.begin(), lines.end(), row.line), lines.end()) << row.why;
        // Many rows share a line or differ from it in one number. Were the program left here, a
        // next run that wrote nothing could still find its line in the file of the row before.
        std::filesystem::remove("ZOLT.NGC");
    }
}

// What a careful post writes for a drilling job, line by line: each row a
// line that must stand in the program (or must not).
TEST_F(ZoltGcode, HabitsOfAGoodPost)
{
    // Written out in full because needed() already holds --depth 5, and a second --depth would be
    // refused. The depth of 35 is chosen to fall between the pecking limits of the drills in
    // THREE_SIZES, so that one program shows both kinds of cycle.
    const std::vector<std::string> deep = {"--units", "mm", "--depth", "35", "--feed", "100", "--spindle", "1200"};
    // Takes its first argument by value: each row gets its own copy with the words added, and deep
    // stays as it is for the next row.
    auto plus = [](std::vector<std::string> a, const std::vector<std::string>& more) {
        a.insert(a.end(), more.begin(), more.end());
        return a;
    };
    // clang-format off
    const struct {
        // The flag there turns a row round: when false, the line must not stand in the program.
        // Such a row is often the partner of one with the same line and true, so a change in how
        // the line is written should be made in both; a false row alone would go on passing with a
        // line that no program holds any more.
        std::string report; std::vector<std::string> args; std::string line; bool there; const char* why;
    } rows[] = {
        // THREE_SIZES at 35 deep: 6 and 10 mm are deeper than 3 D (18, 30), 14 mm is not (42)
        {THREE_SIZES, plus(deep, {"--peck", "3"}), "G98 G83 Z-35.0000 R2.0000 Q3.0000 F100.0000", true,
         "the 6 and 10 mm drills peck"},
        {THREE_SIZES, plus(deep, {"--peck", "3"}), "G98 G81 Z-35.0000 R2.0000 F100.0000", true,
         "the 14 mm drill, deep only 2.5 D, goes down in one feed"},
        {THREE_SIZES, plus(deep, {"--peck", "3", "--peck-all"}), "G98 G81 Z-35.0000 R2.0000 F100.0000", false,
         "--peck-all: every drill pecks"},
        {THREE_SIZES, plus(deep, {"--peck", "3", "--chip-break"}), "G98 G73 Z-35.0000 R2.0000 Q3.0000 F100.0000",
         true, "chip breaking"},
        // stops the operator reads
        {EXAMPLE, no_spindle({"--spindle-by-hand"}), "M0 (MSG, START THE SPINDLE, THEN RESUME)", true,
         "linuxcnc shows a stop's message on the screen"},
        {EXAMPLE, no_spindle({"--spindle-by-hand", "--control", "fanuc"}),
         "N90 M0 (START THE SPINDLE, THEN RESUME)", true, "fanuc's on the stop's own numbered block"},
        {EXAMPLE, no_spindle({"--spindle-by-hand", "--control", "grbl", "--one-program"}),
         "M0 (STOP THE SPINDLE, FIT T2: DRILL 20.0000, THEN RESUME)", true, "grbl's change by hand"},
        // the optional stop between tools, where the control honours it
        {EXAMPLE, needed(), "M1", true, "linuxcnc: M1 before the second tool"},
        {EXAMPLE, needed({"--no-optional-stop"}), "M1", false, "unless left out"},
        {EXAMPLE, needed({"--control", "fanuc", "--no-block-numbers"}), "M1", true, "fanuc too"},
        {EXAMPLE, needed({"--control", "grbl", "--one-program"}), "M1", false, "grbl ignores M1"},
        // the wait for the spindle: grbl 2 s by default, fanuc's G4 P in milliseconds
        {EXAMPLE, needed(), "G4 P2.0000", false, "linuxcnc waits at its spindle-at-speed input"},
        {EXAMPLE, needed({"--spin-up", "1.5"}), "G4 P1.5000", true, "unless asked"},
        {EXAMPLE, needed({"--control", "fanuc", "--spin-up", "2.25"}), "N100 G4 P2250", true,
         "fanuc's P in milliseconds"},
        {EXAMPLE, needed({"--control", "grbl", "--one-program"}), "G4 P2.0000", true, "grbl's default"},
        {EXAMPLE, needed({"--control", "grbl", "--one-program", "--spin-up", "0"}), "G4 P2.0000", false,
         "grbl told not to wait"},
        // the table brought out at the end
        {EXAMPLE, needed({"--park", "-300,0.5"}), "G53 G0 X-300.0000 Y0.5000", true, "in machine coordinates"},
        {EXAMPLE, needed({"--control", "fanuc", "--park", "-300,0.5"}), "N320 G53 G0 X-300.000 Y0.500", true,
         "fanuc's in three decimals, after the return"},
        // the through note: 10 through, the 20 mm drill's point 6.0086 and 0.5 beyond
        {EXAMPLE, {"--units", "mm", "--through", "10", "--feed", "100", "--spindle", "1200"},
         "(through 10.0000 mm: T2 drill 20.0000 goes 6.5086 below the part)", true, "the deepest drill's point"},
        {EXAMPLE, {"--units", "mm", "--through", "10", "--feed", "100", "--spindle", "1200"},
         "(put a spoil board or parallels under the holes)", true, "and what the operator does about it"},
        {EXAMPLE, needed(), "(put a spoil board or parallels under the holes)", false, "not for a depth"},
        // fanuc's blocks: numbered from N10 by 10, or left out
        {EXAMPLE, needed({"--control", "fanuc"}), "N10 G17 G90 G94 G40 G49 G80", true, "the first block"},
        {EXAMPLE, needed({"--control", "fanuc", "--no-block-numbers"}), "G17 G90 G94 G40 G49 G80", true,
         "without numbers"},
        {EXAMPLE, inches({"--control", "fanuc", "--no-block-numbers"}), "G0 X-26.4461 Y42.4335", true,
         "fanuc's inches keep four decimals"},
    };
    // clang-format on
    for (const auto& row : rows) {
        // Written for each row, because the rows take turns between THREE_SIZES and EXAMPLE.
        write_file("ZOLT.OUT", row.report);
        const support::run_result r = run_gcode(row.args);
        // Matters most for the rows that expect a line to be absent: a refused run has no such
        // line either, and without this check it would count as a pass.
        EXPECT_EQ(r.status, 0) << row.why << ": " << r.err;
        const std::vector<std::string> lines = support::lines_of(read_file("ZOLT.NGC"));
        // Whole lines again, which the short ones depend on: M1 must not be found inside another
        // word, and with fanuc's block numbers on, the stop would read as N, a number and M1. The
        // fanuc row for M1 therefore leaves the numbers out.
        EXPECT_EQ(std::find(lines.begin(), lines.end(), row.line) != lines.end(), row.there)
            << row.why << ": " << row.line;
        // A program left behind would harm both kinds of row: it could supply a line that the next
        // run failed to write, or a line that the next run rightly left out.
        std::filesystem::remove("ZOLT.NGC");
    }
}

// HabitsOfAGoodPost finds the park move anywhere in the program; this test checks its place. The
// closing lines are taken off the back, and what is then last has to be the park. Any move or
// other block written between the park and the program's end would turn up here instead.
TEST_F(ZoltGcode, TheParkIsTheLastMove)
{
    // clang-format off
    const struct { std::vector<std::string> more; const char* last; const char* why; } rows[] = {
        {{}, "G53 G0 X-300.0000 Y0.5000", "linuxcnc, after G53 G0 Z0 and G49"},
        {{"--control", "fanuc"}, "G53 G0 X-300.000 Y0.500", "fanuc, after the return and G49"},
        {{"--control", "grbl", "--one-program"}, "G53 G0 X-300.0000 Y0.5000", "grbl, at the clearance"},
    };
    // clang-format on
    write_file("ZOLT.OUT", EXAMPLE);
    for (const auto& row : rows) {
        // With -o - the program comes back in r.out, so there is no file to read or to remove
        // between the rows.
        std::vector<std::string> args = needed({"--park", "-300,0.5", "-o", "-"});
        args.insert(args.end(), row.more.begin(), row.more.end());
        const support::run_result r = run_gcode(args);
        // ASSERT, because the lines below take the program apart, and a refused run has none; it
        // ends the test at this row.
        ASSERT_EQ(r.status, 0) << row.why << ": " << r.err;
        std::vector<std::string> lines = support::lines_of(r.out);
        // The two endings are compared in different ways: % stands alone on its line, while M30
        // may follow a block number, as in fanuc's numbered programs, so the end of the line
        // decides.
        while (!lines.empty() && (lines.back() == "%" || lines.back().ends_with("M30")))
            lines.pop_back();
        // Calling back() on an empty vector is undefined, so a program that held nothing but its
        // ending has to stop the test here.
        ASSERT_FALSE(lines.empty()) << row.why;
        // The end of the line is compared so that fanuc's block number may stand in front. The row
        // can then leave it out, and the test does not change when a block is added earlier in the
        // program.
        EXPECT_TRUE(lines.back().ends_with(row.last)) << row.why << ": " << lines.back();
    }
}

// The shop's tools: a CSV of its drills, matched by the report's four
// decimals; each row's values win over the command line's.
TEST_F(ZoltGcode, TheShopsTools)
{
    // Each row leaves some columns empty, to show where the value then comes from. The 10 mm drill
    // becomes T7 with H17 and S3000 and takes its feed of 100 from the command line. The 20 mm
    // drill becomes T12 with its own feed of 80, takes the spindle's 1200 from the command line,
    // and its length register, not given, is the tool number: H12. The diameters are written 10
    // and 20.0000 because both forms must match the report.
    const std::string tools = "diameter,tool,h,rpm,feed\n10,7,17,3000,\n20.0000,12,,,80\n";
    // clang-format off
    const struct {
        // For a row that is refused, lines stays empty and err holds the whole message; for one
        // that succeeds, err is empty, which also means that no warning may be printed.
        std::string csv; std::vector<std::string> args; int status; std::string err; std::vector<std::string> lines;
        const char* why;
    } rows[] = {
        {tools, needed(), 0, "",
         {"(T7 drill 10.0000: 2 holes, depth 5.0000, S3000 F100.0000)", "(T7 from tools.csv, line 2)",
          "(T12 drill 20.0000: 1 hole, depth 5.0000, S1200 F80.0000)", "(T12 from tools.csv, line 3)",
          "T7 M6", "G0 G43 H17 Z25.0000", "S3000 M3", "T12 M6", "G0 G43 H12 Z25.0000",
          "G98 G81 Z-5.0000 R2.0000 F80.0000"},
         "the rows' numbers, register and speed; each one's feed from the row or the command line"},
        {tools, {"--units", "mm", "--depth", "5", "--feed", "100", "--spindle", "1200", "--spot-depth", "1"}, 0, "",
         {"(T13 spot drill 90 deg: 3 holes, depth 1.0000, S1200 F100.0000)", "(T13 from the command line)"},
         "the spot drill after the file's last number, from the command line"},
        {"diameter,rpm,feed\n10,2000,90\n", needed(), 1,
         "zolt-gcode: no tool in tools.csv for diameter 20.0000\n", {}, "a diameter with no row"},
        {"diameter\n6\n", needed(), 1, "zolt-gcode: no tool in tools.csv for diameter 10.0000, 20.0000\n", {},
         "the list of them"},
        {"diameter,rpm\n10.0001,2000\n20,1000\n", needed(), 1,
         "zolt-gcode: no tool in tools.csv for diameter 10.0000\n", {}, "four decimals, exactly"},
        {"diameter,rpm\n10.0001,2000\n20,1000\n", needed({"--match-tolerance", "0.001"}), 0, "",
         {"S2000 M3"}, "unless a tolerance is given"},
        {"diameter,rpm\n10,2000\n20,1000\n", {"--units", "mm", "--depth", "5", "--tools", "tools.csv"}, 1,
         "zolt-gcode: T1, drill 10.0000, has no feed: neither its row nor the command line gives one\n", {},
         "the file gives no feed and the command line none"},
        {"diameter,feed\n10,90\n20,50\n", {"--units", "mm", "--depth", "5", "--tools", "tools.csv"}, 1,
         "zolt-gcode: T1, drill 10.0000, has no speed: neither its row nor the command line gives one\n", {},
         "nor a speed"},
        {"diameter,tool\n10,4\n20,4\n", needed(), 1,
         "zolt-gcode: T4 is the number of two drills, 10.0000 and 20.0000\n", {}, "one number twice"},
        {"diameter,size\n10,4\n", needed(), 1, "zolt-gcode: tools.csv:1: unknown column 'size'\n", {},
         "a column it does not know"},
        {"tool\n4\n", needed(), 1, "zolt-gcode: tools.csv:1: the header row names no 'diameter' column\n", {},
         "no diameter"},
        {"diameter,rpm\n10,fast\n", needed(), 1,
         "zolt-gcode: tools.csv:2: rpm takes a speed from 1 to 99999, not 'fast'\n", {}, "a word for a number"},
        {"diameter,rpm,surface_speed\n10,1000,60\n", needed(), 1,
         "zolt-gcode: tools.csv:2: rpm and surface_speed exclude each other\n", {}, "two speeds"},
        {"# drills\n\ndiameter\n10\n10.00001\n", needed(), 1,
         "zolt-gcode: tools.csv:5: diameter 10.0000 again, after line 4\n", {}, "one drill twice"},
        {"diameter,rpm\n10\n", needed(), 1, "zolt-gcode: tools.csv:2: 1 fields, the header row names 2\n", {},
         "a short row"},
        {"diameter\n", needed(), 1, "zolt-gcode: tools.csv:1: no tool in the file\n", {}, "a header alone"},
        {"diameter,rpm\n10,2000\n20,\n", no_spindle({"--spindle-by-hand"}), 1,
         "zolt-gcode: T1's row sets a speed, but the spindle is set by hand\n", {}, "a speed the program cannot set"},
    };
    // clang-format on
    write_file("ZOLT.OUT", EXAMPLE);
    for (const auto& row : rows) {
        write_file("tools.csv", row.csv);
        std::vector<std::string> args = row.args;
        if (std::find(args.begin(), args.end(), "--tools") == args.end())
            args.insert(args.end(), {"--tools", "tools.csv"});
        const support::run_result r = run_gcode(args);
        EXPECT_EQ(r.status, row.status) << row.why << ": " << r.err;
        EXPECT_EQ(r.err, row.err) << row.why;
        // Ties the file to the status: a program must exist after a success and must not after a
        // refusal. This depends on the removal at the end of the loop, without which the file of
        // an earlier row would be seen.
        EXPECT_EQ(std::filesystem::exists("ZOLT.NGC"), row.status == 0) << row.why;
        // A refused run leaves no program to read, so an empty text stands in for it; its row
        // names no lines, and the loop below then does nothing.
        const std::vector<std::string> lines = support::lines_of(row.status == 0 ? read_file("ZOLT.NGC") : "");
        for (const std::string& line : row.lines)
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << row.why << ": " << line;
        // Does nothing when the file is not there, so the refused rows need no case of their own.
        std::filesystem::remove("ZOLT.NGC");
    }
    // The last row of the table left a different CSV behind, so the good one is put back. The run
    // below must fail for its output name and not for the contents of the file.
    write_file("tools.csv", tools);
    const support::run_result over = run_gcode(needed({"--tools", "tools.csv", "-o", "tools.csv"}));
    // Status 1 and not 2: the options are well formed, and it is the files they name that cannot
    // be used together.
    EXPECT_EQ(over.status, 1);
    EXPECT_EQ(over.err, "zolt-gcode: output 'tools.csv' would overwrite the tools file\n");
    EXPECT_EQ(read_file("tools.csv"), tools) << "the tools file is never written over";
    // Expected to fail on opening the file. The words after the name are the system's own text for
    // that error, so the program must pass the reason on and not only the name.
    const support::run_result r = run_gcode(needed({"--tools", "missing.csv"}));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "zolt-gcode: cannot open missing.csv: No such file or directory\n");
}

// Grbl's programs, one per tool: OUTPUT-Tn, their names on standard
// output; none of them may be a file the run reads.
TEST_F(ZoltGcode, GrblWritesOneProgramPerTool)
{
    write_file("ZOLT.OUT", EXAMPLE);
    // The numbers 3 and 9 differ from the default 1 and 2, so the names p-T3.nc and p-T9.nc can
    // come from nowhere but this file.
    write_file("tools.csv", "diameter,tool\n10,3\n20,9\n");
    // clang-format off
    const struct { std::vector<std::string> more; int status; std::string out, err; const char* why; } rows[] = {
        {{"-o", "part.nc"}, 0, "part-T1.nc\npart-T2.nc\n", "", "before the ending"},
        {{"-o", "job/part"}, 0, "job/part-T1\njob/part-T2\n", "", "a name without an ending"},
        {{"-o", "job.d/part"}, 0, "job.d/part-T1\njob.d/part-T2\n", "", "a point in the folder is no ending"},
        {{"-o", ".nc"}, 0, ".nc-T1\n.nc-T2\n", "", "a hidden name has no ending"},
        {{}, 0, "ZOLT-T1.NGC\nZOLT-T2.NGC\n", "", "the default output"},
        {{"--tools", "tools.csv", "-o", "p.nc"}, 0, "p-T3.nc\np-T9.nc\n", "", "the shop's numbers"},
        {{"-o", "ZOLT"}, 1, "", "zolt-gcode: output 'ZOLT-T1' would overwrite the report\n",
         "a program's name that is the report's"},
        {{"--tools", "tools-T3", "-o", "tools"}, 1, "", "zolt-gcode: output 'tools-T3' would overwrite the tools file\n",
         "or the tools file's"},
        {{"job/ZOLT.OUT", "-o", "job/p.nc"}, 1, "",
         "zolt-gcode: output 'job/p-T1.nc' would overwrite the data file\n",
         "or, through a link, the data file beside the report"},
    };
    // clang-format on
    std::filesystem::create_directories("job");
    // A folder with a point in its name. If the ending were sought in the whole path and not in
    // its last part, job.d/part would be split within the folder's name and become job-T1.d/part.
    std::filesystem::create_directories("job.d");
    write_file("job/ZOLT.OUT", EXAMPLE);
    // A data file beside the report in job, which a run for job/ZOLT.OUT counts among its inputs.
    // Its text is compared again at the end of the test.
    write_file("job/ZOLT.DAT", "Flange\nSTARTOFDATA\n10\n20\n10\n");
    // The target of a symbolic link is taken from the folder that holds the link, so this one
    // leads to job/ZOLT.DAT. The output job/p-T1.nc then has another name than the data file but
    // is the same file, and comparing the names alone would not find the clash.
    std::filesystem::create_symlink("ZOLT.DAT", "job/p-T1.nc");
    // A refused row must have at least one word in its list, since the test below reads the last
    // one to spot the output ZOLT. The row with an empty list is a success, and the status is
    // looked at first, so its list is not indexed.
    for (const auto& row : rows) {
        // Sets up the clashes: a copy of the report under the name that -o ZOLT gives its first
        // program. The copy is made afresh for each row, and from the second row on the target
        // already exists, which copy_file reports as an error unless it is told to overwrite. The
        // tools file gets the same treatment below, as tools-T3.
        std::filesystem::copy_file("ZOLT.OUT", "ZOLT-T1", std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file("tools.csv", "tools-T3", std::filesystem::copy_options::overwrite_existing);
        std::vector<std::string> args = needed({"--control", "grbl"});
        args.insert(args.end(), row.more.begin(), row.more.end());
        // the report named as the program's own name would be
        if (row.status == 1 && row.more[row.more.size() - 1] == "ZOLT")
            args.push_back("ZOLT-T1");
        const support::run_result r = run_gcode(args);
        EXPECT_EQ(r.status, row.status) << row.why << ": " << r.err;
        // The names are expected in the order of the tools, one a line and with their folder, so a
        // caller can open them as they are printed. A refused run must print none, which also
        // covers a clash found for one program of the set: the others are not announced either.
        EXPECT_EQ(r.out, row.out) << row.why;
        EXPECT_EQ(r.err, row.err) << row.why;
        // Opens the files by the names that the run itself printed, so a name that does not match
        // its file shows here. After a refusal the output is empty and nothing is opened.
        for (const std::string& name : support::lines_of(r.out))
            EXPECT_TRUE(read_file(name).starts_with("(program ")) << row.why << ": " << name;
    }
    EXPECT_EQ(read_file("tools-T3"), read_file("tools.csv")) << "an input is never written over";
    EXPECT_EQ(read_file("ZOLT-T1"), EXAMPLE);
    // Read by its own name and not through the link: had the run written to job/p-T1.nc, the
    // program would stand here in place of the data.
    EXPECT_EQ(read_file("job/ZOLT.DAT"), "Flange\nSTARTOFDATA\n10\n20\n10\n");
}

// Keeps the help in step with the options. The check is for the option and the name of its value,
// not for the explanation after them, so that text can be reworded freely.
TEST_F(ZoltGcode, HelpListsItsOptions)
{
    // the help and the version of both tools: tests/cli
    const std::string help = run_gcode({"--help"}).out;
    // The first line is cut out together with its line end, so anything added to it, even at its
    // end, fails the check.
    EXPECT_EQ(help.substr(0, help.find('\n') + 1),
              "usage: zolt-gcode [REPORT] [-o OUTPUT] --units in|mm (--depth D | --through T)\n");
    // The line end and two spaces in front tie each name to the start of its own entry, so a
    // mention inside another option's text does not count. The space or value after it keeps a
    // longer name from passing for a shorter one, as --spindle-by-hand might for --spindle. The
    // message skips those first three characters with option + 3.
    for (const char* option : {"\n  --units in|mm ", "\n  --depth D ", "\n  --through T ", "\n  --point-angle A ",
                               "\n  --feed F ", "\n  --feed-per-rev f ", "\n  --spindle RPM ",
                               "\n  --surface-speed V ", "\n  --spindle-by-hand", "\n  --max-rpm N ",
                               "\n  --control C ", "\n  --wcs G54..G59 ", "\n  --coolant C ", "\n  --retract R ",
                               "\n  --clearance C ", "\n  --peck Q ", "\n  --spot-depth S ", "\n  --spot-tool N ",
                               "\n  --first-tool N ", "\n  --program-number N ", "\n  --allow-overlap ",
                               "\n  --peck-all ", "\n  --chip-break ", "\n  --tools FILE ", "\n  --match-tolerance T ",
                               "\n  --spin-up SECONDS ", "\n  --optional-stop ", "\n  --no-optional-stop ",
                               "\n  --no-block-numbers ", "\n  --one-program ", "\n  --tool-change-z Z ",
                               "\n  --park X,Y ", "\n  --stock D ", "\n  --bore B ", "\n  --thickness T "})
        EXPECT_NE(help.find(option), std::string::npos) << "the help lists \"" << option + 3 << '"';
}

// An option with a value is refused the second time, because the two values could differ; a flag
// that is repeated says the same thing again.
TEST_F(ZoltGcode, AFlagMayBeGivenTwice)
{
    // BIG_HOLE has overlapping holes, so the run succeeds only if the flag is in force. With a
    // report that needs no flag, the test would also pass if the second one had switched the first
    // off.
    write_file("ZOLT.OUT", BIG_HOLE);
    const support::run_result r = run_gcode(needed({"--allow-overlap", "--allow-overlap"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists("ZOLT.NGC"));
}

// The header is what the operator reads before the start, so these lines are compared as a whole.
// The turn is brought into one circle: -330 becomes 30.0000. For -0.00001 that gives 359.99999,
// which four decimals would round to 360.0000, and 0.0000 is expected instead.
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
        {zero, {}, "(T1 drill 10.0000: 2 holes, depth 5.0000, S1200 F100.0000)", "the one tool left"},
    };
    // clang-format on
    for (const auto& row : rows) {
        write_file("ZOLT.OUT", row.report);
        const support::run_result r = run_gcode(needed(row.more));
        // ASSERT, because the program of the row before is still there: after a run that failed,
        // the lines read below would be the old ones.
        ASSERT_EQ(r.status, 0) << row.why << ": " << r.err;
        const std::vector<std::string> lines = support::lines_of(read_file("ZOLT.NGC"));
        EXPECT_NE(std::find(lines.begin(), lines.end(), row.line), lines.end()) << row.why;
    }
}

// One run whose options are well formed, judged by what the report, the sizes and the cutting data
// make of it. Some rows sit on both sides of a limit: a centre at 9949.99994 puts hole 0 at
// 9999.99994, written 9999.9999, and passes, while 9950 gives 10000 and is refused. In the stock
// rows the recommended 302.6600 is the minimum of 120 with the spacing on both sides, 120 + 2 x
// 91.33, and a stock of 130 leaves (130 - 120) / 2 = 5 at hole 1.
struct RefusalCase {
    std::string report;         // the bytes of ZOLT.OUT
    std::vector<std::string> args;
    // In this table 0 goes with a written program, warnings or not, and 1 with none. Status 2 is
    // left to UsageCase.
    int status;
    // The order of the lines counts. Warnings come as they are found and the reason for a refusal
    // comes last, so a run may warn about T1 and then be refused for T2, as the one through 9996
    // does.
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
    {BIG_HOLE, needed(), 1,
     "zolt-gcode: warning: holes 0 and 1 overlap by 1.6188\n"
     "zolt-gcode: warning: holes 0 and 2 overlap by 0.1234\n"
     "zolt-gcode: warning: holes 0 and 3 overlap by 1.6188\n"
     "zolt-gcode: not written: holes overlap (--allow-overlap drills them anyway)\n",
     false, "holes that overlap are not drilled"},
    {BIG_HOLE, needed({"--allow-overlap"}), 0,
     "zolt-gcode: warning: holes 0 and 1 overlap by 1.6188\n"
     "zolt-gcode: warning: holes 0 and 2 overlap by 0.1234\n"
     "zolt-gcode: warning: holes 0 and 3 overlap by 1.6188\n",
     true, "unless the user allows it, and is still told"},
    {with_line(EXAMPLE, 7, " 1, 0.0000, -26.4461, +42.4335, 121.9326"), needed(), 0,
     "zolt-gcode: warning: hole 1 has diameter 0 and is not drilled\n", true, "a hole of diameter 0"},
    {with_line(BIG_HOLE, 6, " 0, 0.0000, +6.1883, +0.0000, 0.0000"), needed(), 0,
     "zolt-gcode: warning: hole 0 has diameter 0 and is not drilled\n", true,
     "a hole that is not drilled overlaps nothing"},
    {with_line(BIG_HOLE, 8, " 2, 0.0000, -3.3782, +5.1849, 123.0862"), needed(), 1,
     "zolt-gcode: warning: hole 2 has diameter 0 and is not drilled\n"
     "zolt-gcode: warning: holes 0 and 1 overlap by 1.6188\n"
     "zolt-gcode: warning: holes 0 and 3 overlap by 1.6188\n"
     "zolt-gcode: not written: holes overlap (--allow-overlap drills them anyway)\n",
     false, "a point on another hole's centre overlaps nothing; the rest still do"},
    {with_line(with_line(with_line(EXAMPLE, 6, " 0, 0.0000, +50.0000, +0.0000, 0.0000"), 7,
                         " 1, 0.0000, -26.4461, +42.4335, 121.9326"), 8, " 2, -0.0000, -22.0242, -44.8880, 243.8652"),
     needed(), 1,
     "zolt-gcode: warning: hole 0 has diameter 0 and is not drilled\n"
     "zolt-gcode: warning: hole 1 has diameter 0 and is not drilled\n"
     "zolt-gcode: warning: hole 2 has diameter 0 and is not drilled\n"
     "zolt-gcode: no hole to drill\n",
     false, "nothing to drill, -0.0000 included"},
    {EXAMPLE, needed({"--centre", "9950,0"}), 1,
     "zolt-gcode: hole 0 at 10000.0000, 0.0000 is beyond the program's range, -9999.9999 to 9999.9999\n",
     false, "a hole moved beyond eight digits"},
    {EXAMPLE, needed({"--centre", "9949.99994,0"}), 0, "", true, "the last hole that fits"},
    {with_line(EXAMPLE, 7, " 1, 10000.0000, -26.4461, +42.4335, 121.9326"), needed({"--allow-overlap"}), 1,
     "zolt-gcode: hole 1 of diameter 10000.0000 is beyond the program's range, up to 9999.9999\n",
     false, "a drill beyond eight digits"},
    {with_line(with_line(with_line(with_line(EXAMPLE, 8, nullptr), 7, nullptr), 6,
                                   " 0, 10.0000, +10000.0000, +0.0000, 0.0000"), 1, "Bolt circle diameter = 20000.0000"),
     needed(), 1,
     "zolt-gcode: bolt circle diameter 20000.0000 is beyond the program's range, up to 9999.9999\n",
     false, "a bolt circle beyond eight digits"},
    {EXAMPLE, needed({"--first-tool", "9999"}), 1, "zolt-gcode: the 2 tools, T9999 to T10000, go beyond T9999\n", false,
     "tool numbers beyond four digits"},
    {with_line(EXAMPLE, 7, nullptr), needed(), 1, "zolt-gcode: ZOLT.OUT:7: expected hole index \" 1\"\n", false,
     "not a report: the reader's message, under this program's name"},
    // hole 2 moved out by 9 along its radius: (-22.0242, -44.8880) 59 / 50
    {with_line(EXAMPLE, 8, " 2, 10.0000, -25.9886, -52.9678, 243.8652"), needed(), 1,
     "zolt-gcode: ZOLT.OUT:8: hole 2 lies 9.0000 off the bolt circle\n", false, "a hole off its circle"},
    {with_line(EXAMPLE, 7, " 1, 20.0000, -26.4461, +42.4335, 131.9326"), needed(), 1,
     "zolt-gcode: ZOLT.OUT:7: hole 1 stands at 121.9327 deg, not at its angle 131.9326\n", false,
     "a hole at another angle than its line says"},
    // the cutting data, tool by tool
    {EXAMPLE, {"--units", "mm", "--depth", "31", "--feed", "100", "--spindle", "1200", "--spot-depth", "2"}, 0,
     "zolt-gcode: warning: T1 drills 31.0000 deep, more than 3 times its diameter 10.0000, without --peck\n",
     true, "deeper than 3 diameters (30) without pecks; the 20 mm drill, the spot drill are not"},
    {EXAMPLE, {"--units", "mm", "--depth", "31", "--feed", "100", "--spindle", "1200", "--peck", "5"}, 0, "", true,
     "pecked"},
    {EXAMPLE, {"--units", "mm", "--depth", "30", "--feed", "100", "--spindle", "1200"}, 0, "", true,
     "3 diameters exactly"},
    {EXAMPLE, no_spindle({"--surface-speed", "100", "--max-rpm", "1000"}), 0,
     "zolt-gcode: warning: T1's speed of 3183 for surface speed 100.0000 is held to S1000\n"
     "zolt-gcode: warning: T2's speed of 1592 for surface speed 100.0000 is held to S1000\n",
     true, "100 m/min wants 100000 / (pi 10) = 3183 and 1592"},
    {EXAMPLE, no_spindle({"--surface-speed", "0.01"}), 1,
     "zolt-gcode: T1 of 10.0000 at surface speed 0.0100 turns at less than 1 revolution per minute\n", false,
     "10 / (pi 10) = 0.32 rpm"},
    {EXAMPLE, {"--units", "mm", "--depth", "5", "--feed-per-rev", "9", "--spindle", "1200"}, 1,
     "zolt-gcode: T1's feed 10800.0000 is beyond the program's range, 0.0001 to 9999.9999\n", false,
     "9 a revolution at 1200 is more than eight digits"},
    {EXAMPLE, {"--units", "mm", "--through", "9996", "--feed", "100", "--spindle", "1200"}, 1,
     "zolt-gcode: warning: T1 drills 9999.5043 deep, more than 3 times its diameter 10.0000, without --peck\n"
     "zolt-gcode: T2's depth 10002.5086 is beyond the program's range, up to 9999.9999\n", false,
     "the 10 mm drill's point of 3.0043 and 0.5 beyond fit; the 20 mm drill's 6.0086 does not"},
    // from R at 2 down to 5 below: 7 / 0.007 = 1000 pecks, written out; 7 / 0.0069 = 1015 are too many
    {EXAMPLE, needed({"--control", "grbl", "--one-program", "--peck", "0.007", "--peck-all"}), 0, "", true,
     "1000 pecks a hole written out"},
    {EXAMPLE, needed({"--control", "grbl", "--one-program", "--peck", "0.0069", "--peck-all"}), 1,
     "zolt-gcode: T1 would take 1015 pecks a hole, more than the 1000 written out for grbl\n", false,
     "a program of pecks beyond reason"},
    {EXAMPLE, needed({"--peck", "0.0069", "--peck-all"}), 0, "", true, "a control that pecks by itself takes them"},
    {EXAMPLE, needed({"--control", "grbl", "--one-program", "--peck", "0.0069"}), 0, "", true,
     "nor does grbl when no drill goes deeper than 3 diameters"},
    {EXAMPLE, needed({"--spot-depth", "1", "--spot-tool", "2"}), 1,
     "zolt-gcode: the spot drill, T2, has the number of a drill, T1 to T2\n", false, "two tools of one number"},
    {EXAMPLE, needed({"--spot-depth", "1", "--first-tool", "9998"}), 1,
     "zolt-gcode: the spot drill, T10000, goes beyond T9999\n", false, "the spot drill after T9999"},
    // the part: holes 10, 20, 10 on a bolt circle of 100, spacing 91.33; hole 1 is (100 - 20 - B) / 2
    // from a bore B and (D - 100 - 20) / 2 from a stock D
    {EXAMPLE, needed({"--bore", "40"}), 1,
     "zolt-gcode: --bore 40.0000 leaves 20.0000 of metal to hole 1, less than the spacing 91.3300\n", false,
     "a bore too near a hole"},
    {EXAMPLE, needed({"--stock", "110"}), 1,
     "zolt-gcode: --stock 110.0000 is below the theoretical minimum stock 120.0000: hole 1 breaks out by 5.0000\n",
     false, "a stock below the theoretical minimum"},
    {EXAMPLE, needed({"--stock", "130"}), 0,
     "zolt-gcode: warning: --stock 130.0000 is below the recommended stock 302.6600: the least edge distance is "
     "5.0000, at hole 1\n", true, "a stock below the recommended, said"},
};
// clang-format on

TEST_F(ZoltGcode, Refusals)
{
    for (const RefusalCase& c : REFUSAL_CASES) {
        write_file("ZOLT.OUT", c.report);
        // Removed before the run and not after it, so that the file found below can only come from
        // this row, whatever the row before it left.
        std::filesystem::remove("ZOLT.NGC");
        const support::run_result r = run_gcode(c.args);
        EXPECT_EQ(r.status, c.status) << c.why;
        EXPECT_EQ(r.err, c.err) << c.why;
        // The program goes to its file, so nothing is expected here even on success. This holds
        // because the grbl rows all ask for --one-program; a set of one program per tool would
        // print its names.
        EXPECT_EQ(r.out, "") << c.why;
        // Checked in both directions: a refusal must not leave a program that could be run by
        // mistake, and a warning must not keep one from being written.
        EXPECT_EQ(std::filesystem::exists("ZOLT.NGC"), c.written) << c.why;
    }
}

// Compares whole programs, not single lines: giving the thickness has to produce the same bytes as
// the option it stands for. The row with a point angle of 118 equals the run without one, which
// also fixes 118 degrees as the default.
TEST_F(ZoltGcode, ThicknessIsDrilledThroughUnlessTold)
{
    write_file("ZOLT.OUT", EXAMPLE);
    // Holds no depth of any kind, because each call adds its own and the options for it may
    // exclude each other.
    const std::vector<std::string> base = {"--units", "mm", "--feed", "100", "--spindle", "1200", "-o", "-"};
    // Returns the program as text. The status is checked with EXPECT because the fatal ASSERT
    // macros do a plain return, which does not compile in a function that returns a value. The
    // check is needed all the same: two refused runs would both return an empty text and compare
    // equal.
    const auto program = [&](std::vector<std::string> more) {
        // The baseline goes in front of the row's words; more is a copy, so the row itself is not
        // changed.
        more.insert(more.begin(), base.begin(), base.end());
        const support::run_result r = run_gcode(more);
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    };
    // The reference for the first three rows: 12 through, with the default point. In the third row
    // a thickness of 30 is given as well, and the program has to come out as if it were not there.
    const std::string through = program({"--through", "12"});
    // clang-format off
    const struct { std::vector<std::string> more; std::string want; const char* why; } rows[] = {
        {{"--thickness", "12"}, through, "the thickness drilled through"},
        {{"--thickness", "12", "--point-angle", "118"}, through, "the point angle goes with it"},
        {{"--thickness", "30", "--through", "12"}, through, "--through given wins"},
        {{"--thickness", "12", "--depth", "5"}, program({"--depth", "5"}), "so does --depth"},
    };
    // clang-format on
    for (const auto& row : rows)
        EXPECT_EQ(program(row.more), row.want) << row.why;
}

TEST_F(ZoltGcode, NamesTheReportOnOneLine)
{
    // a line end and an escape sequence in the name stay inert in the message
    const std::string name = "a\nb\x1b[2J";
    // The name as the message must show it: the line end as a backslash and n, the escape
    // character as \x1b. Printed raw, the first would break the message in two, and the second
    // would start a sequence that clears a terminal's screen. The printable rest, [2J, is kept as
    // it is.
    const std::string shown = "a\\nb\\x1b[2J";
    // clang-format off
    const struct { std::string report; std::string err; const char* why; } rows[] = {
        {with_line(EXAMPLE, 8, " 2, 10.0000, -25.9886, -52.9678, 243.8652"),
         "zolt-gcode: " + shown + ":8: hole 2 lies 9.0000 off the bolt circle\n", "a hole off its circle"},
        {with_line(EXAMPLE, 7, nullptr), "zolt-gcode: " + shown + ":7: expected hole index \" 1\"\n",
         "not a report"},
    };
    // clang-format on
    for (const auto& row : rows) {
        // A file name may hold any byte but a slash and a zero, so the report can really be
        // created under this name. It is written over for each row.
        write_file(name, row.report);
        std::vector<std::string> args = needed({"-o", "-"});
        args.push_back(name);
        const support::run_result r = run_gcode(args);
        // Both rows fail while the report is read, but by different messages, one on the geometry
        // and one on the format; the name has to be made printable in both.
        EXPECT_EQ(r.status, 1) << row.why;
        EXPECT_EQ(r.err, row.err) << row.why;
        EXPECT_EQ(r.out, "") << row.why;
    }
}

TEST_F(ZoltGcode, LeavesAnOldProgramAloneOnFailure)
{
    // Stands for the program of an earlier job, in the place where this run would write its own.
    write_file("ZOLT.NGC", "old program");
    // Overlapping holes without --allow-overlap: the report can be read and the options are good,
    // so the run gets as far as the decision not to write.
    write_file("ZOLT.OUT", BIG_HOLE);
    EXPECT_EQ(run_gcode(needed()).status, 1);
    EXPECT_EQ(read_file("ZOLT.NGC"), "old program");
    // The two entries are the report and the old program. A directory_iterator leaves out . and
    // .., so a temporary file that the refused run had left behind would make the count 3.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 2)
        << "no scratch file is left";
}

TEST_F(ZoltGcode, WritesToStandardOutput)
{
    // what the page offers as a download: the same bytes as the file
    write_file("ZOLT.OUT", EXAMPLE);
    // A lone - as the output means standard output. The two checks on the files below rule out
    // that it was taken as a file name, or that the default file was written as well.
    const support::run_result r = run_gcode(needed({"-o", "-"}));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_FALSE(std::filesystem::exists("ZOLT.NGC"));
    EXPECT_FALSE(std::filesystem::exists("-"));
    // The same job once more, this time into a named file. The two can be equal only if nothing in
    // the program depends on where it is written.
    EXPECT_EQ(run_gcode(needed({"-o", "part.ngc"})).status, 0);
    EXPECT_EQ(r.out, read_file("part.ngc"));
}

TEST_F(ZoltGcode, FilesThatCannotBeUsed)
{
    write_file("ZOLT.OUT", EXAMPLE);
    // On Linux a folder can be opened for reading, and it is the read that fails. That is why its
    // message says "cannot read" where the missing report says "cannot open": the program has to
    // check both steps.
    std::filesystem::create_directory("folder.out");
    // clang-format off
    const struct { std::vector<std::string> args; const char* message; const char* why; } rows[] = {
        {{"missing.out"}, "cannot open missing.out: No such file or directory", "no report"},
        {{"folder.out"}, "cannot read folder.out: Is a directory", "a folder for the report"},
    };
    // clang-format on
    for (const auto& row : rows) {
        const support::run_result r = run_gcode(needed(row.args));
        // An input that cannot be used is status 1, like the refusals that depend on the report; 2
        // is kept for a wrong command line.
        EXPECT_EQ(r.status, 1) << row.why;
        // The message in the row is a plain character pointer, so the sum has to start from a
        // std::string; two such pointers cannot be added.
        EXPECT_EQ(r.err, std::string("zolt-gcode: ") + row.message + "\n") << row.why;
    }
}

// ZOLT_UPDATE_GOLDEN=1 rewrites the golden programs from what the runs write.
TEST_F(ZoltGcode, GoldenProgramsOfTheThreeHoles)
{
    // a program a shop runs: the spindle, flood coolant, one per control
    // clang-format off
    // each golden file: the name the run writes, then the golden's
    const struct { std::vector<std::string> more; std::vector<std::pair<const char*, const char*>> files; } rows[] = {
        {{}, {{"prog.nc", "three_holes_linuxcnc.ngc"}}},
        {{"--control", "fanuc"}, {{"prog.nc", "three_holes_fanuc.nc"}}},
        {{"--control", "grbl"}, {{"prog-T1.nc", "three_holes_grbl-T1.nc"}, {"prog-T2.nc", "three_holes_grbl-T2.nc"}}},
        {{"--control", "grbl", "--one-program"}, {{"prog.nc", "three_holes_grbl_one_program.nc"}}},
    };
    // clang-format on
    write_file("ZOLT.OUT", EXAMPLE);
    // The one-file rows and grbl's set of two go through the same steps; the pairs in files say
    // which written program belongs to which golden one.
    for (const auto& row : rows) {
        // These rows have no why text, so the name of their first golden file marks them in a
        // failure.
        const char* first = row.files.front().second;
        std::vector<std::string> args = needed({"--coolant", "flood", "-o", "prog.nc"});
        args.insert(args.end(), row.more.begin(), row.more.end());
        const support::run_result r = run_gcode(args);
        // ASSERT, so that a failed run ends the test before the loop below copies or compares its
        // files; when the golden files are being rewritten, it must not reach them.
        ASSERT_EQ(r.status, 0) << first << ": " << r.err;
        EXPECT_EQ(r.err, "") << first;
        // Collects the names written, in the order of the row, as the run should have printed
        // them.
        std::string names;
        for (const auto& [written, name] : row.files) {
            // ZOLT_GCODE_GOLDEN has to be defined as a string literal, since it is joined to the
            // slash by standing next to it. The path leads out of the test's own directory to the
            // folder of the golden files.
            const std::string golden = std::string(ZOLT_GCODE_GOLDEN "/") + name;
            names += std::string(written) + "\n";
            // The variable counts as set whatever its value, 0 and an empty one included. The
            // programs are then copied over the golden files and not compared, so a run with it
            // proves nothing about them; the difference has to be read afterwards, and the test
            // run again without it.
            if (std::getenv("ZOLT_UPDATE_GOLDEN") != nullptr)
                std::filesystem::copy_file(written, golden, std::filesystem::copy_options::overwrite_existing);
            else
                EXPECT_EQ(read_file(written), support::read_file(golden)) << name;
            // The rows use the same output name prog.nc, so a program left here could be taken for
            // the next row's.
            std::filesystem::remove(written);
        }
        // A single program is written in silence, since the caller chose its name; for a set the
        // names are made by the run, and so it prints them.
        EXPECT_EQ(r.out, row.files.size() > 1 ? names : "") << first << ": the names of a set, one a line";
    }
}

}  // namespace

namespace {

// The tests of the name that fanuc's O number line carries, which is expected on the second line
// of the program. They vary the data file beside the report and leave the options alone, and each
// one relies on the fixture for a directory of its own, as a ZOLT.DAT found by chance would change
// the title.
class FanucTitle : public support::TempDirTest {};

// Fanuc's O number line names the part: the first line of text of the
// ZOLT.DAT beside the report, before its data, in the characters an old
// control takes; without one, the report's own name.
TEST_F(FanucTitle, TheProgramIsNamedAfterThePart)
{
    // clang-format off
    const struct { const char* folder; const char* data; const char* line; const char* why; } rows[] = {
        {".", "PUMP HOUSING COVER, PART 4471-B\nHole diameters\n\nSTARTOFDATA\n10\n20\n10\n",
         "O1000 (PUMP HOUSING COVER, PART 4471-B)", "the sample's title"},
        {".", "\n  \t\n  flange (rev. c): 6 holes   \r\nSTARTOFDATA\n", "O1000 (FLANGE REV. C 6 HOLES)",
         "after blank lines, upper case, what an old control cannot show as spaces"},
        {".", "STARTOFDATA\nTitle after the mark\n", "O1000 (ZOLT.OUT)", "no text before the data"},
        {".", "a title with no data after it\n", "O1000 (ZOLT.OUT)", "no start mark: not zolt's data"},
        {".", nullptr, "O1000 (ZOLT.OUT)", "no data file"},
        {"job", "Bracket 12\nSTARTOFDATA\n", "O1000 (BRACKET 12)", "the data file beside a report elsewhere"},
    };
    // clang-format on
    for (const auto& row : rows) {
        // Creates job for the last row; for the current folder, which is there already, it does
        // nothing and reports no error.
        std::filesystem::create_directories(row.folder);
        // The report is named with its folder, as ./ZOLT.OUT or job/ZOLT.OUT, while the title that
        // falls back on it is expected to be ZOLT.OUT alone, without the folder.
        const std::string report = std::string(row.folder) + "/ZOLT.OUT";
        write_file(report, EXAMPLE);
        // Rows share a folder, so the data file of the one before has to go: the row without a
        // data file would otherwise take its title from it.
        std::filesystem::remove(std::string(row.folder) + "/ZOLT.DAT");
        // A null pointer stands for no data file at all, which is another case than a file without
        // a title in it.
        if (row.data != nullptr)
            write_file(std::string(row.folder) + "/ZOLT.DAT", row.data);
        const support::run_result r = run_gcode(needed({report, "--control", "fanuc", "-o", "-"}));
        EXPECT_EQ(r.status, 0) << row.why << ": " << r.err;
        const std::vector<std::string> lines = support::lines_of(r.out);
        // The line is picked by its index below, so a program that is too short has to end the
        // test here.
        ASSERT_GE(lines.size(), 2u) << row.why;
        // Compared as a whole, so the spaces count too. In the flange row the parentheses and the
        // colon turn into spaces, several in a row become one, and those at both ends go, along
        // with the carriage return: "flange (rev. c): 6 holes" comes out as FLANGE REV. C 6 HOLES.
        // A parenthesis left inside would end the comment early.
        EXPECT_EQ(lines[1], row.line) << row.why;
    }
}

// Opening a FIFO to read normally blocks until somebody opens it to write. If the program looked
// for its title that way, this test would hang and not fail, so a run that stands still here
// points to how ZOLT.DAT is opened.
TEST_F(FanucTitle, AFifoBesideTheReportIsNotWaitedFor)
{
    // a FIFO that nobody writes, made here, where the data file would be
    write_file("ZOLT.OUT", EXAMPLE);
    // ASSERT, because without the FIFO the rest would check nothing but the plain case of a report
    // with no data file.
    ASSERT_EQ(mkfifo("ZOLT.DAT", 0600), 0);
    const support::run_result r = run_gcode(needed({"--control", "fanuc", "-o", "-"}));
    EXPECT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = support::lines_of(r.out);
    ASSERT_GE(lines.size(), 2u);
    // The FIFO counts as no data file, so the title falls back on the report's name and the run
    // goes on to write its program.
    EXPECT_EQ(lines[1], "O1000 (ZOLT.OUT)");
}

}  // namespace
