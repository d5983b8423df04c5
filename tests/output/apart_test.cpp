// No output may take the place of a file the run reads: the report, the
// data file beside it (whose title the drawing and the program carry), or
// zolt's own ZOLT.DAT through a link. Each is refused before anything is
// written, under any name that leads to it.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "output_fixture.h"

namespace {

namespace fs = std::filesystem;

using support::read_file;
using support::write_file;

using outputtest::exited;
using outputtest::is_zolt;
using outputtest::ProgramTest;
using outputtest::run;
using outputtest::status_text;

const std::string SAMPLE_DATA = support::read_file(std::string(ZOLT_GOLDEN_DIR) + "/sample_defaults/before/ZOLT.DAT");

struct ApartCase {
    const char* input;      // the file the output's name leads to
    bool hard;              // a hard link to it, not a symbolic one
    bool only_reports;      // for the programs that read a report
    const char* names;      // what the message says it would overwrite
    const char* why;
};
// clang-format off
const ApartCase APART_CASES[] = {
    {"ZOLT.DAT", false, false, "the data file", "a link to the data file"},
    {"ZOLT.DAT", true, false, "the data file", "a hard link to it: the same file under another name"},
    {"ZOLT.OUT", false, true, "the report", "a link to the report read"},
};
// clang-format on

using Apart = ProgramTest;

TEST_P(Apart, OutputThatNamesAnInputIsRefused)
{
    for (const ApartCase& c : APART_CASES) {
        SCOPED_TRACE(c.why);
        if (c.only_reports && p().reads_data)
            continue;
        fresh();
        // the data file is there for every program, as zolt leaves it
        write_file("ZOLT.DAT", SAMPLE_DATA);
        // zolt writes ZOLT.OUT: that name is the link
        const std::string name = is_zolt(p()) ? "ZOLT.OUT" : p().output;
        if (is_zolt(p()))
            fs::remove(name);
        if (c.hard)
            fs::create_hard_link(c.input, name);
        else
            fs::create_symlink(c.input, name);
        const std::string before = read_file(c.input);
        const outputtest::outcome r = run(p(), name);
        if (is_zolt(p())) {
            EXPECT_TRUE(exited(r, 1)) << status_text(r.status);
            EXPECT_EQ(r.out, "FAILED TO OPEN OUTPUT FILE: ZOLT.OUT\n\a") << "before the first question";
        } else {
            EXPECT_TRUE(exited(r, 2)) << status_text(r.status) << ": a usage error, as for the report itself";
            EXPECT_EQ(r.err, std::string(p().progname) + ": output '" + name + "' would overwrite " + c.names + "\n");
        }
        EXPECT_EQ(read_file(c.input), before) << "the input is untouched";
        for (const fs::directory_entry& e : fs::directory_iterator(dir))
            EXPECT_NE(e.path().filename().string()[0], '.') << "a scratch file is left: " << e.path();
    }
}

// zolt-draw and zolt-gcode: the programs that read a report.
std::vector<outputtest::program> report_readers()
{
    std::vector<outputtest::program> rows;
    for (const outputtest::program& p : outputtest::programs())
        if (!p.reads_data)
            rows.push_back(p);
    return rows;
}

using ApartElsewhere = ProgramTest;

TEST_P(ApartElsewhere, DataFileBesideAReportElsewhereIsRefusedToo)
{
    fs::create_directory("flange");
    fs::copy_file("ZOLT.OUT", "flange/ZOLT.OUT");
    write_file("flange/ZOLT.DAT", SAMPLE_DATA);
    std::vector<std::string> args = outputtest::args_for(p(), "flange/ZOLT.DAT");
    args.insert(args.begin(), "flange/ZOLT.OUT");
    const support::run_result r = support::run(p().bin, args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, std::string(p().progname) + ": output 'flange/ZOLT.DAT' would overwrite the data file\n");
    EXPECT_EQ(read_file("flange/ZOLT.DAT"), SAMPLE_DATA);
}

INSTANTIATE_TEST_SUITE_P(Programs, Apart, ::testing::ValuesIn(outputtest::programs()), outputtest::label_of);
INSTANTIATE_TEST_SUITE_P(Readers, ApartElsewhere, ::testing::ValuesIn(report_readers()), outputtest::label_of);

}  // namespace
