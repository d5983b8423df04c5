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

// The tests put this text where the output will go before a run, so that one read tells the old
// file (equal to OLD) from the new one (equal to reference(p())).
const std::string OLD = "the output of yesterday, which a failed run must leave\n";

using Replace = ProgramTest;

TEST_P(Replace, OldFileReplacedWholeOthersLeftAlone)
{
    write_file(p().output, OLD);
    // files that look like scratch files of other runs, and the names an
    // older version used
    const std::string stranger = std::string(".") + p().output + ".abcdef";
    // Neither this name nor the stranger's belongs to the run. Both have other contents than a
    // report or drawing, so a run that reused or removed one would show in the checks below.
    const std::string old_style = std::string(p().output) + ".tmp0";
    write_file(stranger, "not ours");
    write_file(old_style, "not ours");
    // Taken once the output and both other files exist. A replacement adds no name and removes
    // none, so the same list must come back after the run.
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

// One row of the mode test. The wanted mode comes from the old file when there is one, and only
// otherwise from the umask: 0666 less 022 is 0644, 0666 less 002 is 0664.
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
        // Without this the output of the row before would still lie there, and the rows with
        // old_mode -1 would test a replacement instead of a first file.
        fresh();
        if (c.old_mode >= 0) {
            write_file(p().output, OLD);
            // Set by chmod, which the umask does not touch; a mode given when the file is created
            // would lose the umask's bits.
            ASSERT_EQ(chmod(p().output, static_cast<mode_t>(c.old_mode)), 0);
        }
        run_options o;
        const mode_t mask = c.mask;
        // Runs in the child before the program starts, so the test's own umask, and with it the
        // files that later rows make, stay as they were.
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

// One row of the link test: the links to make, in order, and the file that the output's name leads
// to in the end. The text of a relative link counts from the folder the link lies in, so
// "../b/two" in a/one means b/two.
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
    // Compared as a std::string, since == on two char pointers would compare addresses and not the
    // text.
    return std::string(name) == "@" ? std::string(output) : std::string(name);
}

TEST_P(Replace, LinksAreFollowedAndStayLinks)
{
    // Known only at run time, as each test has its own folder; for this reason the rows are built
    // inside the test and not as a constant table.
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
        // Made anew for each row, as fresh() has just removed them. The links below need the
        // folders to be there.
        for (const char* folder : {"private", "a", "b", "c", "d"})
            fs::create_directory(folder);
        ASSERT_EQ(chmod("private", 0700), 0);
        for (const auto& [name, text] : c.links)
            fs::create_symlink(text, link_name(name, p().output));
        // The old file is written under its real name and not through the link, so this setup does
        // not depend on the links being right. With -1 the last link dangles, and the run itself
        // must create the file.
        if (c.old_mode >= 0) {
            write_file(c.lands, OLD);
            ASSERT_EQ(chmod(c.lands, static_cast<mode_t>(c.old_mode)), 0);
        }
        // A fixed umask makes the row without an old file predictable: 0666 less 022 gives the
        // 0644 it wants, whatever umask the tests are started with.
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
            // Stops the test here if the link was replaced by a file, because read_symlink throws
            // on anything that is not a link.
            ASSERT_TRUE(fs::is_symlink(at)) << at << " is still a link";
            EXPECT_EQ(fs::read_symlink(at).string(), text) << at << " still leads where it led";
        }
        // Looks in the folder of the link as well as in those it can lead through, because a
        // scratch file could be left in either place. Scratch names begin with a dot, and
        // directory_iterator itself leaves out "." and "..".
        for (const char* folder : {".", "private", "a", "b", "c", "d"})
            for (const fs::directory_entry& e : fs::directory_iterator(folder))
                EXPECT_NE(e.path().filename().string()[0], '.') << "a scratch file is left: " << e.path();
    }
}

