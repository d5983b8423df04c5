// Every grbl program of the jobs in drilling.h, read by a second reader
// that shares nothing with rs274 and expands no canned cycle: the npm
// package gcode-toolpath, run by node through grbl/read_grbl.js, which shows
// the real moves. Besides drilling::check_steps: only the words grbl
// takes, no cycle, no tool change, no length offset, and an M0 to fit each
// tool after the first.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drilling.h"
#include "gcode_fixture.h"
#include "support.h"

namespace {

using drilling::job;
using drilling::step;

constexpr const char* GRBL_READER = ZOLT_GRBL_READER "/read_grbl.js";
constexpr const char* TOOLPATH = ZOLT_GRBL_READER "/node_modules/gcode-toolpath";
constexpr const char* FIT_MARK = "FIT T";      // the stop that changes the tool

// The words grbl takes, as the parser reads them (numbers without their
// decimals); X, Y, Z, F, S and P take any value.
const std::set<std::string> GRBL_WORDS = {"G0", "G1", "G4", "G17", "G20", "G21", "G53", "G54", "G55", "G56",
                                          "G57", "G58", "G59", "G90", "G94", "M0", "M3", "M5", "M8", "M9", "M30"};
const std::set<char> VALUE_LETTERS = {'X', 'Y', 'Z', 'F', 'S', 'P'};

// Returns the tool a fitting stop names: "FIT T2: ..." is 2; 0 for
// another stop.
long fitted(const std::string& note)
{
    const std::size_t at = note.find(FIT_MARK);
    return at == std::string::npos ? 0 : std::strtol(note.c_str() + at + std::string(FIT_MARK).size(), nullptr, 10);
}

// Turns the reader's lines into the machine's steps; the words go to
// *words.
std::vector<step> walk(const std::string& said, std::vector<std::string>* words)
{
    std::vector<step> steps;
    step m;
    for (const std::string& line : support::lines_of(said)) {
        std::istringstream in(line);
        std::string what;
        in >> what;
        step s = m;
        s.line = line;
        std::string spindle, coolant;
        if (what == "WORD") {
            std::string w;
            in >> w;
            words->push_back(w);
            continue;
        }
        if (what == "MOVE") {
            std::string motion, wcs, units;
            in >> motion >> s.x >> s.y >> s.z >> s.f >> s.s >> spindle >> coolant >> wcs >> units;
            s.what = motion == "G1" ? step::kind::feed : step::kind::traverse;
            s.wcs = std::atoi(wcs.c_str() + 1);
        } else if (what == "STOP" || what == "END") {
            in >> spindle >> coolant;
            std::getline(in, s.note);
            if (!s.note.empty() && s.note[0] == ' ')
                s.note.erase(0, 1);
            s.what = what == "END" ? step::kind::end : fitted(s.note) > 0 ? step::kind::change
                                                                          : step::kind::stop;
            s.tool = fitted(s.note);
        } else if (what == "DWELL") {
            in >> s.seconds >> spindle >> coolant;
            s.what = step::kind::dwell;
        } else {
            ADD_FAILURE() << "the reader says: " << line;
            continue;
        }
        if (!spindle.empty()) {
            s.cw = spindle == "M3", s.ccw = spindle == "M4";
            s.flood = coolant.find("M8") != std::string::npos, s.mist = coolant.find("M7") != std::string::npos;
        }
        steps.push_back(s);
        if (s.what == step::kind::traverse || s.what == step::kind::feed)
            m = s;
    }
    return steps;
}

// Runs the reader on program; returns its steps, the words to *words.
std::vector<step> read_program(const std::string& program, std::vector<std::string>* words)
{
    support::write_file("read.nc", program);
    const support::run_result said = support::run(ZOLT_NODE, {GRBL_READER, "read.nc"});
    EXPECT_EQ(said.status, 0) << "the reader failed:\n"
                              << said.out << said.err;
    return walk(said.out + said.err, words);
}

// Fails for each word of words that grbl does not take.
void grbl_takes(const job& j, const std::vector<std::string>& words)
{
    for (const std::string& word : words)
        if (GRBL_WORDS.count(word) == 0 && VALUE_LETTERS.count(word[0]) == 0)
            ADD_FAILURE() << j.why << ": a word grbl does not take: " << word;
}

// Runs zolt-gcode for j, -o prog.nc and more; returns its run.
support::run_result run_job(const job& j, const std::vector<std::string>& more = {})
{
    return drilling::run_job(j, "prog.nc", more);
}

class Grbl : public support::TempDirTest {
protected:
    void SetUp() override
    {
        support::TempDirTest::SetUp();
        if (std::string(ZOLT_NODE).empty() || std::string(ZOLT_NODE).ends_with("NOTFOUND"))
            GTEST_SKIP() << "node is not here: scripts/packages lists it";
        if (!std::filesystem::exists(TOOLPATH))
            GTEST_SKIP() << "gcode-toolpath is not installed in " << ZOLT_GRBL_READER
                         << ": the test gcode.grbl_reader does";
    }
};

// One program per tool, as grbl's owners run them: each read on its own,
// each a whole program whose first stop names its tool, every hole of the
// report drilled once across the set.
TEST_F(Grbl, DrillsEveryHoleOnceWithMovesOnly)
{
    for (const job& j : drilling::jobs(drilling::control::grbl)) {
        const support::run_result r = run_job(j);
        ASSERT_EQ(r.status, 0) << j.why << ": " << r.err;
        std::vector<step> steps;
        std::string all;
        for (const std::string& name : support::lines_of(r.out)) {
            ASSERT_TRUE(name.starts_with("prog-T") && name.ends_with(".nc")) << j.why << ": " << name;
            const std::string program = support::read_file(name);
            all += program;
            std::vector<std::string> words;
            const std::vector<step> some = read_program(program, &words);
            grbl_takes(j, words);
            drilling::check_text(j, program);
            EXPECT_EQ(some.empty() ? 0 : some.front().wcs, j.wcs) << j.why << ": the first move in the work offset";
            // the first stop names the tool of the file's name
            const long named = std::strtol(name.c_str() + std::string("prog-T").size(), nullptr, 10);
            const auto first_stop = std::find_if(some.begin(), some.end(), [](const step& s) {
                return s.what == step::kind::change || s.what == step::kind::stop;
            });
            EXPECT_TRUE(first_stop != some.end() && first_stop->what == step::kind::change && first_stop->tool == named)
                << j.why << ": " << name << "'s first stop names T" << named;
            steps.insert(steps.end(), some.begin(), some.end());
        }
        drilling::check_steps(j, steps, false);
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "stopped after " << j.why << ":\n"
                          << all;
            return;
        }
    }
}

