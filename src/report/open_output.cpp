#include <cerrno>
#include <cstring>
#include <string>

#include "report/report.h"

namespace report {

namespace {

constexpr int TEMP_TRIES = 100;             // scratch names tried beside the output
constexpr const char* TEMP_INFIX = ".tmp";  // ZOLT.SVG.tmp0, ZOLT.SVG.tmp1, ...
constexpr const char* CREATE_NEW = "wx";    // never opens a file that exists

// Opens a new scratch file beside name and sets *tmp to its name. Returns
// null with errno set when none can be made.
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

bool open_output(const char* progname, const char* name, output* o)
{
    o->progname = progname;
    o->name = name;
    o->tmp.clear();
    if (std::strcmp(name, STDOUT_NAME) == 0) {
        o->f = stdout;
        errno = 0;
        return true;
    }
    o->f = open_temp(name, &o->tmp);
    if (o->f == nullptr) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", progname, name, std::strerror(errno));
        o->tmp.clear();
        return false;
    }
    errno = 0;                  // what the writer's failure leaves names its cause
    return true;
}

}  // namespace report
