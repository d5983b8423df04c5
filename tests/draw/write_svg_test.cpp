#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <expat.h>
#include <gtest/gtest.h>

#include "draw/draw.h"
#include "draw_fixture.h"
#include "support.h"

namespace {

using drawtest::EXAMPLE;

// One element of the drawing, with the text directly inside it.
struct element {
    std::string name;
    std::map<std::string, std::string> attrs;
    std::string group;      // class of the innermost <g> around it
    std::string text;
};

struct parse {
    std::vector<element> elements;
    std::vector<std::size_t> open;      // indices of the open elements
    std::vector<std::string> groups;
};

void on_start(void* data, const XML_Char* name, const XML_Char** attrs)
{
    parse* p = static_cast<parse*>(data);
    element e;
    e.name = name;
    for (int i = 0; attrs[i] != nullptr; i += 2)
        e.attrs[attrs[i]] = attrs[i + 1];
    e.group = p->groups.empty() ? "" : p->groups.back();
    if (e.name == "g")
        p->groups.push_back(e.attrs["class"]);
    p->open.push_back(p->elements.size());
    p->elements.push_back(e);
}

void on_end(void* data, const XML_Char* name)
{
    parse* p = static_cast<parse*>(data);
    if (std::string(name) == "g")
        p->groups.pop_back();
    p->open.pop_back();
}

void on_text(void* data, const XML_Char* s, int len)
{
    parse* p = static_cast<parse*>(data);
    if (!p->open.empty())
        p->elements[p->open.back()].text.append(s, static_cast<std::size_t>(len));
}

// Parses svg with expat; fails the test when it is not well-formed XML.
std::vector<element> parse_svg(const std::string& svg)
{
    parse p;
    XML_Parser x = XML_ParserCreate("UTF-8");
    XML_SetUserData(x, &p);
    XML_SetElementHandler(x, on_start, on_end);
    XML_SetCharacterDataHandler(x, on_text);
    const XML_Status st = XML_Parse(x, svg.data(), static_cast<int>(svg.size()), XML_TRUE);
    EXPECT_EQ(st, XML_STATUS_OK) << "line " << XML_GetCurrentLineNumber(x) << ": "
                                 << XML_ErrorString(XML_GetErrorCode(x));
    XML_ParserFree(x);
    return p.elements;
}

class WriteSvg : public support::TempDirTest {
protected:
    // Reads report, draws it, returns the drawing's elements.
    std::vector<element> drawn(const std::string& report, std::string* svg = nullptr,
                               const part::frame* work = &part::REPORT_FRAME)
    {
        write_file("ZOLT.OUT", report);
        static geometry::layout r;
        r = {};
        EXPECT_TRUE(report::read_report("zolt-test", "ZOLT.OUT", &r));
        std::FILE* f = std::fopen("ZOLT.SVG", "w");
        EXPECT_TRUE(draw::write_svg(f, &r, work, part::overlaps(&r)));
        std::fclose(f);
        const std::string text = read_file("ZOLT.SVG");
        if (svg != nullptr)
            *svg = text;
        return parse_svg(text);
    }
};

double num(const element& e, const char* attr)
{
    const auto it = e.attrs.find(attr);
    if (it == e.attrs.end()) {
        ADD_FAILURE() << "<" << e.name << "> has no " << attr;
        return NAN;
    }
    char* end = nullptr;
    const double v = std::strtod(it->second.c_str(), &end);
    EXPECT_EQ(*end, '\0') << attr << "=\"" << it->second << "\"";
    return v;
}

// Returns the elements of all that have cls among their classes.
std::vector<element> of_class(const std::vector<element>& all, const char* cls)
{
    std::vector<element> out;
    for (const element& e : all) {
        const auto it = e.attrs.find("class");
        if (it == e.attrs.end())
            continue;
        const std::string words = " " + it->second + " ";
        if (words.find(std::string(" ") + cls + " ") != std::string::npos)
            out.push_back(e);
    }
    return out;
}

TEST_F(WriteSvg, APageOfA4InMillimetres)
{
    const std::vector<element> all = drawn(EXAMPLE);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all[0].name, "svg");
    EXPECT_EQ(all[0].attrs.at("xmlns"), "http://www.w3.org/2000/svg");
    EXPECT_EQ(all[0].attrs.at("viewBox"), "0 0 297 210");
    EXPECT_EQ(all[0].attrs.at("width"), "297mm");
    EXPECT_EQ(all[0].attrs.at("height"), "210mm");
}

