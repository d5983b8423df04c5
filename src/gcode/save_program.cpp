#include "cli/write_output.h"
#include "gcode/gcode.h"

namespace gcode {

bool save_program(const geometry::layout* r, const options* o, const plan* p)
{
    return cli::write_output(PROGNAME, o->output, [&](std::FILE* out) { return write_program(out, r, o, p); });
}

}  // namespace gcode
