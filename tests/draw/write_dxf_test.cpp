/*
 * Draws reports as DXF and checks the result by reading it back with a small parser kept here. The
 * fixture's drawn turns a report into the text of a DXF file, groups_of cuts that into code and
 * value pairs, and entities_of gathers the pairs of the ENTITIES section into entities. The tests
 * then pick entities by type and layer with of_type, or look up a header variable with
 * header_value. Values stay strings throughout, so digits, signs and padding are compared as
 * written.
 */
#include <cstdio>
#include <cstdlib>
#include <memory>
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

// One code and value pair. The value keeps its blanks, which is why the tests below expect padded
// integers such as "     1".
struct group {
    int code;
    std::string value;
};

// Strips blanks at both ends, but no tabs or carriage returns; a string of blanks alone gives "".
std::string trimmed(const std::string& s)
{
    const std::size_t b = s.find_first_not_of(' ');
    const std::size_t e = s.find_last_not_of(' ');
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// Splits a DXF file into its groups: a code on one line, its value on the
// next. Fails the test on a code that is not a whole number.
std::vector<group> groups_of(const std::string& dxf)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    // Each turn takes the text up to the next line feed. A tail without one never reaches lines
    // and leaves at short of the size, which the check after the loop reports: "0\nEOF\n" ends
    // with at = 6, its full length.
    for (std::size_t nl; (nl = dxf.find('\n', at)) != std::string::npos; at = nl + 1)
        lines.push_back(dxf.substr(at, nl - at));
    EXPECT_EQ(at, dxf.size()) << "the last line ends in a line feed";
    EXPECT_EQ(lines.size() % 2, 0u) << "codes and values pair up";
    std::vector<group> out;
    // The bound leaves out an unpaired last line, since the check on the even count does not stop
    // the function.
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        const std::string code = trimmed(lines[i]);
        char* end = nullptr;
        const long c = std::strtol(code.c_str(), &end, 10);
        // strtol on "" reads nothing and leaves end at the terminator, so an empty code needs its
        // own test.
        EXPECT_TRUE(!code.empty() && *end == '\0') << "line " << i + 1 << ": code \"" << lines[i] << "\"";
        out.push_back({static_cast<int>(c), lines[i + 1]});
    }
    return out;
}

// One entity of the ENTITIES section, with its groups after the 0 group.
struct entity {
    std::string type;
    std::vector<group> groups;
    // Returns the value of the first group with this code, or null when there is none; later
    // groups with the same code are not reachable this way. The pointer is into this entity and
    // lasts no longer than it does.
    const std::string* value(int code) const
    {
        for (const group& g : groups)
            if (g.code == code)
                return &g.value;
        return nullptr;
    }
};

// Walks the groups with one flag: nothing is taken until the ENTITIES section opens, then each 0
// group starts an entity and the groups up to the next 0 belong to it.
std::vector<entity> entities_of(const std::vector<group>& gs)
{
    std::vector<entity> out;
    bool inside = false;
    for (std::size_t i = 0; i < gs.size(); i++) {
        // The name counts only as a 2 group directly after SECTION, so the same word elsewhere
        // opens nothing. The test i > 0 keeps gs[i - 1] in range.
        if (gs[i].code == 2 && gs[i].value == "ENTITIES" && i > 0 && gs[i - 1].value == "SECTION") {
            inside = true;
        } else if (inside && gs[i].code == 0) {
            // The regular way out: groups after the section, the EOF among them, are not looked
            // at.
            if (gs[i].value == "ENDSEC")
                return out;
            out.push_back({gs[i].value, {}});
        } else if (inside && !out.empty()) {
            // Groups between the section's name and its first entity have no owner and are dropped
            // by the test for an empty list.
            out.back().groups.push_back(gs[i]);
        }
    }
    // Reached when the section is absent or never closed. The test is marked failed, and the
    // caller still gets what was collected.
    ADD_FAILURE() << "no ENTITIES section closed by ENDSEC";
    return out;
}