TEST_F(WriteSvg, ExampleHolesByHand)
{
    // The recommended stock, 302.66 across, is the widest thing: its radius
    // 151.33 is scaled to 85 mm, s = 85 / 151.33 = 0.5616864 mm per unit,
    // about the centre of the part's square at (105, 105). The report's y
    // points up and the page's down: cy = 105 - y s.
    //   hole 0: 105 + 50 s = 133.0843;        105 - 0 s = 105;        r = 5 s = 2.8084
    //   hole 1: 105 - 26.4461 s = 90.1456;    105 - 42.4335 s = 81.1657; r = 10 s = 5.6169
    //   hole 2: 105 - 22.0242 s = 92.6293;    105 + 44.8880 s = 130.2130; r = 2.8084
    const struct {
        double cx, cy, r;
    } want[] = {
        {133.0843, 105.0, 2.8084},
        {90.1456, 81.1657, 5.6169},
        {92.6293, 130.2130, 2.8084},
    };
    const std::vector<element> holes = of_class(drawn(EXAMPLE), "hole");
    ASSERT_EQ(holes.size(), 3u);
    for (std::size_t i = 0; i < holes.size(); i++) {
        EXPECT_EQ(holes[i].name, "circle") << "hole " << i;
        EXPECT_EQ(holes[i].attrs.at("data-index"), std::to_string(i));
        EXPECT_NEAR(num(holes[i], "cx"), want[i].cx, 0.001) << "hole " << i;
        EXPECT_NEAR(num(holes[i], "cy"), want[i].cy, 0.001) << "hole " << i;
        EXPECT_NEAR(num(holes[i], "r"), want[i].r, 0.001) << "hole " << i;
    }
    const std::vector<element> stock = of_class(drawn(EXAMPLE), "recommended-stock");
    ASSERT_EQ(stock.size(), 1u);
    EXPECT_EQ(stock[0].attrs.at("r"), "85.000");
}

TEST_F(WriteSvg, EveryHoleWhereTheReportPutsIt)
{
    // Read back against the recommended stock circle, which is centred on
    // the report's origin and 200 units across: whatever the scale, each
    // hole lies at (x, y) and has radius d / 2 in its units, y flipped.
    const std::vector<element> all = drawn(drawtest::report_of(100));
    const std::vector<element> stock = of_class(all, "recommended-stock");
    ASSERT_EQ(stock.size(), 1u);
    const double ox = num(stock[0], "cx");
    const double oy = num(stock[0], "cy");
    const double s = num(stock[0], "r") / 100.0;
    const std::vector<element> holes = of_class(all, "hole");
    ASSERT_EQ(holes.size(), 100u);
    for (int i = 0; i < 100; i++) {
        const element& h = holes[static_cast<std::size_t>(i)];
        EXPECT_EQ(h.attrs.at("data-index"), std::to_string(i)) << "in report order";
        EXPECT_NEAR((num(h, "cx") - ox) / s, i - 50.0, 0.002) << "hole " << i;
        EXPECT_NEAR((oy - num(h, "cy")) / s, (7 * i) % 23 - 11.0, 0.002) << "hole " << i;
        EXPECT_NEAR(num(h, "r") / s, (1.0 + i % 5) / 2.0, 0.002) << "hole " << i;
    }
}

TEST_F(WriteSvg, CirclesNumbersAndTitle)
{
    std::string svg;
    const std::vector<element> all = drawn(EXAMPLE, &svg);
    // bolt circle 100 and minimum stock 120 at the stock's scale of 85 / 151.33
    const std::vector<element> bolt = of_class(all, "bolt-circle");
    ASSERT_EQ(bolt.size(), 1u);
    EXPECT_NEAR(num(bolt[0], "r"), 28.0843, 0.001);
    EXPECT_EQ(bolt[0].group, "centre-lines") << "the bolt circle is a centre line";
    const std::vector<element> min = of_class(all, "minimum-stock");
    ASSERT_EQ(min.size(), 1u);
    EXPECT_NEAR(num(min[0], "r"), 33.7012, 0.001);
    // each hole's number, in order
    std::vector<std::string> numbers;
    for (const element& e : all)
        if (e.name == "text" && e.group == "hole-numbers")
            numbers.push_back(e.text);
    EXPECT_EQ(numbers, (std::vector<std::string>{"0", "1", "2"}));
    // the title block tells the part's numbers as the report writes them
    std::vector<std::string> title;
    for (const element& e : all)
        if (e.name == "text" && e.group == "title-block")
            title.push_back(e.text);
    for (const char* want : {"100.0000", "91.3300", "120.0000", "302.6600", "3",
                             "Lengths in the unit of the data file"}) {
        bool found = false;
        for (const std::string& t : title)
            found = found || t == want;
        EXPECT_TRUE(found) << "title block lacks \"" << want << "\"";
    }
}

