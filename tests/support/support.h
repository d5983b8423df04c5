// What the tests share: a fresh working folder per test, files read and
// written whole, the console's standard streams captured and fed, runs of
// the built programs as a user would run them, and the reports those
// programs read.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include <gtest/gtest.h>

// Files, folders, the standard streams and runs of programs.
namespace support {

// Each test runs in a fresh folder under the system's temp folder, which is
// the current directory for the test's duration and removed afterwards.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path dir;

private:
    std::filesystem::path old_cwd;
};

// Makes a fresh, empty folder under the system's temp folder and returns it.
std::filesystem::path make_temp_dir();

// Returns the bytes of the file p; empty when it is no regular file (links
// followed), so that a FIFO or a device is never read, or none.
std::string read_file(const std::filesystem::path& p);

// Writes bytes to the file p, replacing it.
void write_file(const std::filesystem::path& p, const std::string& bytes);

// Splits text into its lines, without their line feeds.
std::vector<std::string> lines_of(const std::string& text);

// Copies a folder tree as it is, symbolic links as links.
void copy_tree(const std::filesystem::path& from, const std::filesystem::path& to);

// Returns a listing of a folder tree, one entry a line with its kind and
// bytes (or link target), in name order, for comparing two trees.
std::string describe_tree(const std::filesystem::path& root);

// Runs f with standard output sent to a file and returns what it wrote.
std::string capture_stdout(const std::function<void()>& f);

// The same for standard error.
std::string capture_stderr(const std::function<void()>& f);

// Makes standard input read text; an empty text is an immediate end of input.
// The input stays in force until the next call or until end_stdin().
void feed_stdin(const std::string& text);

// Puts standard input back on /dev/null.
void end_stdin();

// How a program is run: its standard input, standard output and standard
// error on pipes (so that a file-size limit or a closed descriptor touches
// its own output alone), every other descriptor closed, the signals as a
// shell leaves them, no core file.
struct run_options {
    std::optional<std::string> input;   // standard input, then its end; none: empty, or a caller's default
    std::filesystem::path dir;          // where it runs; empty: the current folder
    std::vector<std::string> env;       // NAME=VALUE, added to the environment
    std::function<bool()> prepare;      // in the child just before the exec; false when it cannot
    int drain = -1;                     // a descriptor (a FIFO's reading end) read alongside the run
};

// What a run left.
struct run_result {
    int status = -1;        // the exit status; 128 + the signal's number when a signal ended it
    std::string out;        // standard output
    std::string err;        // standard error
    std::string drained;    // what came through run_options::drain
};

// A program started, with pipes on its standard input and outputs.
struct child {
    pid_t pid;
    int to;                 // its standard input
    int from;               // its standard output
    int errors;             // its standard error
};

constexpr int EXIT_CANNOT_PREPARE = 126;    // the child could not set itself up
constexpr int EXIT_CANNOT_EXEC = 127;       // nor start the program, as a shell says it
constexpr int KILLED_STATUS = 128;          // a run's status when a signal ended it, less the signal

// Starts bin with args as o says and writes o.input, leaving its standard
// input open.
child start(const char* bin, const std::vector<std::string>& args, const run_options& o);

// Reads the child's standard output onto *out until it ends with text.
// Returns false when the output ends first.
bool read_until(const child& c, const std::string& text, std::string* out);

// Returns once the child has stopped (true) or ended (false).
bool wait_stopped(const child& c);

// Ends the child's input, reads the rest of its outputs (and of the
// descriptor drain) and waits for it, out holding what was already read.
run_result finish(const child& c, std::string out = "", int drain = -1);

// One whole run: start, the input, finish.
run_result run(const char* bin, const std::vector<std::string>& args, const run_options& o = {});

// A whole run of the built zolt in dir, input on standard input.
run_result run_zolt(const std::filesystem::path& dir, const std::string& input,
                    const std::vector<std::string>& args = {});

// The status of a run in words, for failure messages.
std::string status_text(int status);

}  // namespace support

