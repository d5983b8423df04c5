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
    int err;            // what fsync fails with
    bool via_link;      // the output a link to sub/real
    bool fails;
    const char* why;
};
// clang-format off
const SyncCase SYNC_CASES[] = {
    {EIO, false, true, "the disk lost the bytes: the old output stays"},
    {EIO, true, true, "through a link: the message names the link"},
    {EINVAL, false, false, "a file system that cannot sync still has the bytes"},
};
// clang-format on

TEST_P(Failure, FailedSyncKeepsTheOldFile)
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
        o.env = outputtest::shim("ZOLT_SHIM_FSYNC_ERRNO=" + std::to_string(c.err));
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

// Runs the child as the user nobody, when the test runs as root, so that
// file permissions bind it.
bool as_nobody()
{
    if (geteuid() != 0)
        return true;
    const struct passwd* nobody = getpwnam("nobody");
    return nobody != nullptr && setgroups(0, nullptr) == 0 && setgid(nobody->pw_gid) == 0
        && setuid(nobody->pw_uid) == 0;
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

INSTANTIATE_TEST_SUITE_P(Programs, Failure, ::testing::ValuesIn(outputtest::programs()), outputtest::label_of);

}  // namespace
