#include <iterator>

#include "draw/draw.h"

namespace draw {

namespace {

// ISO 216 and ANSI sizes, landscape, in the order of enum class paper.
const paper_size PAPERS[] = {
    {"a4", "A4", 297.0, 210.0, false},
    {"a3", "A3", 420.0, 297.0, false},
    {"letter", "LETTER", 11.0 * MM_PER_IN, 8.5 * MM_PER_IN, true},
    {"tabloid", "TABLOID", 17.0 * MM_PER_IN, 11.0 * MM_PER_IN, true},
};
static_assert(std::size(PAPERS) == static_cast<std::size_t>(paper::tabloid) + 1);

}  // namespace

paper_size paper_dims(paper p)
{
    return PAPERS[static_cast<int>(p)];
}

}  // namespace draw
