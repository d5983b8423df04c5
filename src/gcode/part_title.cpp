#include <cstring>
#include <filesystem>

#include "gcode/gcode.h"

namespace gcode {

namespace {

constexpr const char* DATA_NAME = "ZOLT.DAT";       // zolt's data file, beside the report it wrote
constexpr const char* START_MARK = "STARTOFDATA";   // the data begin on the line that holds it
constexpr int MOST_LINES = 64;                      // read no further for a title
constexpr std::size_t LINE_CAP = 256;                // a longer line is read in pieces
constexpr const char* BLANK = " \t\r\n\v\f";

}  // namespace

std::string part_title(const char* report)
{
    const std::filesystem::path name(report);
    const std::string fallback = name.filename().string();
    std::FILE* f = std::fopen((name.parent_path() / DATA_NAME).c_str(), "r");
    if (f == nullptr)
        return fallback;
    // the first line with text, if the start mark comes after it
    std::string title;
    char line[LINE_CAP];
    for (int n = 0; n < MOST_LINES && std::fgets(line, sizeof line, f) != nullptr; n++) {
        if (std::strstr(line, START_MARK) != nullptr) {
            std::fclose(f);
            return title.empty() ? fallback : title;
        }
        if (!title.empty())
            continue;
        const char* p = line + std::strspn(line, BLANK);
        std::size_t len = std::strlen(p);
        while (len > 0 && std::strchr(BLANK, p[len - 1]) != nullptr)
            len--;
        title.assign(p, len);
    }
    std::fclose(f);
    return fallback;
}

}  // namespace gcode
