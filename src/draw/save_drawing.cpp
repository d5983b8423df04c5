#include <cerrno>
#include <cstring>
#include <string>

#include "draw/draw.h"

namespace draw {

namespace {

constexpr int TEMP_TRIES = 100;             // temp names tried beside the output
constexpr const char* TEMP_INFIX = ".tmp";  // ZOLT.SVG.tmp0, ZOLT.SVG.tmp1, ...
constexpr const char* CREATE_NEW = "wx";    // never opens a file that exists

// Opens a new temp file beside name and sets *tmp to its name. Returns null
// with errno set when none can be made.
std::FILE* open_temp(const char* name, std::string* tmp)
{
    for (int k = 0; k < TEMP_TRIES; k++) {
        *tmp = name;
        *tmp += TEMP_INFIX;
        *tmp += std::to_string(k);
        std::FILE* f = std::fopen(tmp->c_str(), CREATE_NEW);
        if (f != nullptr || errno != EEXIST)
            return f;
    }
    return nullptr;
}

}  // namespace

std::int8_t save_drawing(const char* name, std::int8_t format, const report* r)
{
    std::string tmp;
    std::FILE* f = open_temp(name, &tmp);
    if (f == nullptr) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", PROGNAME, name, std::strerror(errno));
        return DRAW_FAIL;
    }
    // the first failure is the one to report; the close comes in any case
    errno = 0;
    int err = 0;
    const std::int8_t wrote = format == FORMAT_DXF ? write_dxf(f, r) : write_svg(f, r);
    if (wrote != DRAW_OK)
        err = errno != 0 ? errno : EIO;
    if (std::fclose(f) != 0 && err == 0)
        err = errno != 0 ? errno : EIO;
    if (err == 0 && std::rename(tmp.c_str(), name) != 0)
        err = errno;
    if (err != 0) {
        std::remove(tmp.c_str());
        std::fprintf(stderr, "%s: cannot write %s: %s\n", PROGNAME, name, std::strerror(err));
        return DRAW_FAIL;
    }
    return DRAW_OK;
}

}  // namespace draw
