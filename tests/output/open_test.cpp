// The output module in the test's own process: where each name leads, what
// open refuses, what commit and abort leave, and the signal dispositions
// while an output lives.
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "output/output.h"
#include "output_fixture.h"
#include "support.h"

namespace {

using support::read_file;
using support::write_file;

namespace fs = std::filesystem;

using outputtest::make_char_device;
using outputtest::scratch_files;

class OutputOpen : public support::TempDirTest {
protected:
    void TearDown() override
    {
        if (reader >= 0)
            close(reader);
        if (held >= 0)
            close(held);
        support::TempDirTest::TearDown();
    }

    int reader = -1;    // the reading end of a FIFO that a row made
    int held = -1;      // a descriptor that a row's link leads to
};

struct WhereCase {
    const char* name;
    output::way how;
    const char* path;       // the file replaced; null when written in place
    const char* why;
};
const WhereCase WHERE_CASES[] = {
    {"-", output::way::standard_output, nullptr, "standard output"},
    {"new.txt", output::way::replace, "new.txt", "a first file"},
    {"old.txt", output::way::replace, "old.txt", "a file replaced"},
    {"rel", output::way::replace, "sub/f", "a relative link, from its own folder"},
    {"chain", output::way::replace, "b/two", "a relative link in another folder reads from there"},
    {"via/f", output::way::replace, "sub/f", "a link among the folders: followed, and gone from the path"},
    {"a/up/sub/f", output::way::replace, "sub/f", "a link's .. is taken where the link leads, as the kernel takes it"},
    {"abs", output::way::replace, nullptr, "an absolute link: the path it names"},
    {"dangling", output::way::replace, "sub/not-yet", "a link to nothing: the file is made where it leads"},
    {"fifo", output::way::in_place, nullptr, "a FIFO"},
    {"node", output::way::in_place, nullptr, "a character device"},
    {"fd", output::way::in_place, nullptr, "a link to an open descriptor in /proc"},
    {"out", output::way::standard_output, nullptr, "a link to standard output's own descriptor: written as - is"},
};

TEST_F(OutputOpen, WhereEachNameLeads)
{
    write_file("old.txt", "old\n");
    fs::create_directories("sub");
    fs::create_directories("a");
    fs::create_directories("b");
    write_file("sub/f", "old\n");
    write_file("b/two", "old\n");
    fs::create_symlink("sub/f", "rel");
    fs::create_symlink("a/one", "chain");
    fs::create_symlink("../b/two", "a/one");
    fs::create_symlink(dir / "sub" / "f", "abs");
    fs::create_symlink("sub/not-yet", "dangling");
    fs::create_symlink("sub", "via");
    fs::create_symlink("../b/..", "a/up");
    ASSERT_EQ(mkfifo("fifo", 0644), 0);
    reader = open("fifo", O_RDONLY | O_NONBLOCK);      // so that opening it to write does not wait
    ASSERT_GE(reader, 0);
    if (!make_char_device("node", 1, 3))
        GTEST_SKIP() << "no device node can be made here";
    held = open("held", O_WRONLY | O_CREAT, 0644);
    fs::create_symlink("/proc/self/fd/" + std::to_string(held), "fd");
    fs::create_symlink("/proc/self/fd/1", "out");

    for (const WhereCase& c : WHERE_CASES) {
        SCOPED_TRACE(c.why);
        output::file o;
        ASSERT_TRUE(output::open(c.name, &o)) << std::strerror(errno);
        EXPECT_EQ(o.how, c.how);
        EXPECT_STREQ(o.name, c.name) << "messages name what the user gave";
        if (c.path != nullptr) {
            EXPECT_EQ(o.path, c.path);
        }
        if (c.how == output::way::standard_output) {
            EXPECT_EQ(o.f, stdout);
        }
        if (c.how == output::way::replace) {
            const fs::path at = dir / (c.path != nullptr ? c.path : "sub/f");
            EXPECT_EQ(scratch_files(at.parent_path(), at.filename().string()).size(), 1u)
                << "the scratch file lies beside the file it replaces, named after it";
        }
        output::abort(&o);
        EXPECT_EQ(o.f, nullptr);
    }
    EXPECT_EQ(read_file("old.txt"), "old\n");
    EXPECT_EQ(read_file("sub/f"), "old\n");
    EXPECT_FALSE(fs::exists("sub/not-yet"));
    for (const char* folder : {".", "sub", "a", "b"})
        for (const fs::directory_entry& e : fs::directory_iterator(folder))
            EXPECT_NE(e.path().filename().string()[0], '.') << "abort leaves no scratch file: " << e.path();
}

// Makes a listening Unix socket at name; returns its descriptor.
int make_socket(const char* name)
{
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    struct sockaddr_un a = {};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, name, sizeof a.sun_path - 1);
    if (s >= 0 && bind(s, reinterpret_cast<const struct sockaddr*>(&a), sizeof a) != 0) {
        close(s);
        return -1;
    }
    return s;
}

