/*
 * Finishes the output: flushes standard output, or closes the scratch file and renames it over the
 * target, which is replaced only when every write and the close succeeded.
 */
#include <cerrno>
#include <cstring>

#include "report/report.h"

namespace report {

bool close_output(output* o, bool wrote)
{
    // the first failure is the one to report; the close comes in any case
    int err = 0;
    // errno is read before the calls below can change it; EIO stands in when it is 0.
    if (!wrote)
        err = errno != 0 ? errno : EIO;
    if (o->tmp.empty()) {
        if (std::fflush(o->f) != 0 && err == 0)
            err = errno != 0 ? errno : EIO;
        if (std::ferror(o->f) && err == 0)
            err = EIO;
    } else {
        // Closing writes out what is still buffered, so it can fail after good writes.
        if (std::fclose(o->f) != 0 && err == 0)
            err = errno != 0 ? errno : EIO;
        if (err == 0 && std::rename(o->tmp.c_str(), o->name) != 0)
            err = errno;
        if (err != 0)
            std::remove(o->tmp.c_str());
    }
    o->f = nullptr;
    if (err != 0) {
        const char* what = o->tmp.empty() ? "standard output" : o->name;
        std::fprintf(stderr, "%s: cannot write %s: %s\n", o->progname, what, std::strerror(err));
        return false;
    }
    return true;
}

}  // namespace report
