// Whole runs of each program whose output is no regular file: a device, a
// FIFO, a descriptor's link, standard output. Each is written where it is
// and stays what it was. Device nodes are made in the test's folder.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "output_fixture.h"

namespace {

using support::read_file;
using support::write_file;

namespace fs = std::filesystem;

using outputtest::exited;
using outputtest::killed_by;
using outputtest::make_char_device;
using outputtest::ProgramTest;
using outputtest::reference;
using outputtest::run;
using outputtest::run_options;
using outputtest::status_text;

constexpr unsigned MEM_MAJOR = 1;   // Linux's memory devices
constexpr unsigned NULL_MINOR = 3;  // takes every byte
constexpr unsigned FULL_MINOR = 7;  // takes none: "No space left on device"

// Returns true when name (no link followed) is the character device major, minor.
bool is_device(const char* name, unsigned major_no, unsigned minor_no)
{
    struct stat st = {};
    return lstat(name, &st) == 0 && S_ISCHR(st.st_mode) && major(st.st_rdev) == major_no
        && minor(st.st_rdev) == minor_no;
}

using InPlace = ProgramTest;
using PdfFailure = support::TempDirTest;

TEST_P(InPlace, DeviceStaysADevice)
{
    const struct {
        bool via_link;
        const char* why;
    } rows[] = {
        {false, "a device node at the output's name"},
        {true, "a link to a device node"},
    };
    for (const auto& c : rows) {
        SCOPED_TRACE(c.why);
        fresh();
        const char* node = c.via_link ? "sink" : p().output;
        if (!make_char_device(node, MEM_MAJOR, NULL_MINOR))
            GTEST_SKIP() << "no device node can be made here";
        if (c.via_link)
            fs::create_symlink(node, p().output);
        const std::vector<std::string> before = outputtest::names_in(dir);
        const outputtest::outcome r = run(p(), p().output);
        EXPECT_TRUE(exited(r, 0)) << status_text(r.status) << ": " << r.err;
        EXPECT_EQ(r.out, outputtest::success(p()).out);
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(is_device(node, MEM_MAJOR, NULL_MINOR)) << "still the device, never a file renamed over it";
        EXPECT_EQ(fs::is_symlink(p().output), c.via_link);
        EXPECT_EQ(outputtest::names_in(dir), before) << "no scratch file";
    }
}

TEST_P(InPlace, FifoReaderGetsTheWholeOutput)
{
    ASSERT_EQ(mkfifo(p().output, 0644), 0);
    // opened without waiting; the program's open finds a reader
    const int fifo = open(p().output, O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fifo, 0);
    run_options o;
    o.drain = fifo;
    const outputtest::outcome r = run(p(), p().output, o);
    close(fifo);
    EXPECT_TRUE(exited(r, 0)) << status_text(r.status) << ": " << r.err;
    EXPECT_EQ(r.out, outputtest::success(p()).out);
    EXPECT_EQ(r.drained, reference(p()));
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(p().output)));
    EXPECT_TRUE(outputtest::scratch_files(dir, p().output).empty());
}

// Puts the file "captured" on descriptor 3 of the child, where its links lead.
bool capture_on_3()
{
    const int fd = open("captured", O_WRONLY);
    return fd >= 0 && dup2(fd, 3) == 3;
}

TEST_P(InPlace, DescriptorLinksAreWrittenInPlace)
{
    // what the link's text says ("/work/x/captured", or "pipe:[1234]" for a
    // pipe) is no name to make a scratch file beside
    for (const char* text : {"/proc/self/fd/3", "/dev/fd/3"}) {
        SCOPED_TRACE(text);
        fresh();
        if (!fs::is_directory(fs::path(text).parent_path())) {
            std::printf("skipped: %s: no such folder here\n", text);
            continue;
        }
        write_file("captured", std::string(reference(p()).size() * 2, 'x'));   // longer than the output
        fs::create_symlink(text, p().output);
        const std::vector<std::string> before = outputtest::names_in(dir);
        run_options o;
        o.prepare = capture_on_3;
        const outputtest::outcome r = run(p(), p().output, o);
        EXPECT_TRUE(exited(r, 0)) << status_text(r.status) << ": " << r.err;
        EXPECT_EQ(read_file("captured"), reference(p())) << "written from the start, the rest cut off";
        EXPECT_EQ(fs::read_symlink(p().output).string(), text);
        EXPECT_EQ(outputtest::names_in(dir), before) << "no scratch file";
    }
}

