/*
 * Sets a measured plan of notes on the sheet: the lines downward from one corner, the scale bar
 * from another. It appends texts, fills and lines to the sheet and changes nothing in the plan,
 * relying on the plan's own type size so that what is set matches what was measured.
 */
#include <cmath>

#include "draw/sheet.h"

namespace draw {

namespace {

constexpr int TICKS = 10;                   // the bar in tenths: 10 mm, or 0.4 in

}  // namespace

void notes_at(const notes_plan* n, double x, double y, double bx, double by, sheet* out)
{
    const double size = n->type.text;
    const double pitch = NOTE_PITCH_EM * size;
    double base = y + ASCENT * size;
    for (std::size_t k = 0; k < n->lines.size(); k++, base += pitch) {
        // Only the last line can be the overlap warning, which is where measure_notes puts it.
        const bool red = n->overlap_note && k + 1 == n->lines.size();
        out->texts.push_back({layer::notes, x, base, size, align::start, red, red, n->lines[k],
                              text_width(n->lines[k].c_str(), size, red), red ? "overlap-note" : "note", -1});
    }
    // the scale bar: its words, the bar, tenths below it, its ends' figures
    x = bx;
    base = by + ASCENT * size;
    out->texts.push_back({layer::scale_bar, x, base, size, align::start, false, false, n->bar_words,
                          text_width(n->bar_words.c_str(), size, false), nullptr, -1});
    // Each height from here on is built on the one above it, in the order that bar_h was summed
    // in.
    const double top = base + DESCENT * size + BAR_GAP_MM;
    const double x1 = x + n->bar_mm;
    out->fills.push_back({layer::scale_bar, 4, {x, x1, x1, x}, {top, top, top + BAR_H_MM, top + BAR_H_MM}, false, "bar"});
    const double under = top + BAR_H_MM;
    // Runs to TICKS itself, so that the far end gets its tick too.
    for (int k = 0; k <= TICKS; k++) {
        const double tx = x + n->bar_mm * k / TICKS;
        out->lines.push_back({layer::scale_bar, pen::thin, tx, under, tx, under + TICK_MM});
    }
    const double figures = under + TICK_MM + TICK_GAP_MM + ASCENT * size;
    out->texts.push_back({layer::scale_bar, x, figures, size, align::start, false, false, "0",
                          text_width("0", size, false), nullptr, -1});
    out->texts.push_back({layer::scale_bar, x1, figures, size, align::end, false, false, n->bar_end,
                          text_width(n->bar_end.c_str(), size, false), nullptr, -1});
}

}  // namespace draw
