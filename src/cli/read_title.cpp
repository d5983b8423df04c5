#include <cstring>

#include "cli/cli.h"
#include "data/data.h"

namespace cli {

data::title read_title(const char* progname, const char* report)
{
    const data::title t = data::read_title(report);
    if (t.err != 0)
        warn(progname, "cannot read %s: %s", shown(data::data_beside(report).c_str()).c_str(), std::strerror(t.err));
    return t;
}

}  // namespace cli