TEST_P(InPlace, FullDeviceFailsNamingTheOutputAsGiven)
{
    const struct {
        bool via_link;
        const char* why;
    } rows[] = {
        {false, "the device at the output's name"},
        {true, "a link to it: the message names the link, as the user gave it"},
    };
    for (const auto& c : rows) {
        SCOPED_TRACE(c.why);
        fresh();
        const char* node = c.via_link ? "disk" : p().output;
        if (!make_char_device(node, MEM_MAJOR, FULL_MINOR))
            GTEST_SKIP() << "no device node can be made here";
        if (c.via_link)
            fs::create_symlink(node, p().output);
        const outputtest::outcome r = run(p(), p().output);
        EXPECT_TRUE(exited(r, 1)) << status_text(r.status);
        const outputtest::said want = outputtest::write_failure(p(), p().output, ENOSPC);
        EXPECT_EQ(r.out, want.out);
        EXPECT_EQ(r.err, want.err);
        EXPECT_TRUE(is_device(node, MEM_MAJOR, FULL_MINOR));
    }
}

bool stdout_on_closed_pipe_sigpipe_ignored();

TEST_F(PdfFailure, TheMessageNamesTheWritesOwnCause)
{
    if (!ZOLT_DRAW_PDF)
        GTEST_SKIP() << "this zolt-draw was built without cairo";
    write_file("ZOLT.OUT", reporttest::SAMPLE);
    if (!make_char_device("full", MEM_MAJOR, FULL_MINOR))
        GTEST_SKIP() << "no device node can be made here";
    const outputtest::program pdf = {"draw_pdf", ZOLT_DRAW_BIN, "zolt-draw", "part.pdf", false, {"--units", "in"}};
    struct {
        const char* name;
        std::vector<std::string> env;
        bool (*prepare)();
        const char* says;
        const char* why;
    } rows[] = {
        {"full", {}, nullptr, "full: No space left on device", "written in place on a full device"},
        {"part.pdf", outputtest::shim("ZOLT_SHIM_SCRATCH_DEVICE=" + (dir / "full").string()), nullptr,
         "part.pdf: No space left on device", "the scratch file on a full disk"},
        {"-", {}, stdout_on_closed_pipe_sigpipe_ignored, "standard output: Broken pipe", "a closed pipe, SIGPIPE ignored"},
    };
    for (const auto& c : rows) {
        SCOPED_TRACE(c.why);
        run_options o;
        o.env = c.env;
        if (c.prepare != nullptr)
            o.prepare = c.prepare;
        outputtest::program p = pdf;
        p.args = {"--format", "pdf", "--units", "in"};
        const outputtest::outcome r = run(p, c.name, o);
        EXPECT_TRUE(exited(r, 1)) << status_text(r.status);
        EXPECT_EQ(r.err, std::string("zolt-draw: cannot write ") + c.says + "\n");
        EXPECT_TRUE(is_device("full", MEM_MAJOR, FULL_MINOR));
        EXPECT_FALSE(fs::exists("part.pdf"));
    }
}

// Standard output as "-o -" gives it: written in place and checked.
struct StdoutCase {
    bool (*prepare)();
    int err;        // the cause the message gives; 0 for none
    int sig;        // the signal that ends the run; 0 for none
    const char* why;
};

bool stdout_on_full_device()
{
    const int fd = open("full", O_WRONLY);
    return fd >= 0 && dup2(fd, STDOUT_FILENO) == STDOUT_FILENO;
}

