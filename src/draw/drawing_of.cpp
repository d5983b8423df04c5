#include "draw/draw.h"

namespace draw {

namespace {

// Returns the marks of the holes that the overlapping pairs name.
overlap_marks mark_overlaps(const std::vector<geometry::hole_pair>& pairs)
{
    overlap_marks m = {};
    for (const geometry::hole_pair& q : pairs) {
        m.hole[q.i] = true;
        m.hole[q.j] = true;
    }
    m.any = !pairs.empty();
    return m;
}

}  // namespace

drawing drawing_of(const geometry::layout* r, const options* o, const std::vector<geometry::hole_pair>& pairs)
{
    const std::string title = plain_text(o->title != nullptr ? o->title : cli::read_title(PROGNAME, o->report).text.c_str());
    return {r, o->work, mark_overlaps(pairs), title.empty() ? TITLE_DEFAULT : title, plain_text(o->report),
            o->units, o->size, part::check_lines(r).kind};
}

}  // namespace draw