struct RefusedCase {
    std::string name;
    int err;
    const char* why;
};

TEST_F(OutputOpen, WhatOpenRefuses)
{
    fs::create_directory("folder");
    fs::create_symlink("loop2", "loop1");
    fs::create_symlink("loop1", "loop2");
    held = make_socket("sock");
    ASSERT_GE(held, 0);
    const RefusedCase rows[] = {
        {"folder", EISDIR, "a folder is no file"},
        {"loop1", ELOOP, "links that lead round"},
        {"", ENOENT, "no name at all"},
        {"nowhere/x", ENOENT, "a folder that does not exist"},
        {"sock", ENXIO, "a socket cannot be opened, and is not replaced"},
        {std::string(5000, 'n'), ENAMETOOLONG, "a name too long for any path"},
    };
    for (const RefusedCase& c : rows) {
        SCOPED_TRACE(c.why);
        output::file o;
        errno = 0;
        EXPECT_FALSE(output::open(c.name.c_str(), &o));
        EXPECT_EQ(errno, c.err) << std::strerror(errno);
        EXPECT_EQ(o.f, nullptr);
        output::abort(&o);      // nothing to do, and harmless
    }
    EXPECT_TRUE(fs::is_directory("folder"));
    EXPECT_TRUE(fs::is_socket(fs::symlink_status("sock")));
}

TEST_F(OutputOpen, AnotherUsersLinkInASharedFolderIsNotFollowed)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a link to another user";
    uid_t nobody = 0;
    gid_t nogroup = 0;
    if (!outputtest::nobody_ids(&nobody, &nogroup))
        GTEST_SKIP() << "no user nobody here";
    write_file("precious", "old\n");
    fs::create_directory("tmp");
    ASSERT_EQ(chmod("tmp", 01777), 0);
    // the planted link at the end of a chain that starts with root's own
    fs::create_symlink(dir / "precious", "tmp/planted");
    ASSERT_EQ(lchown("tmp/planted", nobody, nogroup), 0);
    fs::create_symlink("tmp/planted", "mine");
    // and one among the folders of the path: tmp/d/precious, tmp/d a link to here
    fs::create_symlink(dir, "tmp/d");
    ASSERT_EQ(lchown("tmp/d", nobody, nogroup), 0);
    fs::create_symlink("tmp/d/precious", "through");
    for (const char* name : {"tmp/planted", "mine", "tmp/d/precious", "through"}) {
        SCOPED_TRACE(name);
        output::file o;
        errno = 0;
        EXPECT_FALSE(output::open(name, &o));
        EXPECT_EQ(errno, EACCES) << std::strerror(errno);
        EXPECT_TRUE(o.foreign_link);
        EXPECT_STREQ(output::reason(&o, errno), output::FOREIGN_LINK);
        EXPECT_EQ(o.f, nullptr);
    }
    EXPECT_EQ(read_file("precious"), "old\n");
    EXPECT_EQ(outputtest::names_in(dir / "tmp"), (std::vector<std::string>{"d", "planted"}));
}

