#include <cerrno>
#include <cstdio>
#include <cstring>

#include "draw/draw.h"
#include "output/output.h"

namespace draw {

std::int8_t save_drawing(const char* name, std::int8_t format, const geometry::layout* r,
                         const report::frame* f)
{
    output::file o;
    bool ok = output::open(name, &o);
    if (ok) {
        errno = 0;                  // a failed write leaves its cause here
        ok = (format == FORMAT_DXF ? write_dxf(o.f, r, f) : write_svg(o.f, r, f)) == DRAW_OK;
        if (!ok)
            output::abort(&o);
        ok = ok && output::commit(&o);
    }
    if (!ok) {
        const char* what = o.how == output::way::standard_output ? "standard output" : name;
        std::fprintf(stderr, "%s: cannot write %s: %s\n", report::progname, what,
                     std::strerror(errno != 0 ? errno : EIO));
        return DRAW_FAIL;
    }
    return DRAW_OK;
}

}  // namespace draw
