// What a callout says, in the words and frames of the sheet's standard:
// the holes' size, count and depth, their position tolerance in a feature
// control frame, the bolt circle as a basic dimension.
#include <algorithm>
#include <iterator>
#include <string>

#include "draw/sheet.h"
#include "text/text.h"

namespace draw {

namespace {

constexpr double BOX_PAD_MM = 0.6;        // from a frame's rule to its text
constexpr double FRAME_ROW_GAP_MM = 0.8;    // from the callout's words to its control frame
constexpr double SYMBOL_R = 0.28;           // the position symbol's circle, over its cell's height
constexpr double SYMBOL_ARM = 0.4;          // and its cross, each way from the centre
constexpr const char* DIAMETER = "\u00d8";
constexpr const char* DEPTH_SYMBOL = "\u21a7";
constexpr const char* ISO_TIMES = "\u00d7";  // 5× under ISO, 5X under ASME
constexpr const char* ASME_TIMES = "X";
constexpr const char* NO_SIZE = "\u00d80: CENTRE MARK ONLY";
constexpr const char* DATUMS[] = {"A", "B"};    // the face drilled from, the outside diameter

double line_h(double size)
{
    return (ASCENT + DESCENT) * size;
}

// Adds text at x across a row from top of height h, its capitals in the
// row's middle, to *f; returns its width.
double add_text(callout_face* f, const std::string& text, double x, double top, double h, double size)
{
    const double w = text_width(text.c_str(), size, false);
    f->texts.push_back({layer::callouts, x, top + (h + CAP_HEIGHT * size) * geometry::HALF, size, align::start,
                        false, false, text, w, "callout", -1});
    return w;
}

// Adds the rules of the box (x0, y0) to (x1, y1) to *f.
void add_rules(callout_face* f, double x0, double y0, double x1, double y1, const char* cls)
{
    const sheet_line sides[] = {
        {layer::callouts, pen::thin, x0, y0, x1, y0, -1, cls},
        {layer::callouts, pen::thin, x1, y0, x1, y1, -1, cls},
        {layer::callouts, pen::thin, x1, y1, x0, y1, -1, cls},
        {layer::callouts, pen::thin, x0, y1, x0, y0, -1, cls},
    };
    f->lines.insert(f->lines.end(), std::begin(sides), std::end(sides));
}

// Adds the feature control frame of a position within a diameter tol to
// *f from top: the symbol's cell, the tolerance's, one per datum.
void add_control_frame(callout_face* f, const std::string& tol, double top, double size)
{
    const double h = line_h(size);
    double x = 0.0;
    // the position symbol: a circle and its cross, drawn, so that no font need have it
    const double cx = h * geometry::HALF;
    const double cy = top + h * geometry::HALF;
    f->circles.push_back({layer::callouts, pen::thin, cx, cy, SYMBOL_R * h, "position-symbol", -1});
    f->lines.push_back({layer::callouts, pen::thin, cx - SYMBOL_ARM * h, cy, cx + SYMBOL_ARM * h, cy, -1, "position-symbol"});
    f->lines.push_back({layer::callouts, pen::thin, cx, cy - SYMBOL_ARM * h, cx, cy + SYMBOL_ARM * h, -1, "position-symbol"});
    add_rules(f, x, top, x + h, top + h, "control-frame");
    x += h;
    for (const std::string& cell : {std::string(DIAMETER).append(tol), std::string(DATUMS[0]), std::string(DATUMS[1])}) {
        const double w = add_text(f, cell, x + BOX_PAD_MM, top, h, size) + 2 * BOX_PAD_MM;
        add_rules(f, x, top, x + w, top + h, "control-frame");
        x += w;
    }
    f->w = std::max(f->w, x);
    f->h = top + h;
    f->words.append(" | POSITION ").append(DIAMETER).append(tol).append(" | ").append(DATUMS[0]).append(" | ").append(DATUMS[1]);
}

}  // namespace

callout_face hole_face(const part_view* v, double dia, int count, double size)
{
    const workshop& w = v->d->shop;
    const unit u = v->d->units;
    const bool iso = w.conventions == standard::iso;
    const std::string times = count > 1 ? text::format("%d%s ", count, iso ? ISO_TIMES : ASME_TIMES) : "";
    if (dia == 0.0) {           // a hole of no size, a typo most likely: its centre is marked, no more
        callout_face f = {times + NO_SIZE, 0.0, line_h(size), line_h(size) * geometry::HALF, {}, {}, {}};
        f.w = add_text(&f, f.words, 0.0, 0.0, f.h, size);
        return f;
    }
    std::string words = times + DIAMETER + number_form_of(dia, w.conventions, u, true);
    if (w.depth > 0.0)
        words += std::string(" ").append(DEPTH_SYMBOL).append(number_form_of(w.depth, w.conventions, u, true));
    else if (v->thru)
        words += " THRU";
    if (equally_spaced(v->r))
        words += " EQ SP";
    callout_face f = {words, 0.0, line_h(size), line_h(size) * geometry::HALF, {}, {}, {}};
    f.w = add_text(&f, words, 0.0, 0.0, f.h, size);
    if (w.position_tol > 0.0)
        add_control_frame(&f, number_form_of(w.position_tol, w.conventions, u, true), f.h + FRAME_ROW_GAP_MM, size);
    return f;
}

callout_face bolt_circle_face(const part_view* v, double size)
{
    const workshop& w = v->d->shop;
    const std::string dia = std::string(DIAMETER) + number_form_of(v->r->bcd, w.conventions, v->d->units, true);
    callout_face f = {std::string(dia).append(" BC"), 0.0, line_h(size), line_h(size) * geometry::HALF, {}, {}, {}};
    if (w.conventions == standard::iso && w.position_tol == 0.0) {
        f.w = add_text(&f, f.words, 0.0, 0.0, f.h, size);
        return f;
    }
    // the basic dimension in its box, then what it is
    const double boxed = add_text(&f, dia, BOX_PAD_MM, 0.0, f.h, size) + 2 * BOX_PAD_MM;
    add_rules(&f, 0.0, 0.0, boxed, f.h, "basic");
    const double gap = text_width(" ", size, false);
    f.w = boxed + gap + add_text(&f, "BC", boxed + gap, 0.0, f.h, size);
    return f;
}

void put_face(const callout_face* f, double x, double y, int hole, part_plan* p)
{
    for (sheet_text t : f->texts) {
        t.x += x, t.y += y, t.index = hole;
        p->texts.push_back(t);
    }
    for (sheet_line l : f->lines) {
        l.x0 += x, l.y0 += y, l.x1 += x, l.y1 += y;
        p->lines.push_back(l);
    }
    for (sheet_circle c : f->circles) {
        c.x += x, c.y += y;
        p->circles.push_back(c);
    }
}

}  // namespace draw