bool stdout_on_small_file()
{
    const struct rlimit limit = {16, 16};
    const int fd = open("captured", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    return fd >= 0 && dup2(fd, STDOUT_FILENO) == STDOUT_FILENO && setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

bool stdout_on_closed_pipe()
{
    int ends[2];
    return pipe(ends) == 0 && close(ends[0]) == 0 && dup2(ends[1], STDOUT_FILENO) == STDOUT_FILENO;
}

bool stdout_on_closed_pipe_sigpipe_ignored()
{
    return std::signal(SIGPIPE, SIG_IGN) != SIG_ERR && stdout_on_closed_pipe();
}

// clang-format off
const StdoutCase STDOUT_CASES[] = {
    {stdout_on_full_device, ENOSPC, 0, "a full disk"},
    {stdout_on_small_file, EFBIG, 0, "a file-size limit: a failed write, not SIGXFSZ"},
    {stdout_on_closed_pipe, 0, SIGPIPE, "a closed pipe ends the run as it ends any program"},
};
// clang-format on

using StandardOutput = ProgramTest;

TEST_P(StandardOutput, FailuresAreTold)
{
    for (const StdoutCase& c : STDOUT_CASES) {
        SCOPED_TRACE(c.why);
        fresh();
        if (!make_char_device("full", MEM_MAJOR, FULL_MINOR))
            GTEST_SKIP() << "no device node can be made here";
        run_options o;
        o.prepare = c.prepare;
        const outputtest::outcome r = run(p(), "-", o);
        if (c.sig != 0) {
            EXPECT_TRUE(killed_by(r, c.sig)) << status_text(r.status);
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_TRUE(exited(r, 1)) << status_text(r.status);
            EXPECT_EQ(r.err, outputtest::write_failure(p(), "-", c.err).err);
        }
        EXPECT_FALSE(fs::exists("-"));
    }
}

// Standard output appending to a log, as "PROG -o NAME >> run.log" leaves it.
bool stdout_appends_to_log()
{
    const int fd = open("run.log", O_WRONLY | O_APPEND);
    return fd >= 0 && dup2(fd, STDOUT_FILENO) == STDOUT_FILENO;
}

TEST_P(StandardOutput, ReachedByNameIsWrittenAsDashIs)
{
    // the log's earlier lines stay, the output follows them; the names are
    // links made here, so that a fault could only replace one of ours
    const std::string earlier = "yesterday's run\nand the one before\n";
    struct {
        const char* text;   // what the output's name leads to
        bool link;          // a link of ours, or the name itself
        const char* why;
    } rows[] = {
        {"/dev/stdout", true, "the name a user types"},
        {"/dev/fd/1", true, "the descriptor's name in /dev"},
        {"/proc/self/fd/1", false, "the descriptor's name in /proc, given as it is"},
    };
    for (const auto& c : rows) {
        SCOPED_TRACE(c.why);
        fresh();
        if (!fs::exists(c.text)) {
            std::printf("skipped: no %s here\n", c.text);
            continue;
        }
        write_file("run.log", earlier);
        const std::string name = c.link ? "out-link" : c.text;
        if (c.link)
            fs::create_symlink(c.text, name);
        run_options o;
        o.prepare = stdout_appends_to_log;
        const outputtest::outcome r = run(p(), name, o);
        EXPECT_TRUE(exited(r, 0)) << status_text(r.status) << ": " << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(read_file("run.log"), earlier + reference(p())) << "appended, as -o - would";
        if (c.link) {
            EXPECT_EQ(fs::read_symlink(name), c.text) << "the link stays as it was";
        }
        EXPECT_TRUE(outputtest::scratch_files(dir, "run.log").empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, InPlace, ::testing::ValuesIn(outputtest::programs()), outputtest::label_of);
// zolt always writes ZOLT.OUT
INSTANTIATE_TEST_SUITE_P(Companions, StandardOutput, ::testing::ValuesIn(outputtest::companions()),
                         outputtest::label_of);

}  // namespace
