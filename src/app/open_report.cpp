#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/app.h"

namespace app {

char scratch_name[SCRATCH_BYTES];
volatile std::sig_atomic_t scratch_live;
std::string report_path;

namespace {

constexpr int MAX_LINKS = 40;                       // links followed before ELOOP, as the kernel does
constexpr std::size_t LINK_BYTES = 4096;            // one link's target, with its 0
constexpr mode_t PERMISSION_BITS = 0777;
constexpr mode_t NEW_FILE_MODE = 0666;              // before the umask, as fopen creates
constexpr const char* SCRATCH_MARK = ".";           // hides .ZOLT.OUT.XXXXXX from ls
constexpr const char* SCRATCH_TAIL = ".XXXXXX";     // mkstemp's letters
const int CAUGHT_SIGNALS[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

// Removes the scratch file and lets the signal end the process as it would
// have: default action, raised again, delivered once the handler returns.
// Only async-signal-safe calls.
void on_signal(int sig)
{
    if (scratch_live != 0)
        unlink(scratch_name);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Hands each of CAUGHT_SIGNALS to on_signal; one ignored when the run began
// (nohup, a background job) stays ignored.
void catch_signals()
{
    struct sigaction sa = {};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    for (const int sig : CAUGHT_SIGNALS)
        sigaddset(&sa.sa_mask, sig);
    for (const int sig : CAUGHT_SIGNALS) {
        struct sigaction old = {};
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler != SIG_IGN)
            sigaction(sig, &sa, nullptr);
    }
}

// Returns the part of path up to and including its last '/'; empty for a
// name in the current folder.
std::string folder_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Follows name through its symbolic links and sets *path to the first name
// that is no link, existing or not, and *st to its status. Returns 0, ENOENT
// for a name that does not exist (yet), or another errno.
int follow_links(const char* name, std::string* path, struct stat* st)
{
    *path = name;
    for (int hops = 0; hops <= MAX_LINKS; hops++) {
        if (lstat(path->c_str(), st) != 0)
            return errno;
        if (!S_ISLNK(st->st_mode))
            return 0;
        char target[LINK_BYTES];
        const ssize_t n = readlink(path->c_str(), target, sizeof target);
        if (n < 0)
            return errno;
        if (static_cast<std::size_t>(n) >= sizeof target)
            return ENAMETOOLONG;
        target[n] = '\0';
        // a relative target is relative to the link's own folder
        *path = target[0] == '/' ? std::string(target) : folder_of(*path) + target;
    }
    return ELOOP;
}

// Returns the mode a first report gets: 0666 less the umask.
mode_t new_file_mode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return NEW_FILE_MODE & ~mask;
}

// Makes the scratch file for report_path with the given mode and returns its
// descriptor, or -1 with errno set. The caught signals wait while the name
// is being made, so that the handler never sees half of one.
int make_scratch(mode_t mode)
{
    const std::string folder = folder_of(report_path);
    const std::string tmpl = folder + SCRATCH_MARK + report_path.substr(folder.size()) + SCRATCH_TAIL;
    if (tmpl.size() >= sizeof scratch_name) {
        errno = ENAMETOOLONG;
        return -1;
    }
    sigset_t caught;
    sigset_t old;
    sigemptyset(&caught);
    for (const int sig : CAUGHT_SIGNALS)
        sigaddset(&caught, sig);
    sigprocmask(SIG_BLOCK, &caught, &old);
    std::memcpy(scratch_name, tmpl.c_str(), tmpl.size() + 1);
    int fd = mkstemp(scratch_name);
    int err = errno;
    if (fd >= 0 && fchmod(fd, mode) != 0) {     // mkstemp gives 0600
        err = errno;
        close(fd);
        unlink(scratch_name);
        fd = -1;
    }
    if (fd >= 0) {
        scratch_live = 1;
        catch_signals();
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
    errno = err;
    return fd;
}

}  // namespace

std::FILE* open_report(const char* name)
{
    struct stat st = {};
    const int err = follow_links(name, &report_path, &st);
    mode_t mode = 0;
    if (err == ENOENT) {
        mode = new_file_mode();
    } else if (err != 0) {
        errno = err;
        return nullptr;
    } else if (!S_ISREG(st.st_mode)) {
        // a device or FIFO takes the report as it comes; a folder fails here
        return std::fopen(report_path.c_str(), "w");
    } else {
        // a report that may not be written is not replaced either
        const int fd = open(report_path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY);
        if (fd < 0)
            return nullptr;
        close(fd);
        mode = st.st_mode & PERMISSION_BITS;
    }

    const int fd = make_scratch(mode);
    if (fd < 0)
        return nullptr;
    std::FILE* f = fdopen(fd, "w");
    if (f == nullptr) {
        const int e = errno;
        close(fd);
        unlink(scratch_name);
        scratch_live = 0;
        errno = e;
    }
    return f;
}

}  // namespace app