// The programs on standard output, one after another, each marked, are
// the files' bytes.
TEST_F(Grbl, StandardOutputTakesTheProgramsInTurn)
{
    const job j = drilling::jobs(drilling::control::grbl)[1];
    const support::run_result files = run_job(j);
    ASSERT_EQ(files.status, 0) << files.err;
    std::string want;
    int k = 0;
    const std::vector<std::string> names = support::lines_of(files.out);
    for (const std::string& name : names) {
        const std::string program = support::read_file(name);
        k++;
        EXPECT_EQ(support::lines_of(program).front(),
                  "(program " + std::to_string(k) + " of " + std::to_string(names.size()) + ": "
                      + name.substr(std::string("prog-").size(), name.find('.') - std::string("prog-").size()) + " drill "
                      + (k == 1 ? "10.0000)" : "20.0000)"))
            << name;
        want += program;
    }
    std::vector<std::string> args = {j.report_name, "-o", "-"};
    const std::vector<std::string> given = drilling::args_of(j);
    args.insert(args.end(), given.begin(), given.end());
    const support::run_result r = gcodetest::run_gcode(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, want);
}

// --one-program, for fixed-length tooling or a tool setter: one file, each
// later tool changed at the machine Z asked for, its stop saying which.
TEST_F(Grbl, OneProgramChangesAtTheMachinePosition)
{
    // clang-format off
    const struct { std::vector<std::string> more; const char* change; const char* why; } rows[] = {
        {{"--one-program"}, "G53 G0 Z0.0000", "machine Z0 by default"},
        {{"--one-program", "--tool-change-z", "-12.5"}, "G53 G0 Z-12.5000", "a change position below the top"},
    };
    // clang-format on
    job j;
    for (const job& k : drilling::jobs(drilling::control::grbl))
        if (k.spot_depth > 0.0 && k.first_tool == 5 && k.spot_tool == 0)
            j = k;                  // three drills from T5, spotted first
    for (const auto& row : rows) {
        const support::run_result r = run_job(j, row.more);
        ASSERT_EQ(r.status, 0) << row.why << ": " << r.err;
        EXPECT_EQ(r.out, "") << row.why << ": one file, no names";
        const std::string program = support::read_file("prog.nc");
        drilling::check_text(j, program);
        std::vector<std::string> words;
        const std::vector<step> steps = read_program(program, &words);
        grbl_takes(j, words);
        const std::vector<std::string> lines = support::lines_of(program);
        std::vector<long> named;
        for (std::size_t k = 0; k < lines.size(); k++) {
            const long t = fitted(lines[k]);
            if (t == 0)
                continue;
            named.push_back(t);
            const std::string before = named.size() == 1 ? "G0 Z25.0000" : row.change;
            EXPECT_EQ(lines[k - 1], before) << row.why << ": before " << lines[k];
            EXPECT_EQ(lines[k + 1] == "G0 Z25.0000", named.size() > 1) << row.why << ": after " << lines[k];
        }
        EXPECT_EQ(named, (std::vector<long>{8, 5, 6, 7})) << row.why << ": the spot drill, after T5 to T7, first";
    }
}

