/*
 * Forces out buffered help or version text, so that a full disk shows as a failure.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/cli.h"
#include "text/text.h"

namespace cli {

bool flush_stdout(const char* progname)
{
    if (std::fflush(stdout) == 0)
        return true;
    return text::fail(progname, "cannot write standard output: %s", std::strerror(errno));
}

}  // namespace cli
