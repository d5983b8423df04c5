// The type's measures: how wide a text is, and the box a reader draws
// about it.
#include <cstdint>

#include "draw/sheet.h"

namespace draw {

namespace {

constexpr int FIRST = 32;                   // the widths below start at the blank
constexpr int LAST = 126;                   // and end at '~'
constexpr double PER_EM = 1000.0;           // the widths' unit
constexpr double UNKNOWN = 1000.0;          // a character of no known width: the widest of them

// Liberation Sans, regular and bold, in thousandths of the em, from ' ' to '~'.
// clang-format off
constexpr short REGULAR[LAST - FIRST + 1] = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584,
};
// clang-format on
// clang-format off
constexpr short BOLD[LAST - FIRST + 1] = {
    278, 333, 474, 556, 556, 889, 722, 238, 333, 333, 389, 584, 278, 333, 278, 278,
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 333, 333, 584, 584, 584, 611,
    975, 722, 722, 722, 722, 667, 611, 778, 722, 278, 556, 722, 611, 833, 722, 778,
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 333, 278, 333, 584, 556,
    333, 556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556, 278, 889, 611, 611,
    611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500, 389, 280, 389, 584,
};
// clang-format on

// The few characters beyond ASCII that the sheet writes itself, alike in
// both weights.
struct wide {
    const char* utf8;
    short width;
};
// clang-format off
constexpr wide OTHERS[] = {
    {"\u00d8", 778},    // Ø, diameter
    {"\u00d7", 584},    // ×, times
    {"\u00b0", 400},    // °, degrees
    {"\u2026", 1000},   // …, a text cut short
};
// clang-format on

// Returns the width of the character at *p in thousandths of the em, or -1
// when it is none of the known ones, and steps *p over it.
int char_width(const char** p, bool bold)
{
    const unsigned char c = static_cast<unsigned char>(**p);
    if (c >= FIRST && c <= LAST) {
        (*p)++;
        return (bold ? BOLD : REGULAR)[c - FIRST];
    }
    for (const wide& w : OTHERS) {
        std::size_t n = 0;
        while (w.utf8[n] != '\0' && (*p)[n] == w.utf8[n])
            n++;
        if (w.utf8[n] == '\0') {
            *p += n;
            return w.width;
        }
    }
    // another character, whole: its first byte and what goes on it
    (*p)++;
    while ((static_cast<unsigned char>(**p) & CONTINUATION_MASK) == CONTINUATION)
        (*p)++;
    return -1;
}

}  // namespace

double text_width(const char* text, double size, bool bold)
{
    double em = 0.0;
    for (const char* p = text; *p != '\0';) {
        const int w = char_width(&p, bold);
        em += w >= 0 ? w : UNKNOWN;
    }
    return em / PER_EM * size;
}

bool text_exact(const char* text)
{
    for (const char* p = text; *p != '\0';)
        if (char_width(&p, false) < 0)
            return false;
    return true;
}

box text_box(const sheet_text* t)
{
    const double x0 = t->a == align::start ? t->x : t->a == align::middle ? t->x - t->w * geometry::HALF
                                                                          : t->x - t->w;
    return {x0, t->y - ASCENT * t->size, x0 + t->w, t->y + DESCENT * t->size};
}

}  // namespace draw
