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

// Runs zolt on a pseudo-terminal in the current folder; returns what the
// terminal showed.
std::string run_on_terminal(int* status)
{
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
        setenv("TERM", "xterm", 1);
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

TEST_F(Terminal, ScreenIsSetUpBeforeTheFirstLine)
{
    // no data file: the shortest run, one line after the set-up
    int status = -1;
    const std::string shown = run_on_terminal(&status);
    EXPECT_EQ(shown, "\033[42m\033[93m\033[2J\033[H"
                     "FAILED TO OPEN DATA FILE: ZOLT.DAT\r\n\a");
    EXPECT_EQ(status, 1);
}

}  // namespace
