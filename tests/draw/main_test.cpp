// Runs of the built zolt-draw: what it writes, its messages and its status.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "draw/draw.h"
#include "draw_fixture.h"
#include "support.h"

namespace {

using support::read_file;
using support::write_file;

using drawtest::EXAMPLE;
using drawtest::run_draw;
using drawtest::with_line;
using drawtest::with_line_before;

// Gives the tests below their own folder, where zolt-draw finds ZOLT.OUT and writes ZOLT.SVG when
// no names are given.
class ZoltDraw : public support::TempDirTest {};

// Cuts a report short by bytes, not lines. The example's last line is 38 bytes with its line feed,
// so 38 takes the whole line and 1 leaves it without its end.
std::string cut_end(const std::string& text, std::size_t n)
{
    // n must not be larger than the text, or the unsigned difference wraps and the text comes back
    // whole.
    return text.substr(0, text.size() - n);
}

// A report that zolt-draw must refuse with status 1, one message and no drawing.
struct BadCase {
    std::string report;     // the bytes of ZOLT.OUT
    // Kept without the "zolt-draw: " in front and the line feed behind, which the test adds. The
    // number after ZOLT.OUT is the line where reading stopped, so a missing line is reported at
    // the place where the next one turned up.
    const char* message;    // all of standard error
    const char* why;
};

using drawtest::SAMPLE;

// The sample at a web of 0.1, as zolt-fit --web writes it: its spacing
// line is the least web, 0.1000, the arcs between holes longer.
const std::string WEB_SAMPLE =
    "Bolt circle diameter = 1.5602\n"
    "Hole-to-hole spacing = 0.1000\n"
    "\n"
    "N, hole diameter, x, y, angle(deg))\n"
    "\n"
    " 0, 0.5312, +0.7801, +0.0000, 0.0000\n"
    " 1, 0.5312, +0.5247, +0.5773, 47.7291\n"
    " 2, 0.2500, +0.0763, +0.7764, 84.3854\n"
    " 3, 0.5312, -0.4023, +0.6684, 121.0418\n"
    " 4, 0.5312, -0.7652, +0.1519, 168.7708\n"
    " 5, 0.3750, -0.6735, -0.3936, 210.2987\n"
    " 6, 0.5312, -0.2433, -0.7412, 251.8265\n"
    " 7, 0.6875, +0.4576, -0.6318, 305.9132\n"
    "\n"
    "Theoretical minimum stock diameter = 2.2477\n"
    "Recommended stock diameter = 2.4477\n";

// Holes of 0.5, 0, 0.5 and 0.5 at spacing 0.1, as zolt-fit writes them:
// a typo in the data file.
const std::string ZERO_HOLE =
    "Bolt circle diameter = 0.6671\n"
    "Hole-to-hole spacing = 0.1000\n"
    "\n"
    "N, hole diameter, x, y, angle(deg))\n"
    "\n"
    " 0, 0.5000, +0.3335, +0.0000, 0.0000\n"
    " 1, 0.0000, +0.1371, +0.3041, 65.7259\n"
    " 2, 0.5000, -0.2208, +0.2500, 131.4517\n"
    " 3, 0.5000, -0.1371, -0.3041, 245.7259\n"
    "\n"
    "Theoretical minimum stock diameter = 1.1671\n"
    "Recommended stock diameter = 1.3671\n";

// One hole of 0.5 on a circle of 2 at a web of 0.3, as zolt-fit --web
// writes it: the spacing line is the web asked for, 0.5 + 2 x 0.3 beyond
// the minimum.
const std::string ONE_WEB =
    "Bolt circle diameter = 2.0000\n"
    "Hole-to-hole spacing = 0.3000\n"
    "\n"
    "N, hole diameter, x, y, angle(deg))\n"
    "\n"
    " 0, 0.5000, +1.0000, +0.0000, 0.0000\n"
    "\n"
    "Theoretical minimum stock diameter = 2.5000\n"
    "Recommended stock diameter = 3.1000\n";

// 1 with 400 zeros has the right form, 4 decimals included, but is beyond the largest double,
// about 1.8e308. So it gets past the check of the form and must be caught as not finite.
const std::string NOT_FINITE_DIGITS = "1" + std::string(400, '0') + ".0000";

// clang-format off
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
    // the spacing and stock lines beside the holes
    {with_line(SAMPLE, 2, "Hole-to-hole spacing = 0.2000"),
     "ZOLT.OUT:2: the spacing 0.2000 is neither the spacing along the bolt circle, 0.1000, nor the least web, 0.0914",
     "a spacing edited"},
    {with_line(SAMPLE, 15, "Theoretical minimum stock diameter = 2.2327"),
     "ZOLT.OUT:15: the theoretical minimum stock 2.2327 is not the bolt circle and the largest hole, 2.2325",
     "a minimum stock edited beyond the rounding of three figures"},
    {with_line(SAMPLE, 16, "Recommended stock diameter = 1.0000"),
     "ZOLT.OUT:16: the recommended stock 1.0000 is not the minimum and twice the spacing, 2.4325",
     "a recommended stock below the bolt circle"},
    {with_line(WEB_SAMPLE, 16, "Recommended stock diameter = 3.0000"),
     "ZOLT.OUT:16: the recommended stock 3.0000 is not the minimum and twice a web asked for, 2.2477 to 2.4482",
     "zolt-fit --web's recommended stock beyond two of its widest webs"},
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
// clang-format on

TEST_F(ZoltDraw, RefusesWhatIsNotAReport)
{
    // The rows share one folder and ZOLT.OUT is overwritten for each, so a drawing made by mistake
    // in one row would also fail the rows after it.
    for (const BadCase& c : BAD_CASES) {
        write_file("ZOLT.OUT", c.report);
        // Without arguments the report is ZOLT.OUT and the output ZOLT.SVG, the two names this
        // test uses.
        const drawtest::run_result r = run_draw({});
        // 1 stands for a report that cannot be drawn; a wrong command line gives 2, as UsageErrors
        // expects.
        EXPECT_EQ(r.status, 1) << c.why;
        // The whole stream is compared, so a second message or a warning before the refusal fails
        // the row.
        EXPECT_EQ(r.err, std::string("zolt-draw: ") + c.message + "\n") << c.why;
        EXPECT_EQ(r.out, "") << c.why;
        EXPECT_FALSE(std::filesystem::exists("ZOLT.SVG")) << c.why << ": nothing is drawn";
    }
}

TEST_F(ZoltDraw, LeavesAnOldDrawingAloneOnFailure)
{
    // Any text will do, since the file is not read by zolt-draw; it has to be there before the run
    // and unchanged after it.
    write_file("ZOLT.SVG", "old drawing");
    write_file("ZOLT.OUT", with_line(EXAMPLE, 6, nullptr));
    EXPECT_EQ(run_draw({}).status, 1);
    // Holds as long as the output is not opened for writing before the report has been accepted:
    // opening it would already empty the old file.
    EXPECT_EQ(read_file("ZOLT.SVG"), "old drawing");
}

// A command line that is refused before the report counts. Rows with two mistakes fix which one is
// named: an option given twice comes before a bad value, and a bad --format before a bad --centre
// whatever their order on the line.
struct UsageCase {
    std::vector<std::string> args;
    // Without the program's name in front and the line feed behind, as in BadCase.
    const char* message;    // all of standard error
    const char* why;
};

// clang-format off
const UsageCase USAGE_CASES[] = {
    {{"-o", "part.png"}, "output 'part.png' must end in .svg, .pdf, .dxf or .csv", "a picture format"},
    {{"-o", "part"}, "output 'part' must end in .svg, .pdf, .dxf or .csv", "no ending"},
    {{"-o", ".svg"}, "output '.svg' must end in .svg, .pdf, .dxf or .csv", "an ending alone"},
    // work coordinates
    {{"--centre", "abc"}, "option '--centre' takes X,Y, two numbers, not 'abc'", "a word"},
    {{"--centre", "1,2,3"}, "option '--centre' takes X,Y, two numbers, not '1,2,3'", "three numbers"},
    {{"--centre", "5"}, "option '--centre' takes X,Y, two numbers, not '5'", "one number"},
    {{"--centre", "1, 2"}, "option '--centre' takes X,Y, two numbers, not '1, 2'", "a blank after the comma"},
    {{"--centre", "nan,0"}, "option '--centre' takes X,Y, two numbers, not 'nan,0'", "nan"},
    {{"--centre", "0,inf"}, "option '--centre' takes X,Y, two numbers, not '0,inf'", "inf"},
    {{"--centre", "1e999,0"}, "option '--centre' takes X,Y, two numbers, not '1e999,0'", "beyond a double"},
    {{"--centre=", "ZOLT.OUT"}, "option '--centre' takes X,Y, two numbers, not ''", "an empty value after ="},
    {{"--start-angle", "abc"}, "option '--start-angle' takes a number of degrees, not 'abc'", "a word"},
    {{"--start-angle", "nan"}, "option '--start-angle' takes a number of degrees, not 'nan'", "nan"},
    {{"--start-angle=-inf"}, "option '--start-angle' takes a number of degrees, not '-inf'", "minus infinity"},
    {{"--start-angle", "30deg"}, "option '--start-angle' takes a number of degrees, not '30deg'", "a unit"},
    {{"--start-angle", "1,2"}, "option '--start-angle' takes a number of degrees, not '1,2'", "a point"},
    {{"--start-angle", "0", "--start-angle=0"}, "option '--start-angle' given twice", "two angles"},
    {{"--start-angle"}, "option '--start-angle' needs an angle in degrees", "--start-angle last"},
    {{"--format", "png"}, "option '--format' takes svg, pdf, dxf or csv, not 'png'", "a picture format"},
    {{"--format", "SVG"}, "option '--format' takes svg, pdf, dxf or csv, not 'SVG'", "the names are lower case"},
    {{"--format"}, "option '--format' needs svg, pdf, dxf or csv", "--format last"},
    {{"--format=svg", "--format", "dxf"}, "option '--format' given twice", "two formats"},
    {{"--format", "png", "--format", "svg"}, "option '--format' given twice", "every word is read before a value is judged"},
    {{"--start-angle", "x", "--centre", "y"}, "option '--centre' takes X,Y, two numbers, not 'y'",
     "values are judged in the order the help lists them, not the words"},
    {{"--centre", "y", "--format", "png"}, "option '--format' takes svg, pdf, dxf or csv, not 'png'", "the format first"},
    // the sheet
    {{"--scale", "1:1"}, "--scale 1:1 needs --units in or mm: a true scale needs the report's unit",
     "a true scale without the unit"},
    {{"--scale=2:1", "-o", "p.pdf"}, "--scale 2:1 needs --units in or mm: a true scale needs the report's unit",
     "for a PDF too"},
    {{"--template"}, "--template needs --units in or mm: a template is full size", "a template without the unit"},
    {{"--template", "--units", "in", "--scale", "2:1"}, "--template draws at 1:1, not at --scale 2:1",
     "a template at another scale"},
    {{"--template", "--units", "in", "--scale", "fit"}, "--template draws at 1:1, not at --scale fit",
     "nor fitted"},
    {{"--paper", "b5"}, "option '--paper' takes a4, a3, letter or tabloid, not 'b5'", "a paper not offered"},
    {{"--paper", "A4"}, "option '--paper' takes a4, a3, letter or tabloid, not 'A4'", "the names are lower case"},
    {{"--paper"}, "option '--paper' needs a paper size", "--paper last"},
    {{"--scale", "3:1", "--units", "mm"},
     "option '--scale' takes fit, 50:1, 20:1, 10:1, 5:1, 2:1, 1:1, 1:2, 1:5 or 1:10, not '3:1'", "not a standard scale"},
    {{"--scale", "1:1.0", "--units", "mm"},
     "option '--scale' takes fit, 50:1, 20:1, 10:1, 5:1, 2:1, 1:1, 1:2, 1:5 or 1:10, not '1:1.0'", "spelt otherwise"},
    {{"--units", "cm"}, "option '--units' takes in or mm, not 'cm'", "another unit"},
    {{"--title", " \t "}, "option '--title' takes a text that is not blank, not ' \\t '", "a blank title"},
    {{"--title"}, "option '--title' needs a text", "--title last"},
    {{"--scale", "1:1", "--paper", "b5"}, "option '--paper' takes a4, a3, letter or tabloid, not 'b5'",
     "each value first, then whether they go together"},
    // the workshop's conventions
    {{"--standard", "din"}, "option '--standard' takes iso or asme, not 'din'", "a standard not offered"},
    {{"--standard", "ISO"}, "option '--standard' takes iso or asme, not 'ISO'", "the names are lower case"},
    {{"--depth", "0"}, "option '--depth' takes a length from 0.0001 to 9999.9999, not '0'", "no depth at all"},
    {{"--depth", "-3"}, "option '--depth' takes a length from 0.0001 to 9999.9999, not '-3'", "a depth upwards"},
    {{"--depth", "10", "--thickness", "10"}, "--depth 10 reaches through --thickness 10: leave --depth out, the holes are THRU",
     "a hole as deep as the part goes through it"},
    {{"--thickness", "5", "--depth", "12"}, "--depth 12 reaches through --thickness 5: leave --depth out, the holes are THRU",
     "deeper still, the options in either order"},
    {{"--position-tolerance", "nan"}, "option '--position-tolerance' takes a length from 0.0001 to 9999.9999, not 'nan'",
     "a tolerance that is no number"},
    {{"--tolerance", " "}, "option '--tolerance' takes a text that is not blank, not ' '", "a blank note"},
    {{"--date", ""}, "option '--date' takes a text that is not blank, not ''", "an empty date"},
    {{"--drawn-by"}, "option '--drawn-by' needs a text", "--drawn-by last"},
    {{"--revision", "B", "--revision", "C"}, "option '--revision' given twice", "two revisions"},
    {{"-o", "r.out", "r.out"}, "output 'r.out' must end in .svg, .pdf, .dxf or .csv", "the format is judged before the report"},
    // the part and the file to cut
    {{"--cut", "-o", "part.dxf"}, "--cut needs --units in or mm: a file to cut is full size", "a cut without the unit"},
    {{"--cut", "--units", "mm", "-o", "part.pdf"}, "--cut writes DXF or SVG", "a cut as a PDF"},
    {{"--cut", "--units", "mm", "-o", "holes.csv"}, "--cut writes DXF or SVG", "or as the table"},
    {{"--cut", "--units", "mm", "--template"},
     "--cut draws the outlines full size, with neither --template nor --scale", "a cut on a template"},
    {{"--stock", "0"}, "option '--stock' takes a length from 0.0001 to 9999.9999, not '0'", "no stock"},
    {{"--bore", "-5"}, "option '--bore' takes a length from 0.0001 to 9999.9999, not '-5'", "a bore below 0"},
    {{"--thickness", "1e5"}, "option '--thickness' takes a length from 0.0001 to 9999.9999, not '1e5'",
     "a thickness beyond the report's figures"},
    // a message stays one line whatever a word holds
    {{"-o", "pi\xc3\xa8" "ce"}, "output 'pi\xc3\xa8" "ce' must end in .svg, .pdf, .dxf or .csv", "UTF-8 is shown as it is"},
    {{"--centre", "1\n2"}, "option '--centre' takes X,Y, two numbers, not '1\\n2'", "in a value"},
};
// clang-format on

TEST_F(ZoltDraw, UsageErrors)
{
    // A good report is in place, so a failure can come from the command line alone.
    write_file("ZOLT.OUT", EXAMPLE);
    for (const UsageCase& c : USAGE_CASES) {
        const drawtest::run_result r = run_draw(c.args);
        // 2 tells a caller that the command was wrong, apart from the 1 for a report or a part
        // that cannot be drawn.
        EXPECT_EQ(r.status, 2) << c.why;
        // Words from the command line are quoted in the message with control characters spelt out,
        // so a value with a line feed in it still gives a single line.
        EXPECT_EQ(r.err, std::string("zolt-draw: ") + c.message + "\n") << c.why;
        EXPECT_EQ(r.out, "") << c.why;
    }
    // Looked at once, after the whole table: one row names r.out as both output and report, and
    // others give a bad value with ZOLT.OUT as an argument.
    EXPECT_EQ(read_file("ZOLT.OUT"), EXAMPLE) << "the report is never touched";
    EXPECT_FALSE(std::filesystem::exists("ZOLT.SVG"));
}

// The example: holes 10, 20, 10 on a bolt circle of 100, spacing 91.3300,
// theoretical minimum stock 120, recommended 302.6600. Hole 1, the largest,
// stands (100 - 20 - B) / 2 from a bore B and (D - 100 - 20) / 2 from a
// stock D.
TEST_F(ZoltDraw, StockAndBoreJudgedAgainstTheReport)
{
    write_file("ZOLT.OUT", EXAMPLE);
    // By the sums above, a bore of 40 leaves (100 - 20 - 40) / 2 = 20, less than 91.33, and a bore
    // of 80 leaves 0. A stock of 110 gives -5, a hole that breaks out, and is refused; 130 gives
    // 5, which is thin but possible, so it is drawn with a warning.
    const struct {
        std::vector<std::string> args;
        // 0 goes with a drawing, and the test holds the two together.
        int status;
        const char* err;
        const char* why;
    } rows[] = {
        {{"--bore", "40"}, 1, "zolt-draw: --bore 40.0000 leaves 20.0000 of metal to hole 1, less than the spacing 91.3300\n", "a bore that leaves less than the spacing"},
        {{"--bore", "80", "--cut", "--units", "mm", "-o", "part.dxf"}, 1, "zolt-draw: --bore 80.0000 meets hole 1: it leaves 0.0000 of metal\n", "a bore that touches a hole"},
        {{"--stock", "110", "-o", "part.dxf"}, 1, "zolt-draw: --stock 110.0000 is below the theoretical minimum stock 120.0000: hole 1 breaks out by 5.0000\n", "a stock below the theoretical minimum"},
        {{"--stock", "130", "--units", "mm", "-o", "part.dxf"}, 0, "zolt-draw: warning: --stock 130.0000 is below the recommended stock 302.6600: the least edge distance is "
                                                                   "5.0000, at hole 1\n",
         "between the minimum and the recommended, a warning"},
    };
    for (const auto& row : rows) {
        const drawtest::run_result r = run_draw(row.args);
        // The warning row has to end with 0 as well: text on standard error does not by itself
        // mean failure.
        EXPECT_EQ(r.status, row.status) << row.why;
        EXPECT_EQ(r.err, row.err) << row.why;
        // The first row names no output and would write ZOLT.SVG, the others part.dxf, so either
        // name counts as a drawing.
        EXPECT_EQ(std::filesystem::exists("ZOLT.SVG") || std::filesystem::exists("part.dxf"), row.status == 0)
            << row.why;
        // Taken away so that one row's drawing is not mistaken for the next one's; removing a file
        // that is not there is no error.
        std::filesystem::remove("part.dxf");
    }
}

TEST_F(ZoltDraw, StandardOutputTakesTheDrawingWhole)
{
    // "-o -" writes what the file would hold, and makes no file
    write_file("ZOLT.OUT", EXAMPLE);
    // clang-format off
    const struct { std::vector<std::string> args; const char* file; const char* why; } rows[] = {
        {{"-o", "-", "--units", "mm"}, "part.svg", "SVG unless told"},
        {{"-o", "-", "--format", "dxf", "--units", "mm"}, "part.dxf", "the format named"},
        {{"--format=svg", "-o", "-", "--units", "mm"}, "part.svg", "the = form"},
        {{"-o", "-", "--format", "pdf", "--units", "mm"}, "part.pdf", "a PDF, byte for byte: it holds no date"},
        {{"-o", "-", "--format", "csv", "--units", "mm"}, "holes.csv", "the table"},
    };
    // clang-format on
    for (const auto& row : rows) {
        // A build without PDF support refuses the format, so there is nothing to compare.
        if (std::string(row.file) == "part.pdf" && !draw::PDF_BUILT)
            continue;           // SaysWhenItCannotWritePdf
        // Here the ending of the file name chooses the format, while in the row it is --format or
        // the default. The units are the same in both runs, as they change the drawing.
        const std::vector<std::string> to_file = {"-o", row.file, "--units", "mm"};
        ASSERT_EQ(run_draw(to_file).status, 0) << row.why;
        // The second run reads the same report, so the two outputs may differ in nothing but where
        // they go.
        const drawtest::run_result r = run_draw(row.args);
        EXPECT_EQ(r.status, 0) << row.why;
        // Standard output carries the drawing and nothing else, so a message would have to come
        // here; with the unit given there is none to expect.
        EXPECT_EQ(r.err, "") << row.why;
        // Byte for byte, which also means that a drawing must not hold the time or the name of its
        // output.
        EXPECT_EQ(r.out, read_file(row.file)) << row.why;
        // part.svg serves two rows; without this the second could be compared with the file left
        // by the first.
        std::filesystem::remove(row.file);
        // A plain open of the name "-" would leave a file called that in the folder.
        EXPECT_FALSE(std::filesystem::exists("-")) << row.why;
        EXPECT_FALSE(std::filesystem::exists("ZOLT.SVG")) << row.why;
    }
}

// Checks the usage line word for word and, of the options, their spelling and place at the start
// of a line, so their descriptions can be reworded freely.
TEST_F(ZoltDraw, HelpListsItsOptions)
{
    // the help and the version of both tools: tests/cli
    const std::string help = run_draw({"--help"}).out;
    // The + 1 takes the line feed in. Help without one would give npos + 1, which is 0, and an
    // empty string that fails the comparison.
    EXPECT_EQ(help.substr(0, help.find('\n') + 1), "usage: zolt-draw [REPORT] [-o OUTPUT] [--format svg|pdf|dxf|csv]\n");
    for (const char* option : {"\n  -o OUTPUT ", "\n  --format F ", "\n  --title TEXT ", "\n  --units in|mm ",
                               "\n  --scale S ", "\n  --paper P ", "\n  --template ", "\n  --centre X,Y ",
                               "\n  --start-angle A ", "\n  --version "})
        EXPECT_NE(help.find(option), std::string::npos) << "the help lists \"" << option + 3 << '"';
}

using drawtest::BIG_HOLE;

// Overlapping holes are what the report says, so they are drawn as they stand and the status stays
// 0. The warnings must not depend on the format; even the table, which draws no circles, gives
// them.
TEST_F(ZoltDraw, WarnsOfEachOverlapAndStillDraws)
{
    write_file("ZOLT.OUT", BIG_HOLE);
    for (const char* output : {"part.svg", "part.dxf", "part.pdf", "holes.csv"}) {
        // Skips the one format that this build may lack and goes on with the table.
        if (std::string(output) == "part.pdf" && !draw::PDF_BUILT)
            continue;
        const drawtest::run_result r = run_draw({"-o", output, "--units", "mm"});
        EXPECT_EQ(r.status, 0) << output << ": a true drawing of the report";
        // One line for each overlapping pair, lower hole first and in rising order. The unit is
        // given, so the warning about it does not come in between.
        EXPECT_EQ(r.err, "zolt-draw: warning: holes 0 and 1 overlap by 1.6188\n"
                         "zolt-draw: warning: holes 0 and 2 overlap by 0.1234\n"
                         "zolt-draw: warning: holes 0 and 3 overlap by 1.6188\n")
            << output;
        EXPECT_EQ(r.out, "") << output;
        // The names differ from run to run, so a file found here was made by the run just checked.
        EXPECT_TRUE(std::filesystem::exists(output)) << output;
    }
}

// The figures of a report are rounded to 4 decimals, so a distance short by 0.0001 may be rounding
// and must not be called an overlap.
TEST_F(ZoltDraw, TouchingIsNoOverlap)
{
    // two holes of 10 whose centres stand 10 and 9.9999 apart by the
    // report's figures: touching, and within its rounding of that; each
    // report's bolt circle runs through both centres
    const std::string two = with_line(EXAMPLE, 8, nullptr);
    // Centres at +5 and -5 are 10 apart, the sum of the two radii, so the overlap is 0. The
    // example's stock lines belong to a circle of 100 and do not fit this one, which is why
    // restock rewrites them below.
    write_file("touch.out", with_line(with_line(with_line(two, 1, "Bolt circle diameter = 10.0000"), 6, " 0, 10.0000, +5.0000, +0.0000, 0.0000"), 7, " 1, 10.0000, -5.0000, +0.0000, 180.0000"));
    // 4.9999 + 5 = 9.9999, one unit of the last decimal short of touching.
    write_file("near.out", with_line(with_line(with_line(two, 1, "Bolt circle diameter = 9.9999"), 6, " 0, 10.0000, +4.9999, +0.0000, 0.0000"), 7, " 1, 10.0000, -5.0000, +0.0000, 180.0000"));
    // Both centres move in, 2 x 4.9990 = 9.9980, which is 20 units of the last decimal and more
    // than rounding explains.
    write_file("deep.out", with_line(with_line(with_line(two, 1, "Bolt circle diameter = 9.9980"), 6, " 0, 10.0000, +4.9990, +0.0000, 0.0000"), 7, " 1, 10.0000, -4.9990, +0.0000, 180.0000"));
    for (const char* name : {"touch.out", "near.out", "deep.out"})
        drawtest::restock(name);
    // The unit is given, so that its own warning does not get into a stream that has to be empty.
    EXPECT_EQ(run_draw({"touch.out", "--units", "mm"}).err, "");
    EXPECT_EQ(run_draw({"near.out", "--units", "mm"}).err, "");
    // A warning here shows that the two silent runs above are silent because of the distance and
    // not because nothing is checked.
    EXPECT_EQ(run_draw({"deep.out", "--units", "mm"}).err, "zolt-draw: warning: holes 0 and 1 overlap by 0.0020\n")
        << "beyond the rounding: 10 - 9.998";
}

// Each number in these reports is a finite double, so reading them succeeds. It is the sums made
// for the drawing that would overflow, and those must be refused before anything is written.
TEST_F(ZoltDraw, RefusesAPartBeyondTheRangeOfNumbers)
{
    // a drawing whose points would reach beyond the largest double (about
    // 1.8e308) would hold inf; the DXF's table stands out up to 200 times
    // the part's extent: a hole 1.4e308 from the centre; a part of 5e307,
    // and the same moved by 1.5e308; a part of 1e305 moved by 1.6e308
    const std::string e308 = std::string(1, '1') + std::string(308, '0') + ".0000";
    // 5 with 307 zeros, half of 1e308: the place of a hole on a circle of diameter 1e308.
    const std::string e307x5 = std::string(1, '5') + std::string(307, '0') + ".0000";
    // 1 with 305 zeros, written out in full because the report's numbers take no exponent.
    const std::string e305 = std::string(1, '1') + std::string(305, '0') + ".0000";
    // 1e308 along both axes puts hole 0 about 1.41e308 from the centre. That is still a double,
    // but twice as much is not.
    write_file("far.out", with_line(EXAMPLE, 6, (" 0, 10.0000, +" + e308 + ", +" + e308 + ", 45.0000").c_str()));
    // wide and big: one hole on its circle, of 1e308 and of 2e305
    const std::string e308_bcd = "Bolt circle diameter = " + e308;
    // Twice 1e305, so that the hole placed at x = 1e305 lies on its circle.
    const std::string e305x2_bcd = "Bolt circle diameter = 2" + std::string(305, '0') + ".0000";
    const std::string one = with_line(with_line(EXAMPLE, 8, nullptr), 7, nullptr);
    // Not restocked: its stock lines still fit the example's circle, and the rows below expect the
    // message about the range all the same.
    write_file("wide.out", with_line(with_line(one, 6, (" 0, 10.0000, +" + e307x5 + ", +0.0000, 0.0000").c_str()), 1, e308_bcd.c_str()));
    write_file("big.out", with_line(with_line(one, 6, (" 0, 10.0000, +" + e305 + ", +0.0000, 0.0000").c_str()), 1, e305x2_bcd.c_str()));
    // big.out alone has to be drawn in the end, in the last run of this test, so its spacing and
    // stock lines must fit its circle.
    drawtest::restock("big.out");
    // clang-format off
    const struct { std::vector<std::string> args; const char* report; const char* why; } rows[] = {
        {{"far.out"}, "far.out", "the part itself"},
        {{"wide.out", "-o", "p.dxf"}, "wide.out", "the DXF's table beside it"},
        {{"wide.out", "--centre", "1.5e308,0"}, "wide.out", "moved along x"},
        {{"big.out", "--centre", "0,-1.6e308", "-o", "p.dxf"}, "big.out", "1e305, its table 2e307 out, moved along y"},
    };
    // clang-format on
    for (const auto& row : rows) {
        // With --centre 1.5e308 the hole at 5e307 would land at 2e308, beyond 1.8e308. For big.out
        // the table reaches 200 x 1e305 = 2e307 out, and 1.6e308 more brings that to 1.8e308, just
        // above the largest double of 1.797e308.
        const drawtest::run_result r = run_draw(row.args);
        // A fault of the part, not of the command line, even where --centre is what moves it out
        // of range.
        EXPECT_EQ(r.status, 1) << row.why;
        // The report is named as it was given, and the message is the same whether the part, its
        // table or the move goes too far.
        EXPECT_EQ(r.err, std::string("zolt-draw: ") + row.report + ": the part lies too far out to draw\n")
            << row.why;
    }
    // the report's name on one line, an escape sequence spelt out
    const std::string odd = "far\n\x1b[7m.out";
    // A line feed and an escape byte in a file name; printed raw, the first would split the
    // message and the second could change the terminal's colours.
    write_file(odd, read_file("far.out"));
    EXPECT_EQ(run_draw({odd}).err, "zolt-draw: far\\n\\x1b[7m.out: the part lies too far out to draw\n");
    EXPECT_FALSE(std::filesystem::exists("ZOLT.SVG"));
    EXPECT_FALSE(std::filesystem::exists("p.dxf"));
    // A circle of 2e305 moved by 1e300 stays well below the largest double even with its table, so
    // distance alone is no reason to refuse.
    const drawtest::run_result r = run_draw({"big.out", "--centre", "1e300,-1e300", "--start-angle", "45", "-o", "p.dxf", "--units", "mm"});
    EXPECT_EQ(r.status, 0) << "far, but in range";
    // A coordinate that had overflowed would be printed as inf, so its absence shows that the sums
    // held.
    EXPECT_EQ(read_file("p.dxf").find("inf"), std::string::npos);
}

// The size needed is the recommended stock at the scale asked for. A scale given by the user is
// kept and the sheet refused; the part is not quietly drawn smaller.
TEST_F(ZoltDraw, RefusesASheetThatDoesNotFit)
{
    // the example's recommended stock is 302.66 across: 302.66 mm at 1:1,
    // beyond any room A4 has; nothing is written and an old drawing stays
    write_file("ZOLT.OUT", EXAMPLE);
    // The default output of the first two rows, which name none.
    write_file("ZOLT.SVG", "old drawing");
    // clang-format off
    const struct { std::vector<std::string> args; const char* head; const char* why; } rows[] = {
        {{"--units", "mm", "--template"}, "zolt-draw: a 1:1 template of the part needs ", "a template larger than A4"},
        {{"--units", "mm", "--scale", "1:1"}, "zolt-draw: at 1:1 the part needs ", "a fixed scale"},
        {{"--units", "in", "--scale", "1:10", "-o", "p.pdf"}, "zolt-draw: at 1:10 the part needs ",
         "302.66 in at 1:10 is 768.8 mm, for a PDF too"},
    };
    // clang-format on
    for (const auto& row : rows) {
        // Leaves out the PDF row where the build cannot write one, since another message would
        // come first.
        if (std::find(row.args.begin(), row.args.end(), "p.pdf") != row.args.end() && !draw::PDF_BUILT)
            continue;
        const drawtest::run_result r = run_draw(row.args);
        EXPECT_EQ(r.status, 1) << row.why;
        // rfind with position 0 matches at the very start or not at all, so the refusal must be
        // the first thing printed.
        EXPECT_EQ(r.err.rfind(row.head, 0), 0u) << row.why << ": " << r.err;
        EXPECT_NE(r.err.find(" mm; A4 leaves it "), std::string::npos) << row.why << ": " << r.err;
        // 23 is the length of that ending with its line feed. The min keeps a shorter message from
        // making the start wrap round, which would throw instead of failing the check.
        EXPECT_EQ(r.err.substr(r.err.size() - std::min<std::size_t>(r.err.size(), 23)), " beside the hole table\n")
            << row.why;
        double w = 0.0;
        // The width follows the head directly, so reading starts that many characters in.
        EXPECT_EQ(std::sscanf(r.err.c_str() + std::strlen(row.head), "%lf", &w), 1) << row.why;
        // A lower bound, as the exact size depends on what is drawn round the part. The inch row
        // passes by far: 302.66 x 25.4 / 10 is 768.8 mm.
        EXPECT_GE(w, 302.66) << row.why << ": the size it needs holds the stock";
        EXPECT_EQ(r.out, "") << row.why;
    }
    // Checked after the loop, so it covers the rows that write to ZOLT.SVG together.
    EXPECT_EQ(read_file("ZOLT.SVG"), "old drawing");
    EXPECT_FALSE(std::filesystem::exists("p.pdf"));
    EXPECT_EQ(run_draw({"--units", "mm", "--template", "--paper", "a3", "-o", "t.svg"}).status, 1)
        << "nor on A3, whose frame is 273 mm high";
    // At 1:2 the stock is 151.33 mm across and fits the same A3, so it was the size that stopped
    // the run above.
    EXPECT_EQ(run_draw({"--units", "mm", "--scale", "1:2", "--paper", "a3", "-o", "t.svg"}).status, 0);
    // a part of 2e300: the figures of its table are 300 digits long, wider
    // than any paper; in the small type X's 301 figures (ISO writes no
    // zeros after the point) alone are over 490 mm
    const std::string e300 = "+1" + std::string(300, '0') + ".0000";
    // Again hole 2 before hole 1, so that the line numbers still hold for the second removal.
    const std::string one = with_line(with_line(EXAMPLE, 8, nullptr), 7, nullptr);
    // x = 1e300 on a circle of 2e300, the hole on its circle as before.
    write_file("wide.out", with_line(with_line(one, 6, (" 0, 10.0000, " + e300 + ", +0.0000, 0.0000").c_str()), 1, ("Bolt circle diameter = 2" + std::string(300, '0') + ".0000").c_str()));
    // Makes the spacing and stock lines fit the new circle, so that the run gets as far as laying
    // out the table.
    drawtest::restock("wide.out");
    // No scale is asked for, yet a smaller one would not help: the table keeps its type size while
    // the part shrinks. Tabloid is 431.8 mm on its long side, less than the 544.9 mm of the
    // columns.
    EXPECT_EQ(run_draw({"wide.out", "--paper", "tabloid", "--units", "mm"}).err,
              "zolt-draw: the hole table does not fit on TABLOID: its columns are 544.9 mm wide\n");
    // a ring of 1e160: refused at once, its size told, nothing laid out
    write_file("huge.out", drawtest::golden_report("huge_ring_overlaps"));
    const drawtest::run_result r = run_draw({"huge.out", "--units", "in", "--template", "-o", "t.pdf"});
    EXPECT_EQ(r.status, 1);
    // Looked for anywhere in the stream, so warnings printed ahead of it do no harm.
    EXPECT_NE(r.err.find("zolt-draw: a 1:1 template of the part needs "), std::string::npos) << r.err;
}

// Runs its checks in a build without PDF support; elsewhere it is reported as skipped, and the
// tests that write PDF leave out their PDF rows in turn.
TEST_F(ZoltDraw, SaysWhenItCannotWritePdf)
{
    if (draw::PDF_BUILT)
        GTEST_SKIP() << "this zolt-draw writes PDF (the build without cairo is the one to ask)";
    write_file("ZOLT.OUT", EXAMPLE);
    // The two ways to ask for a PDF, by the ending of the output's name and by --format with
    // standard output, have to give the same message.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"-o", "p.pdf"},
                                                 std::vector<std::string>{"--format", "pdf", "-o", "-"}}) {
        const drawtest::run_result r = run_draw(args);
        // Status 1 and not 2: the command line is right, this build cannot carry it out.
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "zolt-draw: cannot write PDF: this zolt-draw was built without cairo\n");
        EXPECT_EQ(r.out, "");
    }
    // The refusal comes before the output is opened, so not even an empty file is left.
    EXPECT_FALSE(std::filesystem::exists("p.pdf"));
}

}  // namespace

