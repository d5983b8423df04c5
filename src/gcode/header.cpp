#include <cmath>
#include <cstring>

#include "gcode/writer.h"

namespace gcode {

namespace {

constexpr const char* NAME_HEAD = "report: ";
constexpr const char* CUT_MARK = "...";                 // a name cut to fit its line
constexpr char STAND_IN = '?';                          // for a byte no comment may hold
constexpr const char* NOT_IN_COMMENT = "()%";
constexpr char FIRST_PRINTABLE = ' ';
constexpr char LAST_PRINTABLE = '~';

const char* plural(int n)
{
    return n == 1 ? "" : "s";
}

// Returns name as a comment of room characters can hold it: a byte that is
// not printable ASCII, a parenthesis, which would end the comment or nest
// one, or a '%', which ends a program sent to a control, stands as
// STAND_IN; a name too long keeps its end, the file's own name.
std::string comment_name(const char* name, std::size_t room)
{
    std::string s;
    for (const char* c = name; *c != '\0'; c++)
        s += *c < FIRST_PRINTABLE || *c > LAST_PRINTABLE || std::strchr(NOT_IN_COMMENT, *c) != nullptr ? STAND_IN : *c;
    if (s.size() > room)
        s.replace(0, s.size() - (room - std::strlen(CUT_MARK)), CUT_MARK);
    return s;
}

// Returns what the header says of tool t: what it is, its holes, its
// depth, speed and feed.
std::string tool_line(const writer* w, const tool* t)
{
    const std::string what = t->spot ? "spot drill 90 deg" : "drill " + word(w, t->d);
    const std::string s = t->s > 0 ? text::format("S%ld", t->s) : "S by hand";
    return text::format("T%ld %s: %d hole%s, depth %s, %s F%s", t->number, what.c_str(), t->count, plural(t->count),
                        word(w, t->depth).c_str(), s.c_str(), word(w, t->f).c_str());
}

// Returns where tool t's figures come from, with the shop's tools: its row
// of the file, or the command line.
std::string tool_source(const writer* w, const tool* t)
{
    const std::string head = text::format("T%ld from ", t->number);
    if (t->row == 0)
        return head + "the command line";
    const std::string line = text::format(", line %d", t->row);
    const std::size_t room = MAX_LINE - std::strlen("()") - head.size() - line.size();
    return head + comment_name(w->o->tools_file, room) + line;
}

// Writes the note of a drill that goes through: how far below the part the
// deepest drill's point goes, for what lies under it.
void through_note(const writer* w)
{
    const options* o = w->o;
    const tool* deepest = nullptr;
    for (int k = w->first; k < w->last; k++) {
        const tool* t = nth_tool(w->p, k);
        if (!t->spot && (deepest == nullptr || t->depth > deepest->depth))
            deepest = t;
    }
    if (o->through == 0.0 || deepest == nullptr)
        return;
    comment(w, text::format("through %s %s: T%ld drill %s goes %s below the part", word(w, o->through).c_str(), unit_name(o->units), deepest->number, word(w, deepest->d).c_str(), word(w, deepest->depth - o->through).c_str()));
    comment(w, "put a spoil board or parallels under the holes");
}

}  // namespace

void header(const writer* w, const geometry::layout* r)
{
    const options* o = w->o;
    const plan* p = w->p;
    const std::size_t room = MAX_LINE - std::strlen(NAME_HEAD) - std::strlen("()");
    comment(w, NAME_HEAD + comment_name(o->report, room));
    comment(w, text::format("bolt circle diameter %s %s, %d hole%s", word(w, r->bcd).c_str(), unit_name(o->units), r->nholes, plural(r->nholes)));
    const part::frame* f = &o->work;
    if (f->angle_deg != 0.0 || f->cx != 0.0 || f->cy != 0.0) {
        // the turn as an angle of the circle, 0 to 360
        const double q = std::fmod(f->angle_deg, geometry::FULL_CIRCLE_DEG);
        std::string turn = word(w, q < 0.0 ? q + geometry::FULL_CIRCLE_DEG : q);
        if (turn == word(w, geometry::FULL_CIRCLE_DEG))
            turn = word(w, 0.0);
        comment(w, text::format("centre X%s Y%s, ring turned %s deg", word(w, f->cx).c_str(), word(w, f->cy).c_str(), turn.c_str()));
    }
    for (int k = w->first; k < w->last; k++) {
        comment(w, tool_line(w, nth_tool(p, k)));
        if (o->tools_file != nullptr)
            comment(w, tool_source(w, nth_tool(p, k)));
    }
    through_note(w);
    int undrilled[report::MAX_HOLES];
    int n = 0;
    for (int i = 0; i < r->nholes; i++)
        if (r->d[i] == 0.0)
            undrilled[n++] = i;
    if (n > 0)
        hole_list(w, text::format("diameter 0, not drilled: hole%s", plural(n)), "not drilled:", undrilled, n);
}

}  // namespace gcode
