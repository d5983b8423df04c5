#include "draw/draw.h"

namespace draw {

std::int8_t save_drawing(const char* name, std::int8_t format, const geometry::layout* r,
                         const report::frame* f)
{
    report::output o;
    if (report::open_output(name, &o) != report::REPORT_OK)
        return DRAW_FAIL;
    const std::int8_t wrote = format == FORMAT_DXF ? write_dxf(o.f, r, f) : write_svg(o.f, r, f);
    const std::int8_t closed = report::close_output(&o, wrote == DRAW_OK ? report::REPORT_OK : report::REPORT_FAIL);
    return closed == report::REPORT_OK ? DRAW_OK : DRAW_FAIL;
}

}  // namespace draw
