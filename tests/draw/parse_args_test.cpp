#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "draw/draw.h"
#include "support.h"

namespace {

struct FormatCase {
    const char* name;
    std::int8_t format;
    const char* why;
};

const FormatCase FORMAT_CASES[] = {
    {"ZOLT.SVG", draw::FORMAT_SVG, "the default output"},
    {"part.svg", draw::FORMAT_SVG, "lower case"},
    {"part.Dxf", draw::FORMAT_DXF, "mixed case"},
    {"out/part.DXF", draw::FORMAT_DXF, "in a folder"},
    {"a.svg", draw::FORMAT_SVG, "one character before the ending is enough"},
    {".svg", draw::FORMAT_NONE, "an ending alone names no drawing"},
    {"out/.dxf", draw::FORMAT_NONE, "nor in a folder"},
    {"svg", draw::FORMAT_NONE, "no point"},
    {"part.svgz", draw::FORMAT_NONE, "compressed SVG is not written"},
    {"part.svg.bak", draw::FORMAT_NONE, "the last ending counts"},
    {"part.dwg", draw::FORMAT_NONE, "another CAD format"},
    {"part.png", draw::FORMAT_NONE, "a picture format"},
    {"part", draw::FORMAT_NONE, "no ending"},
    {"", draw::FORMAT_NONE, "no name"},
    {"svg.d/part", draw::FORMAT_NONE, "a folder's ending is not the file's"},
};

TEST(FormatOf, EndingChoosesTheFormat)
{
    for (const FormatCase& c : FORMAT_CASES)
        EXPECT_EQ(draw::format_of(c.name), c.format) << "name \"" << c.name << "\": " << c.why;
}

class SameFile : public support::TempDirTest {};

TEST_F(SameFile, NamesOfOneFile)
{
    write_file("ZOLT.OUT", "report");
    write_file("other.svg", "drawing");
    std::filesystem::create_hard_link("ZOLT.OUT", "twin.svg");
    std::filesystem::create_directory("sub");
    const struct {
        const char* a;
        const char* b;
        bool same;
        const char* why;
    } rows[] = {
        {"ZOLT.OUT", "ZOLT.OUT", true, "one name twice"},
        {"ZOLT.OUT", "./ZOLT.OUT", true, "the same path, written otherwise"},
        {"ZOLT.OUT", "sub/../ZOLT.OUT", true, "through a folder and back"},
        {"ZOLT.OUT", "twin.svg", true, "a hard link is the same file"},
        {"new.svg", "./new.svg", true, "neither exists: the paths decide"},
        {"ZOLT.OUT", "other.svg", false, "two files"},
        {"ZOLT.OUT", "new.svg", false, "the output does not exist yet"},
        {"sub/ZOLT.OUT", "ZOLT.OUT", false, "same name, other folder"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(report::same_file(row.a, row.b), row.same) << row.a << " and " << row.b << ": " << row.why;
}

// parse_args prints nothing on the paths below.
TEST(ParseArgs, NamesAndFormat)
{
    const struct {
        std::vector<const char*> args;
        const char* report;
        const char* output;
        std::int8_t format;
        const char* why;
    } rows[] = {
        {{}, "ZOLT.OUT", "ZOLT.SVG", draw::FORMAT_SVG, "both defaults"},
        {{"r.out"}, "r.out", "ZOLT.SVG", draw::FORMAT_SVG, "a report named"},
        {{"-o", "p.dxf"}, "ZOLT.OUT", "p.dxf", draw::FORMAT_DXF, "an output named"},
        {{"-o", "p.DXF", "r.out"}, "r.out", "p.DXF", draw::FORMAT_DXF, "the option first"},
        {{"--", "-o"}, "-o", "ZOLT.SVG", draw::FORMAT_SVG, "after -- a name may begin with -"},
        {{"-"}, "-", "ZOLT.SVG", draw::FORMAT_SVG, "a lone - is a name"},
        {{"-o", "-"}, "ZOLT.OUT", "-", draw::FORMAT_SVG, "standard output takes SVG unless told"},
        {{"-o", "-", "--format", "dxf"}, "ZOLT.OUT", "-", draw::FORMAT_DXF, "or the format named"},
        {{"--format=dxf", "-o", "p.svg"}, "ZOLT.OUT", "p.svg", draw::FORMAT_DXF, "the format named beats the ending"},
        {{"--format", "svg", "-o", "part"}, "ZOLT.OUT", "part", draw::FORMAT_SVG, "a name without an ending"},
    };
    for (const auto& row : rows) {
        std::vector<char*> argv = {const_cast<char*>("zolt-draw")};
        for (const char* a : row.args)
            argv.push_back(const_cast<char*>(a));
        draw::options o{};
        ASSERT_EQ(draw::parse_args(static_cast<int>(argv.size()), argv.data(), &o), draw::ARGS_RUN) << row.why;
        EXPECT_STREQ(o.report, row.report) << row.why;
        EXPECT_STREQ(o.output, row.output) << row.why;
        EXPECT_EQ(o.format, row.format) << row.why;
        EXPECT_EQ(o.work.cx, 0.0) << row.why << ": the report's own frame";
        EXPECT_EQ(o.work.cy, 0.0) << row.why;
        EXPECT_EQ(o.work.angle_deg, 0.0) << row.why;
    }
}

TEST(ParseArgs, WorkFrame)
{
    const struct {
        std::vector<const char*> args;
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
        std::vector<char*> argv = {const_cast<char*>("zolt-draw")};
        for (const char* a : row.args)
            argv.push_back(const_cast<char*>(a));
        draw::options o{};
        ASSERT_EQ(draw::parse_args(static_cast<int>(argv.size()), argv.data(), &o), draw::ARGS_RUN) << row.why;
        EXPECT_EQ(o.work.cx, row.cx) << row.why;
        EXPECT_EQ(o.work.cy, row.cy) << row.why;
        EXPECT_EQ(o.work.angle_deg, row.angle_deg) << row.why;
        EXPECT_STREQ(o.report, row.report) << row.why;
    }
}

}  // namespace
