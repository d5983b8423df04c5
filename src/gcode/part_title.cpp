#include <filesystem>

#include "data/data.h"
#include "gcode/gcode.h"

namespace gcode {

std::string part_title(const char* report)
{
    // only text that stands ahead of zolt's data names the part
    const data::title t = cli::read_title(PROGNAME, report);
    return t.before_data ? t.text : std::filesystem::path(report).filename().string();
}

}  // namespace gcode
