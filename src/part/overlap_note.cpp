/*
 * Words one overlapping pair by its hole indices and overlap.
 */
#include "part/part.h"
#include "text/text.h"

namespace part {

std::string overlap_note(const geometry::hole_pair* q)
{
    return text::format("holes %d and %d overlap by %.4f", q->i, q->j, q->by);
}

}  // namespace part
