// Preloaded into a program under test (LD_PRELOAD), this library stands in
// for fsync, mkstemp, close, fclose, rename and renameat, as the environment asks:
//   ZOLT_SHIM_FSYNC_ERRNO=N     fsync of a file (not a folder) fails with
//                               errno N and syncs nothing
//   ZOLT_SHIM_FSYNC_SIGNAL=N    fsync of a file raises signal N first (SIGSTOP
//                               stops the program there, its output written
//                               but not renamed)
//   ZOLT_SHIM_SCRATCH_DEVICE=P  mkstemp makes its file, then puts the device P on
//                               its descriptor: a scratch file on a full disk
//   ZOLT_SHIM_CLOSE_ERRNO=N     the close of the scratch file really closes it,
//                               then fails with errno N, as NFS reports a lost
//                               write
//   ZOLT_SHIM_LOG=P             each fsync and rename is written to the file P,
//                               one line each: "fsync PATH" (the descriptor's
//                               file), "rename FROM TO" (renameat's names
//                               with the paths of their folders)
// It calls no allocator, so that it also runs ahead of a sanitizer's.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr std::size_t PATH_ROOM = 4096;

int scratch_fd = -1;    // the descriptor mkstemp last gave

// Returns the number in the environment variable name, or -1 without one.
int env_number(const char* name)
{
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0')
        return -1;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    return *end == '\0' ? static_cast<int>(n) : -1;
}

// Appends the words, space between, and a line end to the log, if asked.
void note(const char* a, const char* b, const char* c)
{
    const char* log = std::getenv("ZOLT_SHIM_LOG");
    if (log == nullptr)
        return;
    const int fd = static_cast<int>(syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_CREAT | O_APPEND, 0644));
    if (fd < 0)
        return;
    for (const char* w : {a, " ", b, c != nullptr ? " " : "", c != nullptr ? c : "", "\n"})
        if (syscall(SYS_write, fd, w, std::strlen(w)) < 0)
            break;
    syscall(SYS_close, fd);
}

// Returns whether the shim fails the close of fd: the scratch file, when asked.
int close_errno(int fd)
{
    if (fd < 0 || fd != scratch_fd)
        return -1;
    scratch_fd = -1;
    return env_number("ZOLT_SHIM_CLOSE_ERRNO");
}

}  // namespace

extern "C" int fsync(int fd)
{
    char link[sizeof "/proc/self/fd/" + 16];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[PATH_ROOM] = "?";
    const ssize_t n = readlink(link, path, sizeof path - 1);
    path[n > 0 ? n : 1] = '\0';
    note("fsync", path, nullptr);
    struct stat st = {};
    const bool folder = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    const int sig = env_number("ZOLT_SHIM_FSYNC_SIGNAL");
    if (sig > 0 && !folder)
        raise(sig);
    const int err = env_number("ZOLT_SHIM_FSYNC_ERRNO");
    if (err > 0 && !folder) {
        errno = err;
        return -1;
    }
    return static_cast<int>(syscall(SYS_fsync, fd));
}

extern "C" int mkstemp(char* tmpl)
{
    const int fd = mkostemp(tmpl, 0);
    scratch_fd = fd;
    const char* device = std::getenv("ZOLT_SHIM_SCRATCH_DEVICE");
    if (fd < 0 || device == nullptr)
        return fd;
    const int dev = open(device, O_WRONLY);
    if (dev < 0 || dup2(dev, fd) < 0) {
        close(fd);
        unlink(tmpl);
        return -1;
    }
    close(dev);
    return fd;
}

extern "C" int close(int fd)
{
    const int err = close_errno(fd);
    const int got = static_cast<int>(syscall(SYS_close, fd));
    if (got != 0 || err <= 0)
        return got;
    errno = err;
    return -1;
}

extern "C" int fclose(std::FILE* f)
{
    using fclose_fn = int (*)(std::FILE*);
    static const fclose_fn real = reinterpret_cast<fclose_fn>(dlsym(RTLD_NEXT, "fclose"));
    const int err = close_errno(fileno(f));
    const int got = real(f);
    if (got != 0 || err <= 0)
        return got;
    errno = err;
    return EOF;
}

// Writes the path of the folder held at fd, or "." for AT_FDCWD, then "/"
// and name, into out.
void path_at(int fd, const char* name, char* out, std::size_t room)
{
    char link[sizeof "/proc/self/fd/" + 16];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char folder[PATH_ROOM] = ".";
    const ssize_t n = fd == AT_FDCWD ? -1 : readlink(link, folder, sizeof folder - 1);
    folder[n > 0 ? n : 1] = '\0';
    std::snprintf(out, room, "%s/%s", folder, name);
}

extern "C" int renameat(int from_fd, const char* from, int to_fd, const char* to)
{
    using renameat_fn = int (*)(int, const char*, int, const char*);
    static const renameat_fn real = reinterpret_cast<renameat_fn>(dlsym(RTLD_NEXT, "renameat"));
    char a[PATH_ROOM];
    char b[PATH_ROOM];
    path_at(from_fd, from, a, sizeof a);
    path_at(to_fd, to, b, sizeof b);
    note("rename", a, b);
    return real(from_fd, from, to_fd, to);
}

extern "C" int rename(const char* from, const char* to)
{
    using rename_fn = int (*)(const char*, const char*);
    static const rename_fn real = reinterpret_cast<rename_fn>(dlsym(RTLD_NEXT, "rename"));
    note("rename", from, to);
    return real(from, to);
}
