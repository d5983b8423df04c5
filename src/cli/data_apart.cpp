/*
 * Refuses an output that is the report's own data file.
 */
#include <cstring>

#include "cli/cli.h"
#include "data/data.h"
#include "output/output.h"
#include "text/text.h"

namespace cli {

bool data_apart(const tool* t, const char* output, const char* report)
{
    // The name for standard output is settled first and never compared as a file.
    if (std::strcmp(output, output::STDOUT_NAME) == 0 || !output::same_file(data::data_beside(report).c_str(), output))
        return true;
    return text::fail(t->progname, "output '%s' would overwrite the data file", text::shown(output).c_str());
}

}  // namespace cli
