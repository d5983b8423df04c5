#include <cerrno>
#include <csignal>
#include <cstdio>

#include "output/output.h"
#include "output/scratch.h"

namespace output {

void abort(file* o)
{
    if (o->f == nullptr)
        return;
    const int err = errno;
    // standard output stays open for the rest of the run; flushed now, while
    // SIGXFSZ is still ignored, it has nothing left to write at the exit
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
    errno = err;
}

}  // namespace output
