/*
 * Writes the lines of the sheet's notes and the words of its scale bar, then measures both blocks
 * at the given type size. It draws nothing: the plan it returns carries the texts with the width
 * and height that each block takes.
 */
#include <algorithm>

#include "draw/sheet.h"

namespace draw {

namespace {

constexpr double BAR_MM = 100.0;            // the scale bar on a metric sheet
constexpr double BAR_IN = 4.0;              // and on an inch sheet

}  // namespace

notes_plan measure_notes(const drawing* d, const options* o, paper_size p, type_size t)
{
    const geometry::layout* r = d->r;
    const std::string deg = "\u00b0";
    notes_plan n = {{}, false, t, 0.0, 0.0, 0.0, "", "", 0.0, 0.0};
    n.lines.push_back("SPACING " + fixed4(r->spacing) + " ALONG THE BOLT CIRCLE");
    const int w = part::least_web(r);
    // A negative index means that no two neighbours have a web between them.
    if (w < 0)
        n.lines.push_back("LEAST WEB: NONE, ONE HOLE");
    else
        n.lines.push_back("LEAST WEB " + fixed4(part::web_after(r, w)) + ", HOLES " + std::to_string(w) + " AND "
                          + std::to_string(part::next_hole(r, w)));
    n.lines.push_back("STOCK \u00d8 " + fixed4(r->min_stock) + " MIN., " + fixed4(r->rec_stock) + " RECOMMENDED");
    n.lines.push_back("BOLT CIRCLE CENTRE " + fixed4(d->work.cx) + ", " + fixed4(d->work.cy));
    n.lines.push_back("START ANGLE " + fixed4(d->work.angle_deg) + deg);
    if (distinct_sizes(r) > MAX_CALLOUTS)
        n.lines.push_back("HOLE DIAMETERS IN THE TABLE");
    if (o->as_template)
        n.lines.push_back("PRINT AT 100 %, NOT FIT TO PAGE");
    // This line must stay the last one added: the width loop below knows it by its place.
    if (d->marks.any) {
        n.lines.push_back("HOLES OVERLAP");
        n.overlap_note = true;
    }
    // the bar in the sheet's unit, else the paper's
    const bool inch = o->units == unit::in || (o->units == unit::none && p.inch);
    // On an inch sheet 4 x 25.4 = 101.6 mm of paper.
    n.bar_mm = inch ? BAR_IN * MM_PER_IN : BAR_MM;
    n.bar_end = inch ? "4 in" : "100 mm";
    n.bar_words = "THIS BAR IS " + n.bar_end + " ON A TRUE PRINT";
    for (const std::string& line : n.lines)
        n.w = std::max(n.w, text_width(line.c_str(), t.text, n.overlap_note && &line == &n.lines.back()));
    n.h = static_cast<double>(n.lines.size()) * NOTE_PITCH_EM * t.text;
    // In large type the words may be wider than the bar itself.
    n.bar_w = std::max(n.bar_mm, text_width(n.bar_words.c_str(), t.text, false));
    // From the top down: words, gap, bar, ticks, gap, figures.
    n.bar_h = (ASCENT + DESCENT) * t.text + BAR_GAP_MM + BAR_H_MM + TICK_MM + TICK_GAP_MM
        + (ASCENT + DESCENT) * t.text;
    return n;
}

}  // namespace draw