// Reports to read and ways to spoil them, for the tests of the report
// library and of the companion programs.
namespace reporttest {

// The report zolt writes for holes 10, 20 and 10 on a bolt circle of 100;
// inline, so that tables of other files built from it find it made.
inline const std::string EXAMPLE =
    "Bolt circle diameter = 100.0000\n"
    "Hole-to-hole spacing = 91.3300\n"
    "\n"
    "N, hole diameter, x, y, angle(deg))\n"
    "\n"
    " 0, 10.0000, +50.0000, +0.0000, 0.0000\n"
    " 1, 20.0000, -26.4461, +42.4335, 121.9326\n"
    " 2, 10.0000, -22.0242, -44.8880, 243.8652\n"
    "\n"
    "Theoretical minimum stock diameter = 120.0000\n"
    "Recommended stock diameter = 302.6600\n";

// The report zolt writes for examples/ZOLT.DAT with the defaults (spacing
// 0.1, the least bolt circle): inches, four diameters, the 0.5312 five times.
inline const std::string SAMPLE =
    "Bolt circle diameter = 1.5450\n"
    "Hole-to-hole spacing = 0.1000\n"
    "\n"
    "N, hole diameter, x, y, angle(deg))\n"
    "\n"
    " 0, 0.5312, +0.7725, +0.0000, 0.0000\n"
    " 1, 0.5312, +0.5205, +0.5708, 47.6370\n"
    " 2, 0.2500, +0.0744, +0.7689, 84.4762\n"
    " 3, 0.5312, -0.4015, +0.6600, 121.3154\n"
    " 4, 0.5312, -0.7582, +0.1480, 168.9523\n"
    " 5, 0.3750, -0.6654, -0.3924, 210.5265\n"
    " 6, 0.5312, -0.2374, -0.7351, 252.1007\n"
    " 7, 0.6875, +0.4546, -0.6246, 306.0504\n"
    "\n"
    "Theoretical minimum stock diameter = 2.2325\n"
    "Recommended stock diameter = 2.4325\n";

// Eight holes of 0.5 at spacing 0.1: one tool, and residues of zero that
// the report writes "-0.0000".
inline const std::string EQUAL =
    "Bolt circle diameter = 1.5510\n"
    "Hole-to-hole spacing = 0.1000\n"
    "\n"
    "N, hole diameter, x, y, angle(deg))\n"
    "\n"
    " 0, 0.5000, +0.7755, +0.0000, 0.0000\n"
    " 1, 0.5000, +0.5484, +0.5484, 45.0000\n"
    " 2, 0.5000, -0.0000, +0.7755, 90.0000\n"
    " 3, 0.5000, -0.5484, +0.5484, 135.0000\n"
    " 4, 0.5000, -0.7755, -0.0000, 180.0000\n"
    " 5, 0.5000, -0.5484, -0.5484, 225.0000\n"
    " 6, 0.5000, +0.0000, -0.7755, 270.0000\n"
    " 7, 0.5000, +0.5484, -0.5484, 315.0000\n"
    "\n"
    "Theoretical minimum stock diameter = 2.0510\n"
    "Recommended stock diameter = 2.2510\n";

// Holes 14, 6, 10, 14, 6, 10 at spacing 5 on a bolt circle of 80, as zolt
// writes it: three diameters, none of them in ascending order around the ring.
inline const std::string THREE_SIZES =
    "Bolt circle diameter = 80.0000\n"
    "Hole-to-hole spacing = 31.8531\n"
    "\n"
    "N, hole diameter, x, y, angle(deg))\n"
    "\n"
    " 0, 14.0000, +40.0000, +0.0000, 0.0000\n"
    " 1, 6.0000, +19.9963, +34.6432, 60.0061\n"
    " 2, 10.0000, -18.2307, +35.6039, 117.1143\n"
    " 3, 14.0000, -40.0000, -0.0000, 180.0000\n"
    " 4, 6.0000, -19.9963, -34.6432, 240.0061\n"
    " 5, 10.0000, +18.2307, -35.6039, 297.1143\n"
    "\n"
    "Theoretical minimum stock diameter = 94.0000\n"
    "Recommended stock diameter = 157.7063\n";

// 20, 5, 5, 5 at spacing 1, as zolt writes it. By hand, from the report's
// figures: hole 0 (radius 10 at 6.1883, 0) and hole 1 (radius 2.5 at
// -3.3782, 5.1849) stand sqrt(9.5665^2 + 5.1849^2) = 10.8812 apart, so they
// overlap by 12.5 - 10.8812 = 1.6188; hole 3 is its mirror image; hole 2, at
// -6.1883, is 12.3766 from hole 0: 0.1234. Holes 1, 2 and 3 are clear of one
// another.
inline const std::string BIG_HOLE =
    "Bolt circle diameter = 12.3767\n"
    "Hole-to-hole spacing = 1.0000\n"
    "\n"
    "N, hole diameter, x, y, angle(deg))\n"
    "\n"
    " 0, 20.0000, +6.1883, +0.0000, 0.0000\n"
    " 1, 5.0000, -3.3782, +5.1849, 123.0862\n"
    " 2, 5.0000, -6.1883, -0.0000, 180.0000\n"
    " 3, 5.0000, -3.3782, -5.1849, 236.9138\n"
    "\n"
    "Theoretical minimum stock diameter = 32.3767\n"
    "Recommended stock diameter = 34.3767\n";

// Returns text with its line n (from 1) replaced by line; with no line when
// line is null.
std::string with_line(const std::string& text, int n, const char* line);

// Returns text with line inserted ahead of its line n (from 1).
std::string with_line_before(const std::string& text, int n, const char* line);

// Returns a report of n holes in the form zolt writes: hole i has diameter
// 1 + i % 5 at x = i - 50, y = (7 i) % 23 - 11; the recommended stock
// diameter is 200, so that it bounds the part.
std::string report_of(int n);

// Returns a ZOLT.DAT of the diameters d, one a line after the start mark,
// each in full (%.17g), so that zolt reads back the very doubles.
std::string data_of(const std::vector<double>& d);

}  // namespace reporttest
