/*
 * Discards an output: the stream is closed, the scratch file unlinked, the signal dispositions
 * restored and the folder closed, in that order.
 */
#include <cerrno>
#include <csignal>
#include <cstdio>

#include <unistd.h>

#include "output/output.h"
#include "output/scratch.h"

namespace output {

void abort(file* o)
{
    if (o->f == nullptr)
        return;
    const int err = errno;
    // standard output stays open for the rest of the run
    if (o->how == way::standard_output)
        std::fflush(o->f);
    else
        std::fclose(o->f);
    o->f = nullptr;

    const sigset_t held = hold_signals();
    if (o->how == way::replace)
        end_scratch(nullptr);
    unwatch_signals(o);
    release_signals(&held);
    // Only now, since end_scratch and the signal handler unlink through this descriptor.
    if (o->folder >= 0)
        close(o->folder);
    o->folder = -1;
    errno = err;
}

}  // namespace output
