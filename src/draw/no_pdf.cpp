// The build without cairo: zolt-draw's run refuses a PDF before it reads
// the report, so this is never called.
#include <cerrno>

#include "draw/draw.h"

namespace draw {

bool write_pdf(std::FILE*, const sheet*)
{
    errno = ENOSYS;
    return false;
}

}  // namespace draw
