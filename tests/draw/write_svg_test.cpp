// The sheet as the SVG gives it: paper, scale, holes, callouts, title
// block, table, notes, and texts clear of lines and of one another.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "draw_fixture.h"
#include "support.h"
#include "svg_reader.h"

namespace {

using support::read_file;
using support::write_file;

using drawtest::element;
using drawtest::EXAMPLE;
using drawtest::num;
using drawtest::of_class;
using drawtest::SAMPLE;

constexpr double MM_PER_IN = 25.4;

class WriteSvg : public support::TempDirTest {
protected:
    // Writes report as ZOLT.OUT, makes its sheet with args and writes it as
    // SVG; returns its elements, none when the sheet does not fit.
    std::vector<element> drawn(const std::string& report, const std::vector<const char*>& args = {},
                               std::string* svg = nullptr)
    {
        write_file("ZOLT.OUT", report);
        m = std::make_unique<drawtest::made>();
        drawtest::make("ZOLT.OUT", args, m.get());
        if (!m->planned)
            return {};
        std::FILE* f = std::fopen("ZOLT.SVG", "w");
        EXPECT_TRUE(draw::write_svg(f, &m->s));
        std::fclose(f);
        const std::string text = read_file("ZOLT.SVG");
        if (svg != nullptr)
            *svg = text;
        return drawtest::parse_svg(text);
    }

