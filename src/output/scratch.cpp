#include <cassert>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "output/output.h"
#include "output/scratch.h"

namespace output {

namespace {

constexpr std::size_t SCRATCH_BYTES = 4096;     // the scratch file's path, with its 0
[[maybe_unused]] constexpr std::size_t ALT_STACK_BYTES = 65536;  // the handler's own stack, for a fault of the stack itself

// What the handler must reach: the scratch file's path, where its own name
// starts in it, the folder it lies in, held open, and whether it exists.
// All are set only while the signals are held.
char scratch_name[SCRATCH_BYTES];
std::size_t scratch_base;
int scratch_folder = -1;
volatile std::sig_atomic_t scratch_live;

// Where the handler runs when the fault is a stack that has run out: the
// stack itself has no room left for it. WebAssembly's page has no such
// fault, and no such call.
#ifndef __EMSCRIPTEN__
alignas(std::max_align_t) char alt_stack[ALT_STACK_BYTES];
#endif

// Returns true when sig is caught while an output lives: its default action
// ends the process (all but those that stop, continue or are ignored by
// default, so that a signal this list does not know, a real-time one
// included, counts), the faults among them. SIGXFSZ, which would too, is
// ignored instead, so that a write beyond the file-size limit fails as any
// other write. SIGKILL and SIGSTOP, and the signals the C library keeps for
// itself, refuse a handler.
bool caught(int sig)
{
    switch (sig) {
    case SIGCHLD:
    case SIGCONT:
    case SIGSTOP:
    case SIGTSTP:
    case SIGTTIN:
    case SIGTTOU:
    case SIGURG:
    case SIGWINCH:
    case SIGKILL:
    case SIGXFSZ:
        return false;
    default:
        return true;
    }
}

// Fills *set with every signal that caught() names.
void caught_set(sigset_t* set)
{
    sigemptyset(set);
    for (int sig = 1; sig < NSIG; sig++)
        if (caught(sig))
            sigaddset(set, sig);    // refused for the C library's own: they stay out
}

// Removes the scratch file and lets the signal end the process as it would
// have: default action, raised again, delivered once the handler returns
// and the signal is no longer blocked; a fault (SIGSEGV, SIGBUS ...) that
// the raise does not end comes again from the same instruction. Only
// async-signal-safe calls.
void on_signal(int sig)
{
    drop_scratch();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Gives the handler a stack of its own, unless the program has one already.
void give_alt_stack()
{
#ifndef __EMSCRIPTEN__
    stack_t now = {};
    if (sigaltstack(nullptr, &now) != 0 || (now.ss_flags & SS_DISABLE) == 0)
        return;
    stack_t ours = {};
    ours.ss_sp = alt_stack;
    ours.ss_size = sizeof alt_stack;
    sigaltstack(&ours, nullptr);
#endif
}

}  // namespace

sigset_t hold_signals()
{
    sigset_t held;
    sigset_t old;
    caught_set(&held);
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
    give_alt_stack();
    struct sigaction handled = {};
    handled.sa_handler = on_signal;
    handled.sa_flags = SA_ONSTACK;
    caught_set(&handled.sa_mask);           // one handler at a time
    for (int sig = 1; sig < NSIG; sig++) {
        if (!caught(sig) || sigaction(sig, nullptr, &o->before[sig]) != 0)
            continue;
        // nohup, a background job: what the caller chose not to hear; a
        // handler of the program's own (a test harness's timer, a
        // sanitizer's fault handler) stays its own
        const bool by_default = (o->before[sig].sa_flags & SA_SIGINFO) == 0 && o->before[sig].sa_handler == SIG_DFL;
        if (by_default)
            sigaction(sig, &handled, nullptr);
    }
    struct sigaction ignored = {};
    ignored.sa_handler = SIG_IGN;
    sigemptyset(&ignored.sa_mask);
    sigaction(SIGXFSZ, &ignored, &o->before[SIGXFSZ]);
}

void unwatch_signals(file* o)
{
    for (int sig = 1; sig < NSIG; sig++)
        if (caught(sig) || sig == SIGXFSZ)
            sigaction(sig, &o->before[sig], nullptr);    // refused, and harmless, where none was kept
}

int make_scratch(int folder, const std::string& tmpl, std::size_t base)
{
    assert(scratch_live == 0);  // the handler knows of one scratch file only
    if (tmpl.size() >= sizeof scratch_name) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(scratch_name, tmpl.c_str(), tmpl.size() + 1);
    const int fd = mkstemp(scratch_name);
    if (fd < 0)
        return -1;
    // made by its path: it must lie in the folder held, not in one that
    // took that folder's name meanwhile
    struct stat made = {};
    struct stat there = {};
    if (fstatat(AT_FDCWD, scratch_name, &made, AT_SYMLINK_NOFOLLOW) != 0
        || fstatat(folder, scratch_name + base, &there, AT_SYMLINK_NOFOLLOW) != 0 || made.st_dev != there.st_dev
        || made.st_ino != there.st_ino) {
        unlink(scratch_name);
        close(fd);
        errno = EAGAIN;
        return -1;
    }
    scratch_base = base;
    scratch_folder = folder;
    scratch_live = 1;
    return fd;
}

bool end_scratch(const char* name)
{
    const bool renamed = name != nullptr && renameat(scratch_folder, scratch_name + scratch_base, scratch_folder, name) == 0;
    if (!renamed) {
        const int err = errno;
        unlinkat(scratch_folder, scratch_name + scratch_base, 0);
        errno = err;
    }
    scratch_live = 0;
    return renamed;
}

void drop_scratch()
{
    if (scratch_live != 0)
        unlinkat(scratch_folder, scratch_name + scratch_base, 0);
    scratch_live = 0;
}

}  // namespace output
