#include <cerrno>
#include <cstdio>
#include <cstring>

#include "gcode/gcode.h"
#include "output/output.h"

namespace gcode {

std::int8_t save_program(const geometry::layout* r, const options* o, const plan* p)
{
    output::file out;
    bool ok = output::open(o->output, &out);
    if (ok) {
        errno = 0;                  // a failed write leaves its cause here
        ok = write_program(out.f, r, o, p) == GCODE_OK;
        if (!ok)
            output::abort(&out);
        ok = ok && output::commit(&out);
    }
    if (!ok) {
        const char* what = out.how == output::way::standard_output ? "standard output" : o->output;
        std::fprintf(stderr, "%s: cannot write %s: %s\n", report::progname, what,
                     std::strerror(errno != 0 ? errno : EIO));
        return GCODE_FAIL;
    }
    return GCODE_OK;
}

}  // namespace gcode
