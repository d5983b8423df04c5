// The run of zolt-draw: the report read, checked and laid out before the
// output is touched, then written whole. Every message but the command
// line's is said here.
#include <cfloat>
#include <memory>
#include <string>
#include <vector>

#include "cli/write_output.h"
#include "draw/draw.h"
#include "text/text.h"

namespace draw {

namespace {

constexpr int SPACING_LINE = 2;         // of the report
constexpr double LEGIBLE_HOLE_MM = 1.5;     // a hole smaller on the paper cannot be numbered legibly
constexpr double LEGIBLE_NUMBER_MM = 2.0;   // nor one whose number's capitals stand lower than this
constexpr paper LEGIBLE_ORDER[] = {paper::a4, paper::letter, paper::a3, paper::tabloid};   // smallest first
constexpr double SCALE_STEP_2 = 2.0;        // the steps of a 1-2-5 scale
constexpr double SCALE_STEP_5 = 5.0;

// What a run holds on the heap: the report and the plans drawn from it.
struct held {
    geometry::layout r;
    sheet s;
    dxf_plan x;
};

// Says why the sheet of o was not laid out. Returns false.
bool say_unplanned(const options* o, const plan_outcome* got)
{
    const char* paper = paper_dims(o->sheet).shown;
    const std::string at = o->as_template ? "a 1:1 template of the part" : "at " + ratio_text(o->scale, o->units) + " the part";
    switch (got->what) {
    case planned::ok:
        break;
    case planned::no_room:
        return text::fail(PROGNAME, "%s needs %.1f by %.1f mm, and the hole table leaves it no room on %s",
                          at.c_str(), got->w, got->h, paper);
    case planned::too_large:
        return text::fail(PROGNAME, "%s needs %.1f by %.1f mm; %s leaves it %.1f by %.1f beside the hole table",
                          at.c_str(), got->w, got->h, paper, got->room_w, got->room_h);
    case planned::table_too_wide:
        return text::fail(PROGNAME, "the hole table does not fit on %s: its columns are %.1f mm wide", paper,
                          got->w);
    case planned::no_scale:
        return text::fail(PROGNAME,
                          "the part does not fit on %s at any scale: its numbers and notes alone need %.1f by %.1f mm",
                          paper, got->w, got->h);
    }
    return false;
}

// Returns the line of r's report that the fault f lies on: the spacing's
// or a stock line's.
int line_of(const geometry::layout* r, part::line_fault f)
{
    if (f == part::line_fault::spacing)
        return SPACING_LINE;
    return report::FIRST_HOLE_LINE + r->nholes + (f == part::line_fault::min_stock ? 1 : 2);
}

// Warns of what the drawing cannot tell: the unit, when o names none, and
// a hole of diameter 0, which is drawn as its centre mark alone.
void say_unknowns(const geometry::layout* r, const options* o)
{
    if (o->units == unit::none)
        text::warn(PROGNAME, "no --units given: the drawing states no unit (--units in or mm)");
    int first = -1;
    int count = 0;
    for (int i = 0; i < r->nholes; i++)
        if (r->d[i] == 0.0) {
            first = count == 0 ? i : first;
            count++;
        }
    if (count == 1)
        text::warn(PROGNAME, "hole %d is of diameter 0: it is drawn as a centre mark only", first);
    else if (count > 1)
        text::warn(PROGNAME, "%d holes are of diameter 0, the first hole %d: they are drawn as centre marks only",
                   count, first);
}

// Returns the least diameter of d's holes of some size, on the sheet s;
// 0 for none.
double least_hole_mm(const drawing* d, const sheet* s)
{
    double least = 0.0;
    for (int i = 0; i < d->r->nholes; i++)
        if (d->r->d[i] > 0.0 && (least == 0.0 || d->r->d[i] < least))
            least = d->r->d[i];
    return least * s->s;
}

// Returns the height of the capitals of the hole numbers on s; 0 for none.
double number_mm(const sheet* s)
{
    for (const sheet_text& t : s->texts)
        if (t.l == layer::numbers)
            return t.size * CAP_HEIGHT;
    return 0.0;
}

bool legible(const drawing* d, const sheet* s)
{
    const double hole = least_hole_mm(d, s);
    return (hole == 0.0 || hole >= LEGIBLE_HOLE_MM) && number_mm(s) >= LEGIBLE_NUMBER_MM;
}

// Returns the 1-2-5 scale, as a drawing states it, that draws a unit of
// the report mm_per_unit across or more, the least such.
ratio least_scale(double mm_per_unit, unit u)
{
    const double v = mm_per_unit / (u == unit::in ? MM_PER_IN : 1.0);
    double down = 1.0;
    while (1.0 / (down * SCALE_STEP_5) >= v)
        down *= 10.0;
    for (double step : {SCALE_STEP_5, SCALE_STEP_2, 1.0})
        if (1.0 / (down * step) >= v)
            return {1.0, down * step};
    double up = 1.0;
    while (up < v && up < DBL_MAX / 10.0)
        up = up * SCALE_STEP_2 >= v ? up * SCALE_STEP_2 : up * SCALE_STEP_5 >= v ? up * SCALE_STEP_5
                                                                                 : up * 10.0;
    return {up, 1.0};
}

// Says, when the sheet s of d is too small to number its holes legibly (a
// hole under LEGIBLE_HOLE_MM or a number under LEGIBLE_NUMBER_MM high), so
// on one line, with the paper and scale that would be legible: the
// smallest paper that is, at the scale zolt-draw fits there, else the
// scale it needs.
void warn_legibility(const drawing* d, const options* o, const sheet* s)
{
    if (legible(d, s))
        return;
    const double hole = least_hole_mm(d, s);
    const std::string why = hole > 0.0 && hole < LEGIBLE_HOLE_MM
        ? text::format("the smallest %.2f mm across, %.1f at least", hole, LEGIBLE_HOLE_MM)
        : text::format("their numbers %.2f mm high, %.1f at least", number_mm(s), LEGIBLE_NUMBER_MM);
    const std::string at = text::format("at %s on %s", ratio_text(s->scale, o->units).c_str(), s->paper.shown);
    const std::unique_ptr<sheet> other = std::make_unique<sheet>();
    for (paper p : LEGIBLE_ORDER) {
        options fit = *o;
        fit.sheet = p;
        fit.scale = FIT;
        fit.as_template = false;
        if (plan_any_sheet(d, &fit, other.get()).what != planned::ok || !legible(d, other.get()))
            continue;
        const std::string q = ratio_text(other->scale, o->units);
        // where the user fixed the scale, the option that changes it too
        const std::string ask = o->scale.up > 0.0 ? std::string(" --scale ").append(q) : std::string();
        text::warn(PROGNAME, "%s the holes are too small to number legibly (%s); on %s at %s they are not (--paper %s%s)",
                   at.c_str(), why.c_str(), other->paper.shown, q.c_str(), paper_dims(p).name, ask.c_str());
        return;
    }
    const double need = hole > 0.0 && hole < LEGIBLE_HOLE_MM ? s->s * LEGIBLE_HOLE_MM / hole : s->s;
    text::warn(PROGNAME, "%s the holes are too small to number legibly (%s); they need %s or larger, on a sheet no paper here holds",
               at.c_str(), why.c_str(), ratio_text(least_scale(need, o->units), o->units).c_str());
}

// Writes the outlines to cut, in o's format, to its output.
bool save_cut(const options* o, const cut_plan* c)
{
    return cli::write_output(PROGNAME, o->output, [&](std::FILE* f) {
        return o->format == file_format::dxf ? write_cut_dxf(f, c) : write_cut_svg(f, c);
    });
}

// Writes the plan of o's format to its output, through a temp file beside
// it that replaces it only when all of it was written.
bool save(const options* o, const drawing* d, const held* h)
{
    return cli::write_output(PROGNAME, o->output, [&](std::FILE* f) {
        switch (o->format) {
        case file_format::svg:
            return write_svg(f, &h->s);
        case file_format::pdf:
            return write_pdf(f, &h->s);
        case file_format::dxf:
            return write_dxf(f, &h->x);
        case file_format::csv:
        case file_format::none:
            break;
        }
        return write_csv(f, d);
    });
}

// One run on the options o: reads the report, lays out the drawing and
// writes it. Returns false after saying why not.
bool draw_it(const options* o)
{
    if (o->format == file_format::pdf && !PDF_BUILT)
        return text::fail(PROGNAME, "cannot write PDF: this zolt-draw was built without cairo");
    const std::unique_ptr<held> h = std::make_unique<held>();
    const report::read_result read = report::read_report(o->report, &h->r);
    if (read.status != report::read::ok)
        return text::fail(PROGNAME, "%s", report::read_message(o->report, &read).c_str());
    if (!fits(&h->r, &o->work))
        return text::fail(PROGNAME, "%s: the part lies too far out to draw", text::shown(o->report).c_str());
    // a hand-edited report is drawn only where zolt could have put its holes
    const part::misplaced m = part::check_places(&h->r);
    if (m.what != part::placement::ok)
        return text::fail(PROGNAME, "%s:%d: %s", text::shown(o->report).c_str(), report::FIRST_HOLE_LINE + m.hole,
                          part::misplaced_note(&h->r, &m).c_str());
    // and only with the stock and spacing lines that zolt or zolt-fit writes beside them
    const part::line_check lines = part::check_lines(&h->r);
    if (lines.what != part::line_fault::ok)
        return text::fail(PROGNAME, "%s:%d: %s", text::shown(o->report).c_str(), line_of(&h->r, lines.what),
                          part::line_note(&h->r, &lines).c_str());
    // a true drawing of the report, overlaps and all: they are marked, not refused
    const std::vector<geometry::hole_pair> pairs = part::overlaps(&h->r);
    for (const geometry::hole_pair& q : pairs)
        text::warn(PROGNAME, "%s", part::overlap_note(&q).c_str());
    if (!part::size_said(PROGNAME, &h->r, o->size.stock, o->size.bore))
        return false;
    say_unknowns(&h->r, o);
    const drawing d = drawing_of(&h->r, o, pairs);
    if (o->cut) {
        const cut_plan c = plan_cut(&d, &o->size);
        return save_cut(o, &c);
    }
    // laid out before the output is touched: a sheet that does not fit leaves it as it was
    if (o->format == file_format::svg || o->format == file_format::pdf) {
        const plan_outcome got = plan_any_sheet(&d, o, &h->s);
        if (got.what != planned::ok)
            return say_unplanned(o, &got);
        warn_legibility(&d, o, &h->s);
    }
    if (o->format == file_format::dxf)
        h->x = plan_dxf(&d);
    return save(o, &d, h.get());
}

}  // namespace

int run(int argc, char** argv)
{
    return cli::run_tool(PROGNAME, argc, argv, parse_args, draw_it);
}

}  // namespace draw