TEST_P(Replace, OwnerAndGroupAreKeptUnderRoot)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can make a file that another user owns";
    // Points to storage that a later getpwnam may overwrite. The ids are read from it until the
    // last check, so no other lookup of a user may be added in between.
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
    // The mask drops the file type from st_mode and keeps the permission, set-id and sticky bits,
    // so an added set-id bit would fail the check too.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_P(Replace, WhileWrittenTheScratchFileLiesBesideTheFileItReplaces)
{
    // the program stops in its fsync, its bytes written to the scratch file
    // and not yet renamed; it goes on when told
    fs::create_directory("sub");
    fs::create_symlink("sub/real", p().output);
    write_file("sub/real", OLD);
    // Differs from the 0600 that mkstemp gives a new file, so the check of the scratch file's mode
    // can tell whether the old mode was already applied.
    ASSERT_EQ(chmod("sub/real", 0640), 0);
    run_options o;
    // The shim raises the signal on entry to fsync, before anything is synced, and only for files,
    // not for folders.
    o.env = outputtest::shim("ZOLT_SHIM_FSYNC_SIGNAL=" + std::to_string(SIGSTOP));
    // start and finish are used in place of run, because the test has to look at the folder while
    // the program is held.
    const outputtest::child c = outputtest::start(p(), p().output, o);
    ASSERT_TRUE(outputtest::wait_stopped(c)) << "the program syncs its output before it renames it";
    const std::vector<std::string> scratch = scratch_files("sub", "real");
    // Must stop the test when it fails, as scratch[0] is read next.
    ASSERT_EQ(scratch.size(), 1u) << "one scratch file, beside sub/real and named after it";
    EXPECT_EQ(read_file("sub/" + scratch[0]), reference(p())) << "all of it is written before the sync";
    EXPECT_EQ(outputtest::mode_of("sub/" + scratch[0]), 0640u) << "its mode is the final one already";
    EXPECT_EQ(read_file("sub/real"), OLD) << "the old file is whole until the rename";
    EXPECT_TRUE(scratch_files(".", p().output).empty()) << "none beside the link";

    // Wakes the program inside the shim's fsync, which then does the real sync. A later sync of
    // the folder does not stop it again, so one SIGCONT is enough for a single sync of the file.
    kill(c.pid, SIGCONT);
    // The input is empty because start has already written the program's answers.
    const outputtest::outcome r = outputtest::finish(c, "");
    EXPECT_TRUE(exited(r, 0)) << status_text(r.status) << ": " << r.err;
    EXPECT_EQ(read_file("sub/real"), reference(p()));
    EXPECT_TRUE(scratch_files("sub", "real").empty());
    EXPECT_TRUE(fs::is_symlink(p().output));
}

// Returns a name of exactly bytes bytes that ends as the row's output does
// (".svg", ".json" ...), filled with fill.
std::string long_name(const outputtest::program& p, std::size_t bytes, const std::string& fill)
{
    // The ending is kept whole and counted in bytes. The caller must ask for at least that many
    // bytes, or the subtraction below wraps round, and fill must not be empty, or the loop never
    // ends.
    const std::string ending = fs::path(p.output).extension().string();
    std::string name;
    while (name.size() + fill.size() + ending.size() <= bytes)
        name += fill;
    // Fills the gap that a longer fill leaves. For 255 bytes, ".svg" and a fill of two bytes, the
    // loop stops at 250, one n is added, and 250 + 1 + 4 makes 255.
    name.append(bytes - name.size() - ending.size(), 'n');
    return name + ending;
}

