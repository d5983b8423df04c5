/*
 * Words a misplaced hole; whatever is not off_circle is read as off_angle, so an ok result, whose
 * hole is -1, must not come here.
 */
#include "part/part.h"
#include "text/text.h"

namespace part {

std::string misplaced_note(const geometry::layout* r, const misplaced* m)
{
    if (m->what == placement::off_circle)
        return text::format("hole %d lies %.4f off the bolt circle", m->hole, m->off);
    return text::format("hole %d stands at %.4f deg, not at its angle %.4f", m->hole, m->at_deg,
                        r->angle_deg[m->hole]);
}

}  // namespace part
