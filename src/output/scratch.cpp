#include <cassert>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

#include "output/output.h"
#include "output/scratch.h"

namespace output {

namespace {

constexpr std::size_t SCRATCH_BYTES = 4096;     // the scratch file's path, with its 0

// Every signal whose default action ends the process and that a process
// may catch. SIGXFSZ, which would too, is ignored instead, so that a write
// beyond the file-size limit fails as any other write.
constexpr int CAUGHT_SIGNALS[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGALRM,
                                  SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGXCPU, SIGPOLL};
constexpr std::size_t CAUGHT_COUNT = sizeof CAUGHT_SIGNALS / sizeof CAUGHT_SIGNALS[0];
static_assert(CAUGHT_COUNT + 1 == WATCHED_SIGNALS, "the caught signals and SIGXFSZ");

// What the handler must reach: the scratch file's path, and whether it
// exists. Both are set only while the signals are held.
char scratch_name[SCRATCH_BYTES];
volatile std::sig_atomic_t scratch_live;

// Removes the scratch file and lets the signal end the process as it would
// have: default action, raised again, delivered once the handler returns
// and the signal is no longer blocked. Only async-signal-safe calls.
void on_signal(int sig)
{
    if (scratch_live != 0)
        unlink(scratch_name);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

}  // namespace

sigset_t hold_signals()
{
    sigset_t held;
    sigset_t old;
    sigemptyset(&held);
    for (const int sig : CAUGHT_SIGNALS)
        sigaddset(&held, sig);
    sigaddset(&held, SIGXFSZ);
    sigprocmask(SIG_BLOCK, &held, &old);
    return old;
}

void release_signals(const sigset_t* old)
{
    sigprocmask(SIG_SETMASK, old, nullptr);
}

void watch_signals(file* o)
{
    struct sigaction caught = {};
    caught.sa_handler = on_signal;
    sigemptyset(&caught.sa_mask);
    for (const int sig : CAUGHT_SIGNALS)
        sigaddset(&caught.sa_mask, sig);    // one handler at a time
    for (std::size_t k = 0; k < CAUGHT_COUNT; k++) {
        sigaction(CAUGHT_SIGNALS[k], nullptr, &o->before[k]);
        // nohup, a background job: what the caller chose not to hear; a
        // handler of the program's own (a test harness's timer) stays its own
        const bool by_default = (o->before[k].sa_flags & SA_SIGINFO) == 0 && o->before[k].sa_handler == SIG_DFL;
        if (by_default)
            sigaction(CAUGHT_SIGNALS[k], &caught, nullptr);
    }
    struct sigaction ignored = {};
    ignored.sa_handler = SIG_IGN;
    sigemptyset(&ignored.sa_mask);
    sigaction(SIGXFSZ, &ignored, &o->before[CAUGHT_COUNT]);
}

void unwatch_signals(file* o)
{
    for (std::size_t k = 0; k < CAUGHT_COUNT; k++)
        sigaction(CAUGHT_SIGNALS[k], &o->before[k], nullptr);
    sigaction(SIGXFSZ, &o->before[CAUGHT_COUNT], nullptr);
}

int make_scratch(const std::string& tmpl)
{
    assert(scratch_live == 0);  // the handler knows of one scratch file only
    if (tmpl.size() >= sizeof scratch_name) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(scratch_name, tmpl.c_str(), tmpl.size() + 1);
    const int fd = mkstemp(scratch_name);
    if (fd >= 0)
        scratch_live = 1;
    return fd;
}

bool end_scratch(const char* path)
{
    const bool renamed = path != nullptr && std::rename(scratch_name, path) == 0;
    if (!renamed) {
        const int err = errno;
        unlink(scratch_name);
        errno = err;
    }
    scratch_live = 0;
    return renamed;
}

}  // namespace output
