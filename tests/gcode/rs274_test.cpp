// Every program that zolt-gcode writes, read by LinuxCNC's own interpreter,
// rs274, which turns it into the canonical machine moves a control would
// make. A small walk over those moves collects each drilled point with its
// tool, Z, R, F and Q, and checks that the moves between holes keep to the
// clearance plane.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "gcode_fixture.h"
#include "support.h"

namespace {

constexpr double TOL = 1e-4;                // the program's four decimals
constexpr double MM_PER_IN = 25.4;          // rs274 reads a tool table in inches
constexpr double TOOL_LENGTH_IN = 0.5;      // tool n of the table is this long, plus
constexpr double TOOL_LENGTH_STEP_IN = 0.01;    // this for each number above the first
constexpr std::size_t MAX_LINE = 79;        // characters before a line end
constexpr long MAX_TOOLS = 100;
constexpr const char* CANON_MARK = "N..... ";  // rs274 -g: "   12 N..... NAME(args)"             // one for each hole of the largest report

struct Case {
    const char* why;
    std::string report;                 // the bytes of the report
    const char* units;                  // "in" or "mm"
    double depth, feed;
    double retract, clearance;          // what the program must use, default or given
    std::vector<std::string> more;      // the options beyond units, depth and feed
    double peck = 0.0;                  // 0: G81, one feed per hole
    long spindle = 0;
    long first_tool = 1;
    double cx = 0.0, cy = 0.0, angle_deg = 0.0;  // work coordinates
    std::string report_name = "ZOLT.OUT";
};

// One hole as the report gives it.
struct hole {
    double d, x, y;
};

std::vector<hole> holes_of(const std::string& report)
{
    std::vector<hole> holes;
    for (const std::string& line : support::lines_of(report)) {
        int n;
        hole h;
        double angle;
        if (std::sscanf(line.c_str(), "%d, %lf, %lf, %lf, %lf", &n, &h.d, &h.x, &h.y, &angle) == 5)
            holes.push_back(h);
    }
    return holes;
}

// One visit of the drill to a point below the clearance plane, as the
// canonical moves show it.
struct visit {
    double x, y;
    long tool;
    double z;           // the deepest feed
    double r;           // where the first feed began
    double q;           // the depth of the first feed from r
    double f;
    int feeds;
    bool spinning;
    double speed;
};

struct walk {
    std::vector<visit> visits;
    std::vector<long> tools;        // in the order they were changed to
    std::vector<std::string> faults;
    std::string units;              // CANON_UNITS_MM or CANON_UNITS_INCHES, the last one set
    int spindle_starts = 0;
    std::vector<std::string> last;  // the last commands, reset aside
};

// Returns the numbers in the argument text of a canonical command.
std::vector<double> numbers_in(const std::string& args)
{
    std::vector<double> v;
    std::string s = args;
    std::replace(s.begin(), s.end(), ',', ' ');
    std::istringstream in(s);
    for (std::string w; in >> w;) {
        char* end = nullptr;
        const double x = std::strtod(w.c_str(), &end);
        if (end != w.c_str())
            v.push_back(x);
    }
    return v;
}

double tool_length(const Case& c, long n)
{
    return TOOL_LENGTH_IN + TOOL_LENGTH_STEP_IN * static_cast<double>(n - c.first_tool);
}

// The machine as the canonical commands leave it.
struct machine {
    double x = 0.0, y = 0.0, z = 0.0;       // rs274 starts at the origin
    bool moved = false;                     // where the machine starts is not ours
    long tool = 0, selected = 0;
    double offset = 0.0, feed = 0.0, speed = 0.0;
    bool spinning = false, in_visit = false;
};

// A straight move to the numbers of v, a feed when cut.
void move(const Case& c, const std::string& line, const std::vector<double>& v, bool cut, machine* m, walk* w)
{
    const double length_unit = std::string(c.units) == "mm" ? MM_PER_IN : 1.0;
    const double nx = v.at(0), ny = v.at(1), nz = v.at(2);
    const bool across = std::fabs(nx - m->x) > TOL / 2 || std::fabs(ny - m->y) > TOL / 2;
    if (across && (cut || m->z < c.clearance - TOL || nz < c.clearance - TOL))
        w->faults.push_back("moves across below the clearance plane: " + line);
    if (std::fabs(m->offset - tool_length(c, m->tool) * length_unit) > TOL)
        w->faults.push_back("moves without the length of tool " + std::to_string(m->tool) + ": " + line);
    if (cut && !m->in_visit) {
        w->visits.push_back({nx, ny, m->tool, nz, m->z, m->z - nz, m->feed, 0, m->spinning, m->speed});
        m->in_visit = true;
    }
    if (cut) {
        visit* h = &w->visits.back();
        h->z = std::min(h->z, nz);
        h->feeds++;
        h->spinning = h->spinning && m->spinning;
    }
    if (across)
        m->in_visit = false;        // pecks at one place are one visit
    m->x = nx, m->y = ny, m->z = nz;
    m->moved = true;
}

// Walks the canonical commands of rs274's output.
walk walk_moves(const Case& c, const std::string& canon)
{
    walk w;
    machine m;
    for (const std::string& line : support::lines_of(canon)) {
        if (line == "executing")
            continue;
        const std::size_t mark = line.find(CANON_MARK);
        const std::size_t open = line.find('(');
        if (mark == std::string::npos || open == std::string::npos || line.back() != ')') {
            w.faults.push_back("rs274 says: " + line);
            continue;
        }
        const std::size_t from = mark + std::strlen(CANON_MARK);
        const std::string name = line.substr(from, open - from);
        const std::string args = line.substr(open + 1, line.size() - open - 2);
        const std::vector<double> v = numbers_in(args);
        if (name != "ON_RESET")
            w.last.push_back(name);
        if (name == "USE_LENGTH_UNITS") {
            w.units = args;
        } else if (name == "SELECT_TOOL") {
            m.selected = static_cast<long>(v.at(0));   // T; CHANGE_TOOL names its place in the table
        } else if (name == "CHANGE_TOOL") {
            m.tool = m.selected;
            w.tools.push_back(m.tool);
            m.offset = 0.0;
            m.in_visit = false;
            if (m.moved && m.z < c.clearance - TOL)
                w.faults.push_back("tool change below the clearance plane");
        } else if (name == "USE_TOOL_LENGTH_OFFSET") {
            m.offset = v.at(2);
        } else if (name == "SET_FEED_RATE") {
            m.feed = v.at(0);
        } else if (name == "SET_SPINDLE_SPEED") {
            m.speed = v.at(1);
        } else if (name == "START_SPINDLE_CLOCKWISE") {
            m.spinning = true;
            w.spindle_starts++;
        } else if (name == "STOP_SPINDLE_TURNING") {
            m.spinning = false;
        } else if (name == "STRAIGHT_TRAVERSE" || name == "STRAIGHT_FEED") {
            move(c, line, v, name == "STRAIGHT_FEED", &m, &w);
        } else if (name.ends_with("_FEED") || name.ends_with("_TRAVERSE") || name.ends_with("PROBE")
                   || name.ends_with("_TAP")) {
            w.faults.push_back("an unexpected move: " + line);
        }
    }
    return w;
}

// Runs zolt-gcode for c and rs274 on its program; returns the program.
std::string program_for(const Case& c, std::string* canon)
{
    std::filesystem::create_directories(std::filesystem::path(c.report_name).parent_path().empty()
                                            ? "."
                                            : std::filesystem::path(c.report_name).parent_path());
    std::ofstream(c.report_name, std::ios::binary) << c.report;
    std::vector<std::string> args = {c.report_name, "-o", "prog.ngc", "--units", c.units,
                                     "--depth", std::to_string(c.depth), "--feed", std::to_string(c.feed)};
    args.insert(args.end(), c.more.begin(), c.more.end());
    const gcodetest::run_result r = gcodetest::run_gcode(args);
    EXPECT_EQ(r.status, 0) << c.why << ": " << r.err;
    // a tool table with a length of its own for each tool the program may use
    std::ofstream table("tools.tbl");
    for (long n = c.first_tool; n < c.first_tool + MAX_TOOLS; n++)
        table << 'T' << n << " P" << n << " Z" << tool_length(c, n) << " ;\n";
    table.close();
    const std::string cmd = "LD_LIBRARY_PATH='" + std::filesystem::path(ZOLT_RS274).parent_path().parent_path().string()
        + "/lib' '" ZOLT_RS274 "' -g -t tools.tbl prog.ngc >canon.txt 2>&1 </dev/null";
    const int w = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(w) && WEXITSTATUS(w) == 0) << c.why << ": rs274 refused the program:\n"
                                                     << gcodetest::slurp("canon.txt");
    *canon = gcodetest::slurp("canon.txt");
    return gcodetest::slurp("prog.ngc");
}

