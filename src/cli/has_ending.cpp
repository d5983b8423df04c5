/*
 * Compares the tail of a name with an ending, ignoring the name's case.
 */
#include <cctype>
#include <cstring>

#include "cli/cli.h"

namespace cli {

bool has_ending(const char* name, const char* ending, ending_after after)
{
    const char* slash = std::strrchr(name, '/');
    const char* base = after == ending_after::file_name && slash != nullptr ? slash + 1 : name;
    const std::size_t n = std::strlen(base);
    const std::size_t e = std::strlen(ending);
    // For "dir/.svg", file_name leaves n = 4 and fails here, while any keeps n = 8 and goes on.
    if (n <= e)
        return false;
    for (std::size_t i = 0; i < e; i++)
        if (std::tolower(static_cast<unsigned char>(base[n - e + i])) != ending[i])
            return false;
    return true;
}

}  // namespace cli
