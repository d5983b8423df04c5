#include "draw/draw.h"

namespace draw {

bool save_drawing(const char* name, file_format format, const geometry::layout* r, const part::frame* f,
                  const std::vector<geometry::hole_pair>& pairs)
{
    report::output o;
    if (!report::open_output(PROGNAME, name, &o))
        return false;
    const bool wrote = format == file_format::dxf ? write_dxf(o.f, r, f, pairs) : write_svg(o.f, r, f, pairs);
    return report::close_output(&o, wrote);
}

}  // namespace draw
