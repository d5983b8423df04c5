// The run of zolt-draw: the report read, checked and laid out before the
// output is touched, then written whole. Every message but the command
// line's is said here.
#include <memory>
#include <string>
#include <vector>

#include "cli/write_output.h"
#include "draw/draw.h"
#include "text/text.h"

namespace draw {

namespace {

constexpr int SPACING_LINE = 2;         // of the report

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

// Judges the stock and the bore o chooses against r: a stock below the
// theoretical minimum and a bore too near a hole are refused, a stock
// below the recommended is said. Returns false after saying why not.
bool check_size(const geometry::layout* r, const options* o)
{
    std::string warning;
    const std::string refusal = part::judge_size(r, o->size.stock, o->size.bore, &warning);
    if (!warning.empty())
        text::warn(PROGNAME, "%s", warning.c_str());
    return refusal.empty() || text::fail(PROGNAME, "%s", refusal.c_str());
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
    if (!check_size(&h->r, o))
        return false;
    say_unknowns(&h->r, o);
    const drawing d = drawing_of(&h->r, o, pairs);
    if (o->cut) {
        const cut_plan c = plan_cut(&d, &o->size);
        return save_cut(o, &c);
    }
    // laid out before the output is touched: a sheet that does not fit leaves it as it was
    if (o->format == file_format::svg || o->format == file_format::pdf) {
        const plan_outcome got = plan_sheet(&d, o, &h->s);
        if (got.what != planned::ok)
            return say_unplanned(o, &got);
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
