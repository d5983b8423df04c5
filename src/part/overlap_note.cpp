#include <cstdio>

#include "part/part.h"

namespace part {

std::string overlap_note(const geometry::hole_pair* q)
{
    const int n = std::snprintf(nullptr, 0, "holes %d and %d overlap by %.4f", q->i, q->j, q->by);
    std::string s(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    std::snprintf(s.data(), s.size() + 1, "holes %d and %d overlap by %.4f", q->i, q->j, q->by);
    return s;
}

}  // namespace part
