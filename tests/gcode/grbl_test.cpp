// Every grbl program of the jobs in drilling.h, read by a second reader
// that shares nothing with rs274 and expands no canned cycle: the npm
// package gcode-toolpath, run by node through grbl/read_grbl.js, which shows
// the real moves. Besides drilling::check_steps: only the words grbl
// takes, no cycle, no tool change, no length offset, and an M0 to fit each
// tool after the first.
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
const std::set<std::string> GRBL_WORDS = {"G0", "G1", "G4", "G17", "G20", "G21", "G54", "G55", "G56", "G57",
                                          "G58", "G59", "G90", "G94", "M0", "M3", "M5", "M8", "M9", "M30"};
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
            in >> s.seconds;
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

class Grbl : public support::TempDirTest {};

TEST_F(Grbl, DrillsEveryHoleOnceWithMovesOnly)
{
    if (std::string(ZOLT_NODE).empty() || std::string(ZOLT_NODE).ends_with("NOTFOUND"))
        GTEST_SKIP() << "node is not here: scripts/packages lists it";
    if (!std::filesystem::exists(TOOLPATH))
        GTEST_SKIP() << "gcode-toolpath is not installed in " << ZOLT_GRBL_READER << ": the test gcode.grbl_reader does";
    for (const job& j : drilling::jobs(drilling::control::grbl)) {
        const std::filesystem::path folder = std::filesystem::path(j.report_name).parent_path();
        if (!folder.empty())
            std::filesystem::create_directories(folder);
        std::ofstream(j.report_name, std::ios::binary) << j.report;
        std::vector<std::string> args = {j.report_name, "-o", "prog.nc"};
        const std::vector<std::string> more = drilling::args_of(j);
        args.insert(args.end(), more.begin(), more.end());
        const support::run_result r = gcodetest::run_gcode(args);
        ASSERT_EQ(r.status, 0) << j.why << ": " << r.err;
        const std::string program = support::read_file("prog.nc");
        const support::run_result said = support::run(ZOLT_NODE, {GRBL_READER, "prog.nc"});
        ASSERT_EQ(said.status, 0) << j.why << ": the reader failed:\n"
                                  << said.out << said.err;
        std::vector<std::string> words;
        const std::vector<step> steps = walk(said.out + said.err, &words);
        for (const std::string& word : words)
            if (GRBL_WORDS.count(word) == 0 && VALUE_LETTERS.count(word[0]) == 0)
                ADD_FAILURE() << j.why << ": a word grbl does not take: " << word;
        EXPECT_EQ(steps.empty() ? 0 : steps.front().wcs, j.wcs) << j.why << ": the first move in the work offset";
        drilling::check_text(j, program);
        drilling::check_steps(j, steps, false);
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "stopped after " << j.why << ":\n"
                          << program;
            return;
        }
    }
}

}  // namespace
