#include <cassert>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include <unistd.h>

#include "output/output.h"
#include "output/scratch.h"

namespace output {

bool commit(file* o)
{
    assert(o->f != nullptr);
    // the first failure decides; the close comes in any case, and the
    // rename only after it, so that nothing short ever takes the old
    // file's place
    int err = 0;
    if (std::fflush(o->f) != 0)
        err = errno;
    else if (std::ferror(o->f))
        err = EIO;                          // a write that failed before; its cause was told then or is lost
    if (err == 0 && o->how == way::replace && fsync(fileno(o->f)) != 0 && errno != EINVAL)
        err = errno;                        // EINVAL: a file system that cannot sync still has the bytes
    if (o->how != way::standard_output && std::fclose(o->f) != 0 && err == 0)
        err = errno;
    o->f = nullptr;

    const sigset_t held = hold_signals();
    if (o->how == way::replace && !end_scratch(err == 0 ? o->path.c_str() : nullptr) && err == 0)
        err = errno;
    unwatch_signals(o);
    release_signals(&held);
    errno = err;
    return err == 0;
}

}  // namespace output