// Returns where the report's point (x, y) lies in c's work coordinates, by
// its distance from the centre and its angle.
void work_point(const Case& c, double x, double y, double* wx, double* wy)
{
    const double r = std::hypot(x, y);
    const double a = std::atan2(y, x) + c.angle_deg * std::numbers::pi / 180.0;
    *wx = c.cx + r * std::cos(a);
    *wy = c.cy + r * std::sin(a);
}

// Returns v with four decimals.
std::string word(double v)
{
    char t[32];
    std::snprintf(t, sizeof t, "%.4f", v);
    return t;
}

void check_text(const Case& c, const std::string& program)
{
    EXPECT_EQ(program.substr(0, 2), "%\n") << c.why;
    EXPECT_TRUE(program.ends_with(c.spindle > 0 ? "\nM5\nM30\n%\n" : "\nG0 Z" + word(c.clearance) + "\nM30\n%\n"))
        << c.why << ": the spindle stopped, if there is one, then M30 and %";
    for (const std::string& line : support::lines_of(program)) {
        EXPECT_LE(line.size(), MAX_LINE) << c.why << ": " << line;
        EXPECT_EQ(line.find("-0.0000"), std::string::npos) << c.why << ": " << line;
        EXPECT_EQ(line.find('+'), std::string::npos) << c.why << ": " << line;
    }
}