class WriteDxf : public support::TempDirTest {
protected:
    // Writes report as ZOLT.OUT, draws it with args as a DXF and returns
    // what was written.
    std::string drawn(const std::string& report, const std::vector<const char*>& args = {})
    {
        write_file("ZOLT.OUT", report);
        m = std::make_unique<drawtest::made>();
        drawtest::make("ZOLT.OUT", args, m.get(), false);
        const draw::dxf_plan x = draw::plan_dxf(&m->d);
        std::FILE* f = std::fopen("ZOLT.DXF", "w");
        EXPECT_TRUE(draw::write_dxf(f, &x));
        // The text is read back from disk, so the stream must be closed and flushed first.
        std::fclose(f);
        return read_file("ZOLT.DXF");
    }

    // Owns the drawing that the plan is made from; each call of drawn replaces it.
    std::unique_ptr<drawtest::made> m;
};

// Picks entities by type and, unless layer is null, by the layer in group 8; one without a group 8
// then never matches. It keeps file order, which the tests index by, and returns copies, so it can
// be handed a temporary list.
std::vector<entity> of_type(const std::vector<entity>& es, const char* type, const char* layer = nullptr)
{
    std::vector<entity> out;
    for (const entity& e : es)
        if (e.type == type && (layer == nullptr || (e.value(8) != nullptr && *e.value(8) == layer)))
            out.push_back(e);
    return out;
}

// Returns the value after the header variable name, or null.
const std::string* header_value(const std::vector<group>& gs, const char* name)
{
    // Stops at the first ENDSEC, so only the first section is searched; HeaderAndLayers checks
    // that this is HEADER. The pointer returned is into gs, which the caller must keep alive.
    for (std::size_t i = 0; i + 1 < gs.size() && !(gs[i].code == 0 && gs[i].value == "ENDSEC"); i++)
        if (gs[i].code == 9 && gs[i].value == name)
            return &gs[i + 1].value;
    return nullptr;
}

// Fixes the order as well as the numbers: the holes in report order, the bolt circle, then the
// recommended stock before the theoretical. Radii have five decimals because half of a
// four-decimal diameter can need them: 0.6875 / 2 = 0.34375.
TEST_F(WriteDxf, ExampleCirclesExactly)
{
    // the report's own coordinates; radii are half the diameters it writes
    // clang-format off
    const struct { const char* layer; const char* x; const char* y; const char* r; } want[] = {
        {"HOLES", "50.0000", "0.0000", "5.00000"},
        {"HOLES", "-26.4461", "42.4335", "10.00000"},
        {"HOLES", "-22.0242", "-44.8880", "5.00000"},
        {"CENTER", "0.0000", "0.0000", "50.00000"},        // bolt circle 100
        {"STOCK", "0.0000", "0.0000", "151.33000"},        // recommended 302.66
        {"STOCK", "0.0000", "0.0000", "60.00000"},         // theoretical 120
    };
    // clang-format on
    const std::vector<entity> es = of_type(entities_of(groups_of(drawn(EXAMPLE))), "CIRCLE");
    // Asserted, because the loop indexes want by the number of circles found.
    ASSERT_EQ(es.size(), std::size(want)) << "three holes, the bolt circle, two stock circles";
    for (std::size_t i = 0; i < es.size(); i++) {
        ASSERT_NE(es[i].value(8), nullptr) << "circle " << i << " has a layer";
        EXPECT_EQ(*es[i].value(8), want[i].layer) << "circle " << i;
        // value gives null for a missing group, so each pointer is asserted before it is
        // dereferenced.
        ASSERT_NE(es[i].value(10), nullptr);
        ASSERT_NE(es[i].value(20), nullptr);
        ASSERT_NE(es[i].value(40), nullptr);
        EXPECT_EQ(*es[i].value(10), want[i].x) << "circle " << i;
        EXPECT_EQ(*es[i].value(20), want[i].y) << "circle " << i;
        EXPECT_EQ(*es[i].value(40), want[i].r) << "circle " << i;
    }
}

