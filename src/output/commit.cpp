#include <cassert>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "output/output.h"
#include "output/scratch.h"

namespace output {

namespace {

// Syncs the folder o->path lies in, so that the rename outlives a power
// cut. Returns 0, or the errno of a sync that failed; a folder that may be
// written but not read, which cannot be opened to sync, or a file system
// that syncs no folder (EINVAL), is passed over.
int sync_folder(const file* o)
{
    const int fd = openat(o->folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    const int err = fsync(fd) != 0 && errno != EINVAL ? errno : 0;
    close(fd);
    return err;
}

}  // namespace

bool commit(file* o)
{
    assert(o->f != nullptr);
    // the first failure decides; the close comes in any case, and the
    // rename only after it, so that nothing short ever takes the old
    // file's place (a close can be where a lost write shows, as on NFS)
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

    const std::string name = o->path.substr(o->path.rfind('/') + 1);     // npos + 1: all of it
    const sigset_t held = hold_signals();
    const bool renamed = o->how == way::replace && end_scratch(err == 0 ? name.c_str() : nullptr);
    if (o->how == way::replace && !renamed && err == 0)
        err = errno;
    unwatch_signals(o);
    release_signals(&held);
    if (o->how == way::replace) {
        const int synced = renamed ? sync_folder(o) : 0;
        close(o->folder);
        o->folder = -1;
        if (err == 0)
            err = synced;
    }
    errno = err;
    return err == 0;
}

}  // namespace output