// A scratch name ".base.XXXXXX" is 8 bytes longer than its base: two dots and six letters. With a
// limit of 255, a name of limit - 7 is 248 bytes and its scratch name would take 256, one too
// many, so the shortening must begin there already.
TEST_P(Replace, NamesUpToTheFoldersLimitAreWritten)
{
    const long most = pathconf(".", _PC_NAME_MAX);
    // pathconf gives -1 when it has no limit to tell; 255 is used then.
    const std::size_t limit = most > 0 ? static_cast<std::size_t>(most) : 255;
    // clang-format off
    const struct { std::size_t bytes; const char* fill; bool old_file; const char* why; } rows[] = {
        {limit, "n", true, "the longest name the folder takes: the scratch file's name is cut to fit"},
        {limit, "n", false, "a first file of that name"},
        {limit - 7, "n", true, "one byte short of room for the scratch file's letters"},
        {limit, "\xc3\x98", true, "the cut never splits a UTF-8 character"},
    };
    // clang-format on
    for (const auto& c : rows) {
        SCOPED_TRACE(c.why);
        fresh();
        const std::string name = long_name(p(), c.bytes, c.fill);
        ASSERT_EQ(name.size(), c.bytes);
        if (c.old_file)
            write_file(name, OLD);
        // zolt writes ZOLT.OUT: a link to the long name
        if (outputtest::is_zolt(p()))
            fs::create_symlink(name, "ZOLT.OUT");
        // Taken after the old file and zolt's link are made, so both are counted. A run without an
        // old file then adds exactly one name, for zolt too, whose link was there before.
        const std::vector<std::string> before = names_in(dir);
        const outputtest::outcome r = run(p(), name);
        EXPECT_TRUE(exited(r, 0)) << status_text(r.status) << ": " << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(read_file(name), reference(p()));
        std::vector<std::string> after = names_in(dir);
        if (!c.old_file) {
            EXPECT_EQ(after.size(), before.size() + 1) << "the new file and nothing else";
        } else {
            EXPECT_EQ(after, before) << "nothing is left beside the output";
        }
    }
}

TEST_P(Replace, GroupIsKeptOrItsBitsClearedNeverWidened)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give the old file another group, and run as nobody";
    uid_t nobody = 0;
    gid_t nogroup = 0;
    if (!outputtest::nobody_ids(&nobody, &nogroup))
        GTEST_SKIP() << "no user nobody here";
    // run as nobody, from copies that nobody can reach
    const outputtest::foreign_kit kit(p());
    std::string unreachable;
    // The user nobody must be able to enter the test's folder; reachable then tries it from a
    // child that has become nobody, and the test skips if some folder above is closed.
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    if (!kit.reachable(outputtest::as_nobody, dir, &unreachable))
        GTEST_SKIP() << unreachable;
    // clang-format off
    const struct { uid_t uid; gid_t gid; mode_t mode; gid_t want_gid; mode_t want; const char* why; } rows[] = {
        {nobody, nogroup, 0640, nogroup, 0640, "nobody's own group: kept, and its bits with it"},
        {nobody, 0, 0640, nogroup, 0600, "a group nobody is not in: nogroup gets no read it never had"},
        {nobody, 0, 0664, nogroup, 0604, "write and read for the group, both cleared; others keep theirs"},
        {0, 0, 0666, nogroup, 0606, "root's file that all may write: the replacer's now, the group's bits cleared"},
    };
    // clang-format on
    for (const auto& c : rows) {
        SCOPED_TRACE(c.why);
        fresh();
        // Replacing a file takes write permission on the folder, not on the file. Without a sticky
        // bit this lets nobody replace even root's file, which the last row needs. fresh() runs
        // before it, and the mode goes back to 0755 right after the run.
        ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
        write_file(p().output, OLD);
        // Owner and group are set while still root; only the child drops to nobody.
        ASSERT_EQ(chown(p().output, c.uid, c.gid), 0);
        ASSERT_EQ(chmod(p().output, c.mode), 0);
        run_options o;
        o.prepare = outputtest::as_nobody;
        const outputtest::outcome r = run(kit.prog(), p().output, o);
        chmod(dir.c_str(), 0755);
        // Tells a child that could not become nobody from a program that failed, so the message
        // names the right cause.
        ASSERT_FALSE(exited(r, outputtest::EXIT_CANNOT_PREPARE)) << "cannot run as nobody";
        EXPECT_TRUE(exited(r, 0)) << status_text(r.status) << ": " << r.err;
        EXPECT_EQ(read_file(p().output), reference(p()));
        struct stat st = {};
        ASSERT_EQ(stat(p().output, &st), 0);
        // Holds in the row with root's file as well: a process without privilege cannot give a
        // file away, so the new file belongs to the user who made it.
        EXPECT_EQ(st.st_uid, nobody) << "the one who wrote it owns it";
        EXPECT_EQ(st.st_gid, c.want_gid);
        // When the group cannot be kept, the bits 070 go and the rest stay: 0664 becomes 0604 and
        // 0666 becomes 0606. Left in place, they would give the new group rights meant for the old
        // one.
        EXPECT_EQ(st.st_mode & 07777, c.want) << std::oct << "mode 0" << (st.st_mode & 07777);
    }
}