    std::unique_ptr<drawtest::made> m;
};

// Returns the one element of class cls; fails the test when there is not
// exactly one.
element one(const std::vector<element>& all, const char* cls)
{
    const std::vector<element> es = of_class(all, cls);
    EXPECT_EQ(es.size(), 1u) << "class " << cls;
    return es.empty() ? element{} : es[0];
}

TEST_F(WriteSvg, ThePaperInMillimetres)
{
    // clang-format off
    const struct { const char* paper; const char* view; const char* w; const char* h; } rows[] = {
        {"a4", "0 0 297 210", "297mm", "210mm"},
        {"a3", "0 0 420 297", "420mm", "297mm"},
        {"letter", "0 0 279.4 215.9", "279.4mm", "215.9mm"},      // 11 by 8.5 in
        {"tabloid", "0 0 431.8 279.4", "431.8mm", "279.4mm"},     // 17 by 11 in
    };
    // clang-format on
    for (const auto& row : rows) {
        const std::vector<element> all = drawn(EXAMPLE, {"--paper", row.paper});
        ASSERT_FALSE(all.empty()) << row.paper;
        EXPECT_EQ(all[0].name, "svg");
        EXPECT_EQ(all[0].attrs.at("xmlns"), "http://www.w3.org/2000/svg");
        EXPECT_EQ(all[0].attrs.at("viewBox"), row.view) << row.paper;
        EXPECT_EQ(all[0].attrs.at("width"), row.w) << row.paper;
        EXPECT_EQ(all[0].attrs.at("height"), row.h) << row.paper;
        EXPECT_EQ(one(all, "paper").text, draw::paper_dims(m->o.sheet).shown) << row.paper;
    }
}

TEST_F(WriteSvg, HolesAtTheStatedScaleByHand)
{
    // 1:2 in millimetres: half a unit of the report to the millimetre, about
    // the bolt circle's centre (cx, cy) on the paper, y down:
    //   hole 0 at (50, 0):             (cx + 25, cy),                r 2.5
    //   hole 1 at (-26.4461, 42.4335): (cx - 13.22305, cy - 21.21675), r 5
    //   hole 2 at (-22.0242, -44.8880): (cx - 11.0121, cy + 22.444),  r 2.5
    const std::vector<element> all = drawn(EXAMPLE, {"--units", "mm", "--scale", "1:2", "--paper", "a3"});
    ASSERT_FALSE(all.empty());
    const element bolt = one(all, "bolt-circle");
    const double cx = num(bolt, "cx");
    const double cy = num(bolt, "cy");
    EXPECT_NEAR(num(bolt, "r"), 25.0, 0.0005);
    EXPECT_NEAR(num(one(all, "recommended-stock"), "r"), 75.665, 0.0005);
    EXPECT_NEAR(num(one(all, "minimum-stock"), "r"), 30.0, 0.0005);
    EXPECT_EQ(one(all, "recommended-stock").attrs.at("cx"), bolt.attrs.at("cx"));
    // clang-format off
    const struct { double dx, dy, r; } want[] = {
        {25.0, 0.0, 2.5},
        {-13.22305, -21.21675, 5.0},
        {-11.0121, 22.444, 2.5},
    };
    // clang-format on
    const std::vector<element> holes = of_class(all, "hole");
    ASSERT_EQ(holes.size(), 3u);
    for (std::size_t i = 0; i < holes.size(); i++) {
        EXPECT_EQ(holes[i].attrs.at("data-index"), std::to_string(i));
        EXPECT_EQ(holes[i].group, "holes");
        EXPECT_NEAR(num(holes[i], "cx") - cx, want[i].dx, 0.001) << "hole " << i;
        EXPECT_NEAR(num(holes[i], "cy") - cy, want[i].dy, 0.001) << "hole " << i;
        EXPECT_NEAR(num(holes[i], "r"), want[i].r, 0.0005) << "hole " << i;
    }
    EXPECT_EQ(one(all, "scale").text, "1:2");
    EXPECT_EQ(one(all, "unit").text, "MM");
}

TEST_F(WriteSvg, TheChosenStockBoreAndThickness)
{
    // at 1:5 in millimetres a fifth of a unit to the millimetre: the stock
    // 400 a circle of r 40, the bore 60 one of r 6; every hole THRU, the
    // thickness in the title block, both diameters in the notes
    const std::vector<element> all = drawn(EXAMPLE, {"--units", "mm", "--scale", "1:5", "--paper", "a3", "--stock", "400", "--bore", "60", "--thickness", "12.5"});
    ASSERT_FALSE(all.empty());
    const element bolt = one(all, "bolt-circle");
    EXPECT_NEAR(num(one(all, "chosen-stock"), "r"), 40.0, 0.0005);
    EXPECT_NEAR(num(one(all, "bore"), "r"), 6.0, 0.0005);
    EXPECT_EQ(one(all, "bore").attrs.at("cx"), bolt.attrs.at("cx"));
    EXPECT_TRUE(of_class(all, "recommended-stock").empty()) << "the chosen stock stands for it";
    EXPECT_NEAR(num(one(all, "minimum-stock"), "r"), 12.0, 0.0005);
    std::vector<std::string> callouts;
    for (const element& e : of_class(all, "callout"))
        callouts.push_back(e.text);
    EXPECT_EQ(callouts, (std::vector<std::string>{"2\u00d7 \u00d810 THRU", "\u00d820 THRU", "\u00d8100 BC"}));
    EXPECT_EQ(one(all, "thickness").text, "12.5");
    std::vector<std::string> notes;
    for (const element& e : of_class(all, "note"))
        notes.push_back(e.text);
    for (const char* want : {"STOCK \u00d8 400 (120 MIN., 302.66 RECOMMENDED)", "CENTRE BORE \u00d8 60 THRU",
                             "THICKNESS 12.5, ALL HOLES THRU"})
        EXPECT_NE(std::find(notes.begin(), notes.end(), want), notes.end()) << want;
}

// Three holes of 1.2 at spacing 0.5, as zolt-fit writes them: a part
// 3.9 mm across.
const std::string THREE_SMALL =
    "Bolt circle diameter = 1.7416\n"
    "Hole-to-hole spacing = 0.5000\n"
    "\n"
    "N, hole diameter, x, y, angle(deg))\n"
    "\n"
    " 0, 1.2000, +0.8708, +0.0000, 0.0000\n"
    " 1, 1.2000, -0.4354, +0.7542, 120.0000\n"
    " 2, 1.2000, -0.4354, -0.7542, 240.0000\n"
    "\n"
    "Theoretical minimum stock diameter = 2.9416\n"
    "Recommended stock diameter = 3.9416\n";

TEST_F(WriteSvg, TheTableThatCrowdsOutATemplateGetsAPageOfItsOwn)
{
    // 44 holes of 8 on the circle of 140.1173 that zolt-fit finds for a
    // spacing of 2, on a stock of 160: with its numbers the part needs 178
    // by 171 mm, A4 beside the table leaves 184 by 152; the page alone
    // holds it, and the table and the notes go on a second page below
    data::ring ring = {44, {}};
    for (int i = 0; i < ring.n; i++)
        ring.d[i] = 8.0;
    const geometry::layout laid = geometry::place(&ring, 140.1173);
    std::FILE* f = std::fopen("ring.out", "w");
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(report::write_report(f, &laid));
    ASSERT_EQ(std::fclose(f), 0);
    std::string svg;
    ASSERT_FALSE(drawn(read_file("ring.out"), {"--units", "mm", "--template", "--stock", "160"}, &svg).empty());
    const draw::sheet& s = m->s;
    EXPECT_EQ(s.pages, 2);
    const double h = s.paper.h;
    std::set<int> rows;     // the holes whose row gives the diameter
    int titles[2] = {0, 0};
    for (const draw::sheet_text& t : s.texts) {
        const bool second = t.y >= h;
        if (t.l == draw::layer::table) {
            EXPECT_TRUE(second && t.y < 2.0 * h) << t.text << ": the table on the second page";
            if (t.text == "8")          // the diameter, in ISO's form
                rows.insert(t.index);
        }
        if (t.l == draw::layer::numbers || t.l == draw::layer::callouts || t.l == draw::layer::scale_bar) {
            EXPECT_FALSE(second) << t.text << ": the part and its bar on the first";
        }
        if (t.l == draw::layer::notes) {
            EXPECT_TRUE(second) << t.text << ": the notes beside the table";
        }
        if (t.l == draw::layer::title_block && t.text == m->d.title)
            titles[second ? 1 : 0]++;
        if (t.l == draw::layer::title_block && t.cls != nullptr && std::string(t.cls) == "sheet") {
            EXPECT_EQ(t.text, second ? "2/2" : "1/2") << "the page of the two";
        }
    }
    EXPECT_EQ(rows.size(), 44u) << "every hole's row, its diameter";
    EXPECT_EQ(titles[0], 1) << "a title block on each page";
    EXPECT_EQ(titles[1], 1);
    for (const draw::sheet_circle& c : s.circles)
        if (c.l != draw::layer::title_block) {  // each page's projection symbol
            EXPECT_LE(c.y + c.r, h - 10.0) << "every circle of the part within the first page's frame";
        }
    // the SVG is one drawing of both pages, the second below the first
    EXPECT_NE(svg.find(" width=\"297mm\" height=\"420mm\" viewBox=\"0 0 297 420\""), std::string::npos);
}

TEST_F(WriteSvg, FitTakesTheLargestStandardScaleThatFits)
{
    // the recommended stock is the widest circle of these parts
    const struct {
        std::string report;
        std::vector<const char*> args;
        const char* scale;
        double stock_r;     // its radius on the paper
        const char* why;
    } rows[] = {
        {SAMPLE, {"--units", "in"}, "2:1", 2.4325 / 2 * MM_PER_IN * 2, "at 5:1 the stock is 308.9 mm across, beyond the 186 mm of A4's frame"},
        {SAMPLE, {}, "50 mm/unit", 2.4325 / 2 * 50, "no unit: at 100 mm a unit the stock would be 243 mm across"},
        {EXAMPLE, {"--units", "mm", "--paper", "a3"}, "1:2", 302.66 / 2 / 2, "1:1 is 302.66 mm, beyond the 273 mm of A3's frame"},
        {SAMPLE, {"--units", "mm"}, "50:1", 2.4325 / 2 * 50, "a part of 2.4 mm: 50:1, the largest of the list"},
        {THREE_SMALL, {"--units", "mm"}, "20:1", 3.9416 / 2 * 20, "a part of 3.9 mm: at 50:1 it is 197 mm across, beyond A4's frame"},
    };
    for (const auto& row : rows) {
        const std::vector<element> all = drawn(row.report, row.args);
        ASSERT_FALSE(all.empty()) << row.why;
        EXPECT_EQ(one(all, "scale").text, row.scale) << row.why;
        EXPECT_NEAR(num(one(all, "recommended-stock"), "r"), row.stock_r, 0.00051) << row.why << ": three decimals";
    }
}

TEST_F(WriteSvg, EveryHoleWhereTheReportPutsIt)
{
    // read back against the recommended stock circle, which is centred on
    // the report's origin and 200 units across: whatever the scale, each
    // hole lies at (x, y) and has radius d / 2 in its units, y flipped
    const std::vector<element> all = drawn(drawtest::report_of(100));
    ASSERT_FALSE(all.empty());
    const element stock = one(all, "recommended-stock");
    const double ox = num(stock, "cx");
    const double oy = num(stock, "cy");
    const double s = num(stock, "r") / 100.0;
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

TEST_F(WriteSvg, OneCalloutForEachDiameterAndTheBoltCircle)
{
    // clang-format off
    const struct { std::string report; std::vector<std::string> want; const char* why; } rows[] = {
        {SAMPLE, {"\u00d80.25", "\u00d80.375", "5\u00d7 \u00d80.5312", "\u00d80.6875", "\u00d81.545 BC"},
         "smallest first; a count only for more than one"},
        {EXAMPLE, {"2\u00d7 \u00d810", "\u00d820", "\u00d8100 BC"}, "holes 0 and 2 alike"},
    };
    // clang-format on
    for (const auto& row : rows) {
        const std::vector<element> all = drawn(row.report);
        ASSERT_FALSE(all.empty()) << row.why;
        const std::vector<element> notes = of_class(all, "callout");
        EXPECT_EQ(drawtest::texts_of(notes), row.want) << row.why;
        // each leader ends on the outline of the hole its note names
        const std::vector<element> holes = of_class(all, "hole");
        const std::vector<element> leaders = drawtest::in_group(all, "line", "callouts");
        ASSERT_EQ(leaders.size(), notes.size()) << row.why;
        for (std::size_t k = 0; k + 1 < notes.size(); k++) {
            const element& h = holes[std::stoul(notes[k].attrs.at("data-index"))];
            const double d = std::hypot(num(leaders[k], "x1") - num(h, "cx"), num(leaders[k], "y1") - num(h, "cy"));
            EXPECT_NEAR(d, num(h, "r"), 0.002) << row.why << ": " << notes[k].text;
        }
    }
    // 99 sizes: the table gives them, the bolt circle keeps its note
    const std::vector<element> many = drawn(drawtest::golden_report("exactly_100_values"), {"--units", "mm"});
    ASSERT_FALSE(many.empty());
    EXPECT_EQ(drawtest::texts_of(of_class(many, "callout")), (std::vector<std::string>{"\u00d852.0991 BC"}));
    bool noted = false;
    for (const element& e : of_class(many, "note"))
        noted = noted || e.text == "HOLE DIAMETERS IN THE TABLE";
    EXPECT_TRUE(noted);
}

TEST_F(WriteSvg, TitleBlock)
{
    const std::string dat = "\r\n  PUMP HOUSING COVER, PART 4471-B  \r\nmore free text\r\nSTARTOFDATA\r\n0.5\r\n";
    const struct {
        const char* data_file;      // ZOLT.DAT beside the report; null for none
        std::vector<const char*> args;
        const char* title;
        const char* unit;
        const char* why;
    } rows[] = {
        {nullptr, {}, "BOLT CIRCLE LAYOUT", "DATA FILE'S", "no title anywhere; no unit"},
        {dat.c_str(), {"--units", "in"}, "PUMP HOUSING COVER, PART 4471-B", "INCH", "the data file's first line of free text that is not blank"},
        {dat.c_str(), {"--title", "FLANGE 12", "--units", "mm"}, "FLANGE 12", "MM", "--title wins"},
        {"STARTOFDATA\n0.5\n", {}, "BOLT CIRCLE LAYOUT", "DATA FILE'S", "no free text before the marker"},
    };
    for (const auto& row : rows) {
        std::filesystem::remove("ZOLT.DAT");
        if (row.data_file != nullptr)
            write_file("ZOLT.DAT", row.data_file);
        const std::vector<element> all = drawn(SAMPLE, row.args);
        ASSERT_FALSE(all.empty()) << row.why;
        EXPECT_EQ(one(all, "title").text, row.title) << row.why;
        EXPECT_EQ(one(all, "unit").text, row.unit) << row.why;
        EXPECT_EQ(one(all, "report").text, "ZOLT.OUT") << row.why;
        EXPECT_EQ(one(all, "title").group, "title-block") << row.why;
    }
    // a title too long for the block is cut short, and says so
    const std::string long_title(150, 'W');
    const std::vector<element> all = drawn(SAMPLE, {"--title", long_title.c_str()});
    const element title = one(all, "title");
    EXPECT_EQ(title.text.substr(title.text.size() - 3), "\u2026");
    const draw::box b = drawtest::box_of_text(title);
    EXPECT_LE(b.x1 - b.x0, draw::TITLE_BLOCK_W);
}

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
    const char* note;
    const char* why;
};

// clang-format off
const LeastWebRow LEAST_WEB_ROWS[] = {
    // hole 1 (radius 10 at -26.4461, 42.4335) and hole 2 (radius 5 at
    // -22.0242, -44.8880) stand 87.433389 apart: a web of 72.4334
    {&EXAMPLE, "LEAST WEB 72.4334, HOLES 1 AND 2", "neighbours inside the ring"},
    {&WRAPPED, "LEAST WEB 0.0582, HOLES 3 AND 0", "from the last hole round to the first"},
};
// clang-format on

TEST_F(WriteSvg, LeastWebNote)
{
    for (const LeastWebRow& row : LEAST_WEB_ROWS) {
        std::string svg;
        drawn(*row.report, {}, &svg);
        EXPECT_NE(svg.find(std::string(">") + row.note + "<"), std::string::npos) << row.why;
    }
}

TEST_F(WriteSvg, HoleTableInWorkCoordinates)
{
    // the sample's own digits, and a quarter turn: (x, y) to (-y, x) and 90
    // degrees more, 306.0504 + 90 coming round to 36.0504. The web after
    // hole 6: its centre (-0.2374, -0.7351) and hole 7's (0.4546, -0.6246)
    // stand sqrt(0.6920^2 + 0.1105^2) = 0.70077 apart, less the radii
    // 0.2656 and 0.34375: 0.0914.
    const struct {
        std::vector<const char*> args;
        std::vector<std::vector<std::string>> rows;     // holes 1, 6 and 7
        const char* why;
    } cases[] = {
        {{"--units", "in"},
         {{"1", ".5312", ".5205", ".5708", "47.6370", ".0975"},
          {"6", ".5312", "-.2374", "-.7351", "252.1007", ".0914"},
          {"7", ".6875", ".4546", "-.6246", "306.0504", ".0915"}},
         "the report's own frame, in ASME's inch forms"},
        {{"--units", "in", "--start-angle", "90"},
         {{"1", ".5312", "-.5708", ".5205", "137.6370", ".0975"},
          {"6", ".5312", ".7351", "-.2374", "342.1007", ".0914"},
          {"7", ".6875", ".6246", ".4546", "36.0504", ".0915"}},
         "a quarter turn"},
        {{"--units", "in", "--standard", "iso", "--start-angle", "90"},
         {{"1", "0.5312", "-0.5708", "0.5205", "137.637", "0.0975"},
          {"6", "0.5312", "0.7351", "-0.2374", "342.1007", "0.0914"},
          {"7", "0.6875", "0.6246", "0.4546", "36.0504", "0.0915"}},
         "ISO's forms: only the trailing zeros go"},
    };
    for (const auto& c : cases) {
        const std::vector<element> all = drawn(SAMPLE, c.args);
        ASSERT_FALSE(all.empty()) << c.why;
        EXPECT_EQ(drawtest::texts_of(of_class(all, "head")),
                  (std::vector<std::string>{"N", "\u00d8 in", "X in", "Y in", "ANGLE \u00b0", "WEB in"}))
            << c.why << ": one column holds the sample's 8 rows";
        const std::vector<element> cells = of_class(all, "cell");
        ASSERT_EQ(cells.size(), 8u * 6u) << c.why;
        const int holes[] = {1, 6, 7};
        for (std::size_t k = 0; k < 3; k++) {
            std::vector<std::string> row;
            for (std::size_t f = 0; f < 6; f++)
                row.push_back(cells[static_cast<std::size_t>(holes[k]) * 6 + f].text);
            EXPECT_EQ(row, c.rows[k]) << c.why << ": hole " << holes[k];
        }
    }
}

// Returns true when the segment from (x0, y0) to (x1, y1) meets b.
bool line_meets(double x0, double y0, double x1, double y1, const draw::box& b)
{
    const draw::seg s = {x0, y0, x1, y1};
    return draw::segment_meets_box(&s, &b, 0.0);
}

// Checks that every hole number of the sheet all keeps clear of every hole
// outline and circle, of every line about the part, and that no two texts
// of the sheet overlap.
void check_clear(const std::vector<element>& all, const char* why)
{
    std::vector<std::pair<draw::box, std::string>> boxes;
    for (const element& e : all)
        if (e.name == "text" && e.group != "")
            boxes.push_back({drawtest::box_of_text(e), e.text});
    for (std::size_t i = 0; i < boxes.size(); i++)
        for (std::size_t j = i + 1; j < boxes.size(); j++) {
            const draw::box& a = boxes[i].first;
            const draw::box& b = boxes[j].first;
            EXPECT_FALSE(a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1)
                << why << ": \"" << boxes[i].second << "\" and \"" << boxes[j].second << "\" overlap";
        }
    for (const element& n : drawtest::in_group(all, "text", "hole-numbers")) {
        const draw::box b = drawtest::box_of_text(n);
        for (const element& c : all) {
            if (c.name != "circle" || c.attrs.count("r") == 0 || c.attrs.count("class") == 0)
                continue;
            const double x = num(c, "cx");
            const double y = num(c, "cy");
            const double r = num(c, "r");
            const double near = std::hypot(std::max({b.x0 - x, 0.0, x - b.x1}), std::max({b.y0 - y, 0.0, y - b.y1}));
            const double far = std::hypot(std::max(x - b.x0, b.x1 - x), std::max(y - b.y0, b.y1 - y));
            const bool inside_hole = of_class({c}, "hole").size() == 1 && near < r;
            EXPECT_FALSE((near <= r && far >= r) || inside_hole)
                << why << ": number " << n.text << " on the circle " << c.attrs.at("class");
        }
        for (const element& l : all) {
            if (l.name != "line" || l.group == "frame" || l.group == "hole-table" || l.group == "title-block"
                || l.group == "scale-bar")
                continue;
            const auto own = l.attrs.find("data-index");
            if (own != l.attrs.end() && own->second == n.attrs.at("data-index"))
                continue;       // its own leader ends on it
            EXPECT_FALSE(line_meets(num(l, "x1"), num(l, "y1"), num(l, "x2"), num(l, "y2"), b))
                << why << ": number " << n.text << " on a line of " << l.group;
        }
    }
}

TEST_F(WriteSvg, NumbersClearOfLinesAndTextsApart)
{
    // clang-format off
    const struct { std::string report; std::vector<const char*> args; const char* why; } rows[] = {
        {SAMPLE, {}, "holes 0, 2 and 7 of the sample stand near the centre lines"},
        {SAMPLE, {"--units", "in", "--start-angle", "-84.4762"}, "hole 2 turned onto the x axis"},
        {drawtest::BIG_HOLE, {}, "overlapping holes"},
        {drawtest::golden_report("exactly_100_values"), {"--units", "mm"}, "100 holes, 0.1 apart"},
        {drawtest::golden_report("exactly_100_values"), {"--paper", "letter"}, "the same on letter"},
        {drawtest::EXAMPLE, {"--units", "mm", "--scale", "1:5", "--start-angle", "30"}, "turned, a fixed scale"},
    };
    // clang-format on
    for (const auto& row : rows) {
        const std::vector<element> all = drawn(row.report, row.args);
        ASSERT_FALSE(all.empty()) << row.why;
        check_clear(all, row.why);
    }
}

TEST_F(WriteSvg, HundredHolesFitOnA4Legibly)
{
    // every number and every row, no type under 2 mm of capitals
    const std::vector<element> all = drawn(drawtest::golden_report("exactly_100_values"), {"--units", "mm"});
    ASSERT_FALSE(all.empty());
    std::vector<int> numbers(100, 0);
    std::vector<int> cells(100, 0);
    for (const element& e : all) {
        if (e.name != "text")
            continue;
        EXPECT_GE(num(e, "font-size") * draw::CAP_HEIGHT, 2.0) << "\"" << e.text << "\"";
        if (e.group == "hole-numbers")
            numbers.at(std::stoul(e.text))++;
        if (of_class({e}, "cell").size() == 1)
            cells.at(std::stoul(e.attrs.at("data-index")))++;
    }
    for (int i = 0; i < 100; i++) {
        EXPECT_EQ(numbers[static_cast<std::size_t>(i)], 1) << "number " << i;
        EXPECT_EQ(cells[static_cast<std::size_t>(i)], 6) << "row " << i;
    }
    EXPECT_EQ(one(all, "scale").text, "1:1") << "52 mm across with its numbers around it";
}

TEST_F(WriteSvg, OverlapsInRed)
{
    const std::vector<element> all = drawn(drawtest::BIG_HOLE);
    ASSERT_FALSE(all.empty());
    const std::vector<element> red = of_class(all, "overlap");
    ASSERT_EQ(red.size(), 4u) << "hole 0 overlaps all three others";
    for (const element& e : red) {
        EXPECT_EQ(e.attrs.at("stroke"), "#e00000");
        EXPECT_EQ(e.group, "holes");
    }
    const element note = one(all, "overlap-note");
    EXPECT_EQ(note.text, "HOLES OVERLAP");
    EXPECT_EQ(note.attrs.at("fill"), "#e00000");
    // the N of every row in red too, and every number: all four overlap
    const std::vector<element> cells = of_class(all, "cell");
    ASSERT_EQ(cells.size(), 4u * 6u);
    for (std::size_t k = 0; k < cells.size(); k++)
        EXPECT_EQ(cells[k].attrs.count("fill"), k % 6 == 0 ? 1u : 0u) << "cell " << k;
    for (const element& n : drawtest::in_group(all, "text", "hole-numbers"))
        EXPECT_EQ(n.attrs.at("fill"), "#e00000") << "number " << n.text;
    const std::vector<element> none = drawn(EXAMPLE);
    EXPECT_TRUE(of_class(none, "overlap").empty());
    EXPECT_TRUE(of_class(none, "overlap-note").empty());
}

TEST_F(WriteSvg, TemplatePunchesEveryCentre)
{
    // 1:1, thin outlines, a dot at each centre and how to print it
    const std::vector<element> all = drawn(SAMPLE, {"--units", "in", "--template"});
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(one(all, "scale").text, "1:1");
    EXPECT_NEAR(num(one(all, "recommended-stock"), "r"), 2.4325 / 2 * MM_PER_IN, 0.0005);
    const std::vector<element> holes = of_class(all, "hole");
    const std::vector<element> punches = of_class(all, "punch");
    ASSERT_EQ(holes.size(), 8u);
    ASSERT_EQ(punches.size(), 8u);
    for (std::size_t i = 0; i < holes.size(); i++) {
        EXPECT_EQ(num(holes[i], "stroke-width"), 0.18) << "hole " << i;
        EXPECT_EQ(punches[i].attrs.at("cx"), holes[i].attrs.at("cx")) << "hole " << i;
        EXPECT_EQ(punches[i].attrs.at("cy"), holes[i].attrs.at("cy")) << "hole " << i;
        EXPECT_EQ(punches[i].attrs.at("fill"), "black");
    }
    std::vector<std::string> notes = drawtest::texts_of(of_class(all, "note"));
    EXPECT_NE(std::find(notes.begin(), notes.end(), "PRINT AT 100 %, NOT FIT TO PAGE"), notes.end());
    EXPECT_TRUE(of_class(drawn(SAMPLE, {"--units", "in"}), "punch").empty());
}

TEST_F(WriteSvg, OddReportsStillMakeAPage)
{
    // clang-format off
    const struct { std::string report; const char* why; } rows[] = {
        {"Bolt circle diameter = 0.0000\nHole-to-hole spacing = 0.0000\n\n"
         "N, hole diameter, x, y, angle(deg))\n\n 0, 0.0000, +0.0000, +0.0000, 0.0000\n\n"
         "Theoretical minimum stock diameter = 0.0000\nRecommended stock diameter = 0.0000\n",
         "everything 0: no size to scale by"},
        {drawtest::with_line(EXAMPLE, 2, "Hole-to-hole spacing = -500.0000"), "a negative spacing"},
        {drawtest::report_of(1), "one hole, no neighbour"},
    };
    // clang-format on
    for (const auto& row : rows) {
        const std::vector<element> all = drawn(row.report);
        ASSERT_FALSE(all.empty()) << row.why;
        for (const element& e : all)
            for (const auto& [name, value] : e.attrs)
                EXPECT_TRUE(value.find("nan") == std::string::npos && value.find("inf") == std::string::npos)
                    << row.why << ": <" << e.name << " " << name << "=\"" << value << "\">";
        for (const element& h : of_class(all, "hole")) {
            EXPECT_GE(num(h, "cx"), 10.0) << row.why << ": inside the frame";
            EXPECT_LE(num(h, "cx"), 287.0) << row.why;
            EXPECT_GE(num(h, "cy"), 10.0) << row.why;
            EXPECT_LE(num(h, "cy"), 200.0) << row.why;
        }
    }
    // a part of 1e300: the figures of its table are 300 digits long, wider
    // than any sheet
    const std::string e300 = "1" + std::string(300, '0') + ".0000";
    write_file("ZOLT.OUT", "Bolt circle diameter = " + e300 + "\nHole-to-hole spacing = 1.0000\n\n"
                                                              "N, hole diameter, x, y, angle(deg))\n\n 0, 1.0000, +"
                   + e300 + ", +0.0000, 0.0000\n\n"
                            "Theoretical minimum stock diameter = 1.0000\nRecommended stock diameter = 1.0000\n");
    drawtest::made huge;
    const std::string err = support::capture_stderr([&] { drawtest::make("ZOLT.OUT", {}, &huge); });
    EXPECT_FALSE(huge.planned);
    EXPECT_EQ(err, "") << "the layout says nothing: the run says why";
    EXPECT_EQ(huge.got.what, draw::planned::table_too_wide);
    EXPECT_GT(huge.got.w, 297.0) << "a column wider than the paper";
}

}  // namespace
