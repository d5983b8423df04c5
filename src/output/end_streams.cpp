#include <cerrno>
#include <cstdio>

#include "output/output.h"

namespace output {

namespace {

// Flushes f. Returns 0, or the errno of its failure: EIO for a write that
// failed earlier, whose cause is lost.
int flushed(std::FILE* f)
{
    if (std::fflush(f) != 0)
        return errno != 0 ? errno : EIO;
    return std::ferror(f) ? EIO : 0;
}

}  // namespace

bool end_streams(bool* on_stdout)
{
    errno = 0;
    const int out = flushed(stdout);
    errno = 0;
    const int err = flushed(stderr);
    *on_stdout = out != 0;
    errno = out != 0 ? out : err;
    return out == 0 && err == 0;
}

}  // namespace output
