// Every linuxcnc and fanuc program of the jobs in drilling.h, read by
// LinuxCNC's own interpreter, rs274, which turns it into the canonical
// machine commands a control would carry out. The walk below turns those
// into the machine's steps for drilling::check_steps. rs274 starts in
// another work offset than the one asked for, each with offsets of its
// own, so that a program that does not set its own drills elsewhere.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "drilling.h"
#include "gcode_fixture.h"
#include "support.h"

namespace {

using drilling::job;
using drilling::step;

constexpr double TOL = 1e-4;
constexpr double MS_PER_S = 1000.0;        // fanuc's G4 P and G82 P are in milliseconds
constexpr long MAX_TOOLS = 100;
constexpr int FIRST_WCS = 54;
constexpr int LAST_WCS = 59;
constexpr int WCS_PARAMETERS = 5201;       // G5n's X is parameter 5201 + 20 (n - 3), then Y, Z
constexpr int WCS_PARAMETER_STEP = 20;
constexpr int ACTIVE_WCS_PARAMETER = 5220; // 1 for G54 to 6 for G59

// Returns the numbers in the argument text of a canonical command.
std::vector<double> numbers_in(const std::string& args)
{
    std::vector<double> v;
    std::string s = args;
    for (char& c : s)
        if (c == ',')
            c = ' ';
    std::istringstream in(s);
    for (std::string w; in >> w;) {
        char* end = nullptr;
        const double x = std::strtod(w.c_str(), &end);
        if (end != w.c_str())
            v.push_back(x);
    }
    return v;
}

// Returns where the command's name begins in a line of rs274 -g, after
// its count and its block number ("   12 N..... NAME(args)", "   12 N40    NAME(args)"),
// or npos.
std::size_t name_at(const std::string& line)
{
    std::size_t at = line.find_first_not_of(' ');
    at = at == std::string::npos ? at : line.find_first_not_of("0123456789", at);
    if (at == std::string::npos || line.compare(at, 2, " N") != 0)
        return std::string::npos;
    at = line.find(' ', at + 2);
    return at == std::string::npos ? at : line.find_first_not_of(' ', at);
}

// Walks the canonical commands of rs274's output into the machine's steps.
// ms: the program's dwells are in milliseconds (fanuc's). Fails where the
// length offset is cancelled with one on, away from machine Z0: a
// Fanuc-style control would move Z by it there, and rs274's G49 does not.
std::vector<step> walk(const std::string& canon, bool ms)
{
    std::vector<step> steps;
    step m;                         // the machine as the commands leave it
    double g5x_x = 0, g5x_y = 0, g5x_z = 0, g92_z = 0;
    long selected = 0;
    std::string note;
    for (const std::string& line : support::lines_of(canon)) {
        if (line == "executing")
            continue;
        const std::size_t from = name_at(line);
        const std::size_t open = line.find('(');
        m.line = line;
        if (from == std::string::npos || open == std::string::npos || open < from || line.back() != ')') {
            ADD_FAILURE() << "rs274 says: " << line;
            continue;
        }
        const std::string name = line.substr(from, open - from);
        const std::string args = line.substr(open + 1, line.size() - open - 2);
        const std::vector<double> v = numbers_in(args);
        step s = m;
        if (name == "SET_G5X_OFFSET") {
            m.wcs = FIRST_WCS - 1 + static_cast<int>(v.at(0));
            g5x_x = v.at(1), g5x_y = v.at(2), g5x_z = v.at(3);
        } else if (name == "SET_G92_OFFSET") {
            g92_z = v.at(2);
        } else if (name == "USE_TOOL_LENGTH_OFFSET") {
            if (v.at(2) == 0.0 && m.offset != 0.0 && std::fabs(m.machine_z) > TOL)
                ADD_FAILURE() << "G49 with G43 on, away from the reference point: " << line;
            m.offset = v.at(2);
        } else if (name == "SELECT_TOOL") {
            selected = static_cast<long>(v.at(0));
        } else if (name == "CHANGE_TOOL") {
            s.what = step::kind::change, s.tool = selected;
            steps.push_back(s);
            m.tool = selected;
        } else if (name == "SET_SPINDLE_SPEED") {
            m.s = v.at(1);
        } else if (name == "START_SPINDLE_CLOCKWISE") {
            m.cw = true;
        } else if (name == "START_SPINDLE_COUNTERCLOCKWISE") {
            m.ccw = true;
        } else if (name == "STOP_SPINDLE_TURNING") {
            m.cw = m.ccw = false;
        } else if (name == "FLOOD_ON" || name == "FLOOD_OFF") {
            m.flood = name == "FLOOD_ON";
        } else if (name == "MIST_ON" || name == "MIST_OFF") {
            m.mist = name == "MIST_ON";
        } else if (name == "SET_FEED_RATE") {
            m.f = v.at(0);
        } else if (name == "COMMENT") {
            note = args.size() >= 2 ? args.substr(1, args.size() - 2) : "";
        } else if (name == "MESSAGE") {
            // (MSG, text) on the stop's block: what the operator reads
            note = args.size() >= 3 ? args.substr(2, args.size() - 3) : "";
        } else if (name == "PROGRAM_STOP") {
            s.what = step::kind::stop, s.note = note;
            steps.push_back(s);
        } else if (name == "DWELL") {
            s.what = step::kind::dwell, s.seconds = v.at(0) / (ms ? MS_PER_S : 1.0);
            steps.push_back(s);
        } else if (name == "STRAIGHT_TRAVERSE" || name == "STRAIGHT_FEED") {
            m.x = v.at(0), m.y = v.at(1), m.z = v.at(2);
            m.machine_z = m.z + g5x_z + g92_z + m.offset;
            m.machine_x = m.x + g5x_x, m.machine_y = m.y + g5x_y;
            s = m;
            s.what = name == "STRAIGHT_FEED" ? step::kind::feed : step::kind::traverse;
            steps.push_back(s);
        } else if (name == "PROGRAM_END") {
            s.what = step::kind::end;
            steps.push_back(s);
        } else if (name.ends_with("_FEED") || name.ends_with("_TRAVERSE") || name.ends_with("PROBE")
                   || name.ends_with("_TAP") || name.starts_with("ARC")) {
            ADD_FAILURE() << "an unexpected move: " << line;
        }
    }
    return steps;
}

// Writes the tool table, a length of its own for each tool, and the
// parameters that start rs274 in another work offset than j asks for.
void set_up_machine(const job& j)
{
    std::ofstream table("tools.tbl");
    for (long n = 1; n <= MAX_TOOLS; n++)   // rs274 reads a tool table in inches
        table << 'T' << n << " P" << n << " Z" << drilling::tool_length(j, n) / (j.mm ? 25.4 : 1.0) << " ;\n";
    std::ofstream var("machine.var");     // in ascending order of parameter
    var << ACTIVE_WCS_PARAMETER << '\t' << (j.wcs == LAST_WCS ? 1 : LAST_WCS - FIRST_WCS + 1) << "\n";
    for (int n = FIRST_WCS; n <= LAST_WCS; n++) {
        // G5n's origin at X n, Y -n/2, Z -(5 + n) inches from the machine's
        const int p = WCS_PARAMETERS + WCS_PARAMETER_STEP * (n - FIRST_WCS + 1);
        var << p << '\t' << n - FIRST_WCS + 1 << "\n"
            << p + 1 << '\t' << -(n - FIRST_WCS + 1) / 2.0 << "\n"
            << p + 2 << '\t' << -(5 + n - FIRST_WCS + 1) << "\n";
    }
}

// Runs rs274 in folder on its read.ngc, tools.tbl and machine.var, writing
// canon.txt there; true when it read the program. Its HOME is the folder:
// rs274 keeps its tool data in $HOME/.tool.mmap, which two runs with one
// HOME would share.
bool run_rs274(const std::filesystem::path& folder)
{
    const std::filesystem::path lib = std::filesystem::path(ZOLT_RS274).parent_path().parent_path() / "lib";
    support::run_options o;
    o.dir = folder;
    o.env = {"HOME=" + folder.string(), "LD_LIBRARY_PATH=" + lib.string()};
    const support::run_result r = support::run(ZOLT_RS274, {"-g", "-t", "tools.tbl", "-v", "machine.var", "read.ngc"}, o);
    support::write_file(folder / "canon.txt", r.err + r.out);     // "executing", or why not, first
    return r.status == 0;
}

// Runs zolt-gcode for j and rs274 on its program; returns the program.
std::string program_for(const job& j, std::string* canon, const std::vector<std::string>& extra = {})
{
    const support::run_result r = drilling::run_job(j, "prog.ngc", extra);
    EXPECT_EQ(r.status, 0) << j.why << ": " << r.err;
    const std::string program = support::read_file("prog.ngc");
    // rs274 knows no fanuc program number: that line is checked as text
    std::string read = program;
    if (j.ctl == drilling::control::fanuc) {
        const std::size_t second = read.find('\n') + 1;
        read.erase(second, read.find('\n', second) + 1 - second);
    }
    std::ofstream("read.ngc", std::ios::binary) << read;
    set_up_machine(j);
    const bool read_it = run_rs274(std::filesystem::current_path());
    EXPECT_TRUE(read_it) << j.why << ": rs274 refused the program:\n"
                         << support::read_file("canon.txt");
    *canon = support::read_file("canon.txt");
    return program;
}

bool have_rs274()
{
    return !std::string(ZOLT_RS274).empty() && !std::string(ZOLT_RS274).ends_with("NOTFOUND");
}

class Rs274 : public support::TempDirTest {};

TEST_F(Rs274, DrillsEveryHoleOnceWithItsToolSafely)
{
    if (!have_rs274())
        GTEST_SKIP() << "rs274 is not here; bash scripts/test fetches it";
    for (drilling::control c : {drilling::control::linuxcnc, drilling::control::fanuc})
        for (const job& j : drilling::jobs(c)) {
            std::string canon;
            const std::string program = program_for(j, &canon);
            drilling::check_text(j, program);
            const std::vector<step> steps = walk(canon, c == drilling::control::fanuc);
            drilling::check_steps(j, steps, true);
            if (::testing::Test::HasFailure()) {
                ADD_FAILURE() << "stopped after " << j.why << " for " << (c == drilling::control::fanuc ? "fanuc" : "linuxcnc")
                              << ":\n"
                              << program;
                return;
            }
        }
}

// Runs of rs274 at once, each in a folder that is its HOME, read their
// programs as one run alone does: nothing of one run's tool data reaches
// another. With one HOME for all, runs at once fail now and then ("Bus
// error", or a tool not found in the tool table).
TEST_F(Rs274, RunsAtOnceEachWithItsOwnHome)
{
    if (!have_rs274())
        GTEST_SKIP() << "rs274 is not here; bash scripts/test fetches it";
    constexpr int RUNS = 4;         // at once
    constexpr int ROUNDS = 10;
    const job j = drilling::jobs(drilling::control::linuxcnc).front();
    std::string canon;
    const std::string program = program_for(j, &canon);
    ASSERT_FALSE(::testing::Test::HasFailure()) << program;
    set_up_machine(j);              // rs274 wrote its parameters back: the first ones again
    const char* const INPUTS[] = {"read.ngc", "tools.tbl", "machine.var"};
    std::vector<std::string> inputs;
    for (const char* f : INPUTS)
        inputs.push_back(support::read_file(f));
    std::vector<std::filesystem::path> folders;
    for (int k = 0; k < RUNS; k++) {
        folders.push_back(dir / ("run" + std::to_string(k)));
        std::filesystem::create_directory(folders.back());
    }
    for (int round = 0; round < ROUNDS; round++) {
        for (const std::filesystem::path& f : folders)
            for (std::size_t i = 0; i < inputs.size(); i++)
                std::ofstream(f / INPUTS[i], std::ios::binary | std::ios::trunc) << inputs[i];
        std::vector<std::thread> runs;
        bool read[RUNS] = {};
        for (int k = 0; k < RUNS; k++)
            runs.emplace_back([&, k] { read[k] = run_rs274(folders[k]); });
        for (std::thread& t : runs)
            t.join();
        for (int k = 0; k < RUNS; k++) {
            const std::string got = support::read_file((folders[k] / "canon.txt").string());
            ASSERT_TRUE(read[k]) << "round " << round << ", run " << k << ":\n"
                                 << got;
            ASSERT_EQ(got, canon) << "round " << round << ", run " << k;
        }
    }
}

// --park: the last move of the program ends at X,Y in machine
// coordinates, whatever the work offset, after the retract.
TEST_F(Rs274, TheParkIsTheLastMoveInMachineCoordinates)
{
    if (!have_rs274())
        GTEST_SKIP() << "rs274 is not here; bash scripts/test fetches it";
    for (drilling::control c : {drilling::control::linuxcnc, drilling::control::fanuc})
        for (const job& j : drilling::jobs(c)) {
            if (j.wcs != 57 || !j.mm)
                continue;               // one job, in an offset far from the machine's origin
            std::string canon;
            program_for(j, &canon, {"--park", "-300,0.5"});
            const std::vector<step> steps = walk(canon, c == drilling::control::fanuc);
            const auto last = std::find_if(steps.rbegin(), steps.rend(), [](const step& s) {
                return s.what == step::kind::traverse || s.what == step::kind::feed;
            });
            ASSERT_NE(last, steps.rend()) << j.why;
            EXPECT_EQ(last->what, step::kind::traverse) << last->line;
            EXPECT_NEAR(last->machine_x, -300.0, 1e-4) << last->line;
            EXPECT_NEAR(last->machine_y, 0.5, 1e-4) << last->line;
            EXPECT_NEAR(last->machine_z, 0.0, 1e-4) << last->line << ": at the top of the travel";
        }
}

}  // namespace
