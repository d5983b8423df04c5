// zolt-draw's run called in the test's own process, as a fuzzer calls it:
// the bytes, the messages and the status of the built program, however
// often it runs.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "draw/draw.h"
#include "draw_fixture.h"
#include "support.h"

namespace {

using support::read_file;
using support::write_file;

class DrawRun : public support::TempDirTest {};

// Calls draw::run on args as main would; sets *out and *err to what it
// wrote on standard output and said on standard error.
int run_here(std::vector<std::string> args, std::string* out, std::string* err)
{
    std::vector<char*> argv = {const_cast<char*>(draw::PROGNAME)};
    for (std::string& a : args)
        argv.push_back(a.data());
    const int argc = static_cast<int>(argv.size());
    argv.push_back(nullptr);
    int status = -1;
    *err = support::capture_stderr([&] { *out = support::capture_stdout([&] { status = draw::run(argc, argv.data()); }); });
    return status;
}

struct RunCase {
    std::vector<std::string> args;
    const char* file;       // what it writes; null for nothing
    int status;
    const char* why;
};

// clang-format off
const RunCase RUN_CASES[] = {
    {{"-o", "part.svg"}, "part.svg", 0, "a sheet, and a warning for each overlap"},
    {{"-o", "part.dxf", "--start-angle", "30"}, "part.dxf", 0, "the DXF, turned"},
    {{"-o", "part.pdf", "--units", "in"}, "part.pdf", 0, "a PDF"},
    {{"-o", "holes.csv", "--centre", "1,2"}, "holes.csv", 0, "the table, moved"},
    {{"--units", "in", "--scale", "10:1"}, nullptr, 1, "a sheet that does not fit"},
    {{"missing.out"}, nullptr, 1, "no report"},
    {{"--paper", "b5"}, nullptr, 2, "a usage error"},
    {{"--help"}, nullptr, 0, "the help"},
    {{"-o", "-", "--format", "dxf"}, nullptr, 0, "standard output"},
};
// clang-format on

TEST_F(DrawRun, AsTheProgramDoesEveryTime)
{
    write_file("ZOLT.OUT", drawtest::BIG_HOLE);
    for (const RunCase& row : RUN_CASES) {
        if (std::string(row.why) == "a PDF" && !draw::PDF_BUILT)
            continue;
        const drawtest::run_result want = drawtest::run_draw(row.args);
        ASSERT_EQ(want.status, row.status) << row.why << ": " << want.err;
        const std::string drawn = row.file != nullptr ? read_file(row.file) : "";
        for (int k = 1; k <= 2; k++) {
            if (row.file != nullptr)
                std::filesystem::remove(row.file);
            std::string out;
            std::string err;
            EXPECT_EQ(run_here(row.args, &out, &err), row.status) << row.why << ", run " << k;
            EXPECT_EQ(out, want.out) << row.why << ", run " << k;
            EXPECT_EQ(err, want.err) << row.why << ", run " << k;
            EXPECT_EQ(row.file != nullptr ? read_file(row.file) : "", drawn) << row.why << ", run " << k;
        }
    }
    EXPECT_FALSE(std::filesystem::exists("ZOLT.SVG")) << "no row draws to the default";
}

}  // namespace
