// The command line that zolt-draw and zolt-gcode share, run as a user runs
// them: help and version, the words that are refused, "--", "=VALUE", and
// every message under the program's own name.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"
#include "zolt_version.h"

namespace {

using support::read_file;
using support::write_file;

// One of the tools under test. The shared cases run against each, so a message must read the same
// in both apart from the name in front.
struct Program {
    const char* name;
    const char* bin;
    // They go in front of a case's own words, so a case fails or passes for its own reason and not
    // for a missing option.
    std::vector<std::string> needed;    // the words every run of it needs
};

// clang-format off
const Program PROGRAMS[] = {
    {"zolt-draw", ZOLT_DRAW_BIN, {"--units", "mm"}},
    {"zolt-gcode", ZOLT_GCODE_BIN, {"--units", "mm", "--depth", "5", "--feed", "100", "--spindle", "1000"}},
};
// clang-format on

struct UsageCase {
    std::vector<std::string> args;  // after the program's needed words
    // Three results occur: 2 when the command line is refused, 1 when it is accepted but the
    // report cannot be opened, and 0 when the run succeeds.
    int status;
    // Control characters appear in it as escapes, since the message must fit on one line.
    std::string message;            // all of standard error after "PROGNAME: "; none when empty
    const char* why;
};

// clang-format off
const UsageCase USAGE_CASES[] = {
    // the words that are refused, with status 2
    {{"--bogus"}, 2, "unknown option '--bogus'", "an unknown long option"},
    {{"-x"}, 2, "unknown option '-x'", "an unknown short option"},
    {{"-oZOLT.OUT"}, 2, "unknown option '-oZOLT.OUT'", "the name goes after -o as a word of its own"},
    {{"-o=part.svg"}, 2, "unknown option '-o=part.svg'", "-o takes no ="},
    {{"--help=1"}, 2, "unknown option '--help=1'", "help takes no value"},
    {{"--centres", "1,2"}, 2, "unknown option '--centres'", "a longer name is another option"},
    {{"--start", "30"}, 2, "unknown option '--start'", "no abbreviations"},
    {{"-o"}, 2, "option '-o' needs a file name", "-o last"},
    {{"--centre"}, 2, "option '--centre' needs X,Y", "a long option last"},
    {{"-o", "a.svg", "-o", "b.svg"}, 2, "option '-o' given twice", "two outputs"},
    {{"--centre=1,2", "--centre", "3,4"}, 2, "option '--centre' given twice", "once with =, once without"},
    {{"ZOLT.OUT", "more.out"}, 2, "unexpected argument 'more.out'", "two reports"},
    {{"--bogus", "-h"}, 2, "unknown option '--bogus'", "left to right: the error comes first"},
    {{"--start-angle=abc"}, 2, "option '--start-angle' takes a number of degrees, not 'abc'", "the = form"},
    {{"--start-angle="}, 2, "option '--start-angle' takes a number of degrees, not ''", "an empty value after ="},
    {{"--start-angle", "--help"}, 2, "option '--start-angle' takes a number of degrees, not '--help'",
     "the next word is the value, whatever it is"},
    {{"part.svg", "-o", "part.svg"}, 2, "output 'part.svg' would overwrite the report", "the report's own name"},
    {{"part.svg", "-o", "./part.svg"}, 2, "output './part.svg' would overwrite the report", "written otherwise"},
    {{"-o", "twin.svg"}, 2, "output 'twin.svg' would overwrite the report", "a hard link to the report"},
    {{"-o", "notes.svg"}, 2, "output 'notes.svg' would overwrite the data file",
     "a hard link to the data file beside the report, which gives the title"},
    // a message stays one line whatever a word holds
    {{"--x\ny"}, 2, "unknown option '--x\\ny'", "a line feed in an option"},
    {{"a", "b\tc\rd\x01" "e\x7f"}, 2, "unexpected argument 'b\\tc\\rd\\x01e\\x7f'", "other control characters"},
    // after "--" every word is the report
    {{"--", "-h"}, 1, "cannot open -h: No such file or directory", "help's name"},
    {{"--", "--"}, 1, "cannot open --: No such file or directory", "a second --"},
    {{"--", "a", "b"}, 2, "unexpected argument 'b'", "still one report"},
    {{"-"}, 1, "cannot open -: No such file or directory", "- alone is a name"},
    // values that begin with '-', and the = form, are taken
    {{"--centre", "-5,-3", "--start-angle", "-90", "-o", "out.svg"}, 0, "", "values that begin with -"},
    {{"--centre=-5,-3", "--start-angle=-90", "-o", "out.svg"}, 0, "", "the same with ="},
};
// clang-format on

class Usage : public support::TempDirTest {};

// The files are set up once and shared by every case of both programs, so the cases rely on no run
// changing them. That is checked at the end, after the last run. The two successful cases write
// out.svg, a name that no other case uses.
TEST_F(Usage, TheWordsBothToolsShare)
{
    // Cases that name no report read this file, the default. That is why "-o twin.svg" alone is
    // refused as overwriting the report.
    write_file("ZOLT.OUT", reporttest::EXAMPLE);
    // A second report, under a name that looks like an output, for the cases that give the same
    // file as report and output, once as "part.svg" and once as "./part.svg".
    write_file("part.svg", reporttest::EXAMPLE);
    // A hard link is a second name for the same file, and nothing in the two names shows it. To
    // refuse this output the tools must compare the files themselves. The target must exist before
    // the link is made, so the write comes first.
    std::filesystem::create_hard_link("ZOLT.OUT", "twin.svg");
    write_file("ZOLT.DAT", "FLANGE\nSTARTOFDATA\n10\n20\n10\n");
    // The same trap for the data file, which is read without being named on the command line: an
    // output that shares its bytes must be refused too.
    std::filesystem::create_hard_link("ZOLT.DAT", "notes.svg");
    for (const Program& p : PROGRAMS)
        for (const UsageCase& c : USAGE_CASES) {
            // The needed words come first, so the last word of a case is also the last of the
            // command line. With "-o" as the only case word, zolt-draw gets "--units mm -o" and
            // must complain that the file name is missing.
            std::vector<std::string> args = p.needed;
            args.insert(args.end(), c.args.begin(), c.args.end());
            const support::run_result r = support::run(p.bin, args);
            EXPECT_EQ(r.status, c.status) << p.name << ": " << c.why << ": " << r.err;
            // The whole of standard error is compared, so an extra line fails the case, and so
            // does any output on a successful run.
            EXPECT_EQ(r.err, c.message.empty() ? "" : std::string(p.name) + ": " + c.message + "\n")
                << p.name << ": " << c.why;
            // Holds for the successful cases as well, because their drawing or program goes to
            // out.svg.
            EXPECT_EQ(r.out, "") << p.name << ": " << c.why;
        }
    // twin.svg and notes.svg share their bytes with these files, so a run that wrote in place
    // through either link would show here as well.
    EXPECT_EQ(read_file("ZOLT.OUT"), reporttest::EXAMPLE) << "the report is never touched";
    EXPECT_EQ(read_file("part.svg"), reporttest::EXAMPLE);
    EXPECT_EQ(read_file("ZOLT.DAT"), "FLANGE\nSTARTOFDATA\n10\n20\n10\n") << "nor the data file";
}

// The programs run without their needed words, which proves that help and version end the parse
// before a required option is missed.
TEST_F(Usage, HelpAndVersion)
{
    for (const Program& p : PROGRAMS) {
        const std::string usage = std::string("usage: ") + p.name + " [REPORT] [-o OUTPUT] ";
        // The long help is the yardstick for the other rows, so those show only that the ways of
        // asking agree. What the text must hold is checked after the loop.
        const std::string help = support::run(p.bin, {"--help"}).out;
        // clang-format off
        const struct { std::vector<std::string> args; std::string out; const char* why; } rows[] = {
            {{"-h"}, help, "short help"},
            {{"--help"}, help, "long help"},
            {{"-h", "--bogus"}, help, "left to right: help comes first"},
            {{"--start-angle", "abc", "--help"}, help, "values are judged after every word is read"},
            {{"--version"}, std::string(p.name) + " " ZOLT_VERSION "\n", "the project's version, one line"},
            {{"--version", "--help"}, std::string(p.name) + " " ZOLT_VERSION "\n", "the first of them"},
        };
        // clang-format on
        for (const auto& row : rows) {
            const support::run_result r = support::run(p.bin, row.args);
            EXPECT_EQ(r.status, 0) << p.name << ": " << row.why;
            EXPECT_EQ(r.out, row.out) << p.name << ": " << row.why;
            EXPECT_EQ(r.err, "") << p.name << ": " << row.why;
        }
        // substr stops at the end of a shorter text, so a help that is cut off fails the
        // comparison instead of throwing.
        EXPECT_EQ(help.substr(0, usage.size()), usage) << p.name;
        // Each text begins with a line feed and two spaces, so the option must open a line of its
        // own and not merely be mentioned. The + 3 in the message skips those three characters.
        for (const char* option : {"\n  -o OUTPUT ", "\n  --centre X,Y ", "\n  --start-angle A ", "\n  -h, --help ",
                                   "\n  --version "})
            EXPECT_NE(help.find(option), std::string::npos) << p.name << ": the help lists \"" << option + 3 << '"';
        // A line may hold 79 characters at most, so that it fits a terminal of 80 columns.
        for (const std::string& line : support::lines_of(help))
            EXPECT_LT(line.size(), 80u) << p.name << ": " << line;
        EXPECT_EQ(help.back(), '\n') << p.name;
    }
    // The test writes nothing itself, so a file found in the working folder could only come from
    // one of the runs.
    EXPECT_TRUE(std::filesystem::is_empty(".")) << "help and version write no file";
}

}  // namespace

