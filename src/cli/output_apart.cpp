#include <cstring>

#include "cli/cli.h"
#include "output/output.h"

namespace cli {

bool output_apart(const tool* t, const char* output, const char* input)
{
    if (std::strcmp(output, STDOUT_NAME) == 0 || !output::same_file(input, output))
        return true;
    return fail(t->progname, "output '%s' would overwrite %s", shown(output).c_str(), t->input_is);
}

}  // namespace cli
