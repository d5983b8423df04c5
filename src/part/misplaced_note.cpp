#include <cstdarg>
#include <cstdio>

#include "part/part.h"

namespace part {

namespace {

// Returns the text that fmt makes of the values: measured, then printed,
// since a hole far out has a long figure.
[[gnu::format(printf, 1, 2)]]
std::string printed(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const int n = std::vsnprintf(nullptr, 0, fmt, ap);
    va_end(ap);
    std::string s(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    va_start(ap, fmt);
    std::vsnprintf(s.data(), s.size() + 1, fmt, ap);
    va_end(ap);
    return s;
}

}  // namespace

std::string misplaced_note(const geometry::layout* r, const misplaced* m)
{
    if (m->what == placement::off_circle)
        return printed("hole %d lies %.4f off the bolt circle", m->hole, m->off);
    return printed("hole %d stands at %.4f deg, not at its angle %.4f", m->hole, m->at_deg, r->angle_deg[m->hole]);
}

}  // namespace part
