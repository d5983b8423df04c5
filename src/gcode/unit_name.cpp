/*
 * Finds a unit's name in UNIT_NAMES, or gives an empty string when no entry matches.
 */
#include "gcode/gcode.h"

namespace gcode {

const char* unit_name(unit u)
{
    for (const cli::named<unit>& n : UNIT_NAMES)
        if (n.value == u)
            return n.name;
    return "";
}

}  // namespace gcode