// Returns the lines of the shim's log.
std::vector<std::string> log_lines(const std::string& text)
{
    return support::lines_of(text);
}

TEST_P(Replace, TheFolderIsSyncedAfterTheRename)
{
    // the output in a folder of its own, through a link, so that the folder
    // synced is the one the file lies in, not the one the name was given in
    fs::create_directory("sub");
    fs::create_symlink("sub/real", p().output);
    write_file("sub/real", OLD);
    const fs::path log = dir / "calls.log";
    run_options o;
    o.env = outputtest::shim("ZOLT_SHIM_LOG=" + log.string());
    const outputtest::outcome r = run(p(), p().output, o);
    EXPECT_TRUE(exited(r, 0)) << status_text(r.status) << ": " << r.err;
    EXPECT_EQ(read_file("sub/real"), reference(p()));

    // The shim reads paths from /proc/self/fd, where links are already resolved. The expected path
    // is resolved too, or the lines would not match when the temp folder itself lies behind a
    // link.
    const std::string sub = fs::canonical("sub").string();
    const std::vector<std::string> calls = log_lines(read_file("calls.log"));
    // calls.size() stands for "not found" in all three places, as no line can have that index.
    std::size_t file_sync = calls.size();
    std::size_t renamed = calls.size();
    std::size_t folder_sync = calls.size();
    for (std::size_t k = 0; k < calls.size(); k++) {
        if (calls[k].starts_with("fsync " + sub + "/.real.") && file_sync == calls.size())
            file_sync = k;
        if (calls[k].starts_with("rename " + sub + "/.real.") && calls[k].ends_with(" " + sub + "/real"))
            renamed = k;
        // While no rename has been seen, renamed is calls.size() and never below k, so a sync of
        // the folder before the rename does not count.
        if (calls[k] == "fsync " + sub && renamed < k)
            folder_sync = k;
    }
    std::string all;
    for (const std::string& line : calls)
        all += line + "\n";
    // Fails when the file's sync is missing, since file_sync is then calls.size(). If only the
    // rename is missing this passes, but folder_sync was never set and the next check fails.
    EXPECT_LT(file_sync, renamed) << "the scratch file synced, then renamed:\n"
                                  << all;
    EXPECT_LT(folder_sync, calls.size()) << "sub synced after the rename:\n"
                                         << all;
}

TEST_P(Replace, TheFolderIsHeldWhileTheOutputIsWritten)
{
    // the folder is moved away and its name made a link elsewhere while the
    // program holds in its fsync: the rename still lands in the folder the
    // run began in, never where the new link leads
    fs::create_directory("sub");
    fs::create_directory("elsewhere");
    fs::create_symlink("sub/real", p().output);
    write_file("sub/real", OLD);
    run_options o;
    o.env = outputtest::shim("ZOLT_SHIM_FSYNC_SIGNAL=" + std::to_string(SIGSTOP));
    const outputtest::child c = outputtest::start(p(), p().output, o);
    ASSERT_TRUE(outputtest::wait_stopped(c)) << "the program syncs its output before it renames it";
    // Done while the program is stopped with its scratch file written. From here on the path
    // sub/real leads into elsewhere, so a rename that looked the path up again would miss the
    // folder holding the scratch file.
    fs::rename("sub", "moved");
    fs::create_symlink("elsewhere", "sub");
    kill(c.pid, SIGCONT);
    const outputtest::outcome r = outputtest::finish(c, "");
    EXPECT_TRUE(exited(r, 0)) << status_text(r.status) << ": " << r.err;
    EXPECT_EQ(read_file("moved/real"), reference(p()));
    EXPECT_TRUE(names_in("elsewhere").empty()) << "nothing where the new link leads";
    EXPECT_TRUE(scratch_files("moved", "real").empty());
}

// Runs each test above once for every row of programs(). GoogleTest needs distinct names, which
// the labels give even to the two rows of zolt-draw.
INSTANTIATE_TEST_SUITE_P(Programs, Replace, ::testing::ValuesIn(outputtest::programs()), outputtest::label_of);

}  // namespace
