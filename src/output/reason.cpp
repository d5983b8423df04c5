/*
 * Picks an output's failure text; a refused link overrides err.
 */
#include <cstring>

#include "output/output.h"

namespace output {

const char* reason(const file* o, int err)
{
    return o->foreign_link ? FOREIGN_LINK : std::strerror(err);
}

}  // namespace output
