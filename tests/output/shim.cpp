// Preloaded into a program under test (LD_PRELOAD), this library stands in
// for fsync and mkstemp, as the environment asks:
//   ZOLT_SHIM_FSYNC_ERRNO=N     fsync fails with errno N and syncs nothing
//   ZOLT_SHIM_FSYNC_SIGNAL=N    fsync raises signal N first (SIGSTOP stops the
//                               program there, its output written but not renamed)
//   ZOLT_SHIM_SCRATCH_DEVICE=P  mkstemp makes its file, then puts the device P on
//                               its descriptor: a scratch file on a full disk
// It calls no allocator, so that it also runs ahead of a sanitizer's.
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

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

}  // namespace

extern "C" int fsync(int fd)
{
    const int sig = env_number("ZOLT_SHIM_FSYNC_SIGNAL");
    if (sig > 0)
        raise(sig);
    const int err = env_number("ZOLT_SHIM_FSYNC_ERRNO");
    if (err > 0) {
        errno = err;
        return -1;
    }
    return static_cast<int>(syscall(SYS_fsync, fd));
}

extern "C" int mkstemp(char* tmpl)
{
    const int fd = mkostemp(tmpl, 0);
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
