#include "cli/write_output.h"
#include "draw/draw.h"

namespace draw {

bool save_drawing(const char* name, file_format format, const geometry::layout* r, const part::frame* f,
                  const std::vector<geometry::hole_pair>& pairs)
{
    return cli::write_output(PROGNAME, name, [&](std::FILE* out) {
        return format == file_format::dxf ? write_dxf(out, r, f, pairs) : write_svg(out, r, f, pairs);
    });
}

}  // namespace draw
