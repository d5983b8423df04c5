#include "gcode/writer.h"

namespace gcode {

std::string word(double v)
{
    char t[NUMBER_CAP];
    number_text(v, t);
    return t;
}

}  // namespace gcode