namespace {

// Both tools read the report alike, so both refuse a hand-edited report
// whose holes zolt could not have put there, naming the file and the line.
TEST_F(Usage, BothToolsRefuseAMisplacedHole)
{
    using reporttest::EXAMPLE;
    using reporttest::with_line;
    // hole 2 moved out by 9 along its radius: (-22.0242, -44.8880) 59 / 50
    // clang-format off
    const struct { std::string report; const char* message; const char* why; } rows[] = {
        {with_line(EXAMPLE, 8, " 2, 10.0000, -25.9886, -52.9678, 243.8652"),
         "ZOLT.OUT:8: hole 2 lies 9.0000 off the bolt circle", "a hole off its circle"},
        {with_line(EXAMPLE, 6, " 0, 10.0000, +50.0000, +0.0100, 0.0000"),
         "ZOLT.OUT:6: hole 0 stands at 0.0115 deg, not at its angle 0.0000", "a hole a hundredth across"},
    };
    // clang-format on
    for (const Program& p : PROGRAMS)
        for (const auto& row : rows) {
            // The report is written anew for every run and read as the default. The second row's
            // hole is 0.0100 across at a radius of 50, which is 0.0002 radians or 0.0115 degrees.
            // Its distance from the centre is still 50.0000 to four decimals, so only the check of
            // the angle can catch it.
            write_file("ZOLT.OUT", row.report);
            const support::run_result r = support::run(p.bin, p.needed);
            // The command line is good and the report is not, so the status is 1 and not 2.
            EXPECT_EQ(r.status, 1) << p.name << ": " << row.why;
            EXPECT_EQ(r.err, std::string(p.name) + ": " + row.message + "\n") << p.name << ": " << row.why;
            // Without -o a tool would choose the output's name itself. Both names are looked for
            // after each program's run, so a refused report must leave neither behind.
            EXPECT_FALSE(std::filesystem::exists("ZOLT.SVG")) << p.name << ": " << row.why;
            EXPECT_FALSE(std::filesystem::exists("ZOLT.NGC")) << p.name << ": " << row.why;
        }
}

}  // namespace