// The texts of the title block, in order.
std::vector<std::string> title_of(const std::vector<element>& all)
{
    std::vector<std::string> title;
    for (const element& e : all)
        if (e.name == "text" && e.group == "title-block")
            title.push_back(e.text);
    return title;
}

// Returns the text after label in the title block, or "(none)".
std::string title_value(const std::vector<std::string>& title, const char* label)
{
    for (std::size_t i = 0; i + 1 < title.size(); i++)
        if (title[i] == label)
            return title[i + 1];
    return "(none)";
}

// 20, 5, 5, 5 at spacing 1 as zolt lays them out: hole 0 overlaps holes 1
// and 3 by 1.6188 and hole 2 by 0.1234 (by hand in main_test.cpp); the
// least web between neighbours is the overlap of 0 and 1, the first of two.
const std::string BIG_HOLE =
    "Bolt circle diameter = 12.3767\nHole-to-hole spacing = 1.0000\n\nN, hole diameter, x, y, angle(deg))\n\n"
    " 0, 20.0000, +6.1883, +0.0000, 0.0000\n 1, 5.0000, -3.3782, +5.1849, 123.0862\n"
    " 2, 5.0000, -6.1883, -0.0000, 180.0000\n 3, 5.0000, -3.3782, -5.1849, 236.9138\n\n"
    "Theoretical minimum stock diameter = 32.3767\nRecommended stock diameter = 34.3767\n";

// Holes 0.5, 0.25, 0.25, 0.5 at spacing 0.1 on zolt's least circle: the
// large holes 3 and 0 stand closest, across the wrap from the last hole to
// the first. By hand: (0.3266 + 0.1505, 0.2898) is 0.5582 long; less both
// radii, 0.0582.
const std::string WRAPPED =
    "Bolt circle diameter = 0.6532\nHole-to-hole spacing = 0.1000\n\nN, hole diameter, x, y, angle(deg))\n\n"
    " 0, 0.5000, +0.3266, +0.0000, 0.0000\n 1, 0.2500, -0.0000, +0.3266, 90.0000\n"
    " 2, 0.2500, -0.2898, +0.1505, 152.5525\n 3, 0.5000, -0.1505, -0.2898, 242.5525\n\n"
    "Theoretical minimum stock diameter = 1.1532\nRecommended stock diameter = 1.3532\n";

struct LeastWebRow {
    const std::string* report;
    const char* label;
    const char* web;
    const char* why;
};

const LeastWebRow LEAST_WEB_ROWS[] = {
    {&EXAMPLE, "Least web, holes 1 and 2", "72.4334", "neighbours inside the ring"},
    {&BIG_HOLE, "Least web, holes 0 and 1", "-1.6188", "a negative web overlaps"},
    {&WRAPPED, "Least web, holes 3 and 0", "0.0582", "from the last hole round to the first"},
};

TEST_F(WriteSvg, LeastWebTable)
{
    for (const LeastWebRow& row : LEAST_WEB_ROWS)
        EXPECT_EQ(title_value(title_of(drawn(*row.report)), row.label), row.web) << row.why;
}

