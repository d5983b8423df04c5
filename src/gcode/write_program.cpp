#include <cmath>
#include <cstdarg>
#include <cstring>
#include <string>

#include "gcode/gcode.h"

namespace gcode {

namespace {

constexpr std::size_t MAX_LINE = 79;    // characters before the line end
constexpr const char* PERCENT = "%\n";  // the program's first and last line
constexpr const char* SETUP = "G17 G90 G94 G40 G49 G80\n";
constexpr const char* INCH_WORD = "G20";             // lengths in inches
constexpr const char* MM_WORD = "G21";               // in millimetres
constexpr const char* NAME_HEAD = "(report: ";
constexpr const char* CUT_MARK = "...";                 // a name cut to fit its line
constexpr char STAND_IN = '?';                          // for a byte no comment may hold
constexpr const char* NOT_IN_COMMENT = "()%";
constexpr char FIRST_PRINTABLE = ' ';
constexpr char LAST_PRINTABLE = '~';

// Returns v as the program writes it; v is one that the options or the
// plan have checked.
std::string word(double v)
{
    char t[NUMBER_CAP];
    number_text(v, t);
    return t;
}

// Returns the text that fmt makes of the values: measured, then printed.
[[gnu::format(printf, 1, 2)]]
std::string text_of(const char* fmt, ...)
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

// Writes head and " N" for each of the n holes, then ")", carried over to
// lines that begin with more so that no line is longer than MAX_LINE.
void hole_list(std::FILE* f, const std::string& head, const std::string& more, const int* holes, int n)
{
    std::string line = head;
    for (int k = 0; k < n; k++) {
        const std::string w = text_of(" %d", holes[k]);
        if (line.size() + w.size() + 1 > MAX_LINE) {
            std::fprintf(f, "%s)\n", line.c_str());
            line = more;
        }
        line += w;
    }
    std::fprintf(f, "%s)\n", line.c_str());
}

// The comment block: what is drilled, on what circle, with which tools.
void header(std::FILE* f, const geometry::layout* r, const options* o, const plan* p)
{
    const std::size_t room = MAX_LINE - std::strlen(NAME_HEAD) - 1;
    std::fprintf(f, "%s%s)\n", NAME_HEAD, comment_name(o->report, room).c_str());
    std::fprintf(f, "(bolt circle diameter %s %s, %d hole%s)\n",
                 word(r->bcd).c_str(), unit_name(o->units), r->nholes, plural(r->nholes));
    const part::frame* w = &o->work;
    if (w->angle_deg != 0.0 || w->cx != 0.0 || w->cy != 0.0) {
        // the turn as an angle of the circle, 0 to 360
        const double q = std::fmod(w->angle_deg, geometry::FULL_CIRCLE_DEG);
        std::string turn = word(q < 0.0 ? q + geometry::FULL_CIRCLE_DEG : q);
        if (turn == word(geometry::FULL_CIRCLE_DEG))
            turn = word(0.0);
        std::fprintf(f, "(centre X%s Y%s, ring turned %s deg)\n",
                     word(w->cx).c_str(), word(w->cy).c_str(), turn.c_str());
    }
    for (int k = 0; k < p->ntools; k++) {
        const tool* t = &p->tools[k];
        std::fprintf(f, "(T%ld drill %s: %d hole%s)\n", t->number, word(t->d).c_str(), t->count, plural(t->count));
    }
    int undrilled[report::MAX_HOLES];
    int n = 0;
    for (int i = 0; i < r->nholes; i++)
        if (r->d[i] == 0.0)
            undrilled[n++] = i;
    if (n > 0)
        hole_list(f, text_of("(diameter 0, not drilled: hole%s", plural(n)), "(not drilled:", undrilled, n);
}

// One tool: change to it, drill its holes in report order, back to the
// clearance plane.
void tool_holes(std::FILE* f, const options* o, const plan* p, const tool* t)
{
    hole_list(f, text_of("(T%ld drill %s: hole%s", t->number, word(t->d).c_str(), plural(t->count)),
              text_of("(T%ld holes", t->number), p->hole + t->first, t->count);
    std::fprintf(f, "T%ld M6\n", t->number);
    std::fprintf(f, "G43 H%ld\n", t->number);
    if (o->spindle > 0)
        std::fprintf(f, "S%ld M3\n", o->spindle);
    const std::string clearance = word(o->clearance);
    std::fprintf(f, "G0 Z%s\n", clearance.c_str());
    for (int k = 0; k < t->count; k++) {
        const int i = p->hole[t->first + k];
        const std::string x = word(p->x[i]);
        const std::string y = word(p->y[i]);
        if (k > 0) {
            std::fprintf(f, "X%s Y%s\n", x.c_str(), y.c_str());
            continue;
        }
        std::fprintf(f, "G0 X%s Y%s\n", x.c_str(), y.c_str());
        const std::string peck = o->peck > 0.0 ? text_of(" Q%s", word(o->peck).c_str()) : "";
        std::fprintf(f, "G98 %s Z%s R%s%s F%s\n", o->peck > 0.0 ? "G83" : "G81", word(-o->depth).c_str(),
                     word(o->retract).c_str(), peck.c_str(), word(o->feed).c_str());
    }
    std::fputs("G80\n", f);
    std::fprintf(f, "G0 Z%s\n", clearance.c_str());
}

}  // namespace

bool write_program(std::FILE* f, const geometry::layout* r, const options* o, const plan* p)
{
    std::fputs(PERCENT, f);
    header(f, r, o, p);
    std::fputs(SETUP, f);
    std::fprintf(f, "%s\n", o->units == unit::in ? INCH_WORD : MM_WORD);
    for (int k = 0; k < p->ntools; k++)
        tool_holes(f, o, p, &p->tools[k]);
    if (o->spindle > 0)
        std::fputs("M5\n", f);
    std::fputs("M30\n", f);
    std::fputs(PERCENT, f);
    return !std::ferror(f);
}

}  // namespace gcode
