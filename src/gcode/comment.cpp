#include <cstring>

#include "gcode/writer.h"

namespace gcode {

namespace {

// What an old control takes in a comment besides capital letters and
// digits; any other character stands as a space, and spaces run together.
constexpr const char* OLD_CONTROL_MARKS = " .,=_-";

// Returns text in the characters an old control takes.
std::string old_control_text(const std::string& text)
{
    std::string s;
    for (char c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || (c != '\0' && std::strchr(OLD_CONTROL_MARKS, c) != nullptr);
        if (!kept)
            c = ' ';
        if (c == ' ' && (s.empty() || s.back() == ' '))
            continue;
        s += c;
    }
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

}  // namespace

void comment(const writer* w, const std::string& text)
{
    const std::string s = w->o->ctl == control::fanuc ? old_control_text(text) : text;
    std::fprintf(w->f, "(%s)\n", s.c_str());
}

void hole_list(const writer* w, const std::string& head, const std::string& more, const int* holes, int n)
{
    const std::size_t marks = std::strlen("()");
    std::string line = head;
    for (int k = 0; k < n; k++) {
        const std::string h = text::format(" %d", holes[k]);
        if (line.size() + h.size() + marks > MAX_LINE) {
            comment(w, line);
            line = more;
        }
        line += h;
    }
    comment(w, line);
}

}  // namespace gcode