namespace {

// What a report's spacing line means is worked out from its holes: the same 0.1 is the spacing
// along the circle in SAMPLE and the least web in WEB_SAMPLE, and the drawing has to say which.
// With a single hole there is no neighbour to measure to, so it is named as the web asked for.
TEST_F(ZoltDraw, SaysWhatTheSheetCannotKnow)
{
    // the unit and a hole of no size: warned of, drawn all the same; the
    // spacing named for what it is
    const std::string no_unit = "zolt-draw: warning: no --units given: the drawing states no unit (--units in or mm)\n";
    // clang-format off
    const struct { std::string report; std::vector<std::string> args; std::string err; const char* says; const char* why; } rows[] = {
        {SAMPLE, {}, no_unit, "SPACING 0.1 ALONG THE BOLT CIRCLE", "no --units: ISO's number forms"},
        {SAMPLE, {"--units", "in"}, "", "SPACING .1000 ALONG THE BOLT CIRCLE", "zolt's spacing, in ASME's inch form"},
        {WEB_SAMPLE, {"--units", "in"}, "", "SPACING .1000 LEAST WEB, STRAIGHT ACROSS", "zolt-fit --web's"},
        {ONE_WEB, {"--units", "mm"}, "", "SPACING 0.3, THE WEB ASKED FOR", "zolt-fit --web's for a single hole"},
        {ZERO_HOLE, {"--units", "in"}, "zolt-draw: warning: hole 1 is of diameter 0: it is drawn as a centre mark only\n",
         "\u00d80: CENTRE MARK ONLY", "a hole of diameter 0, called out"},
        {ZERO_HOLE, {}, no_unit + "zolt-draw: warning: hole 1 is of diameter 0: it is drawn as a centre mark only\n",
         "\u00d80: CENTRE MARK ONLY", "both"},
    };
    // clang-format on
    for (const auto& row : rows) {
        write_file("ZOLT.OUT", row.report);
        // A copy, because the rows are const and the output name has to be added.
        std::vector<std::string> args = row.args;
        // The same output name for each row, overwritten run by run; the status check above the
        // search makes sure that it was written anew.
        args.insert(args.end(), {"-o", "part.svg"});
        const drawtest::run_result r = run_draw(args);
        EXPECT_EQ(r.status, 0) << row.why;
        // Where both warnings are due, the one about the unit comes first.
        EXPECT_EQ(r.err, row.err) << row.why;
        // The angle brackets tie the match to a whole text element, so a longer note that merely
        // contains the words does not pass.
        EXPECT_NE(read_file("part.svg").find(std::string(">") + row.says + "<"), std::string::npos) << row.why;
    }
}

// Doubles near 1e16 are 2 apart. Added to that as it stands, hole 1's 65.7259 would become 66 and
// miss the tolerance by far, so the start angle has to be brought within one turn before it is
// added.
TEST_F(ZoltDraw, TableAnglesAgreeWithTheirTurnedPlaces)
{
    // at a start angle of 1e16 (280 degrees and whole turns) the angle of
    // each row is the direction of its own X and Y from the centre; by
    // hand, hole 0 at 0 degrees turns to 280
    write_file("ZOLT.OUT", ZERO_HOLE);
    // The second centre shifts X and Y but must leave the angles alone, since they are measured
    // from the centre.
    for (const char* centre : {"0,0", "120,80"}) {
        ASSERT_EQ(run_draw({"--units", "in", "--start-angle", "1e16", "--centre", centre, "-o", "t.csv"}).status, 0);
        double cx = 0.0;
        double cy = 0.0;
        // Read from the same string that the program was given, so the two cannot drift apart.
        ASSERT_EQ(std::sscanf(centre, "%lf,%lf", &cx, &cy), 2);
        const std::string csv = read_file("t.csv");
        // Steps over the header line to the row of hole 0.
        std::size_t at = csv.find('\n') + 1;
        // ZERO_HOLE has 4 holes, and the one of diameter 0 has its row like the others. The step
        // at the end moves to the character behind the next line feed.
        for (int i = 0; i < 4; i++, at = csv.find('\n', at) + 1) {
            int n = -1;
            double d, x, y, angle;
            // Five fields or stop: with fewer, x or y would be used below without a value.
            ASSERT_EQ(std::sscanf(csv.c_str() + at, "%d,%lf,%lf,%lf,%lf", &n, &d, &x, &y, &angle), 5) << csv;
            double want = std::atan2(y - cy, x - cx) * 180.0 / std::numbers::pi;
            // atan2 gives -180 to 180 and the table 0 to 360, so hole 0's direction of -80 becomes
            // 280.
            want = want < 0.0 ? want + 360.0 : want;
            // four decimals of x and y, 0.33 from the centre: within 0.03 degrees
            EXPECT_NEAR(angle, want, 0.03) << centre << ": hole " << n;
            if (i == 0) {
                // Exact, as hole 0 stands at 0 degrees and 1e16 less its whole turns is 280
                // without a remainder.
                EXPECT_EQ(angle, 280.0) << centre;
            }
        }
    }
}

}  // namespace
