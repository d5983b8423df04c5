// What the output tests share: the three programs that write through the
// output module, each as a row of one table, and runs of them as a user
// makes them: in the test's folder, answers on standard input, standard
// output and standard error on pipes (so that a file-size limit or a closed
// descriptor touches the output alone).
#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"

namespace outputtest {

// A program that writes through the output module, with what one run of it
// needs.
struct program {
    const char* label;      // names the row: zolt, draw_svg, draw_dxf, gcode, fit
    const char* bin;        // the built program
    const char* progname;   // the first word of its messages; null for zolt, which has its own
    const char* output;     // the name it writes in the test's folder
    bool reads_data;        // it reads ZOLT.DAT, not a report
    std::vector<std::string> args;  // its command line, less "-o OUTPUT"
};

// zolt, zolt-draw (SVG and DXF), zolt-gcode and zolt-fit.
const std::vector<program>& programs();

// Returns the program's command line with name as its output: "-o name" for
// the companions (zolt-draw's with its --format, so that any name will do);
// zolt always writes ZOLT.OUT.
std::vector<std::string> args_for(const program& p, const std::string& name);

// zolt alone, the first of programs(); and whether a row is it.
const program& zolt();
bool is_zolt(const program& p);

// zolt-draw (SVG and DXF), zolt-gcode and zolt-fit: those that take "-o -" for
// standard output and name their output on the command line.
const std::vector<program>& companions();

// The bytes a program writes with the inputs the fixture gives it: zolt's
// golden report for examples/ZOLT.DAT with the defaults; for the others,
// what a plain run writes into a new file of a folder of its own.
const std::string& reference(const program& p);

// Runs as support runs them, each of a program row: zolt's answers on its
// standard input unless the options give another.
using support::child;
using support::EXIT_CANNOT_PREPARE;
using support::finish;
using support::read_until;
using support::run_options;
using support::status_text;
using support::wait_stopped;
using outcome = support::run_result;

// Starts p in the current folder with name as its output and writes its
// input, leaving its standard input open.
child start(const program& p, const std::string& name, const run_options& o);

// One whole run: start, the input, finish.
outcome run(const program& p, const std::string& name, const run_options& o = {});

// The environment that preloads the test shim with one more setting.
std::vector<std::string> shim(const std::string& setting);

// ASAN_OPTIONS for a run where the program itself must meet a fault signal
// (SIGSEGV, SIGBUS, SIGFPE), which a sanitizer's runtime would otherwise
// take first; extra is appended.
std::string faults_to_the_program(const std::string& extra = "");

// Whether the programs are built with a sanitizer: it cannot run under a
// limit on the address space.
bool sanitized();

// For run_options::prepare: in the child, when the test runs as root, drops
// to the user nobody (no other group); false when it cannot. Runs as it is
// otherwise.
bool as_nobody();

// The user nobody's ids; false when there is none.
bool nobody_ids(uid_t* uid, gid_t* gid);

// The same environment with the shim at another path.
std::vector<std::string> shim_at(const std::string& path, const std::string& setting);

// What a run as another user needs, where that user can reach it: the
// program and the shim copied into a folder of the test's own (mode 0755)
// under the temp folder, removed with the kit. The build tree may lie in a
// folder that only its owner can enter.
class foreign_kit {
public:
    explicit foreign_kit(const program& p);
    ~foreign_kit();
    foreign_kit(const foreign_kit&) = delete;
    foreign_kit& operator=(const foreign_kit&) = delete;

    const program& prog() const { return copy; }     // p, run from its copy
    std::vector<std::string> shim(const std::string& setting) const;
    // Returns true when a child that has run become can reach the copies
    // and folder; false, with the reason in *why, when it cannot.
    bool reachable(const std::function<bool()>& become, const std::filesystem::path& folder,
                   std::string* why) const;

private:
    std::filesystem::path dir;
    std::string bin;
    std::string shim_path;
    program copy;
};

// Whether a run exited with status, or a signal ended it.
bool exited(const outcome& r, int status);
bool killed_by(const outcome& r, int sig);

// What p says, on standard output and standard error, when its output name
// cannot be opened, or cannot be written, for the cause err.
struct said {
    std::string out;
    std::string err;
};
said open_failure(const program& p, const std::string& name, int err);
said write_failure(const program& p, const std::string& name, int err);
// What a run that writes its output says.
said success(const program& p);

// The names in a folder, sorted; and those of them that are scratch files
// of the file base (".base.XXXXXX").
std::vector<std::string> names_in(const std::filesystem::path& folder);
std::vector<std::string> scratch_files(const std::filesystem::path& folder, const std::string& base);

// The permission bits of a file, links followed.
unsigned mode_of(const std::filesystem::path& p);

// Makes a device node or a FIFO; false when this machine lets the test
// make none (then the test skips).
bool make_char_device(const std::string& name, unsigned major, unsigned minor);

// Each test of a program starts in a fresh folder holding the program's
// inputs: ZOLT.DAT for zolt, the report ZOLT.OUT for the others.
class ProgramTest : public support::TempDirTest, public ::testing::WithParamInterface<program> {
protected:
    void SetUp() override;

    // Empties the folder back to the program's inputs.
    void fresh() const;

    const program& p() const { return GetParam(); }
};

// Shows a program row by its label in GoogleTest's messages.
void PrintTo(const program& p, std::ostream* os);

// The label of a program row, for test names.
std::string label_of(const ::testing::TestParamInfo<program>& info);

}  // namespace outputtest
