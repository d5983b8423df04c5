// Runs of the built zolt-draw: what it writes, its messages and its status.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "draw_fixture.h"
#include "support.h"

namespace {

using drawtest::EXAMPLE;
using drawtest::run_draw;
using drawtest::with_line;
using drawtest::with_line_before;

class ZoltDraw : public support::TempDirTest {};

std::string cut_end(const std::string& text, std::size_t n)
{
    return text.substr(0, text.size() - n);
}

struct BadCase {
    std::string report;     // the bytes of ZOLT.OUT
    const char* message;    // all of standard error
    const char* why;
};

const std::string NOT_FINITE_DIGITS = "1" + std::string(400, '0') + ".0000";

const std::vector<BadCase> BAD_CASES = {
    // lines missing or out of place
    {"", "ZOLT.OUT:1: unexpected end of file", "an empty file"},
    {cut_end(EXAMPLE, 38), "ZOLT.OUT:11: unexpected end of file", "the last line missing"},
    {cut_end(EXAMPLE, 1), "ZOLT.OUT:11: missing line end", "the last line cut short of its line feed"},
    {with_line(EXAMPLE, 3, nullptr), "ZOLT.OUT:3: expected an empty line", "the empty line after the spacing missing"},
    {with_line(EXAMPLE, 5, nullptr), "ZOLT.OUT:5: expected an empty line", "the empty line after the header missing"},
    {with_line(EXAMPLE, 9, nullptr), "ZOLT.OUT:9: expected 5 numbers", "no empty line after the holes"},
    {EXAMPLE + "\n", "ZOLT.OUT:12: unexpected text after the report", "an extra empty line"},
    {EXAMPLE + "drawn by hand\n", "ZOLT.OUT:12: unexpected text after the report", "trailing text"},
    {EXAMPLE + "x", "ZOLT.OUT:12: unexpected text after the report", "trailing text without a line end"},
    // wrong literal text
    {with_line(EXAMPLE, 1, "Bolt circle diam = 100.0000"), "ZOLT.OUT:1: expected \"Bolt circle diameter = \"",
     "a label changed"},
    {with_line(EXAMPLE, 1, "bolt circle diameter = 100.0000"), "ZOLT.OUT:1: expected \"Bolt circle diameter = \"",
     "labels are case-sensitive"},
    {with_line(EXAMPLE, 2, "Hole-to-hole spacing 91.3300"), "ZOLT.OUT:2: expected \"Hole-to-hole spacing = \"",
     "the equals sign missing"},
    {with_line(EXAMPLE, 4, "N, hole diameter, x, y, angle(deg)"),
     "ZOLT.OUT:4: expected \"N, hole diameter, x, y, angle(deg))\"", "the header's second parenthesis missing"},
    {with_line(EXAMPLE, 3, " "), "ZOLT.OUT:3: expected an empty line", "a blank is not an empty line"},
    {with_line(EXAMPLE, 10, "Minimum stock diameter = 120.0000"),
     "ZOLT.OUT:10: expected \"Theoretical minimum stock diameter = \"", "a stock label changed"},
    // numbers
    {with_line(EXAMPLE, 1, "Bolt circle diameter = abc"),
     "ZOLT.OUT:1: expected a number with 4 decimals for the bolt circle diameter", "a word"},
    {with_line(EXAMPLE, 1, "Bolt circle diameter = 100.00"),
     "ZOLT.OUT:1: expected a number with 4 decimals for the bolt circle diameter", "two decimals"},
    {with_line(EXAMPLE, 1, "Bolt circle diameter = 1e2"),
     "ZOLT.OUT:1: expected a number with 4 decimals for the bolt circle diameter", "an exponent"},
    {with_line(EXAMPLE, 1, "Bolt circle diameter = "),
     "ZOLT.OUT:1: expected a number with 4 decimals for the bolt circle diameter", "no number"},
    {with_line(EXAMPLE, 1, "Bolt circle diameter = 100.0000 mm"),
     "ZOLT.OUT:1: unexpected text after the bolt circle diameter", "a unit after the number"},
    {with_line(EXAMPLE, 1, "Bolt circle diameter = nan"),
     "ZOLT.OUT:1: expected a finite number for the bolt circle diameter", "nan"},
    {with_line(EXAMPLE, 2, "Hole-to-hole spacing = -inf"),
     "ZOLT.OUT:2: expected a finite number for the spacing", "minus infinity"},
    {with_line(EXAMPLE, 1, ("Bolt circle diameter = " + NOT_FINITE_DIGITS).c_str()),
     "ZOLT.OUT:1: expected a finite number for the bolt circle diameter", "digits beyond a double"},
    {with_line(EXAMPLE, 7, " 1, 20.0000, -26.4461, +abc, 121.9326"),
     "ZOLT.OUT:7: expected a number with 4 decimals for y", "a word for a coordinate"},
    {with_line(EXAMPLE, 6, " 0, 10.0000, +50.0000, +0.0000, -nan"),
     "ZOLT.OUT:6: expected a finite number for the angle", "nan for the angle"},
    {with_line(EXAMPLE, 6, " 0, 10.0000, +50.0000x, +0.0000, 0.0000"),
     "ZOLT.OUT:6: unexpected text after x", "text stuck to a coordinate"},
    {with_line(EXAMPLE, 6, " 0, 10.0000,  +50.0000, +0.0000, 0.0000"),
     "ZOLT.OUT:6: expected a number with 4 decimals for x", "two blanks after a comma"},
    {with_line(EXAMPLE, 8, " 2, 10.0000, -22.0242, -44.8880, 243.8652 "),
     "ZOLT.OUT:8: unexpected text after the angle", "a blank at the end of a hole line"},
    {with_line(EXAMPLE, 10, "Theoretical minimum stock diameter = 120.0000\r\r"),
     "ZOLT.OUT:10: unexpected text after the theoretical minimum stock diameter",
     "a carriage return that ends no line"},
    {"Bolt circle diameter = 100.0000" + std::string(1, '\0') + "\n" + EXAMPLE.substr(32),
     "ZOLT.OUT:1: unexpected text after the bolt circle diameter", "a NUL byte after the number"},
    // diameters
    {with_line(EXAMPLE, 7, " 1, -20.0000, -26.4461, +42.4335, 121.9326"),
     "ZOLT.OUT:7: the hole diameter is negative", "a hole of negative size"},
    {with_line(EXAMPLE, 1, "Bolt circle diameter = -100.0000"),
     "ZOLT.OUT:1: the bolt circle diameter is negative", "a negative bolt circle"},
    {with_line(EXAMPLE, 11, "Recommended stock diameter = -2.0000"),
     "ZOLT.OUT:11: the recommended stock diameter is negative", "stock of negative size"},
    // the hole lines
    {with_line(EXAMPLE, 6, nullptr), "ZOLT.OUT:6: expected hole index \" 0\"", "hole 0 missing"},
    {with_line(EXAMPLE, 7, nullptr), "ZOLT.OUT:7: expected hole index \" 1\"", "a hole missing in between"},
    {with_line_before(EXAMPLE, 9, " 2, 10.0000, -22.0242, -44.8880, 243.8652"),
     "ZOLT.OUT:9: expected hole index \" 3\"", "a hole line twice"},
    {with_line(EXAMPLE, 6, "0, 10.0000, +50.0000, +0.0000, 0.0000"),
     "ZOLT.OUT:6: expected hole index \" 0\"", "an index not padded to two places"},
    {with_line(EXAMPLE, 6, " 1, 10.0000, +50.0000, +0.0000, 0.0000"),
     "ZOLT.OUT:6: expected hole index \" 0\"", "counting from 1"},
    {with_line(EXAMPLE, 7, " 1, 20.0000, -26.4461, +42.4335"), "ZOLT.OUT:7: expected 5 numbers", "four numbers"},
    {with_line(EXAMPLE, 7, " 1, 20.0000, -26.4461, +42.4335, 121.9326, 1.0000"),
     "ZOLT.OUT:7: expected 5 numbers", "six numbers"},
    {with_line(EXAMPLE, 7, " 1,20.0000,-26.4461,+42.4335,121.9326"), "ZOLT.OUT:7: expected 5 numbers",
     "commas without blanks"},
    {with_line(with_line(with_line(EXAMPLE, 8, nullptr), 7, nullptr), 6, nullptr),
     "ZOLT.OUT:6: expected at least one hole", "no hole"},
    {drawtest::report_of(101), "ZOLT.OUT:106: more than 100 holes", "101 holes"},
    // lines
    {with_line(EXAMPLE, 4, std::string(3000, 'N').c_str()), "ZOLT.OUT:4: line too long",
     "a line longer than any report has"},
};

TEST_F(ZoltDraw, RefusesWhatIsNotAReport)
{
    for (const BadCase& c : BAD_CASES) {
        write_file("ZOLT.OUT", c.report);
        const drawtest::run_result r = run_draw({});
        EXPECT_EQ(r.status, 1) << c.why;
        EXPECT_EQ(r.err, std::string("zolt-draw: ") + c.message + "\n") << c.why;
        EXPECT_EQ(r.out, "") << c.why;
        EXPECT_FALSE(std::filesystem::exists("ZOLT.SVG")) << c.why << ": nothing is drawn";
    }
}

TEST_F(ZoltDraw, LeavesAnOldDrawingAloneOnFailure)
{
    write_file("ZOLT.SVG", "old drawing");
    write_file("ZOLT.OUT", with_line(EXAMPLE, 6, nullptr));
    EXPECT_EQ(run_draw({}).status, 1);
    EXPECT_EQ(read_file("ZOLT.SVG"), "old drawing");
}

struct UsageCase {
    std::vector<std::string> args;
    const char* message;    // all of standard error
    const char* why;
};

const UsageCase USAGE_CASES[] = {
    {{"--bogus"}, "unknown option '--bogus'", "an unknown long option"},
    {{"-x"}, "unknown option '-x'", "an unknown short option"},
    {{"-oZOLT.SVG"}, "unknown option '-oZOLT.SVG'", "the name goes after -o as a word of its own"},
    {{"-o"}, "option '-o' needs a file name", "-o last"},
    {{"-o", "a.svg", "-o", "b.svg"}, "option '-o' given twice", "two outputs"},
    {{"ZOLT.OUT", "more.out"}, "unexpected argument 'more.out'", "two reports"},
    {{"-o", "part.png"}, "output 'part.png' must end in .svg or .dxf", "a picture format"},
    {{"-o", "part"}, "output 'part' must end in .svg or .dxf", "no ending"},
    {{"-o", ".svg"}, "output '.svg' must end in .svg or .dxf", "an ending alone"},
    {{"--bogus", "-h"}, "unknown option '--bogus'", "left to right: the error comes first"},
    {{"r.svg", "-o", "r.svg"}, "output 'r.svg' would overwrite the report", "the same name, neither existing"},
    {{"r.svg", "-o", "./r.svg"}, "output './r.svg' would overwrite the report", "the same path written otherwise"},
    {{"ZOLT.OUT", "-o", "twin.svg"}, "output 'twin.svg' would overwrite the report", "a hard link to the report"},
};

TEST_F(ZoltDraw, UsageErrors)
{
    write_file("ZOLT.OUT", EXAMPLE);
    std::filesystem::create_hard_link("ZOLT.OUT", "twin.svg");
    for (const UsageCase& c : USAGE_CASES) {
        const drawtest::run_result r = run_draw(c.args);
        EXPECT_EQ(r.status, 2) << c.why;
        EXPECT_EQ(r.err, std::string("zolt-draw: ") + c.message + "\n") << c.why;
        EXPECT_EQ(r.out, "") << c.why;
    }
    EXPECT_EQ(read_file("ZOLT.OUT"), EXAMPLE) << "the report is never touched";
    EXPECT_FALSE(std::filesystem::exists("ZOLT.SVG"));
}

TEST_F(ZoltDraw, HelpAndVersion)
{
    const struct { std::vector<std::string> args; const char* out_begins; const char* why; } rows[] = {
        {{"-h"}, "usage: zolt-draw [REPORT] [-o OUTPUT] [--centre X,Y] [--start-angle A]\n", "short help"},
        {{"--help"}, "usage: zolt-draw [REPORT] [-o OUTPUT] [--centre X,Y] [--start-angle A]\n", "long help"},
        {{"-h", "--bogus"}, "usage: zolt-draw [REPORT] [-o OUTPUT] [--centre X,Y] [--start-angle A]\n", "left to right: help comes first"},
        {{"--version"}, "zolt-draw " ZOLT_DRAW_VERSION "\n", "the project's version"},
    };
    for (const auto& row : rows) {
        const drawtest::run_result r = run_draw(row.args);
        EXPECT_EQ(r.status, 0) << row.why;
        EXPECT_EQ(r.out.substr(0, std::string(row.out_begins).size()), row.out_begins) << row.why;
        EXPECT_EQ(r.err, "") << row.why;
    }
    EXPECT_EQ(run_draw({"--version"}).out, "zolt-draw " ZOLT_DRAW_VERSION "\n") << "one line, nothing more";
}

TEST_F(ZoltDraw, WritesTheFormatTheEndingAsks)
{
    write_file("ZOLT.OUT", EXAMPLE);
    const struct { std::vector<std::string> args; const char* file; const char* begins; const char* why; } rows[] = {
        {{}, "ZOLT.SVG", "<?xml", "both defaults"},
        {{"ZOLT.OUT"}, "ZOLT.SVG", "<?xml", "the report named"},
        {{"-o", "part.DXF"}, "part.DXF", "  0\nSECTION\n", "DXF, upper case"},
        {{"-o", "part.Svg", "ZOLT.OUT"}, "part.Svg", "<?xml", "SVG, mixed case, option first"},
    };
    for (const auto& row : rows) {
        std::filesystem::remove(row.file);
        const drawtest::run_result r = run_draw(row.args);
        EXPECT_EQ(r.status, 0) << row.why;
        EXPECT_EQ(r.err, "") << row.why;
        EXPECT_EQ(r.out, "") << row.why;
        EXPECT_EQ(read_file(row.file).substr(0, std::string(row.begins).size()), row.begins) << row.why;
    }
}

TEST_F(ZoltDraw, ReplacesAnOldDrawingWhole)
{
    // a temp name already taken, by someone else's file, is passed over
    write_file("ZOLT.OUT", EXAMPLE);
    write_file("ZOLT.SVG", "old drawing");
    write_file("ZOLT.SVG.tmp0", "not ours");
    EXPECT_EQ(run_draw({}).status, 0);
    EXPECT_EQ(read_file("ZOLT.SVG").substr(0, 5), "<?xml");
    EXPECT_EQ(read_file("ZOLT.SVG.tmp0"), "not ours");
    EXPECT_FALSE(std::filesystem::exists("ZOLT.SVG.tmp1")) << "the temp file became ZOLT.SVG";
}

TEST_F(ZoltDraw, FilesThatCannotBeUsed)
{
    write_file("ZOLT.OUT", EXAMPLE);
    std::filesystem::create_directory("folder.out");
    std::filesystem::create_directory("folder.svg");
    const struct { std::vector<std::string> args; const char* message; const char* why; } rows[] = {
        {{"missing.out"}, "cannot open missing.out: No such file or directory", "no report"},
        {{"folder.out"}, "cannot read folder.out: Is a directory", "a folder for the report"},
        {{"-o", "nowhere/x.svg"}, "cannot write nowhere/x.svg: No such file or directory", "no such folder"},
        {{"-o", "folder.svg"}, "cannot write folder.svg: Is a directory", "a folder in the output's place"},
    };
    for (const auto& row : rows) {
        const drawtest::run_result r = run_draw(row.args);
        EXPECT_EQ(r.status, 1) << row.why;
        EXPECT_EQ(r.err, std::string("zolt-draw: ") + row.message + "\n") << row.why;
    }
    EXPECT_FALSE(std::filesystem::exists("folder.svg.tmp0")) << "the temp file is removed";
    EXPECT_TRUE(std::filesystem::is_empty("folder.svg"));
}

}  // namespace