TEST_F(WriteDxf, CentreMarksAtTheReportsDigits)
{
    // hole 1 of 20 at (-26.4461, +42.4335): its marks cross there, digit for
    // digit, in the report's own frame
    const std::vector<entity> lines = of_type(entities_of(groups_of(drawn(EXAMPLE))), "LINE");
    ASSERT_EQ(lines.size(), 3u * 2u + 2u) << "two per hole, two centre lines; no number stands off";
    // Groups 20 and 21 are the y of a line's two ends, 10 and 11 the x. Equal y makes the first
    // arm horizontal, equal x makes the second vertical, and they cross at the hole's centre.
    EXPECT_EQ(*lines[2].value(20), "42.4335") << "the mark along x";
    EXPECT_EQ(*lines[2].value(21), "42.4335");
    EXPECT_EQ(*lines[3].value(10), "-26.4461") << "the mark along y";
    EXPECT_EQ(*lines[3].value(11), "-26.4461");
}

TEST_F(WriteDxf, HeaderAndLayers)
{
    const std::vector<group> gs = groups_of(drawn(EXAMPLE));
    ASSERT_GE(gs.size(), 4u);
    EXPECT_EQ(gs[0].code, 0);
    EXPECT_EQ(gs[0].value, "SECTION");
    EXPECT_EQ(gs[1].value, "HEADER");
    EXPECT_EQ(gs.back().code, 0);
    EXPECT_EQ(gs.back().value, "EOF");
    std::string version;
    std::vector<std::string> layers;
    std::vector<std::string> sections;
    // Stops one short of the end because each match reads the group after it.
    for (std::size_t i = 0; i + 1 < gs.size(); i++) {
        if (gs[i].code == 9 && gs[i].value == "$ACADVER")
            version = gs[i + 1].value;
        // The table of layers also bears the name LAYER, but in a 2 group; asking for code 0
        // leaves just its entries.
        if (gs[i].code == 0 && gs[i].value == "LAYER" && gs[i + 1].code == 2)
            layers.push_back(gs[i + 1].value);
        if (gs[i].code == 0 && gs[i].value == "SECTION")
            sections.push_back(gs[i + 1].value);
    }
    EXPECT_EQ(version, "AC1009");
    // Comparing whole vectors checks the order and that there are no others.
    EXPECT_EQ(layers, (std::vector<std::string>{"HOLES", "OVERLAP", "NUMBERS", "CENTER", "STOCK", "TITLE", "TABLE"}));
    EXPECT_EQ(sections, (std::vector<std::string>{"HEADER", "TABLES", "ENTITIES"}));
}

TEST_F(WriteDxf, FourEntitiesPerHoleAndARowOfSix)
{
    // its circle, its number, the two arms of its centre mark; its row of
    // the table, six TEXTs on TABLE, under six headings a column
    // clang-format off
    const struct { std::string report; std::size_t holes, columns; const char* why; } rows[] = {
        {drawtest::report_of(1), 1, 1, "the fewest"},
        {drawtest::EXAMPLE, 3, 1, "three holes"},
        {drawtest::report_of(100), 100, 2, "the most, in columns of 50"},
    };
    // clang-format on
    for (const auto& row : rows) {
        const std::vector<entity> es = entities_of(groups_of(drawn(row.report)));
        EXPECT_EQ(of_type(es, "TEXT", "NUMBERS").size(), row.holes) << row.why;
        // Counted over all layers, as the circles lie on several. The three extra are the bolt
        // circle and the two stock circles.
        EXPECT_EQ(of_type(es, "CIRCLE").size(), row.holes + 3) << row.why;
        EXPECT_EQ(of_type(es, "LINE", "CENTER").size(), row.holes * 2 + 2) << row.why;
        // For 100 holes in two columns: 100 * 6 + 2 * 6 = 612 texts.
        EXPECT_EQ(of_type(es, "TEXT", "TABLE").size(), row.holes * 6 + row.columns * 6) << row.why;
        EXPECT_EQ(of_type(es, "TEXT", "TITLE").size(), 2u) << row.why << ": the title and the unit";
    }
}

