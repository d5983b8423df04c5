#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

#include "output/output.h"

namespace output {

namespace {

constexpr const char* NULL_DEVICE = "/dev/null";

}  // namespace

bool guard_std_fds()
{
    // the last line of a run, its dialogue on a log past the limit: a
    // failure to tell, not a kill by SIGXFSZ after the output is in place
    std::signal(SIGXFSZ, SIG_IGN);
    // in order, so that each one closed is the lowest free descriptor and
    // open gives exactly that one
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; fd++) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int n = ::open(NULL_DEVICE, O_RDWR);
        if (n != fd) {
            if (n >= 0) {
                close(n);
                errno = EBADF;
            }
            return false;
        }
    }
    return true;
}

}  // namespace output
