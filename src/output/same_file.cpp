#include <filesystem>
#include <system_error>

#include "output/output.h"

namespace output {

bool same_file(const char* a, const char* b)
{
    namespace fs = std::filesystem;
    std::error_code ea;
    std::error_code eb;
    if (fs::equivalent(a, b, ea))
        return true;                // one file, perhaps under two names
    // the output need not exist yet: compare where the two names lead
    const fs::path pa = fs::absolute(a, ea);
    const fs::path pb = fs::absolute(b, eb);
    if (ea || eb)
        return false;               // no name at all
    const fs::path ca = fs::weakly_canonical(pa, ea);
    const fs::path cb = fs::weakly_canonical(pb, eb);
    if (!ea && !eb)
        return ca == cb;
    return pa.lexically_normal() == pb.lexically_normal();
}

}  // namespace output
