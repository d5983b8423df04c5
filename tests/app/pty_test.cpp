// The screen set-up on a real terminal: the colours and the clearing come
// before the first line of the run.
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support.h"

namespace {

class Terminal : public support::TempDirTest {};

// Runs zolt on a pseudo-terminal in the current folder, with TERM set to
// term (unset for null); returns what the terminal showed.
std::string run_on_terminal(const char* term, int* status)
{
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
        if (term != nullptr)
            setenv("TERM", term, 1);
        else
            unsetenv("TERM");
        alarm(60);
        execl(ZOLT_BIN, ZOLT_BIN, static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string shown;
    char buf[256];
    for (;;) {
        const ssize_t n = read(master, buf, sizeof buf);
        if (n > 0)
            shown.append(buf, static_cast<std::size_t>(n));
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break;      // EIO once the child has gone
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    close(master);
    *status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    return shown;
}

constexpr const char* SET_UP = "\033[42m\033[93m\033[2J\033[H";   // green, yellow, clear, home
constexpr const char* NO_DATA = "FAILED TO OPEN DATA FILE: ZOLT.DAT\r\n\a";

struct TermCase {
    const char* term;       // null: not set
    bool controls;
    const char* why;
};

const TermCase TERM_CASES[] = {
    {"xterm", true, "a terminal that takes controls: the set-up comes first"},
    {"dumb", false, "a dumb terminal gets plain text"},
    {"", false, "an empty TERM names no terminal"},
    {nullptr, false, "no TERM at all"},
};

TEST_F(Terminal, ScreenIsSetUpOnlyWhereTheTerminalTakesControls)
{
    // no data file: the shortest run, one line after the set-up
    for (const TermCase& c : TERM_CASES) {
        int status = -1;
        const std::string shown = run_on_terminal(c.term, &status);
        EXPECT_EQ(shown, std::string(c.controls ? SET_UP : "") + NO_DATA) << c.why;
        EXPECT_EQ(status, 1) << c.why;
    }
}

}  // namespace