Case with(Case c, const char* why, std::vector<std::string> more)
{
    c.why = why;
    c.more.insert(c.more.end(), more.begin(), more.end());
    return c;
}

const Case SAMPLE_IN = {"the sample, in inches, with the defaults", gcodetest::SAMPLE, "in", 0.3, 4.0, 0.1, 1.0, {}};
const Case THREE_MM = {"", gcodetest::THREE_SIZES, "mm", 12.0, 150.0, 2.0, 25.0, {}};

std::vector<Case> cases()
{
    std::vector<Case> v;
    v.push_back(SAMPLE_IN);
    v.push_back({"the 10/20/10 report", gcodetest::EXAMPLE, "mm", 5.0, 100.0, 2.0, 25.0, {}});
    v.push_back({"equal holes, one tool, residues written -0.0000", gcodetest::EQUAL, "in", 0.25, 3.0, 0.1, 1.0, {}});
    Case c = with(THREE_MM, "a ring of three diameters, tools from 5", {"--first-tool", "5"});
    c.first_tool = 5;
    v.push_back(c);
    c = with(THREE_MM, "with peck, R and clearance given", {"--peck", "3", "--retract", "1", "--clearance", "10"});
    c.peck = 3.0, c.retract = 1.0, c.clearance = 10.0;
    v.push_back(c);
    c = with(SAMPLE_IN, "with spindle", {"--spindle", "2500"});
    c.spindle = 2500;
    v.push_back(c);
    c = with(SAMPLE_IN, "with spindle and peck, clearance at R", {"--spindle", "1800", "--peck", "0.05", "--clearance", "0.1"});
    c.spindle = 1800, c.peck = 0.05, c.clearance = 0.1;
    v.push_back(c);
    c = with(THREE_MM, "turned and offset", {"--centre", "100,-50", "--start-angle", "30"});
    c.cx = 100.0, c.cy = -50.0, c.angle_deg = 30.0;
    v.push_back(c);
    c = with(SAMPLE_IN, "turned back and offset, '=' forms", {"--centre=-2.5,1.25", "--start-angle=-137.5"});
    c.cx = -2.5, c.cy = 1.25, c.angle_deg = -137.5;
    v.push_back(c);
    c = {"a quarter turn", gcodetest::EXAMPLE, "mm", 5.0, 100.0, 2.0, 25.0, {"--start-angle", "90"}};
    c.angle_deg = 90.0;
    v.push_back(c);
    // clang-format off
    v.push_back({"overlapping holes, allowed", gcodetest::BIG_HOLE, "mm", 3.0, 60.0, 2.0, 25.0,
                 {"--allow-overlap"}});
    v.push_back({"100 holes, five tools, their hole lists carried over", reporttest::report_of(100), "mm", 2.0,
                 50.0, 2.0, 25.0, {"--allow-overlap"}});
    v.push_back({"a hole of diameter 0 is not drilled",
                 reporttest::with_line(gcodetest::EXAMPLE, 7, " 1, 0.0000, -26.4461, +42.4335, 121.9326"), "mm",
                 5.0, 100.0, 2.0, 25.0, {}});
    // clang-format on
    c = {"a report whose long name has parentheses and a %", gcodetest::EXAMPLE, "mm", 5.0, 100.0, 2.0, 25.0, {}};
    c.report_name = "parts (old)/" + std::string(60, 'n') + " (copy) 50%.out";
    v.push_back(c);
    return v;
}

