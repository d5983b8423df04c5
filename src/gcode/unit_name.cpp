#include "gcode/gcode.h"

namespace gcode {

const char* unit_name(unit u)
{
    return u == unit::in ? "in" : "mm";
}

}  // namespace gcode
