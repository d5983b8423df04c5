/*
 * Abandons a report without saving it.
 */
#include <cstdio>

#include <unistd.h>

#include "app/app.h"

namespace app {

void drop_report(std::FILE** f)
{
    if (*f != nullptr) {
        std::fclose(*f);
        *f = nullptr;
    }
    if (scratch_live != 0) {
        unlink(scratch_name);
        // Cleared last, so a signal that comes before the unlink still removes the file.
        scratch_live = 0;
    }
}

}  // namespace app
