// The notes of a sheet and its scale bar: measured first, so that the
// sheet can find them room, then set where it puts them.
#include <algorithm>

#include "draw/sheet.h"
#include "text/text.h"

namespace draw {

namespace {

// In ems, so it grows with the type: at a size of 2.5 the baselines stand 3.125 apart.
constexpr double NOTE_PITCH_EM = 1.25;      // from one note's baseline to the next
constexpr double BAR_MM = 100.0;            // the scale bar on a metric sheet
constexpr double BAR_IN = 4.0;              // and on an inch sheet
// Ten steps need eleven ticks, one at each end included.
constexpr int TICKS = 10;                   // the bar in tenths: 10 mm, or 0.4 in
constexpr double BAR_GAP_MM = 1.0;          // from the bar's words to the bar
constexpr double BAR_H_MM = 1.2;
constexpr double TICK_MM = 1.2;             // the bar's tenths, below it
constexpr double TICK_GAP_MM = 0.4;         // from the tenths to the figures of its ends

}  // namespace

// The order of the lines here is their order on the sheet, for notes_at sets them as they stand.
// It also takes the type size and the overlap flag from the plan, so neither may change between
// measuring and setting.
notes_plan measure_notes(const drawing* d, const options* o, paper_size p, type_size t)
{
    const geometry::layout* r = d->r;
    notes_plan n = {{}, false, t, 0.0, 0.0, 0.0, "", "", 0.0, 0.0};
    // every figure in the sheet's number forms
    const auto len = [d](double v) { return number_form_of(v, d->shop.conventions, d->units, true); };
    // Says what the spacing figure measures, since the same number means another distance for each
    // kind. Whatever is not one of the two web kinds reads as along the bolt circle.
    const char* said = d->spacing == part::spacing_kind::web ? " LEAST WEB, STRAIGHT ACROSS"
        : d->spacing == part::spacing_kind::web_asked        ? ", THE WEB ASKED FOR"
                                                             : " ALONG THE BOLT CIRCLE";
    n.lines.push_back(std::string("SPACING ").append(len(r->spacing)).append(said));
    // Negative when there is no neighbour to leave a web to; w is an index only after that test.
    const int w = part::least_web(r);
    if (w < 0)
        n.lines.push_back("LEAST WEB: NONE, ONE HOLE");
    else
        n.lines.push_back(text::format("LEAST WEB %s, HOLES %d AND %d", len(part::web_after(r, w)).c_str(), w,
                                       part::next_hole(r, w)));
    // In these sizes 0 stands for a value not given, hence the tests for more than 0.
    const cli::part_size* z = &d->size;
    // A stock that was given leads, and the report's two figures follow in brackets: 120, 110.5
    // and 115 in ISO form give "120 (110.5 MIN., 115 RECOMMENDED)".
    if (z->stock > 0.0)
        n.lines.push_back(text::format("STOCK \u00d8 %s (%s MIN., %s RECOMMENDED)", len(z->stock).c_str(),
                                       len(r->min_stock).c_str(), len(r->rec_stock).c_str()));
    else
        n.lines.push_back(text::format("STOCK \u00d8 %s MIN., %s RECOMMENDED", len(r->min_stock).c_str(),
                                       len(r->rec_stock).c_str()));
    // THRU is said only when the part's thickness is known.
    if (z->bore > 0.0)
        n.lines.push_back(std::string("CENTRE BORE \u00d8 ").append(len(z->bore)).append(z->thickness > 0.0 ? " THRU" : ""));
    // With a depth given the holes stop inside the part, so the thickness stands without ALL HOLES
    // THRU.
    if (z->thickness > 0.0 && d->shop.depth > 0.0)
        n.lines.push_back(std::string("THICKNESS ").append(len(z->thickness)));
    else if (z->thickness > 0.0)
        n.lines.push_back(std::string("THICKNESS ").append(len(z->thickness)).append(", ALL HOLES THRU"));
    n.lines.push_back(std::string("HOLE TABLE ").append(origin_caption(d)));
    n.lines.push_back(std::string("BOLT CIRCLE CENTRE ").append(len(d->work.cx)).append(", ").append(len(d->work.cy)));
    n.lines.push_back(std::string("START ANGLE ")
                          .append(number_form_of(d->work.angle_deg, d->shop.conventions, d->units, false))
                          .append("\u00b0"));
    if (!d->shop.tolerance.empty())
        n.lines.push_back(std::string("GENERAL TOLERANCES ").append(d->shop.tolerance));
    // Explains the two datum letters that a position tolerance is measured from.
    if (d->shop.position_tol > 0.0)
        n.lines.push_back("DATUM A: THE FACE DRILLED FROM; DATUM B: THE STOCK \u00d8");
    // Past this many sizes place_callouts leaves the diameter callouts out, so the reader is sent
    // to the table.
    if (distinct_sizes(r) > MAX_CALLOUTS)
        n.lines.push_back("HOLE DIAMETERS IN THE TABLE");
    if (o->as_template)
        n.lines.push_back("PRINT AT 100 %, NOT FIT TO PAGE");
    // Nothing may be added after this line: both the width loop below and notes_at take the last
    // line for the warning when overlap_note is set.
    if (d->marks.any) {
        n.lines.push_back("HOLES OVERLAP");
        n.overlap_note = true;
    }
    // the bar in the sheet's unit, else the paper's
    const bool inch = o->units == unit::in || (o->units == unit::none && p.inch);
    // 4 in is 101.6 mm on paper; the bar's length does not depend on the scale of the drawing.
    n.bar_mm = inch ? BAR_IN * MM_PER_IN : BAR_MM;
    n.bar_end = inch ? "4 in" : "100 mm";
    n.bar_words = "THIS BAR IS " + n.bar_end + " ON A TRUE PRINT";
    // The loop goes by reference because the last line is told by its address; a copy would never
    // match. The warning is measured with the flag that notes_at sets it with.
    for (const std::string& line : n.lines)
        n.w = std::max(n.w, text_width(line.c_str(), t.text, n.overlap_note && &line == &n.lines.back()));
    // Eight lines at a size of 2.5 take 8 x 1.25 x 2.5 = 25.
    n.h = static_cast<double>(n.lines.size()) * NOTE_PITCH_EM * t.text;
    n.bar_w = std::max(n.bar_mm, text_width(n.bar_words.c_str(), t.text, false));
    // The same steps that notes_at goes down by; a change to one needs the other, or the bar
    // outgrows its room.
    n.bar_h = (ASCENT + DESCENT) * t.text + BAR_GAP_MM + BAR_H_MM + TICK_MM + TICK_GAP_MM
        + (ASCENT + DESCENT) * t.text;
    return n;
}

// Takes (x, y) as the top left corner of the notes and (bx, by) as that of the scale bar, with y
// growing downward. The two blocks are independent, so the sheet may place them apart.
void notes_at(const notes_plan* n, double x, double y, double bx, double by, sheet* out)
{
    const double size = n->type.text;
    const double pitch = NOTE_PITCH_EM * size;
    // Texts are placed by their baseline, which lies one ascent below the top of the block.
    double base = y + ASCENT * size;
    for (std::size_t k = 0; k < n->lines.size(); k++, base += pitch) {
        const bool red = n->overlap_note && k + 1 == n->lines.size();
        out->texts.push_back({layer::notes, x, base, size, align::start, red, red, n->lines[k],
                              text_width(n->lines[k].c_str(), size, red), red ? "overlap-note" : "note", -1});
    }
    // the scale bar: its words, the bar, tenths below it, its ends' figures
    x = bx;
    base = by + ASCENT * size;
    out->texts.push_back({layer::scale_bar, x, base, size, align::start, false, false, n->bar_words,
                          text_width(n->bar_words.c_str(), size, false), nullptr, -1});
    const double top = base + DESCENT * size + BAR_GAP_MM;
    const double x1 = x + n->bar_mm;
    out->fills.push_back({layer::scale_bar, 4, {x, x1, x1, x}, {top, top, top + BAR_H_MM, top + BAR_H_MM}, false, "bar"});
    const double under = top + BAR_H_MM;
    for (int k = 0; k <= TICKS; k++) {
        // Worked out from k each time, not by adding steps, so that rounding does not build up
        // toward the far end: tick 3 of a 100 mm bar stands at 30.
        const double tx = x + n->bar_mm * k / TICKS;
        out->lines.push_back({layer::scale_bar, pen::thin, tx, under, tx, under + TICK_MM});
    }
    // One descent below this baseline is the bottom of the block, exactly n->bar_h under by.
    const double figures = under + TICK_MM + TICK_GAP_MM + ASCENT * size;
    out->texts.push_back({layer::scale_bar, x, figures, size, align::start, false, false, "0",
                          text_width("0", size, false), nullptr, -1});
    // Set to end at the bar's end, so the figure does not stick out past it.
    out->texts.push_back({layer::scale_bar, x1, figures, size, align::end, false, false, n->bar_end,
                          text_width(n->bar_end.c_str(), size, false), nullptr, -1});
}

}  // namespace draw
