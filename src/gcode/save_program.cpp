#include "gcode/gcode.h"

namespace gcode {

std::int8_t save_program(const geometry::layout* r, const options* o, const plan* p)
{
    report::output out;
    if (report::open_output(o->output, &out) != report::REPORT_OK)
        return GCODE_FAIL;
    const std::int8_t wrote = write_program(out.f, r, o, p);
    const std::int8_t closed =
        report::close_output(&out, wrote == GCODE_OK ? report::REPORT_OK : report::REPORT_FAIL);
    return closed == report::REPORT_OK ? GCODE_OK : GCODE_FAIL;
}

}  // namespace gcode
