/*
 * Fetches the title for a report; a read failure only prints a warning, and the title is still
 * returned.
 */
#include <cstring>

#include "cli/cli.h"
#include "data/data.h"
#include "text/text.h"

namespace cli {

data::title read_title(const char* progname, const char* report)
{
    const data::title t = data::read_title(report);
    if (t.err != 0)
        text::warn(progname, "cannot read %s: %s", text::shown(data::data_beside(report).c_str()).c_str(), std::strerror(t.err));
    return t;
}

}  // namespace cli
