/*
 * Gives zolt-draw command lines to draw::parse_args and compares the options it fills in with the
 * values expected of them. The name-to-format rule is tried first on its own, through
 * cli::format_of; the later tests go through the whole parser, mostly by way of parsed(), which
 * turns a list of words into an argv. Each command line starts from fresh, zeroed options, so
 * nothing carries over from the one before. All the command lines here are ones that must be
 * accepted, so a result other than cli::args::run ends the test at once.
 */
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "draw/draw.h"

namespace {

// Reads the words args, after the program's name, as zolt-draw's command
// line into *o.
cli::args parsed(const std::vector<const char*>& args, draw::options* o)
{
    // The words are string literals and writing to one is undefined, so the casts hold only while
    // parse_args just reads its argv.
    std::vector<char*> argv = {const_cast<char*>("zolt-draw")};
    for (const char* a : args)
        argv.push_back(const_cast<char*>(a));
    // The vector has no null after its last word, as main's argv has, so the count alone marks the
    // end. The vector dies on return, but the literals it points to last for the whole program, so
    // a pointer kept in *o to one of them can still be read by the caller.
    return draw::parse_args(static_cast<int>(argv.size()), argv.data(), o);
}

// A file name and the format its ending must give; none stands for a name that gives no format.
struct FormatCase {
    const char* name;
    draw::file_format format;
    const char* why;
};

// clang-format off
const FormatCase FORMAT_CASES[] = {
    {"ZOLT.SVG", draw::file_format::svg, "the default output"},
    {"part.svg", draw::file_format::svg, "lower case"},
    {"part.Dxf", draw::file_format::dxf, "mixed case"},
    {"out/part.DXF", draw::file_format::dxf, "in a folder"},
    {"a.svg", draw::file_format::svg, "one character before the ending is enough"},
    {".svg", draw::file_format::none, "an ending alone names no drawing"},
    {"out/.dxf", draw::file_format::none, "nor in a folder"},
    {"svg", draw::file_format::none, "no point"},
    {"part.PDF", draw::file_format::pdf, "a PDF"},
    {"holes.csv", draw::file_format::csv, "the hole table"},
    {".csv", draw::file_format::none, "an ending alone, again"},
    {"part.svgz", draw::file_format::none, "compressed SVG is not written"},
    {"part.svg.bak", draw::file_format::none, "the last ending counts"},
    {"part.dwg", draw::file_format::none, "another CAD format"},
    {"part.png", draw::file_format::none, "a picture format"},
    {"part", draw::file_format::none, "no ending"},
    {"", draw::file_format::none, "no name"},
    {"svg.d/part", draw::file_format::none, "a folder's ending is not the file's"},
};
// clang-format on

TEST(FormatOf, EndingChoosesTheFormat)
{
    for (const FormatCase& c : FORMAT_CASES) {
        // Reset for each row: ".svg" comes right after "a.svg", and an svg left over from that row
        // would spoil the check for none.
        draw::file_format f = draw::file_format::none;
        // With file_name, what stands before the ending must belong to the file's own name:
        // "out/.dxf" gives none although "out/" comes before the point.
        cli::format_of(c.name, draw::ENDINGS, cli::ending_after::file_name, &f);
        EXPECT_EQ(f, c.format) << "name \"" << c.name << "\": " << c.why;
    }
}

// parse_args prints nothing on the paths below.
TEST(ParseArgs, NamesAndFormat)
{
    // Rows are filled by position, so a new field must go in the same place in every row. The
    // format comes from --format if given, else from the output's ending, with SVG for "-":
    // "p.svg" with --format=dxf is dxf.
    const struct {
        std::vector<const char*> args;
        const char* report;
        const char* output;
        draw::file_format format;
        const char* why;
    } rows[] = {
        {{}, "ZOLT.OUT", "ZOLT.SVG", draw::file_format::svg, "both defaults"},
        {{"r.out"}, "r.out", "ZOLT.SVG", draw::file_format::svg, "a report named"},
        {{"-o", "p.dxf"}, "ZOLT.OUT", "p.dxf", draw::file_format::dxf, "an output named"},
        {{"-o", "p.DXF", "r.out"}, "r.out", "p.DXF", draw::file_format::dxf, "the option first"},
        {{"--", "-o"}, "-o", "ZOLT.SVG", draw::file_format::svg, "after -- a name may begin with -"},
        {{"-"}, "-", "ZOLT.SVG", draw::file_format::svg, "a lone - is a name"},
        {{"-o", "-"}, "ZOLT.OUT", "-", draw::file_format::svg, "standard output takes SVG unless told"},
        {{"-o", "-", "--format", "dxf"}, "ZOLT.OUT", "-", draw::file_format::dxf, "or the format named"},
        {{"--format=dxf", "-o", "p.svg"}, "ZOLT.OUT", "p.svg", draw::file_format::dxf, "the format named beats the ending"},
        {{"--format", "svg", "-o", "part"}, "ZOLT.OUT", "part", draw::file_format::svg, "a name without an ending"},
        {{"-o", "-", "--format", "pdf"}, "ZOLT.OUT", "-", draw::file_format::pdf, "a PDF on standard output"},
        {{"-o", "holes.CSV"}, "ZOLT.OUT", "holes.CSV", draw::file_format::csv, "the table by its ending"},
    };
    for (const auto& row : rows) {
        draw::options o{};
        // ASSERT_EQ returns from the function it stands in, which must be void; that is why the
        // check is here and not in parsed(). The EXPECT lines after it go on past a mismatch, so
        // one run shows every wrong field.
        ASSERT_EQ(parsed(row.args, &o), cli::args::run) << row.why;
        EXPECT_STREQ(o.report, row.report) << row.why;
        EXPECT_STREQ(o.output, row.output) << row.why;
        EXPECT_EQ(o.format, row.format) << row.why;
        // No row sets the options from here on, so these lines check their defaults.
        EXPECT_EQ(o.work.cx, 0.0) << row.why << ": the report's own frame";
        EXPECT_EQ(o.work.cy, 0.0) << row.why;
        EXPECT_EQ(o.work.angle_deg, 0.0) << row.why;
        EXPECT_EQ(o.title, nullptr) << row.why << ": the data file's title";
        EXPECT_EQ(o.units, draw::unit::none) << row.why;
        EXPECT_EQ(o.scale.up, 0.0) << row.why << ": fit";
        EXPECT_EQ(o.sheet, draw::paper::a4) << row.why;
        EXPECT_FALSE(o.as_template) << row.why;
    }
}

TEST(ParseArgs, TheSheet)
{
    const struct {
        std::vector<const char*> args;
        draw::unit units;
        // The numbers on either side of the colon: "1:10" gives up 1 and down 10.
        double up, down;        // the scale; 0 for fit
        draw::paper sheet;
        bool as_template;
        const char* why;
    } rows[] = {
        {{"--units", "in"}, draw::unit::in, 0.0, 0.0, draw::paper::a4, false, "a unit, fit"},
        {{"--units=mm", "--scale", "2:1"}, draw::unit::mm, 2.0, 1.0, draw::paper::a4, false, "an enlargement"},
        {{"--scale", "1:10", "--units", "in"}, draw::unit::in, 1.0, 10.0, draw::paper::a4, false, "the unit may come after the scale"},
        {{"--scale", "fit"}, draw::unit::none, 0.0, 0.0, draw::paper::a4, false, "fit needs no unit"},
        {{"--paper", "tabloid"}, draw::unit::none, 0.0, 0.0, draw::paper::tabloid, false, "a paper"},
        {{"--template", "--units", "mm"}, draw::unit::mm, 1.0, 1.0, draw::paper::a4, true, "a template is 1:1"},
        {{"--template", "--scale", "1:1", "--units", "in", "--paper", "letter"}, draw::unit::in, 1.0, 1.0, draw::paper::letter, true, "and may say so"},
    };
    // The third row gives its scale before its unit, so whether a scale has a unit can be judged
    // only once all the words are read.
    for (const auto& row : rows) {
        draw::options o{};
        ASSERT_EQ(parsed(row.args, &o), cli::args::run) << row.why;
        EXPECT_EQ(o.units, row.units) << row.why;
        EXPECT_EQ(o.scale.up, row.up) << row.why;
        EXPECT_EQ(o.scale.down, row.down) << row.why;
        EXPECT_EQ(o.sheet, row.sheet) << row.why;
        EXPECT_EQ(o.as_template, row.as_template) << row.why;
    }
    // The title is a single word of argv with a space in it and must arrive whole. The 3 passed
    // below must match the number of words here.
    std::vector<char*> argv = {const_cast<char*>("zolt-draw"), const_cast<char*>("--title"),
                               const_cast<char*>("FLANGE 12")};
    draw::options o{};
    ASSERT_EQ(draw::parse_args(3, argv.data(), &o), cli::args::run);
    EXPECT_STREQ(o.title, "FLANGE 12");
}

TEST(ParseArgs, WorkshopConventions)
{
    const struct {
        std::vector<const char*> args;
        // Follows the unit unless --standard names one, in either order: "--standard=asme --units
        // mm" stays ASME though the millimetres come later.
        draw::standard conventions;
        // 0 in either means the option was not given.
        double depth, position_tol;
        const char* why;
    } rows[] = {
        {{}, draw::standard::iso, 0.0, 0.0, "no unit: ISO"},
        {{"--units", "mm"}, draw::standard::iso, 0.0, 0.0, "millimetres: ISO"},
        {{"--units", "in"}, draw::standard::asme, 0.0, 0.0, "inches: ASME"},
        {{"--units", "in", "--standard", "iso"}, draw::standard::iso, 0.0, 0.0, "the standard named beats the unit's"},
        {{"--standard=asme", "--units", "mm"}, draw::standard::asme, 0.0, 0.0, "ASME in millimetres, before the unit"},
        {{"--depth", "6", "--thickness", "10"}, draw::standard::iso, 6.0, 0.0, "a blind hole in a part of known thickness"},
        {{"--depth", "12.5"}, draw::standard::iso, 12.5, 0.0, "a depth, the thickness unknown"},
        {{"--position-tolerance", "0.0001"}, draw::standard::iso, 0.0, 0.0001, "the least, the report's last digit"},
    };
    for (const auto& row : rows) {
        draw::options o{};
        ASSERT_EQ(parsed(row.args, &o), cli::args::run) << row.why;
        EXPECT_EQ(o.conventions, row.conventions) << row.why;
        EXPECT_EQ(o.depth, row.depth) << row.why;
        // 0.0001 has no exact binary form, so this holds only if the parser rounds the text to the
        // same double as the compiler does the literal.
        EXPECT_EQ(o.position_tol, row.position_tol) << row.why;
        EXPECT_EQ(o.tolerance, nullptr) << row.why;
        EXPECT_EQ(o.date, nullptr) << row.why << ": no date unless given";
    }
    // each text of the title block from its own option
    const std::vector<const char*> args = {"--tolerance", "ISO 2768-m", "--drawing-number", "D-1234", "--revision", "B",
                                           "--material", "AL 6061-T6", "--drawn-by", "JS", "--date", "2026-12-26"};
    draw::options o{};
    ASSERT_EQ(parsed(args, &o), cli::args::run);
    // The fields stand in the order of their options in args. Option k is at 2k and its value at
    // 2k + 1, so revision, k = 2, is checked against args[5], "B". The values all differ, so two
    // fields swapped would show.
    const char* const got[] = {o.tolerance, o.drawing_number, o.revision, o.material, o.drawn_by, o.date};
    for (std::size_t k = 0; k < std::size(got); k++)
        EXPECT_STREQ(got[k], args[2 * k + 1]) << args[2 * k];
}

TEST(ParseArgs, WorkFrame)
{
    const struct {
        std::vector<const char*> args;
        // The angle is in degrees and is not reduced to one turn: 400 stays 400, not 40.
        double cx, cy, angle_deg;
        const char* report;
        const char* why;
    } rows[] = {
        {{"--centre", "10,-2.5"}, 10.0, -2.5, 0.0, "ZOLT.OUT", "a centre"},
        {{"--centre", "-5,3"}, -5.0, 3.0, 0.0, "ZOLT.OUT", "a value that begins with - is still the value"},
        {{"--centre=1e2,.5"}, 100.0, 0.5, 0.0, "ZOLT.OUT", "the = form, an exponent, no leading digit"},
        {{"--start-angle", "-30"}, 0.0, 0.0, -30.0, "ZOLT.OUT", "a clockwise start"},
        {{"--start-angle=400", "r.out", "--centre", "+1,+2"}, 1.0, 2.0, 400.0, "r.out", "more than a turn is kept as given; the report between options"},
        {{"--", "--centre"}, 0.0, 0.0, 0.0, "--centre", "after -- it is a name"},
    };
    for (const auto& row : rows) {
        draw::options o{};
        ASSERT_EQ(parsed(row.args, &o), cli::args::run) << row.why;
        // Every number in these rows is exact in binary, so plain equality is enough.
        EXPECT_EQ(o.work.cx, row.cx) << row.why;
        EXPECT_EQ(o.work.cy, row.cy) << row.why;
        EXPECT_EQ(o.work.angle_deg, row.angle_deg) << row.why;
        // Also shows that an option's value is not taken for the report: after "--centre" "-5,3"
        // the report is still ZOLT.OUT.
        EXPECT_STREQ(o.report, row.report) << row.why;
    }
}

}  // namespace
