/*
 * Refuses an output that is the same file as the tool's input, which the message calls by
 * t->input_is, not its path.
 */
#include <cstring>

#include "cli/cli.h"
#include "output/output.h"
#include "text/text.h"

namespace cli {

bool output_apart(const tool* t, const char* output, const char* input)
{
    if (std::strcmp(output, output::STDOUT_NAME) == 0 || !output::same_file(input, output))
        return true;
    return text::fail(t->progname, "output '%s' would overwrite %s", text::shown(output).c_str(), t->input_is);
}

}  // namespace cli