TEST_F(OutputOpen, CommitPutsTheFileInPlaceAbortLeavesTheOldOne)
{
    output::file o;
    ASSERT_TRUE(output::open("f.txt", &o));
    std::fputs("first\n", o.f);
    ASSERT_TRUE(output::commit(&o)) << std::strerror(errno);
    EXPECT_EQ(o.f, nullptr);
    EXPECT_EQ(read_file("f.txt"), "first\n");

    ASSERT_TRUE(output::open("f.txt", &o));
    std::fputs("second, never whole\n", o.f);
    errno = ENOSPC;             // the failure that led to the abort
    output::abort(&o);
    EXPECT_EQ(errno, ENOSPC) << "abort keeps the cause for the message";
    EXPECT_EQ(read_file("f.txt"), "first\n");
    output::abort(&o);          // once ended, nothing more happens
    EXPECT_EQ(outputtest::names_in(dir), std::vector<std::string>{"f.txt"});
}

// Uses the stack until there is none, long before depth runs out: each
// call keeps a page of its own that the next one reads, so that no
// compiler folds the recursion away.
int deeper(const volatile char* above, long depth)
{
    volatile char page[4096];
    page[0] = above != nullptr ? above[0] : 1;
    page[sizeof page - 1] = page[0];
    if (depth == 0)
        return page[0];
    return deeper(page, depth - 1) + page[sizeof page - 1];
}

TEST_F(OutputOpen, AStackThatRunsOutLeavesNoScratchFile)
{
    if (outputtest::sanitized())
        GTEST_SKIP() << "the sanitizer takes the fault first";
    // in a child of its own: the fault ends it, by SIGSEGV, once the
    // handler has removed the scratch file from a stack of its own
    const pid_t pid = fork();
    if (pid == 0) {
        std::signal(SIGSEGV, SIG_DFL);
        const struct rlimit no_core = {0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        output::file o;
        if (!output::open("deep.txt", &o))
            _exit(EXIT_FAILURE);
        _exit(deeper(nullptr, LONG_MAX));
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << "wait status " << status;
    EXPECT_TRUE(scratch_files(dir, "deep.txt").empty());
    EXPECT_FALSE(fs::exists("deep.txt"));
}

// Returns the handler the process has for sig.
void (*handler_of(int sig))(int)
{
    struct sigaction sa = {};
    sigaction(sig, nullptr, &sa);
    return sa.sa_handler;
}

TEST_F(OutputOpen, SignalsAreWatchedForTheLifeOfTheOutput)
{
    // put back whatever the test runner had
    struct sigaction saved[3] = {};
    const int sigs[3] = {SIGINT, SIGHUP, SIGXFSZ};
    for (int k = 0; k < 3; k++)
        sigaction(sigs[k], nullptr, &saved[k]);
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGHUP, SIG_IGN);       // as under nohup
    std::signal(SIGXFSZ, SIG_DFL);

    for (const char* name : {"f.txt", "-"}) {
        SCOPED_TRACE(name);
        output::file o;
        ASSERT_TRUE(output::open(name, &o));
        EXPECT_NE(handler_of(SIGINT), SIG_DFL) << "caught while the output lives";
        EXPECT_NE(handler_of(SIGINT), SIG_IGN);
        EXPECT_EQ(handler_of(SIGHUP), SIG_IGN) << "ignored when it began, ignored still";
        EXPECT_EQ(handler_of(SIGXFSZ), SIG_IGN) << "a write beyond the limit fails instead";
        ASSERT_TRUE(output::commit(&o));
        EXPECT_EQ(handler_of(SIGINT), SIG_DFL) << "put back at the end";
        EXPECT_EQ(handler_of(SIGHUP), SIG_IGN);
        EXPECT_EQ(handler_of(SIGXFSZ), SIG_DFL);
    }
    for (int k = 0; k < 3; k++)
        sigaction(sigs[k], &saved[k], nullptr);
}

}  // namespace
