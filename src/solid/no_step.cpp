// zolt-solid without OpenCASCADE: it makes no solid, and its run says so
// before it reaches these.
#include "solid/solid.h"

namespace solid {

struct shape {};

void shape_free::operator()(shape* s) const
{
    delete s;
}

made make_solid(const solid_part*, shape_ptr*)
{
    return {false, 0};
}

bool write_step(std::FILE*, const shape*, unit, const std::string&)
{
    return false;
}

bool write_stl(std::FILE*, const shape*, unit)
{
    return false;
}

}  // namespace solid