TEST_F(WriteDxf, TableTitleAndUnit)
{
    // the sample's rows in the report's own digits, in the number forms of
    // the sheet's standard, Ø and ° in release 12's
    // codes; the unit in $INSUNITS (1 inches, 4 millimetres) when it is known
    // clang-format off
    const struct { std::vector<const char*> args; const char* insunits; const char* unit; const char* why; } rows[] = {
        {{}, nullptr, "UNIT: OF THE DATA FILE", "no unit: no $INSUNITS"},
        {{"--units", "in"}, "     1", "UNIT: INCH", "inches"},
        {{"--units", "mm", "--title", "FLANGE \u00d8 50%"}, "     4", "UNIT: MM", "millimetres"},
    };
    // clang-format on
    for (const auto& row : rows) {
        const std::vector<group> gs = groups_of(drawn(drawtest::SAMPLE, row.args));
        const std::string* insunits = header_value(gs, "$INSUNITS");
        // "(none)" replaces null on both sides, so an absent variable matches an expected absence
        // and no null is dereferenced.
        EXPECT_EQ(insunits == nullptr ? "(none)" : *insunits, row.insunits == nullptr ? "(none)" : row.insunits)
            << row.why;
        const std::vector<entity> es = entities_of(gs);
        const std::vector<entity> title = of_type(es, "TEXT", "TITLE");
        ASSERT_EQ(title.size(), 2u) << row.why;
        EXPECT_EQ(*title[1].value(1), row.unit) << row.why;
        const std::vector<entity> table = of_type(es, "TEXT", "TABLE");
        // Eight holes and one row of headings, six texts each.
        ASSERT_EQ(table.size(), 9u * 6u) << row.why;
        std::vector<std::string> head;
        std::vector<std::string> row7;
        for (std::size_t k = 0; k < 6; k++) {
            head.push_back(*table[k].value(1));
            // Index 6 * 8 skips the headings and holes 0 to 6, so k runs along the row of hole 7.
            row7.push_back(*table[6 * 8 + k].value(1));
            EXPECT_EQ(*table[6 * 8 + k].value(72), "     2") << row.why << ": ending at its point";
        }
        // The character after five blanks of padding is the unit's code: '1' gives " in", any
        // other " mm".
        const std::string u = row.insunits == nullptr ? "" : row.insunits[5] == '1' ? " in"
                                                                                    : " mm";
        EXPECT_EQ(head, (std::vector<std::string>{"N", "%%c" + u, "X" + u, "Y" + u, "ANGLE %%d", "WEB" + u}))
            << row.why;
        // inches are drawn to ASME's forms: no zero before the point
        const std::vector<std::string> iso = {"7", "0.6875", "0.4546", "-0.6246", "306.0504", "0.0915"};
        // Only the lengths lose their leading zero; the angle 306.0504 is the same in both lists.
        // No value ends in a zero, so one ISO list serves both millimetres and no unit.
        const std::vector<std::string> asme = {"7", ".6875", ".4546", "-.6246", "306.0504", ".0915"};
        EXPECT_EQ(row7, u == " in" ? asme : iso) << row.why;
    }
    // In release 12's codes Ø is %%c; the two percent signs come out as four, and the en dash,
    // U+2013, as \U+2013. Index 0 is the title, ahead of the unit.
    EXPECT_EQ(*of_type(entities_of(groups_of(drawn(drawtest::SAMPLE, {"--title", "FLANGE \u00d8 50%% \u2013 C"}))),
                       "TEXT", "TITLE")[0]
                   .value(1),
              "FLANGE %%c 50%%%% \\U+2013 C")
        << "a percent sign that would start a code, a dash beyond ASCII";
}

TEST_F(WriteDxf, AHoleOfNoSizeIsAPoint)
{
    // Hole 1 is given diameter 0 and keeps its place, so the point must carry the same digits as
    // the hole's centre.
    const std::vector<entity> es = entities_of(groups_of(
        drawn(drawtest::with_line(EXAMPLE, 7, " 1, 0.0000, -26.4461, +42.4335, 121.9326"))));
    const std::vector<entity> points = of_type(es, "POINT");
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(*points[0].value(10), "-26.4461");
    EXPECT_EQ(*points[0].value(20), "42.4335");
    // Group 40 is where the circles above carry their radius.
    EXPECT_EQ(points[0].value(40), nullptr) << "a point has no radius";
}

}  // namespace
