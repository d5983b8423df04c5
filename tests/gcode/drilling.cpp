/*
 * Builds the drilling jobs, runs the G-code program on each and judges what comes out. A job is
 * the single source for both sides: args_of and tools_csv turn it into the program's input, while
 * tools_of and work_point work out from it, and from the report's text, which tools, speeds,
 * depths and positions are to be expected. check_text judges the written lines, and check_steps
 * walks the motion those lines lead to. A new field of a job therefore needs its option in args_of
 * and its effect in the expectations, or the two sides drift apart. File names are relative, so a
 * run reads and writes in the current directory.
 */
#include "drilling.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "gcode_fixture.h"
#include "geometry/geometry.h"
#include "report/report.h"
#include "support.h"

namespace drilling {

namespace {

constexpr double TOL = 1e-4;                // the program's four decimals
constexpr double TOOL_LENGTH_IN = 0.5;      // tool n of the table is this long, plus
constexpr double TOOL_LENGTH_STEP_IN = 0.01;    // this for each number above 1
constexpr double MM_PER_IN = 25.4;
constexpr std::size_t MAX_LINE = 79;
constexpr const char* START_BY_HAND = "START THE SPINDLE, THEN RESUME";
constexpr const char* STOP_BY_HAND = "STOP THE SPINDLE";    // begins the stop's message, or grbl's fitting stop's

// Ten significant digits without trailing zeros: 100.0 gives 100 and 0.05 gives 0.05. A value with
// more digits reaches the program rounded, while the checks go on using the double.
std::string number(double v)
{
    char t[64];
    std::snprintf(t, sizeof t, "%.10g", v);
    return t;
}

// The report zolt writes for diameters d on a bolt circle of bcd: the
// layout of zolt's own library, written by the report library.
std::string zolt_report(const std::vector<double>& d, double bcd)
{
    // Static, so diameters of an earlier, longer call stay in the array beyond n. The copy does
    // not test the room: d must fit in ring.d.
    static data::ring ring;
    ring.n = static_cast<int>(d.size());
    std::copy(d.begin(), d.end(), ring.d);
    static geometry::layout laid;
    laid = geometry::place(&ring, bcd);
    std::FILE* f = std::tmpfile();
    report::write_report(f, &laid);
    // Going back to the start is also what the C library demands between writing and reading one
    // stream.
    std::rewind(f);
    std::string text;
    // An int, so that EOF differs from every byte.
    for (int c; (c = std::fgetc(f)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(f);
    return text;
}

// The sizes run 1, 2, 3, 4, 5 and round again, twenty holes of each, so five drills share the
// hundred holes.
std::vector<double> hundred()
{
    std::vector<double> d;
    for (int i = 0; i < 100; i++)
        d.push_back(1.0 + i % 5);
    return d;
}

// What the tools of j are, in the order the program takes them.
struct tool {
    long number;
    double d;
    bool spot;
    // The depth is a positive distance below Z0, the speed is in turns a minute and the feed in
    // length units a minute.
    double depth, s, f;
    long h;             // the length offset's register
    double q;           // the peck; 0 for one feed
};

// Returns the row of j's shop tools for diameter d, or null.
const shop_tool* shop_row(const job& j, double d)
{
    // Equality of doubles works here because a report's 6.0000 and a row's 6 are the same double;
    // a row with more decimals than the report prints would not be found. The first of two equal
    // rows wins, and the pointer lasts as long as j.shop is left alone.
    for (const shop_tool& t : j.shop)
        if (t.d == d)
            return &t;
    return nullptr;
}

double rounded(double v)
{
    return std::round(v / TOL) * TOL;
}

// The speed and feed of a tool of diameter d, worked out from j as the
// manual gives them.
void speed_and_feed(const job& j, double d, tool* t)
{
    // With the spindle started by hand rpm is 0 and so is this speed. Such a job must give feed
    // itself, since a feed per revolution would come to 0.
    t->s = static_cast<double>(j.rpm);
    if (j.surface_speed > 0.0) {
        // V / (pi D): metres to millimetres, or feet to inches
        const double per = j.mm ? 1000.0 : 12.0;
        // Rounded to whole turns first, then held to the limit: 600 ft/min on a 0.5 in drill gives
        // 4584, which a limit of 3000 cuts to 3000.
        t->s = std::min(static_cast<double>(j.max_rpm), std::round(j.surface_speed * per / (std::numbers::pi * d)));
    }
    // Worked out from the rounded and limited speed, so it comes after it: 60 m/min on 6 mm gives
    // S3183, and 0.05 a turn then gives 159.15.
    t->f = j.feed > 0.0 ? j.feed : rounded(j.feed_per_rev * t->s);
}

std::vector<tool> tools_of(const job& j, const std::vector<std::vector<double>>& holes)
{
    // The set drops repeated sizes and sorts the rest, which gives one drill a size, smallest
    // first. A diameter of 0 gets no tool.
    std::set<double> sizes;
    for (const auto& h : holes)
        if (h[0] > 0.0)
            sizes.insert(h[0]);
    std::vector<tool> v;
    long last = 0;
    for (double d : sizes) {
        // The number counts on from first_tool by place in the list, and a drill that the shop
        // renumbers below still uses up its place.
        tool t = {j.first_tool + static_cast<long>(v.size()), d, false, j.depth, 0.0, 0.0, 0, 0.0};
        // The drill's point must pass the far side, so the length of its cone and a small margin
        // are added. For 0.5 in, a 135 degree point and a 0.5312 drill: 0.5 + 0.2656 / tan 67.5 +
        // 0.02 = 0.6300.
        if (j.through > 0.0)
            t.depth = rounded(j.through + d / 2 / std::tan(j.point_deg / 2 * std::numbers::pi / 180.0)
                              + (j.mm ? 0.5 : 0.02));
        speed_and_feed(j, d, &t);
        // the shop's row wins where it gives a value
        const shop_tool* row = shop_row(j, d);
        double q = j.peck;
        if (row != nullptr) {
            t.number = row->number > 0 ? row->number : t.number;
            t.s = row->rpm > 0 ? static_cast<double>(row->rpm) : t.s;
            // Follows the line for the speed because a feed per revolution must use the row's rpm.
            // The order is the row's feed, then the job's, then the one per revolution.
            t.f = row->feed > 0.0 ? row->feed : j.feed > 0.0 ? j.feed
                                                             : rounded(j.feed_per_rev * t.s);
            q = row->peck > 0.0 ? row->peck : q;
        }
        // The length register is the row's H when it has one, else the tool's final number, so
        // this has to come after the renumbering.
        t.h = row != nullptr && row->h > 0 ? row->h : t.number;
        // only a drill deeper than 3 diameters pecks, unless all do
        t.q = q > 0.0 && (j.peck_all || t.depth > 3 * d) ? q : 0.0;
        // Keeps the highest number, not the latest, since the shop's numbers need not rise with
        // size. A spot drill without a number of its own takes the next: T13 after T7 and T12.
        last = std::max(last, t.number);
        v.push_back(t);
    }
    if (j.spot_depth > 0.0) {
        // a 90 degree spot drill cuts twice as wide as deep
        const long n = j.spot_tool > 0 ? j.spot_tool : last + 1;
        tool t = {n, 2 * j.spot_depth, true, j.spot_depth, 0, 0, n, 0.0};
        speed_and_feed(j, t.d, &t);
        // Put in front although its number may be the highest, as the list is in order of use. No
        // shop row is looked up for it.
        v.insert(v.begin(), t);
    }
    return v;
}

// The report's holes: diameter, x, y.
std::vector<std::vector<double>> holes_of(const std::string& report)
{
    std::vector<std::vector<double>> holes;
    for (const std::string& line : support::lines_of(report)) {
        int n;
        double d, x, y, a;
        // A line counts as a hole when all five numbers are read, which passes over headings and
        // totals. The place in the result serves as the hole's number in check_steps, so holes of
        // diameter 0 are kept.
        if (std::sscanf(line.c_str(), "%d, %lf, %lf, %lf, %lf", &n, &d, &x, &y, &a) == 5)
            holes.push_back({d, x, y});
    }
    return holes;
}

// Where the report's point (x, y) lies in j's work frame, by its distance
// from the centre and its angle.
void work_point(const job& j, double x, double y, double* wx, double* wy)
{
    // Turning adds to the angle, then the centre is added. The point (50, 0) turned by 30 degrees
    // about a centre at (100, -50) lies at (143.3013, -25).
    const double r = std::hypot(x, y);
    const double a = std::atan2(y, x) + j.angle_deg * std::numbers::pi / 180.0;
    *wx = j.cx + r * std::cos(a);
    *wy = j.cy + r * std::sin(a);
}

// Starts again from a job's defaults, so nothing of the job before carries over. Where jobs copies
// sample, example or three instead, the fields not named keep that job's values.
job titled(const char* why)
{
    job j;
    j.why = why;
    return j;
}

// One visit of a tool to a point below the clearance plane.
struct visit {
    double x, y;
    long tool;
    // z is the lowest point fed to, r the height at which the first feed began and q the length of
    // that first feed. f and s are its rate and speed.
    double z, r, q, f, s;
    int feeds;
    bool dwelt;
};

}  // namespace

std::string tools_csv(const job& j)
{
    if (j.shop.empty())
        return "";
    std::string text = "# the shop's drills\ndiameter, tool, h, rpm, feed, peck\n";
    // A value of 0 becomes an empty field, which leaves the choice to the job as tools_of expects.
    // The row {11, 12, 0, 1500, 0, 2.5} is written 11,12,,1500,,2.5.
    auto field = [](double v) { return v > 0.0 ? number(v) : std::string(); };
    for (const shop_tool& t : j.shop)
        text += number(t.d) + "," + field(static_cast<double>(t.number)) + "," + field(static_cast<double>(t.h)) + ","
            + field(static_cast<double>(t.rpm)) + "," + field(t.feed) + "," + field(t.peck) + "\n";
    return text;
}

// A negative spin_up means that the option is left out and the program's own default is expected,
// 2 seconds on grbl. A spin_up of 0 is passed on and asks for no wait.
double spin_up_of(const job& j)
{
    return j.spin_up >= 0.0 ? j.spin_up : j.ctl == control::grbl ? 2.0
                                                                 : 0.0;
}

// Tool 1 is 0.5 in long and tool 7 is 0.56 in, or 14.224 mm. check_steps passes the number of the
// length register, which can differ from the tool's.
double tool_length(const job& j, long n)
{
    return (TOOL_LENGTH_IN + TOOL_LENGTH_STEP_IN * static_cast<double>(n - 1)) * (j.mm ? MM_PER_IN : 1.0);
}

std::vector<std::string> args_of(const job& j)
{
    // Both arrays are indexed by the enumerators, so their order must stay that of control and
    // coolant.
    const char* controls[] = {"linuxcnc", "fanuc", "grbl"};
    const char* coolants[] = {"off", "flood", "mist"};
    std::vector<std::string> a = {"--units", j.mm ? "mm" : "in", "--control", controls[static_cast<int>(j.ctl)]};
    auto add = [&a](const char* name, const std::string& value) {
        a.push_back(name);
        a.push_back(value);
    };
    // A depth through the part takes the place of a plain depth, the same choice that tools_of
    // makes.
    if (j.through > 0.0) {
        add("--through", number(j.through));
        add("--point-angle", number(j.point_deg));
    } else {
        add("--depth", number(j.depth));
    }
    if (j.feed > 0.0)
        add("--feed", number(j.feed));
    else
        add("--feed-per-rev", number(j.feed_per_rev));
    // Without rpm and surface speed the spindle is left to the user, and check_steps uses the same
    // test. A job gives one of the two: with both, rpm is passed here while speed_and_feed counts
    // on the surface speed.
    if (j.rpm > 0)
        add("--spindle", std::to_string(j.rpm));
    else if (j.surface_speed > 0.0)
        add("--surface-speed", number(j.surface_speed));
    else
        a.push_back("--spindle-by-hand");
    if (j.max_rpm != 99999)
        add("--max-rpm", std::to_string(j.max_rpm));
    std::string wcs = "G";              // built a piece at a time: g++ 12 -O3 sees a false overlap in "G" + s
    wcs += std::to_string(j.wcs);
    add("--wcs", wcs);
    add("--coolant", coolants[static_cast<int>(j.cool)]);
    add("--retract", number(j.retract));
    add("--clearance", number(j.clearance));
    if (j.peck > 0.0)
        add("--peck", number(j.peck));
    if (j.spot_depth > 0.0)
        add("--spot-depth", number(j.spot_depth));
    if (j.spot_tool > 0)
        add("--spot-tool", std::to_string(j.spot_tool));
    add("--first-tool", std::to_string(j.first_tool));
    add("--centre", number(j.cx) + "," + number(j.cy));
    add("--start-angle", number(j.angle_deg));
    // Passed for every job, because one of the reports has overlapping holes.
    a.push_back("--allow-overlap");
    if (j.spin_up >= 0.0)
        add("--spin-up", number(j.spin_up));
    if (j.peck_all)
        a.push_back("--peck-all");
    if (j.chip_break)
        a.push_back("--chip-break");
    if (!j.shop.empty())
        add("--tools", "tools.csv");
    return a;
}

support::run_result run_job(const job& j, const char* output, const std::vector<std::string>& more)
{
    // Opening a file creates no folder, and one job's report name has a folder in it.
    const std::filesystem::path folder = std::filesystem::path(j.report_name).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder);
    // The stream is a temporary, closed at the end of the statement, so the bytes are out before
    // the program starts.
    std::ofstream(j.report_name, std::ios::binary) << j.report;
    if (!j.shop.empty())
        std::ofstream("tools.csv", std::ios::binary) << tools_csv(j);
    std::vector<std::string> args = {j.report_name, "-o", output};
    const std::vector<std::string> given = args_of(j);
    args.insert(args.end(), given.begin(), given.end());
    args.insert(args.end(), more.begin(), more.end());
    return gcodetest::run_gcode(args);
}

// Each job differs from a fresh one or from a kept copy in a few fields, named in its reason.
// Statement order matters: a field set on j after push_back does not reach the job already stored.
std::vector<job> jobs(control c)
{
    using gcodetest::EXAMPLE;
    const bool grbl = c == control::grbl;
    std::vector<job> v;
    job j = titled("the sample, in inches, with a spindle");
    j.report = gcodetest::SAMPLE, j.mm = false, j.depth = 0.3, j.feed = 4, j.retract = 0.1, j.clearance = 1;
    j.rpm = 2500;
    const job sample = j;
    v.push_back(j);
    j = titled("the 10/20/10 report, flood");
    j.report = EXAMPLE, j.cool = coolant::flood;
    const job example = j;
    v.push_back(j);
    j = titled("equal holes in inches by surface speed, held to 3000; residues written -0.0000");
    j.report = gcodetest::EQUAL, j.mm = false, j.depth = 0.25, j.feed = 3, j.retract = 0.1, j.clearance = 1;
    j.rpm = 0, j.surface_speed = 600, j.max_rpm = 3000;
    v.push_back(j);
    j = titled("three sizes by surface speed and feed per revolution, tools from 5, mist (flood on grbl)");
    j.report = gcodetest::THREE_SIZES, j.depth = 12, j.feed = 0, j.feed_per_rev = 0.05, j.rpm = 0;
    j.surface_speed = 60, j.first_tool = 5, j.cool = grbl ? coolant::flood : coolant::mist;
    const job three = j;
    v.push_back(j);
    j = three;
    j.why = "peck, R and clearance given, the spindle by hand: at 35 deep the 6 and 10 mm drills peck, 14 not";
    // Clearing the surface speed while rpm is still 0 from three is what leaves the spindle to the
    // user, and the fixed feed replaces the one per revolution.
    j.feed = 150, j.feed_per_rev = 0, j.surface_speed = 0, j.peck = 3, j.retract = 1, j.clearance = 10, j.depth = 35;
    v.push_back(j);
    j = three;
    j.why = "every drill pecks, breaking the chip, the spindle waited for 1.5 s";
    j.peck = 2, j.peck_all = true, j.chip_break = true, j.spin_up = 1.5;
    v.push_back(j);
    j = titled("the shop's tools: T7 for 6 mm, T12 for 11 mm, with rows' speeds, feeds, an H and a peck");
    j.report = zolt_report({6, 11, 6, 11, 6}, 100.0), j.depth = 20, j.peck = 4, j.spot_depth = 1;
    // At a depth of 20 the 6 mm drill is past 18 and pecks by the job's 4, while the 11 mm one is
    // short of 33 and goes down in one feed despite its 2.5. The row for 20 matches no hole, so T3
    // must not appear.
    j.shop = {{6, 7, 17, 3000, 150, 0}, {11, 12, 0, 1500, 0, 2.5}, {20, 3, 0, 0, 0, 0}};
    v.push_back(j);
    j = sample;
    j.why = "through 0.5 in with a 135 degree point, pecked, clearance at R";
    j.depth = 0, j.through = 0.5, j.point_deg = 135, j.rpm = 1800, j.peck = 0.05, j.clearance = 0.1;
    v.push_back(j);
    j = three;
    j.why = "spot drilled first, by surface speed";
    j.spot_depth = 1.5;
    v.push_back(j);
    j = example;
    j.why = "spot drilled with a tool number of its own, through, flood";
    j.depth = 0, j.through = 8, j.spot_depth = 1, j.spot_tool = 20, j.rpm = 900;
    v.push_back(j);
    for (int wcs = 54; wcs <= 59; wcs++) {
        j = example;
        j.why = "every work offset";
        j.wcs = wcs;
        v.push_back(j);
    }
    j = titled("100 holes on a circle of 250, five tools, their hole lists carried over");
    j.report = zolt_report(hundred(), 250.0), j.depth = 2, j.feed = 50, j.spot_depth = 0.5;
    v.push_back(j);
    j = three;
    j.why = "turned and moved";
    j.cx = 100, j.cy = -50, j.angle_deg = 30;
    v.push_back(j);
    j = sample;
    j.why = "turned back and moved, in inches";
    j.cx = -2.5, j.cy = 1.25, j.angle_deg = -137.5;
    v.push_back(j);
    j = example;
    j.why = "a quarter turn";
    j.angle_deg = 90;
    v.push_back(j);
    j = titled("overlapping holes, allowed");
    j.report = gcodetest::BIG_HOLE, j.depth = 3, j.feed = 60;
    v.push_back(j);
    j = example;
    j.why = "a hole of diameter 0 is not drilled";
    // The hole stays in the list and keeps its number, but gets no tool, and check_steps then
    // wants no visit to it.
    j.report = reporttest::with_line(EXAMPLE, 7, " 1, 0.0000, -26.4461, +42.4335, 121.9326");
    v.push_back(j);
    j = example;
    j.why = "a report whose long name has parentheses and a %";
    // The name is 87 characters long, more than the 79 a line may have, so it cannot stand whole
    // in a comment. Its parentheses would also end a G-code comment early.
    j.report_name = std::string("parts (old)/").append(60, 'n').append(" (copy) 50%.out");  // g++ 12 -O3 sees a false overlap in "..." + s
    v.push_back(j);
    // The control is set last, over all the jobs at once; the choice of coolant above has to ask
    // for grbl itself.
    for (job& k : v)
        k.ctl = c;
    return v;
}

void check_text(const job& j, const std::string& program)
{
    std::vector<std::string> lines = support::lines_of(program);
    // The checks below index the first, the second and the last two lines, so a shorter program
    // ends the function here.
    ASSERT_GE(lines.size(), 3u) << j.why;
    // fanuc numbers its blocks N10, N20, ...: every line but a comment, the O line and %
    long block = 10;
    for (std::string& line : lines) {
        if (j.ctl != control::fanuc || line == "%" || line[0] == 'O' || line[0] == '(')
            continue;
        const std::string n = std::string("N").append(std::to_string(block)).append(" ");   // not "N" + s: see above
        EXPECT_EQ(line.substr(0, n.size()), n) << j.why << ": " << line;
        // Takes the block number off in place, so that the checks after this loop see the same
        // words for all three controls.
        line.erase(0, line.find(' ') + 1);
        block += 10;
    }
    // fanuc writes millimetres with three decimals, every other length four
    const std::size_t decimals = j.ctl == control::fanuc && j.mm ? 3 : 4;
    for (const std::string& line : lines) {
        // Cut at the comment, whose words could pass for coordinates. Without one, find gives npos
        // and the whole line stays.
        std::istringstream in(line.substr(0, line.find('(')));
        for (std::string w; in >> w;) {
            if (std::string("XYZRQF").find(w[0]) != std::string::npos && w.size() > 2) {
                // For X-12.5000 the size is 9 and the point is at 4, which leaves 9 - 4 - 1 = 4
                // decimals.
                EXPECT_EQ(w.size() - w.find('.') - 1, decimals) << j.why << ": " << line;
            }
        }
    }
    if (j.ctl == control::grbl) {
        EXPECT_EQ(program.find('%'), std::string::npos) << j.why << ": grbl takes no %";
        EXPECT_EQ(lines.back(), "M30") << j.why;
    } else {
        EXPECT_EQ(lines.front(), "%") << j.why;
        EXPECT_EQ(lines.back(), "%") << j.why;
        EXPECT_EQ(lines[lines.size() - 2], "M30") << j.why;
    }
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), MAX_LINE) << j.why << ": " << line;
        // A tiny negative value would print as a zero with a sign; the program has to write it
        // without one.
        EXPECT_EQ(line.find(decimals == 3 ? "-0.000" : "-0.0000"), std::string::npos) << j.why << ": " << line;
        EXPECT_EQ(line.find('+'), std::string::npos) << j.why << ": " << line;
        const std::size_t open = line.find('(');
        if (j.ctl != control::fanuc || open == std::string::npos)
            continue;
        // an old control's comment: capitals, digits, space and .,=_-
        const std::string text = line.substr(open + 1, line.size() - open - 2);
        EXPECT_EQ(line.back(), ')') << j.why << ": " << line;
        EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,=_-"), std::string::npos)
            << j.why << ": " << line;
    }
    if (j.ctl == control::fanuc) {
        EXPECT_EQ(lines[1].substr(0, 7), "O1000 (") << j.why;
    }
}

