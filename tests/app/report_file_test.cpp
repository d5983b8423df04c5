// What a run leaves of ZOLT.OUT when it is broken off, fails or replaces an
// earlier report: signals sent to the built program while it waits at a
// prompt, a write that fails part way, the replaced file's mode, a FIFO, a
// report that may not be written.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned RUN_LIMIT_S = 60;        // a run that takes longer has hung
constexpr int EXIT_CANNOT_PREPARE = 126;    // the child could not set itself up
constexpr rlim_t SMALL_FILE_BYTES = 64;     // far less than a report of three holes

const fs::path THREE_HOLES = fs::path(ZOLT_GOLDEN_DIR) / "three_holes_bcd_100";
const std::string OLD_REPORT = "the report of yesterday, which must survive\n";
const std::string SPACING_PROMPT = "Desired hole-to-hole spacing [0.1] ? ";
const std::string BCD_PROMPT = "Desired bolt circle diameter [14.29291727] ? ";
const std::string REFUSAL = "bcd must be >= 14.2929\nTry again, dummy.\n\a" + BCD_PROMPT;

// zolt running in the current folder, its standard input and output on pipes.
struct zolt_child {
    pid_t pid;
    int to;         // its standard input
    int from;       // its standard output
};

// Starts zolt; prepare, when given, runs in the child just before the exec
// and returns false when the child cannot be set up as the test needs.
zolt_child start_zolt(bool (*prepare)() = nullptr)
{
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        close(in[0]);
        close(in[1]);
        close(out[0]);
        close(out[1]);
        const struct rlimit no_core = {0, 0};
        setrlimit(RLIMIT_CORE, &no_core);       // SIGQUIT leaves no core in the folder
        if (prepare != nullptr && !prepare())
            _exit(EXIT_CANNOT_PREPARE);
        alarm(RUN_LIMIT_S);
        execl(ZOLT_BIN, ZOLT_BIN, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    return {pid, in[1], out[0]};
}

// Reads the child's output onto *shown until it ends with text or the child
// closes it. Returns whether text came.
bool read_until(const zolt_child& c, const std::string& text, std::string* shown)
{
    char buf[256];
    while (!shown->ends_with(text)) {
        const ssize_t n = read(c.from, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        shown->append(buf, static_cast<std::size_t>(n));
    }
    return true;
}

void send(const zolt_child& c, const std::string& text)
{
    ASSERT_EQ(write(c.to, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

// Closes its input, reads the rest of its output onto *shown and waits for
// it. Returns its wait status.
int finish(const zolt_child& c, std::string* shown)
{
    close(c.to);
    read_until(c, std::string(1, '\0'), shown);     // no NUL ever comes: reads to the end
    close(c.from);
    int wstatus = 0;
    waitpid(c.pid, &wstatus, 0);
    return wstatus;
}

// Returns the names in a folder, sorted.
std::vector<std::string> names_in(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Returns how many scratch files of ZOLT.OUT lie in a folder.
long scratch_files(const fs::path& dir)
{
    const std::vector<std::string> names = names_in(dir);
    return std::count_if(names.begin(), names.end(),
                         [](const std::string& n) { return n.starts_with(".ZOLT.OUT."); });
}

mode_t mode_of(const fs::path& p)
{
    struct stat st = {};
    stat(p.c_str(), &st);
    return st.st_mode & 0777;
}

class ReportFile : public support::TempDirTest {
protected:
    void SetUp() override
    {
        support::TempDirTest::SetUp();
        write_file("ZOLT.DAT", runner::read_bytes(THREE_HOLES / "before" / "ZOLT.DAT"));
    }
};

struct SignalCase {
    int sig;
    const char* answers;        // typed before the signal
    const std::string* prompt;  // the prompt the run then waits at
    bool old_report;            // an earlier ZOLT.OUT in the folder
    const char* why;
};
const SignalCase SIGNAL_CASES[] = {
    {SIGINT, "", &SPACING_PROMPT, true, "Ctrl-C at the first prompt"},
    {SIGTERM, "\n", &BCD_PROMPT, true, "kill at the second prompt"},
    {SIGHUP, "\n1\n", &REFUSAL, true, "the terminal closed after a refused diameter"},
    {SIGQUIT, "", &SPACING_PROMPT, true, "Ctrl-\\ at the first prompt"},
    {SIGINT, "\n", &BCD_PROMPT, false, "a first run broken off leaves no ZOLT.OUT"},
};

TEST_F(ReportFile, SignalAtAPromptLeavesTheEarlierReport)
{
    for (const SignalCase& c : SIGNAL_CASES) {
        SCOPED_TRACE(c.why);
        fs::remove(dir / "ZOLT.OUT");
        if (c.old_report)
            write_file("ZOLT.OUT", OLD_REPORT);
        const zolt_child z = start_zolt();
        send(z, c.answers);
        std::string shown;
        ASSERT_TRUE(read_until(z, *c.prompt, &shown)) << shown;
        EXPECT_EQ(scratch_files(dir), 1) << "the report is being made beside ZOLT.OUT";

        kill(z.pid, c.sig);
        const int wstatus = finish(z, &shown);
        ASSERT_TRUE(WIFSIGNALED(wstatus)) << "status " << wstatus;
        EXPECT_EQ(WTERMSIG(wstatus), c.sig) << "the shell sees 128 + the signal";
        EXPECT_EQ(fs::exists(dir / "ZOLT.OUT"), c.old_report);
        EXPECT_EQ(read_file("ZOLT.OUT"), c.old_report ? OLD_REPORT : "");
        EXPECT_EQ(scratch_files(dir), 0);
    }
}

bool ignore_hangup()
{
    return std::signal(SIGHUP, SIG_IGN) != SIG_ERR;
}

TEST_F(ReportFile, HangupIgnoredWhenTheRunBeganStaysIgnored)
{
    // as under nohup: the run goes on and writes its report
    write_file("ZOLT.OUT", OLD_REPORT);
    const zolt_child z = start_zolt(ignore_hangup);
    std::string shown;
    ASSERT_TRUE(read_until(z, SPACING_PROMPT, &shown)) << shown;
    kill(z.pid, SIGHUP);
    send(z, runner::read_bytes(THREE_HOLES / "answers.txt"));
    const int wstatus = finish(z, &shown);
    ASSERT_TRUE(WIFEXITED(wstatus)) << "status " << wstatus;
    EXPECT_EQ(WEXITSTATUS(wstatus), 0);
    EXPECT_EQ(shown, runner::read_bytes(THREE_HOLES / "console.txt"));
    EXPECT_EQ(read_file("ZOLT.OUT"), runner::read_bytes(THREE_HOLES / "after" / "ZOLT.OUT"));
    EXPECT_EQ(scratch_files(dir), 0);
}

// Files may grow to SMALL_FILE_BYTES only; beyond that a write fails with
// EFBIG instead of raising SIGXFSZ.
bool small_files()
{
    const struct rlimit small = {SMALL_FILE_BYTES, SMALL_FILE_BYTES};
    return std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR && setrlimit(RLIMIT_FSIZE, &small) == 0;
}

TEST_F(ReportFile, FailedWriteLeavesTheEarlierReport)
{
    for (const bool old_report : {true, false}) {
        SCOPED_TRACE(old_report ? "an earlier report" : "no earlier report");
        fs::remove(dir / "ZOLT.OUT");
        if (old_report)
            write_file("ZOLT.OUT", OLD_REPORT);
        const zolt_child z = start_zolt(small_files);
        send(z, runner::read_bytes(THREE_HOLES / "answers.txt"));
        std::string shown;
        const int wstatus = finish(z, &shown);
        ASSERT_TRUE(WIFEXITED(wstatus)) << "status " << wstatus;
        EXPECT_EQ(WEXITSTATUS(wstatus), 1);
        const std::string console = runner::read_bytes(THREE_HOLES / "console.txt");
        const std::size_t spacing_line = console.find("For a bcd");
        EXPECT_EQ(shown, console.substr(0, console.find('\n', spacing_line) + 1) + "FAILED TO WRITE OUTPUT FILE: ZOLT.OUT\n\a");
        EXPECT_EQ(fs::exists(dir / "ZOLT.OUT"), old_report);
        EXPECT_EQ(read_file("ZOLT.OUT"), old_report ? OLD_REPORT : "");
        EXPECT_EQ(scratch_files(dir), 0);
    }
}

struct ModeCase {
    int old_mode;       // of the earlier report; -1 for none
    bool via_link;      // ZOLT.OUT a link to reports/part.txt
    mode_t mask;        // the umask of the run
    mode_t want;
    const char* why;
};
const ModeCase MODE_CASES[] = {
    {0640, false, 022, 0640, "the replaced report's mode is kept"},
    {0604, false, 077, 0604, "the umask plays no part in a replacement"},
    {0640, true, 022, 0640, "the mode of the link's target is kept"},
    {-1, false, 022, 0644, "a first report: 0666 less the umask"},
    {-1, false, 002, 0664, "not the 0600 of a fresh scratch file"},
};

TEST_F(ReportFile, ReportKeepsTheModeOfTheFileItReplaces)
{
    for (const ModeCase& c : MODE_CASES) {
        SCOPED_TRACE(c.why);
        const fs::path work = support::make_temp_dir();
        runner::write_bytes(work / "ZOLT.DAT", read_file("ZOLT.DAT"));
        fs::path report = work / "ZOLT.OUT";
        if (c.via_link) {
            fs::create_directory(work / "reports");
            fs::create_symlink("reports/part.txt", work / "ZOLT.OUT");
            report = work / "reports" / "part.txt";
        }
        if (c.old_mode >= 0) {
            runner::write_bytes(report, OLD_REPORT);
            ASSERT_EQ(chmod(report.c_str(), static_cast<mode_t>(c.old_mode)), 0);
        }
        const mode_t saved = umask(c.mask);
        const runner::run_result r = runner::run_zolt(work, runner::read_bytes(THREE_HOLES / "answers.txt"));
        umask(saved);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(runner::read_bytes(report), runner::read_bytes(THREE_HOLES / "after" / "ZOLT.OUT"));
        EXPECT_EQ(mode_of(report), c.want) << std::oct << "mode 0" << mode_of(report);
        EXPECT_EQ(fs::is_symlink(work / "ZOLT.OUT"), c.via_link);
        fs::remove_all(work);
    }
}

TEST_F(ReportFile, FifoIsWrittenInPlace)
{
    ASSERT_EQ(mkfifo("ZOLT.OUT", 0644), 0);
    // opened without waiting, so that a run that never opens the FIFO ends
    // the test with nothing read instead of hanging it
    const int fifo = open("ZOLT.OUT", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fifo, 0);
    const zolt_child z = start_zolt();
    std::string shown;
    ASSERT_TRUE(read_until(z, SPACING_PROMPT, &shown)) << shown;   // the report is open by now
    fcntl(fifo, F_SETFL, fcntl(fifo, F_GETFL) & ~O_NONBLOCK);
    send(z, runner::read_bytes(THREE_HOLES / "answers.txt"));
    std::string report;
    char buf[256];
    for (ssize_t n; (n = read(fifo, buf, sizeof buf)) != 0;)
        if (n > 0)
            report.append(buf, static_cast<std::size_t>(n));
        else if (errno != EINTR)
            break;
    close(fifo);
    const int wstatus = finish(z, &shown);
    EXPECT_TRUE(WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0) << "status " << wstatus;
    EXPECT_EQ(report, runner::read_bytes(THREE_HOLES / "after" / "ZOLT.OUT"));
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir / "ZOLT.OUT")));
    EXPECT_EQ(scratch_files(dir), 0);
}

// Runs the child under the file permissions even as root.
bool obey_permissions()
{
    if (geteuid() != 0)
        return true;
    return prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) == 0
        && prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) == 0;
}

struct RefusedCase {
    mode_t report_mode;     // of an earlier ZOLT.OUT; 0 for none
    mode_t folder_mode;
    const char* why;
};
const RefusedCase REFUSED_CASES[] = {
    {0444, 0755, "a report that may not be written is not replaced"},
    {0, 0555, "a folder that takes no new file"},
};

TEST_F(ReportFile, ReportThatCannotBeWrittenIsRefusedBeforeThePrompts)
{
    for (const RefusedCase& c : REFUSED_CASES) {
        SCOPED_TRACE(c.why);
        fs::remove(dir / "ZOLT.OUT");
        if (c.report_mode != 0) {
            write_file("ZOLT.OUT", OLD_REPORT);
            ASSERT_EQ(chmod("ZOLT.OUT", c.report_mode), 0);
        }
        ASSERT_EQ(chmod(dir.c_str(), c.folder_mode), 0);
        const zolt_child z = start_zolt(obey_permissions);
        std::string shown;
        const int wstatus = finish(z, &shown);
        chmod(dir.c_str(), 0755);
        ASSERT_TRUE(WIFEXITED(wstatus)) << "status " << wstatus;
        if (WEXITSTATUS(wstatus) == EXIT_CANNOT_PREPARE)
            GTEST_SKIP() << "root here cannot give up its access rights";
        EXPECT_EQ(WEXITSTATUS(wstatus), 1);
        EXPECT_EQ(shown, "FAILED TO OPEN OUTPUT FILE: ZOLT.OUT\n\a");
        EXPECT_EQ(read_file("ZOLT.OUT"), c.report_mode != 0 ? OLD_REPORT : "");
        EXPECT_EQ(names_in(dir).size(), c.report_mode != 0 ? 2u : 1u) << "no scratch file";
    }
}

}  // namespace
