#include <cassert>
#include <cerrno>
#include <cstdio>

#include <unistd.h>

#include "app/app.h"

namespace app {

bool save_report(std::FILE** f)
{
    assert(*f != nullptr);
    // the first failure decides; the close comes in any case
    bool ok = std::fflush(*f) == 0;
    if (ok && scratch_live != 0 && fsync(fileno(*f)) != 0)
        ok = errno == EINVAL;               // a file system that cannot sync still has the bytes
    ok = std::fclose(*f) == 0 && ok;
    *f = nullptr;
    if (scratch_live == 0)
        return ok;                          // written in place
    if (ok && std::rename(scratch_name, report_path.c_str()) == 0) {
        scratch_live = 0;
        return true;
    }
    unlink(scratch_name);
    scratch_live = 0;
    return false;
}

}  // namespace app