// Walks the steps once, keeping the state of the machine and gathering tool changes and visits,
// then compares those with the tools and holes expected. With lengths the tool must be at machine
// Z0 for a change and carry the right offset below the clearance; without it, being above the
// clearance is enough. Faults do not stop the walk.
void check_steps(const job& j, const std::vector<step>& steps, bool lengths)
{
    const std::vector<std::vector<double>> holes = holes_of(j.report);
    const std::vector<tool> tools = tools_of(j, holes);
    std::map<long, tool> by_number;
    // A number that no expected tool has makes an empty tool when looked up later, so a wrong tool
    // shows up as failed checks.
    for (const tool& t : tools)
        by_number[t.number] = t;
    auto fault = [&j](const std::string& what, const step& s) { ADD_FAILURE() << j.why << ": " << what << ": " << s.line; };
    // fanuc writes millimetres with three decimals
    const double tol = j.ctl == control::fanuc && j.mm ? 0.0005 + TOL / 10 : TOL;
    const double spin_up = spin_up_of(j);

    // the walk: tool changes, visits below the clearance plane
    std::vector<long> changes;
    std::vector<visit> visits;
    long in_spindle = 0;            // every tool is named where it is fitted, the first too
    // turning_by_hand: the user was asked to start the spindle and not yet to
    // stop it; M5 cannot stop a spindle the control did not start
    bool turning_by_hand = false, at_change_height = false, in_visit = false;
    bool turning = false, waited = false;
    double x = 0, y = 0, z = 0;
    // Until the first move there is no position to compare with, so that move does not count as
    // one across.
    bool moved = false;
    for (const step& s : steps) {
        // Looked at before the change below, so a stop message carried by the change step itself
        // counts in time.
        if (s.note.starts_with(STOP_BY_HAND))
            turning_by_hand = false;
        if (s.what == step::kind::change || s.what == step::kind::end) {
            if (turning_by_hand)
                fault("a tool change or end with the spindle started by hand and not yet stopped", s);
            // out of the way, the spindle and the coolant stopped, the length cancelled
            if (!at_change_height)
                fault(lengths ? "a tool change or end away from machine Z0" : "a tool change or end below the clearance", s);
            if (s.cw || s.ccw || s.flood || s.mist)
                fault("a tool change or end with the spindle or coolant on", s);
            if (lengths && std::fabs(s.offset) > TOL)
                fault("a tool change with a length offset on", s);
            // The next start after a change is then a new one and needs its own wait for the
            // speed.
            turning = false;
            if (s.what == step::kind::change) {
                changes.push_back(s.tool);
                in_spindle = s.tool;
                turning_by_hand = false;
                in_visit = false;
            }
            continue;
        }
        if (s.what == step::kind::stop) {
            turning_by_hand = turning_by_hand || s.note == START_BY_HAND;
            continue;
        }
        // the spindle started: its speed waited for before the first feed
        if (s.cw && !turning)
            waited = false;
        turning = s.cw;
        if (s.what == step::kind::dwell) {
            // The first dwell with the spindle on and no hole begun is taken as the spin-up. A
            // second one there is a fault, and one inside a visit is the dwell at the hole.
            if (!in_visit && s.cw && spin_up > 0.0 && !waited) {
                waited = true;
                if (std::fabs(s.seconds - spin_up) > TOL)
                    fault("a spin-up of " + number(s.seconds) + " s, not " + number(spin_up), s);
            } else if (!in_visit) {
                fault("a dwell away from a hole", s);
            } else {
                visits.back().dwelt = true;
            }
            continue;
        }
        // a move: in the work offset asked for, across only above the clearance
        const bool feed = s.what == step::kind::feed;
        if (s.wcs != j.wcs)
            fault("a move in G" + std::to_string(s.wcs), s);
        const bool across = moved && (std::fabs(s.x - x) > TOL / 2 || std::fabs(s.y - y) > TOL / 2);
        // Both ends are tested, z being the height before the move, since a straight move is above
        // the plane when its two ends are.
        if (across && (feed || z < j.clearance - TOL || s.z < j.clearance - TOL))
            fault("moves across below the clearance plane", s);
        // The length belongs to the register, not the tool: T7 with H17 needs 0.66 in, or 16.764
        // mm.
        if (s.z < j.clearance - TOL && lengths && std::fabs(s.offset - tool_length(j, by_number[in_spindle].h)) > TOL)
            fault("below the clearance without the length of H" + std::to_string(by_number[in_spindle].h), s);
        at_change_height = lengths ? std::fabs(s.machine_z) <= TOL : s.z >= j.clearance - TOL;
        if (feed) {
            // the spindle turns, forwards, at the tool's speed; the coolant asked for is on
            const tool& t = by_number[in_spindle];
            const bool by_hand = j.rpm == 0 && j.surface_speed == 0.0;
            if (by_hand ? !turning_by_hand : !s.cw || s.ccw)
                fault("a feed with the spindle stopped or turning backwards", s);
            if (!by_hand && std::fabs(s.s - t.s) > TOL)
                fault("a feed at S" + number(s.s) + ", not S" + number(t.s), s);
            if (!by_hand && spin_up > 0.0 && !waited)
                fault("a feed before the spindle's spin-up", s);
            if (s.flood != (j.cool == coolant::flood) || s.mist != (j.cool == coolant::mist))
                fault("a feed without the coolant asked for", s);
            if (!in_visit) {
                // The first feed at a point opens the visit. The height before it is the R plane
                // and the way down is the first peck, so x, y and z must still hold the position
                // before this step.
                visits.push_back({s.x, s.y, in_spindle, s.z, z, z - s.z, s.f, s.s, 0, false});
                in_visit = true;
            }
            visit* v = &visits.back();
            v->z = std::min(v->z, s.z);
            v->feeds++;
            if (std::fabs(s.f - v->f) > tol)
                fault("a feed at another rate", s);
        }
        // a rapid inside a hole stays above what has been cut: below it, the
        // drill meets solid metal at the traverse rate
        if (!feed && in_visit && s.z < visits.back().z - TOL)
            fault("a rapid below the depth already cut, " + number(visits.back().z), s);
        // Cleared after the checks above, so a visit lasts through the retracts between pecks and
        // ends with the move to another point.
        if (across)
            in_visit = false;
        x = s.x, y = s.y, z = s.z;
        moved = true;
    }
    ASSERT_FALSE(steps.empty()) << j.why;
    EXPECT_EQ(steps.back().what, step::kind::end) << j.why << ": the program ends";

    // the tools in order: the spot drill, then the drills smallest first
    std::vector<long> expected;
    for (std::size_t k = 0; k < tools.size(); k++)
        expected.push_back(tools[k].number);
    EXPECT_EQ(changes, expected) << j.why;

    // every hole once with its drill and, when asked, once with the spot drill, before
    std::map<std::pair<int, bool>, int> times;
    bool drilled = false;
    for (const visit& v : visits) {
        const tool& t = by_number[v.tool];
        int found = -1;
        for (std::size_t i = 0; i < holes.size(); i++) {
            double wx, wy;
            work_point(j, holes[i][1], holes[i][2], &wx, &wy);
            // Compared in the work frame, turned and moved as the job asks. A hole of diameter 0
            // never matches, so a visit to it is reported as drilled where no hole is.
            if (holes[i][0] > 0.0 && std::fabs(v.x - wx) <= tol && std::fabs(v.y - wy) <= tol)
                found = static_cast<int>(i);
        }
        if (found < 0) {
            ADD_FAILURE() << j.why << ": drilled at " << v.x << ", " << v.y << ", where no hole is";
            continue;
        }
        times[{found, t.spot}]++;
        const std::string at = std::string(j.why) + ": hole " + std::to_string(found) + " T" + std::to_string(v.tool);
        if (!t.spot) {
            EXPECT_EQ(t.d, holes[found][0]) << at << ": the drill of its diameter";
        }
        EXPECT_FALSE(t.spot && drilled) << at << ": the spot drill comes first";
        // Stays true from the first real drill on, so a spot drill anywhere later fails the check
        // before it.
        drilled = drilled || !t.spot;
        EXPECT_NEAR(v.z, -t.depth, tol) << at;
        EXPECT_NEAR(v.r, j.retract, tol) << at;
        EXPECT_NEAR(v.f, t.f, tol) << at;
        EXPECT_EQ(v.dwelt, t.spot) << at << ": the spot drill dwells at the bottom";
        if (t.q > 0.0) {
            // The first peck starts at the R plane and cannot be longer than the whole way down,
            // which is the retract height plus the depth.
            EXPECT_NEAR(v.q, std::min(t.q, j.retract + t.depth), tol) << at;
            // With R at 1, a depth of 35 and a peck of 3 the way is 36, which takes 12 feeds.
            // Taking TOL off keeps a quotient a hair above 12 from counting as 13.
            EXPECT_EQ(v.feeds, static_cast<int>(std::ceil((j.retract + t.depth) / t.q - TOL))) << at;
        } else {
            EXPECT_EQ(v.feeds, 1) << at << ": one feed to the depth";
        }
    }
    for (std::size_t i = 0; i < holes.size(); i++) {
        // Looking up a hole that was not visited gives 0, so a missed hole and one drilled twice
        // both differ from the 1 wanted.
        const int want = holes[i][0] > 0.0 ? 1 : 0;
        EXPECT_EQ((times[{static_cast<int>(i), false}]), want) << j.why << ": hole " << i << " drilled";
        EXPECT_EQ((times[{static_cast<int>(i), true}]), j.spot_depth > 0.0 ? want : 0) << j.why << ": hole " << i
                                                                                       << " spotted";
    }
}

}  // namespace drilling
