#include "gcode/gcode.h"

namespace gcode {

bool save_program(const geometry::layout* r, const options* o, const plan* p)
{
    report::output out;
    if (!report::open_output(PROGNAME, o->output, &out))
        return false;
    const bool wrote = write_program(out.f, r, o, p);
    return report::close_output(&out, wrote);
}

}  // namespace gcode