// One move of the drill at or below the R plane: what a cycle does.
struct move {
    bool feed;
    double x, y, z;
};

// The moves of the canonical commands of rs274 -g at or below z_most.
std::vector<move> rs274_moves(const std::string& canon, double z_most)
{
    std::vector<move> v;
    for (const std::string& line : support::lines_of(canon)) {
        const bool feed = line.find(" STRAIGHT_FEED(") != std::string::npos;
        const std::size_t open = line.find('(');
        if (!feed && line.find(" STRAIGHT_TRAVERSE(") == std::string::npos)
            continue;
        double x, y, z;
        if (std::sscanf(line.c_str() + open + 1, "%lf, %lf, %lf", &x, &y, &z) == 3 && z <= z_most + 1e-4)
            v.push_back({feed, x, y, z});
    }
    return v;
}

// Grbl's pecks are written out as LinuxCNC's interpreter expands the same
// canned cycle, move for move: the chip-breaking G73 and the G83 that
// comes out of the hole.
TEST_F(Grbl, PecksMoveAsLinuxcncExpandsItsCycle)
{
    if (std::string(ZOLT_RS274).empty() || std::string(ZOLT_RS274).ends_with("NOTFOUND"))
        GTEST_SKIP() << "rs274 is not here; bash scripts/test fetches it";
    // clang-format off
    const struct { std::vector<std::string> args; const char* why; } rows[] = {
        {{"--units", "mm", "--depth", "7.3", "--peck", "1.7", "--chip-break"}, "G73 in mm, the last peck short"},
        {{"--units", "mm", "--depth", "6", "--peck", "2", "--chip-break"}, "G73, the pecks to the depth exactly"},
        {{"--units", "in", "--depth", "0.4", "--peck", "0.07", "--chip-break", "--retract", "0.1", "--clearance", "1"},
         "G73 in inches, backing off 0.010"},
        {{"--units", "mm", "--depth", "7.3", "--peck", "1.7"}, "G83 in mm"},
    };
    // clang-format on
    std::ofstream("ZOLT.OUT", std::ios::binary) << gcodetest::EXAMPLE;
    // machine Z0 far above the part, so that only the cycles' moves lie at R or below
    std::ofstream("tools.tbl") << "T1 P1 Z0 ;\nT2 P2 Z0 ;\n";
    std::ofstream("machine.var") << "5220\t1\n5223\t-40\n";
    for (const auto& row : rows) {
        const bool mm = row.args[1] == "mm";
        const double r = mm ? 2.0 : 0.1;
        std::vector<std::string> common = row.args;
        for (const char* w : {"--feed", "50", "--spindle", "1000", "--peck-all"})
            common.push_back(w);
        std::vector<std::string> lc = common, gr = common;
        for (const char* w : {"-o", "prog.ngc"})
            lc.push_back(w);
        // the reader knows no machine coordinates: a change it takes to lie
        // above R keeps out of the cycles' moves
        for (const char* w : {"--control", "grbl", "--one-program", "--tool-change-z", "100", "-o", "prog.nc"})
            gr.push_back(w);
        ASSERT_EQ(gcodetest::run_gcode(lc).status, 0) << row.why;
        ASSERT_EQ(gcodetest::run_gcode(gr).status, 0) << row.why;
        // rs274 keeps its tool data in $HOME: this folder's own
        const std::filesystem::path here = std::filesystem::current_path();
        support::run_options o;
        o.dir = here;
        o.env = {"HOME=" + here.string(),
                 "LD_LIBRARY_PATH=" + (std::filesystem::path(ZOLT_RS274).parent_path().parent_path() / "lib").string()};
        const support::run_result canon =
            support::run(ZOLT_RS274, {"-g", "-t", "tools.tbl", "-v", "machine.var", "prog.ngc"}, o);
        ASSERT_EQ(canon.status, 0) << row.why << ": " << canon.err << canon.out;
        const std::vector<move> want = rs274_moves(canon.out, r);
        std::vector<std::string> words;
        std::vector<move> got;
        for (const step& s : read_program(support::read_file("prog.nc"), &words))
            if ((s.what == step::kind::feed || s.what == step::kind::traverse) && s.z <= r + 1e-4)
                got.push_back({s.what == step::kind::feed, s.x, s.y, s.z});
        ASSERT_EQ(got.size(), want.size()) << row.why << ":\n"
                                           << support::read_file("prog.nc");
        ASSERT_FALSE(want.empty()) << row.why;
        for (std::size_t k = 0; k < want.size(); k++) {
            EXPECT_EQ(got[k].feed, want[k].feed) << row.why << ": move " << k;
            EXPECT_NEAR(got[k].x, want[k].x, 1e-4) << row.why << ": move " << k;
            EXPECT_NEAR(got[k].y, want[k].y, 1e-4) << row.why << ": move " << k;
            EXPECT_NEAR(got[k].z, want[k].z, 1e-4) << row.why << ": move " << k;
        }
    }
}

}  // namespace
