#include "draw/sheet.h"

namespace draw {

bool save_drawing(const char* name, file_format format, const drawing* d, const sheet* s)
{
    report::output o;
    if (!report::open_output(PROGNAME, name, &o))
        return false;
    const bool wrote = format == file_format::svg ? write_svg(o.f, s)
                     : format == file_format::pdf ? write_pdf(o.f, s)
                     : format == file_format::dxf ? write_dxf(o.f, d)
                                                  : write_csv(o.f, d);
    return report::close_output(&o, wrote);
}

}  // namespace draw