// Checks that the tools come one per distinct diameter, ascending and
// numbered on, and that every hole is drilled once, at its place, with its
// tool and the cycle asked for.
void check_holes(const Case& c, const walk& w)
{
    // the tools: one per distinct diameter, ascending, numbered on
    const std::vector<hole> holes = holes_of(c.report);
    std::set<double> sizes;
    for (const hole& h : holes)
        if (h.d > 0.0)
            sizes.insert(h.d);
    std::map<double, long> tool_of;
    std::vector<long> expected_tools;
    for (double d : sizes) {
        tool_of[d] = c.first_tool + static_cast<long>(tool_of.size());
        expected_tools.push_back(tool_of[d]);
    }
    EXPECT_EQ(w.tools, expected_tools) << c.why;
    EXPECT_EQ(w.spindle_starts, c.spindle > 0 ? static_cast<int>(sizes.size()) : 0) << c.why;

    // every hole once, at its place, with its tool and the cycle asked for
    std::vector<int> times(holes.size(), 0);
    for (const visit& h : w.visits) {
        int found = -1;
        for (std::size_t i = 0; i < holes.size(); i++) {
            double wx, wy;
            work_point(c, holes[i].x, holes[i].y, &wx, &wy);
            if (holes[i].d > 0.0 && std::fabs(h.x - wx) <= TOL && std::fabs(h.y - wy) <= TOL)
                found = static_cast<int>(i);
        }
        if (found < 0) {
            ADD_FAILURE() << c.why << ": drilled at " << h.x << ", " << h.y << ", where no hole is";
            continue;
        }
        times[found]++;
        const std::string at = std::string(c.why) + ": hole " + std::to_string(found);
        EXPECT_EQ(h.tool, tool_of[holes[found].d]) << at;
        EXPECT_NEAR(h.z, -c.depth, TOL) << at;
        EXPECT_NEAR(h.r, c.retract, TOL) << at;
        EXPECT_NEAR(h.f, c.feed, TOL) << at;
        if (c.peck > 0.0) {
            EXPECT_NEAR(h.q, std::min(c.peck, c.retract + c.depth), TOL) << at;
            EXPECT_GE(h.feeds, 1) << at;
        } else {
            EXPECT_EQ(h.feeds, 1) << at << ": G81 feeds once";
        }
        EXPECT_EQ(h.spinning, c.spindle > 0) << at;
        if (c.spindle > 0) {
            EXPECT_EQ(h.speed, static_cast<double>(c.spindle)) << at;
        }
    }
    for (std::size_t i = 0; i < holes.size(); i++)
        EXPECT_EQ(times[i], holes[i].d > 0.0 ? 1 : 0) << c.why << ": hole " << i;
}

class Rs274 : public support::TempDirTest {};

TEST_F(Rs274, DrillsEveryHoleOnceWithItsTool)
{
    if (std::string(ZOLT_RS274).empty() || std::string(ZOLT_RS274).ends_with("NOTFOUND"))
        GTEST_SKIP() << "rs274 is not here; bash scripts/test fetches it";
    for (const Case& c : cases()) {
        std::string canon;
        const std::string program = program_for(c, &canon);
        check_text(c, program);
        const walk w = walk_moves(c, canon);
        for (const std::string& fault : w.faults)
            ADD_FAILURE() << c.why << ": " << fault;
        EXPECT_EQ(w.units, std::string(c.units) == "mm" ? "CANON_UNITS_MM" : "CANON_UNITS_INCHES") << c.why;
        // M30: the pallet shuttle, then the end
        ASSERT_GE(w.last.size(), 2u) << c.why;
        EXPECT_EQ(w.last[w.last.size() - 2], "PALLET_SHUTTLE") << c.why;
        EXPECT_EQ(w.last.back(), "PROGRAM_END") << c.why;

        check_holes(c, w);
    }
}

}  // namespace
