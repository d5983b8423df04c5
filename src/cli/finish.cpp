#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "cli/cli.h"
#include "output/output.h"
#include "text/text.h"

namespace cli {

int finish(const char* progname, int status)
{
    bool on_stdout = false;
    if (output::end_streams(&on_stdout))
        return status;
    if (on_stdout && status == EXIT_SUCCESS)   // a failure already told is not told twice
        text::fail(progname, "cannot write standard output: %s", std::strerror(errno));
    return EXIT_FAILURE;
}

}  // namespace cli
