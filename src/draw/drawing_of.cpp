/*
 * Gathers the layout, the options and the overlapping pairs into the one drawing value it returns.
 * The optional shop texts go through shown_or_empty, so null becomes an empty string, while the
 * title falls back first to the report's own and then to TITLE_DEFAULT.
 */
#include "draw/draw.h"

namespace draw {

namespace {

// Returns the marks of the holes that the overlapping pairs name.
overlap_marks mark_overlaps(const std::vector<geometry::hole_pair>& pairs)
{
    overlap_marks m = {};
    for (const geometry::hole_pair& q : pairs) {
        // A hole named by several pairs is just set again: (0, 1) and (1, 2) mark 0, 1 and 2.
        m.hole[q.i] = true;
        m.hole[q.j] = true;
    }
    m.any = !pairs.empty();
    return m;
}

// Returns text fit for the sheet, or nothing for no text.
std::string shown_or_empty(const char* text)
{
    return text != nullptr ? plain_text(text) : std::string();
}

}  // namespace

drawing drawing_of(const geometry::layout* r, const options* o, const std::vector<geometry::hole_pair>& pairs)
{
    const std::string title = plain_text(o->title != nullptr ? o->title : cli::read_title(PROGNAME, o->report).text.c_str());
    const workshop shop = {o->conventions,
                           o->depth,
                           o->position_tol,
                           shown_or_empty(o->tolerance),
                           shown_or_empty(o->drawing_number),
                           shown_or_empty(o->revision),
                           shown_or_empty(o->material),
                           shown_or_empty(o->drawn_by),
                           shown_or_empty(o->date)};
    // The drawing keeps the pointer r, so the layout must outlive it.
    return {r, o->work, mark_overlaps(pairs), title.empty() ? TITLE_DEFAULT : title, plain_text(o->report),
            o->units, o->size, shop, part::check_lines(r).kind};
}

}  // namespace draw
