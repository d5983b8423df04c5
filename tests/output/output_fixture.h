// What the output tests share: the three programs that write through the
// output module, each as a row of one table, and runs of them as a user
// makes them: in the test's folder, answers on standard input, standard
// output and standard error on pipes (so that a file-size limit or a closed
// descriptor touches the output alone).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <sys/types.h>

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
// the companions; zolt always writes ZOLT.OUT.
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

struct run_options {
    std::optional<std::string> input;   // standard input, then its end; zolt's answers unless given
    std::vector<std::string> env;       // NAME=VALUE, added to the environment
    std::function<bool()> prepare;      // in the child just before the exec; false when it cannot
    int drain = -1;                     // the reading end of a FIFO, read alongside the run
};

struct outcome {
    int wstatus = 0;        // as waitpid gives it
    std::string out;        // standard output
    std::string err;        // standard error
    std::string drained;    // what came through the FIFO of run_options::drain
};

// A program started with pipes on its standard input and outputs.
struct child {
    pid_t pid;
    int to;                 // its standard input
    int from;               // its standard output
    int errors;             // its standard error
};

constexpr int EXIT_CANNOT_PREPARE = 126;    // the child could not set itself up

// Starts p in the current folder with name as its output and writes its
// input, leaving its standard input open.
child start(const program& p, const std::string& name, const run_options& o);

// Reads the child's standard output onto *out until it ends with text.
// Returns false when the output ends first.
bool read_until(const child& c, const std::string& text, std::string* out);

// Returns once the child has stopped (true) or ended (false).
bool wait_stopped(const child& c);

// Ends the child's input, reads the rest of its outputs (and of the FIFO
// drain) and waits for it, out holding what was already read.
outcome finish(const child& c, std::string out, int drain = -1);

// One whole run: start, the input, finish.
outcome run(const program& p, const std::string& name, const run_options& o = {});

// The environment that preloads the test shim with one more setting.
std::vector<std::string> shim(const std::string& setting);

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

// The status text of a run, for failure messages.
std::string status_text(int wstatus);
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

// Returns the bytes of the file name; empty when it is no file or none.
std::string contents(const std::filesystem::path& name);

// The label of a program row, for test names.
std::string label_of(const ::testing::TestParamInfo<program>& info);

}  // namespace outputtest
