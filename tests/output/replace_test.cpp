// Whole runs of each program over a regular file: the old file replaced
// whole, its mode, owner and links kept, the scratch file beside the file
// it replaces while it is written.
#include <csignal>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "output_fixture.h"

namespace {

using support::read_file;
using support::write_file;

namespace fs = std::filesystem;

using outputtest::exited;
using outputtest::names_in;
using outputtest::ProgramTest;
using outputtest::reference;
using outputtest::run;
using outputtest::run_options;
using outputtest::scratch_files;
using outputtest::status_text;

const std::string OLD = "the output of yesterday, which a failed run must leave\n";

using Replace = ProgramTest;

TEST_P(Replace, OldFileReplacedWholeOthersLeftAlone)
{
    write_file(p().output, OLD);
    // files that look like scratch files of other runs, and the names an
    // older version used
    const std::string stranger = std::string(".") + p().output + ".abcdef";
    const std::string old_style = std::string(p().output) + ".tmp0";
    write_file(stranger, "not ours");
    write_file(old_style, "not ours");
    std::vector<std::string> want = names_in(dir);

    const outputtest::outcome r = run(p(), p().output);
    EXPECT_TRUE(exited(r, 0)) << status_text(r.status) << ": " << r.err;
    EXPECT_EQ(r.out, outputtest::success(p()).out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read_file(p().output), reference(p()));
    EXPECT_EQ(read_file(stranger), "not ours");
    EXPECT_EQ(read_file(old_style), "not ours");
    EXPECT_EQ(names_in(dir), want) << "nothing is left beside the output";
}

struct ModeCase {
    int old_mode;       // of the file replaced; -1 for none
    mode_t mask;        // the umask of the run
    unsigned want;
    const char* why;
};
// clang-format off
const ModeCase MODE_CASES[] = {
    {0640, 022, 0640, "the replaced file's mode is kept"},
    {0604, 077, 0604, "the umask plays no part in a replacement"},
    {0600, 022, 0600, "a private file stays private"},
    {0755, 022, 0755, "every permission bit, execute ones too"},
    {-1, 022, 0644, "a first file: 0666 less the umask"},
    {-1, 002, 0664, "not the 0600 of a fresh scratch file"},
};
// clang-format on

TEST_P(Replace, ModeOfTheReplacedFileIsKept)
{
    for (const ModeCase& c : MODE_CASES) {
        SCOPED_TRACE(c.why);
        fresh();
        if (c.old_mode >= 0) {
            write_file(p().output, OLD);
            ASSERT_EQ(chmod(p().output, static_cast<mode_t>(c.old_mode)), 0);
        }
        run_options o;
        const mode_t mask = c.mask;
        o.prepare = [mask] {
            umask(mask);
            return true;
        };
        const outputtest::outcome r = run(p(), p().output, o);
        EXPECT_TRUE(exited(r, 0)) << status_text(r.status) << ": " << r.err;
        EXPECT_EQ(read_file(p().output), reference(p()));
        const unsigned mode = outputtest::mode_of(p().output);
        EXPECT_EQ(mode, c.want) << std::oct << "mode 0" << mode;
    }
}

struct LinkCase {
    std::vector<std::pair<const char*, std::string>> links;    // name, text; "@" stands for the output
    const char* lands;      // where the output is written
    int old_mode;           // of the file there; -1 for none
    unsigned want;
    const char* why;
};

// Returns the folder's own path for text in a link: "@" for the output.
std::string link_name(const char* name, const char* output)
{
    return std::string(name) == "@" ? std::string(output) : std::string(name);
}

TEST_P(Replace, LinksAreFollowedAndStayLinks)
{
    const std::string abs = (dir / "c" / "abs").string();
    // clang-format off
    const LinkCase rows[] = {
        {{{"@", "private/part"}}, "private/part", 0600, 0600, "a link to a 0600 file: the file keeps 0600"},
        {{{"@", "a/one"}, {"a/one", "../b/two"}}, "b/two", 0640,  0640,
         "a chain of links, each read from its own folder"},
        {{{"@", abs}}, "c/abs", 0644, 0644, "an absolute link"},
        {{{"@", "d/new"}}, "d/new", -1, 0644, "a link to nothing yet: the file is made where it leads"},
    };
    // clang-format on
    for (const LinkCase& c : rows) {
        SCOPED_TRACE(c.why);
        fresh();
        for (const char* folder : {"private", "a", "b", "c", "d"})
            fs::create_directory(folder);
        ASSERT_EQ(chmod("private", 0700), 0);
        for (const auto& [name, text] : c.links)
            fs::create_symlink(text, link_name(name, p().output));
        if (c.old_mode >= 0) {
            write_file(c.lands, OLD);
            ASSERT_EQ(chmod(c.lands, static_cast<mode_t>(c.old_mode)), 0);
        }
        run_options o;
        o.prepare = [] {
            umask(022);
            return true;
        };
        const outputtest::outcome r = run(p(), p().output, o);
        EXPECT_TRUE(exited(r, 0)) << status_text(r.status) << ": " << r.err;
        EXPECT_EQ(read_file(c.lands), reference(p()));
        const unsigned mode = outputtest::mode_of(c.lands);
        EXPECT_EQ(mode, c.want) << std::oct << "mode 0" << mode;
        for (const auto& [name, text] : c.links) {
            const std::string at = link_name(name, p().output);
            ASSERT_TRUE(fs::is_symlink(at)) << at << " is still a link";
            EXPECT_EQ(fs::read_symlink(at).string(), text) << at << " still leads where it led";
        }
        for (const char* folder : {".", "private", "a", "b", "c", "d"})
            for (const fs::directory_entry& e : fs::directory_iterator(folder))
                EXPECT_NE(e.path().filename().string()[0], '.') << "a scratch file is left: " << e.path();
    }
}

TEST_P(Replace, OwnerAndGroupAreKeptUnderRoot)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can make a file that another user owns";
    const struct passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr)
        GTEST_SKIP() << "no user nobody here";
    write_file(p().output, OLD);
    ASSERT_EQ(chown(p().output, nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_EQ(chmod(p().output, 0640), 0);

    const outputtest::outcome r = run(p(), p().output);
    EXPECT_TRUE(exited(r, 0)) << status_text(r.status) << ": " << r.err;
    EXPECT_EQ(read_file(p().output), reference(p()));
    struct stat st = {};
    ASSERT_EQ(stat(p().output, &st), 0);
    EXPECT_EQ(st.st_uid, nobody->pw_uid) << "a user's file stays the user's when root replaces it";
    EXPECT_EQ(st.st_gid, nobody->pw_gid);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_P(Replace, WhileWrittenTheScratchFileLiesBesideTheFileItReplaces)
{
    // the program stops in its fsync, its bytes written to the scratch file
    // and not yet renamed; it goes on when told
    fs::create_directory("sub");
    fs::create_symlink("sub/real", p().output);
    write_file("sub/real", OLD);
    ASSERT_EQ(chmod("sub/real", 0640), 0);
    run_options o;
    o.env = outputtest::shim("ZOLT_SHIM_FSYNC_SIGNAL=" + std::to_string(SIGSTOP));
    const outputtest::child c = outputtest::start(p(), p().output, o);
    ASSERT_TRUE(outputtest::wait_stopped(c)) << "the program syncs its output before it renames it";
    const std::vector<std::string> scratch = scratch_files("sub", "real");
    ASSERT_EQ(scratch.size(), 1u) << "one scratch file, beside sub/real and named after it";
    EXPECT_EQ(read_file("sub/" + scratch[0]), reference(p())) << "all of it is written before the sync";
    EXPECT_EQ(outputtest::mode_of("sub/" + scratch[0]), 0640u) << "its mode is the final one already";
    EXPECT_EQ(read_file("sub/real"), OLD) << "the old file is whole until the rename";
    EXPECT_TRUE(scratch_files(".", p().output).empty()) << "none beside the link";

    kill(c.pid, SIGCONT);
    const outputtest::outcome r = outputtest::finish(c, "");
    EXPECT_TRUE(exited(r, 0)) << status_text(r.status) << ": " << r.err;
    EXPECT_EQ(read_file("sub/real"), reference(p()));
    EXPECT_TRUE(scratch_files("sub", "real").empty());
    EXPECT_TRUE(fs::is_symlink(p().output));
}

INSTANTIATE_TEST_SUITE_P(Programs, Replace, ::testing::ValuesIn(outputtest::programs()), outputtest::label_of);

}  // namespace
