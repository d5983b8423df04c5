// Whole runs of each program whose output fails: refused when it is opened,
// before anything is asked, or failing while it is written, at its close or
// at its sync. The old file stays whole and no scratch file is left; the
// message names the output as the user gave it.
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "output_fixture.h"

namespace {

using support::read_file;
using support::write_file;

namespace fs = std::filesystem;

using outputtest::as_nobody;
using outputtest::exited;
using outputtest::ProgramTest;
using outputtest::reference;
using outputtest::run;
using outputtest::run_options;
using outputtest::status_text;

const std::string OLD = "the output of yesterday, which a failed run must leave\n";

// Returns true when folder holds no file whose name starts with a point:
// no scratch file of any run.
bool no_scratch(const fs::path& folder)
{
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        if (e.path().filename().string()[0] == '.')
            return false;
    return true;
}

using Failure = ProgramTest;
using StreamLimit = support::TempDirTest;

struct LimitCase {
    int limit;          // bytes a file may hold; -1: half the output
    bool old_file;      // an earlier output in the folder
    bool ignore_first;  // SIGXFSZ already ignored when the run began
    const char* why;
};
// clang-format off
const LimitCase LIMIT_CASES[] = {
    {0, true, false, "nothing can be written: the write fails only at the close"},
    {0, false, false, "a first output is not made empty"},
    {-1, true, false, "the write fails part way"},
    {-1, true, true, "SIGXFSZ ignored by the caller as well"},
};
// clang-format on

TEST_P(Failure, FileSizeLimitIsAWriteFailure)
{
    for (const LimitCase& c : LIMIT_CASES) {
        SCOPED_TRACE(c.why);
        fresh();
        if (c.old_file)
            write_file(p().output, OLD);
        const std::size_t half = reference(p()).size() / 2;
        const rlim_t limit = c.limit >= 0 ? static_cast<rlim_t>(c.limit) : static_cast<rlim_t>(half);
        const bool ignore_first = c.ignore_first;
        run_options o;
        o.prepare = [limit, ignore_first] {
            const struct rlimit small = {limit, limit};
            if (ignore_first)
                std::signal(SIGXFSZ, SIG_IGN);
            return setrlimit(RLIMIT_FSIZE, &small) == 0;
        };
        const outputtest::outcome r = run(p(), p().output, o);
        EXPECT_TRUE(exited(r, 1)) << status_text(r.status) << ": not SIGXFSZ, the failure told";
        const outputtest::said want = outputtest::write_failure(p(), p().output, EFBIG);
        EXPECT_EQ(r.out, want.out);
        EXPECT_EQ(r.err, want.err);
        EXPECT_EQ(fs::exists(p().output), c.old_file);
        EXPECT_EQ(read_file(p().output), c.old_file ? OLD : "") << "the old bytes, unchanged";
        EXPECT_TRUE(no_scratch(dir));
    }
}

struct SyncCase {
    const char* setting;    // the shim's variable: which call fails
    int err;                // and with what
    bool via_link;          // the output a link to sub/real
    bool fails;
    const char* why;
};
// clang-format off
const SyncCase SYNC_CASES[] = {
    {"ZOLT_SHIM_FSYNC_ERRNO", EIO, false, true, "the disk lost the bytes: the old output stays"},
    {"ZOLT_SHIM_FSYNC_ERRNO", EIO, true, true, "through a link: the message names the link"},
    {"ZOLT_SHIM_FSYNC_ERRNO", EINVAL, false, false, "a file system that cannot sync still has the bytes"},
    {"ZOLT_SHIM_CLOSE_ERRNO", EIO, false, true,
     "the close tells of a lost write, as on NFS: the file is renamed only after a close that went well"},
    {"ZOLT_SHIM_CLOSE_ERRNO", EIO, true, true, "the close fails through a link"},
};
// clang-format on

TEST_P(Failure, FailedSyncOrCloseKeepsTheOldFile)
{
    for (const SyncCase& c : SYNC_CASES) {
        SCOPED_TRACE(c.why);
        fresh();
        const char* real = c.via_link ? "sub/real" : p().output;
        if (c.via_link) {
            fs::create_directory("sub");
            fs::create_symlink("sub/real", p().output);
        }
        write_file(real, OLD);
        run_options o;
        std::string setting = c.setting;    // built piece by piece: g++ 12 -O3 sees a false overlap in "=" + s
        setting += '=';
        setting += std::to_string(c.err);
        o.env = outputtest::shim(setting);
        const outputtest::outcome r = run(p(), p().output, o);
        if (c.fails) {
            EXPECT_TRUE(exited(r, 1)) << status_text(r.status);
            const outputtest::said want = outputtest::write_failure(p(), p().output, c.err);
            EXPECT_EQ(r.out, want.out);
            EXPECT_EQ(r.err, want.err);
            EXPECT_EQ(read_file(real), OLD);
        } else {
            EXPECT_TRUE(exited(r, 0)) << status_text(r.status) << ": " << r.err;
            EXPECT_EQ(r.err, "");
            EXPECT_EQ(read_file(real), reference(p()));
        }
        EXPECT_TRUE(no_scratch(dir));
        if (c.via_link) {
            EXPECT_TRUE(no_scratch("sub"));
        }
    }
}

TEST_P(Failure, FullDiskLeavesTheOldFileWhole)
{
    // the scratch file lies on a full disk: the device that says so takes
    // its place on the scratch file's descriptor
    if (!outputtest::make_char_device("full", 1, 7))
        GTEST_SKIP() << "no device node can be made here";
    write_file(p().output, OLD);
    run_options o;
    o.env = outputtest::shim("ZOLT_SHIM_SCRATCH_DEVICE=" + (dir / "full").string());
    const outputtest::outcome r = run(p(), p().output, o);
    EXPECT_TRUE(exited(r, 1)) << status_text(r.status);
    const outputtest::said want = outputtest::write_failure(p(), p().output, ENOSPC);
    EXPECT_EQ(r.out, want.out);
    EXPECT_EQ(r.err, want.err);
    EXPECT_EQ(read_file(p().output), OLD);
    EXPECT_TRUE(no_scratch(dir));
    EXPECT_TRUE(fs::is_character_file(fs::symlink_status("full")));
}

struct RefusedCase {
    std::function<void(const char* output)> make;  // what lies at the output's name
    mode_t folder_mode;
    bool needs_root;    // another user must own the old file
    int err;
    const char* why;
};

TEST_P(Failure, OutputThatCannotBeMadeIsRefusedBeforeAnythingIsAsked)
{
    // clang-format off
    const RefusedCase rows[] = {
        {[](const char* out) { fs::create_directory(out); }, 0755, false, EISDIR, "a folder in the output's place"},
        {[](const char* out) { fs::create_symlink("nowhere/x", out); }, 0755, false, ENOENT,
         "a link into a folder that does not exist"},
        {[](const char* out) {
             write_file(out, OLD);
             chmod(out, 0444);
         },
         0777, false, EACCES, "an old file that may not be written is not replaced, though it could be"},
        {[](const char*) {}, 0555, false, EACCES, "a folder that takes no new file"},
        {[](const char* out) {
             write_file(out, OLD);
             chmod(out, 0666);
         },
         01777, true, EPERM, "a sticky folder and another's old file: the rename would fail"},
    };
    // clang-format on
    // the child runs copies of the program and the shim, which user nobody
    // can reach wherever the build tree lies
    const outputtest::foreign_kit kit(p());
    std::string unreachable;
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    if (!kit.reachable(as_nobody, dir, &unreachable))
        GTEST_SKIP() << unreachable;
    for (const RefusedCase& c : rows) {
        SCOPED_TRACE(c.why);
        fresh();
        if (c.needs_root && geteuid() != 0) {
            std::printf("skipped as not root: %s\n", c.why);
            continue;
        }
        c.make(p().output);
        const std::string before = support::read_file(p().output);
        ASSERT_EQ(chmod(dir.c_str(), c.folder_mode), 0);
        run_options o;
        o.prepare = as_nobody;
        // a run that got past the open would fail at its sync, and say so
        o.env = kit.shim("ZOLT_SHIM_FSYNC_ERRNO=" + std::to_string(EIO));
        const outputtest::outcome r = run(kit.prog(), p().output, o);
        chmod(dir.c_str(), 0755);
        ASSERT_FALSE(exited(r, outputtest::EXIT_CANNOT_PREPARE)) << "cannot run as nobody";
        EXPECT_TRUE(exited(r, 1)) << status_text(r.status);
        const outputtest::said want = outputtest::open_failure(p(), p().output, c.err);
        EXPECT_EQ(r.out, want.out) << "no question asked";
        EXPECT_EQ(r.err, want.err);
        EXPECT_EQ(support::read_file(p().output), before);
        EXPECT_TRUE(no_scratch(dir));
    }
}

// The program's standard output, or standard error, on a log that is past
// the file-size limit already, so that every write to it fails; limit
// bytes for every file.
bool stream_past_limit(int fd, rlim_t limit)
{
    const int log = open("past.log", O_WRONLY | O_APPEND);
    const struct rlimit small = {limit, limit};
    return log >= 0 && dup2(log, fd) == fd && setrlimit(RLIMIT_FSIZE, &small) == 0;
}

struct StreamCase {
    const outputtest::program* p;
    const std::string report;       // the report it reads; empty for zolt, which reads ZOLT.DAT
    int fd;                         // the stream past the limit
    rlim_t limit;                   // bytes a file may hold: room for the output, or not
    bool written;                   // the output takes the old one's place
    const char* err;                // standard error
    const char* why;
};

TEST_F(StreamLimit, PastTheLimitIsStatusOneNeverSigxfsz)
{
    constexpr rlim_t ROOM = 1 << 16;    // the largest output here is far less
    constexpr rlim_t TIGHT = 64;        // and the least far more
    const outputtest::program draw = {"draw_warns", ZOLT_DRAW_BIN, "zolt-draw", "part.svg", false, {}};
    // clang-format off
    const StreamCase rows[] = {
        {&outputtest::zolt(), "", STDOUT_FILENO, ROOM, true,
         "zolt: cannot write standard output: File too large\n",
         "the dialogue is lost, the report is written: status 1, said where it can be"},
        {&outputtest::zolt(), "", STDOUT_FILENO, TIGHT, false,
         "zolt: cannot write standard output: File too large\n",
         "the report past the limit as well: the old one stays"},
        {&draw, reporttest::BIG_HOLE, STDERR_FILENO, ROOM, true, "",
         "zolt-draw's warnings cannot be written: nothing can be said, status 1 all the same"},
    };
    // clang-format on
    for (const StreamCase& c : rows) {
        SCOPED_TRACE(c.why);
        for (const fs::directory_entry& e : fs::directory_iterator(dir))
            fs::remove_all(e.path());
        if (c.report.empty())
            write_file("ZOLT.DAT", support::read_file(std::string(ZOLT_GOLDEN_DIR) + "/sample_defaults/before/ZOLT.DAT"));
        else
            write_file("ZOLT.OUT", c.report);
        const char* output = c.p->output;
        write_file(output, OLD);
        const std::string full(static_cast<std::size_t>(ROOM) + 1, 'x');
        write_file("past.log", full);
        run_options o;
        const int fd = c.fd;
        const rlim_t limit = c.limit;
        o.prepare = [fd, limit] { return stream_past_limit(fd, limit); };
        const outputtest::outcome r = run(*c.p, output, o);
        EXPECT_TRUE(exited(r, 1)) << status_text(r.status) << ": not SIGXFSZ";
        if (c.fd != STDERR_FILENO) {
            EXPECT_EQ(r.err, c.err);
        }
        EXPECT_EQ(read_file("past.log"), full) << "nothing got past the limit";
        if (c.written) {
            EXPECT_NE(read_file(output), OLD);
            EXPECT_FALSE(read_file(output).empty());
        } else {
            EXPECT_EQ(read_file(output), OLD);
        }
        EXPECT_TRUE(no_scratch(dir));
    }
}

TEST_F(StreamLimit, TitleFileThatCannotBeReadIsWarnedOf)
{
    // the data file beside the report is there but may not be read: the
    // drawing and the program still come, with the default title and a
    // warning, not silently
    const outputtest::program draw = {"draw_title", ZOLT_DRAW_BIN, "zolt-draw", "part.svg", false, {"--units", "in"}};
    const outputtest::program gcode = {"gcode_title", ZOLT_GCODE_BIN, "zolt-gcode", "part.nc", false, {"--units", "in", "--depth", "0.5", "--feed", "4", "--spindle", "2500", "--control", "fanuc"}};
    for (const outputtest::program* p : {&draw, &gcode}) {
        SCOPED_TRACE(p->label);
        for (const fs::directory_entry& e : fs::directory_iterator(dir))
            fs::remove_all(e.path());
        // run as nobody, whom the mode binds; root reads any file
        const outputtest::foreign_kit kit(*p);
        std::string unreachable;
        ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
        if (!kit.reachable(as_nobody, dir, &unreachable))
            GTEST_SKIP() << unreachable;
        write_file("ZOLT.OUT", reporttest::SAMPLE);
        write_file("ZOLT.DAT", "PUMP COVER\nSTARTOFDATA\n0.5\n");
        ASSERT_EQ(chmod("ZOLT.DAT", 0), 0);
        run_options o;
        o.prepare = as_nobody;
        const outputtest::outcome r = run(kit.prog(), p->output, o);
        chmod(dir.c_str(), 0700);
        ASSERT_FALSE(exited(r, outputtest::EXIT_CANNOT_PREPARE)) << "cannot run as nobody";
        EXPECT_TRUE(exited(r, 0)) << status_text(r.status) << ": " << r.err;
        EXPECT_EQ(r.err, std::string(p->progname) + ": warning: cannot read ZOLT.DAT: Permission denied\n");
        EXPECT_EQ(read_file(p->output).find("PUMP COVER"), std::string::npos);
        EXPECT_FALSE(read_file(p->output).empty());
    }
}

// What one run under a limit on the address space did, as far as the test
// judges it.
enum class memory_run { written,
                        refused,
                        not_started,
                        wrong };

TEST_P(Failure, OutOfMemoryIsOneLineAndStatusOne)
{
    if (outputtest::sanitized())
        GTEST_SKIP() << "a sanitizer's runtime cannot start under a limit on the address space";
    // the least limit under which the run is whole is found by halving;
    // below it, in small steps, each allocation that the run makes fails in
    // its turn, wherever it is
    constexpr rlim_t MIB = rlim_t{1} << 20;
    constexpr rlim_t STEP = 4096;           // bytes between two runs below the least: a page
    constexpr int STEPS = 64;
    auto once = [&](rlim_t limit, std::string* said) {
        fresh();
        write_file(p().output, OLD);
        run_options o;
        o.prepare = [limit] {
            const struct rlimit as = {limit, limit};
            return setrlimit(RLIMIT_AS, &as) == 0;
        };
        const outputtest::outcome r = run(p(), p().output, o);
        *said = status_text(r.status) + "\nout: " + r.out + "\nerr: " + r.err;
        const std::string now = read_file(p().output);
        if (exited(r, 0))
            return now == reference(p()) ? memory_run::written : memory_run::wrong;
        if (!no_scratch(dir) || now != OLD)
            return memory_run::wrong;
        if (exited(r, 127) || exited(r, outputtest::EXIT_CANNOT_PREPARE))
            return memory_run::not_started;     // the loader's status, before the program's first line
        if (!exited(r, 1))
            return memory_run::wrong;
        const std::vector<std::string> lines = support::lines_of(r.err);
        if (outputtest::is_zolt(p()))
            return r.err.empty() && r.out.ends_with("\a") ? memory_run::refused : memory_run::wrong;
        return lines.size() == 1 && lines[0].starts_with(std::string(p().progname) + ": ") ? memory_run::refused
                                                                                           : memory_run::wrong;
    };
    std::string said;
    rlim_t whole = 4096 * MIB;
    rlim_t short_of = 0;
    ASSERT_EQ(once(whole, &said), memory_run::written) << said;
    while (whole - short_of > STEP) {
        const rlim_t mid = short_of + (whole - short_of) / 2;
        const memory_run got = once(mid, &said);
        ASSERT_NE(got, memory_run::wrong) << "under " << mid << " bytes: " << said;
        (got == memory_run::written ? whole : short_of) = mid;
    }
    std::printf("the least address space for a whole run: %.1f MiB\n", static_cast<double>(whole) / MIB);
    int seen[4] = {};
    for (int k = 1; k <= STEPS && whole > static_cast<rlim_t>(k) * STEP; k++) {
        const rlim_t limit = whole - static_cast<rlim_t>(k) * STEP;
        const memory_run got = once(limit, &said);
        seen[static_cast<int>(got)]++;
        EXPECT_NE(got, memory_run::wrong) << "under " << limit << " bytes: " << said;
    }
    std::printf("below it: %d whole, %d refused, %d not started\n", seen[0], seen[1], seen[2]);
}

INSTANTIATE_TEST_SUITE_P(Programs, Failure, ::testing::ValuesIn(outputtest::programs()), outputtest::label_of);

}  // namespace