TEST_F(WriteSvg, LeastWebAndOverlaps)
{
    // the example by hand: hole 1 (radius 10 at -26.4461, 42.4335) and hole
    // 2 (radius 5 at -22.0242, -44.8880) stand sqrt(4.4219^2 + 87.3215^2) =
    // 87.433389 apart, a web of 72.433389; holes 0 and 1 stand
    // sqrt(76.4461^2 + 42.4335^2) = 87.433450 apart, a hair more; holes 2
    // and 0 leave 74.8671
    const std::vector<element> example = drawn(EXAMPLE);
    EXPECT_EQ(title_value(title_of(example), "Least web, holes 1 and 2"), "72.4334");
    EXPECT_TRUE(of_class(example, "overlap").empty());
    EXPECT_TRUE(of_class(example, "overlap-note").empty());

    const std::vector<element> big = drawn(BIG_HOLE);
    EXPECT_EQ(title_value(title_of(big), "Least web, holes 0 and 1"), "-1.6188") << "a negative web overlaps";
    const std::vector<element> red = of_class(big, "overlap");
    ASSERT_EQ(red.size(), 4u) << "hole 0 overlaps all three others";
    for (const element& e : red) {
        EXPECT_EQ(e.attrs.at("stroke"), "#e00000");
        EXPECT_EQ(e.group, "holes");
    }
    const std::vector<element> note = of_class(big, "overlap-note");
    ASSERT_EQ(note.size(), 1u);
    EXPECT_EQ(note[0].text, "HOLES OVERLAP");
    EXPECT_EQ(note[0].group, "title-block");

    const std::vector<element> one = drawn(drawtest::report_of(1));
    EXPECT_EQ(title_value(title_of(one), "Least web"), "none, one hole");
}

TEST_F(WriteSvg, WorkFrameTurnsTheRingAndNamesTheCentre)
{
    // a quarter turn puts hole 0 of the example, at (50, 0), at (0, 50):
    // straight above the centre, 50 s = 28.0843 mm up; the offset centre
    // leaves the page's centre where it was and stands in the title block
    const part::frame work = {-12.5, 3.0, 90.0};
    const std::vector<element> all = drawn(EXAMPLE, nullptr, &work);
    const std::vector<element> holes = of_class(all, "hole");
    ASSERT_EQ(holes.size(), 3u);
    EXPECT_NEAR(num(holes[0], "cx"), 105.0, 0.001);
    EXPECT_NEAR(num(holes[0], "cy"), 105.0 - 28.0843, 0.001);
    const std::vector<element> stock = of_class(all, "recommended-stock");
    ASSERT_EQ(stock.size(), 1u);
    EXPECT_EQ(stock[0].attrs.at("cx"), "105.000");
    const std::vector<std::string> title = title_of(all);
    EXPECT_EQ(title_value(title, "Bolt circle centre"), "-12.5000, 3.0000");
    EXPECT_EQ(title_value(title, "Start angle, degrees"), "90.0000");
    EXPECT_EQ(title_value(title_of(drawn(EXAMPLE)), "Bolt circle centre"), "0.0000, 0.0000");
}

TEST_F(WriteSvg, OddReportsStillMakeAPage)
{
    // clang-format off
    const struct { std::string report; const char* why; } rows[] = {
        {"Bolt circle diameter = 0.0000\nHole-to-hole spacing = 0.0000\n\n"
         "N, hole diameter, x, y, angle(deg))\n\n 0, 0.0000, +0.0000, +0.0000, 0.0000\n\n"
         "Theoretical minimum stock diameter = 0.0000\nRecommended stock diameter = 0.0000\n",
         "everything 0: no size to scale by"},
        {"Bolt circle diameter = 1" + std::string(300, '0') + ".0000\nHole-to-hole spacing = 1.0000\n\n"
         "N, hole diameter, x, y, angle(deg))\n\n 0, 1" + std::string(300, '0') + ".0000, -1"
         + std::string(300, '0') + ".0000, +1" + std::string(300, '0') + ".0000, 0.0000\n\n"
         "Theoretical minimum stock diameter = 1.0000\nRecommended stock diameter = 1.0000\n",
         "a part of 1e300 whose hole reaches 1.5e300"},
        {drawtest::with_line(EXAMPLE, 2, "Hole-to-hole spacing = -500.0000"),
         "a negative spacing"},
    };
    // clang-format on
    for (const auto& row : rows) {
        std::string svg;
        const std::vector<element> all = drawn(row.report, &svg);
        for (const element& e : all)
            for (const auto& [name, value] : e.attrs)
                EXPECT_TRUE(value.find("nan") == std::string::npos && value.find("inf") == std::string::npos)
                    << row.why << ": <" << e.name << " " << name << "=\"" << value << "\">";
        for (const element& h : of_class(all, "hole")) {
            EXPECT_GE(num(h, "cx"), 0.0) << row.why;
            EXPECT_LE(num(h, "cx"), 297.0) << row.why;
            EXPECT_GE(num(h, "cy"), 0.0) << row.why;
            EXPECT_LE(num(h, "cy"), 210.0) << row.why;
        }
    }
}

}  // namespace
