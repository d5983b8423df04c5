// zolt-draw: draws the part that a zolt report describes: a workshop sheet
// as SVG or PDF, the part full size as DXF, its hole table as CSV.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "draw/sheet.h"
#include "output/output.h"
#include "text/text.h"

int main(int argc, char** argv)
{
    if (!output::guard_std_fds())
        return EXIT_FAILURE;        // no descriptor left to keep the output apart
    output::on_no_memory(stderr, draw::PROGNAME, ": out of memory\n");
    draw::options o;
    const cli::args args = draw::parse_args(argc, argv, &o);
    if (args == cli::args::usage)
        return cli::EXIT_USAGE;
    if (args == cli::args::done)
        return cli::flush_stdout(draw::PROGNAME) ? EXIT_SUCCESS : EXIT_FAILURE;
    if (o.format == draw::file_format::pdf && !draw::PDF_BUILT) {
        text::fail(draw::PROGNAME, "cannot write PDF: this zolt-draw was built without cairo");
        return EXIT_FAILURE;
    }
    static geometry::layout r;
    const report::read_result got = report::read_report(o.report, &r);
    if (got.status != report::read::ok) {
        text::fail(draw::PROGNAME, "%s", report::read_message(o.report, &got).c_str());
        return EXIT_FAILURE;
    }
    if (!draw::fits(o.report, &r, &o.work))
        return EXIT_FAILURE;
    // a hand-edited report is drawn only where zolt could have put its holes
    const part::misplaced m = part::check_places(&r);
    if (m.what != part::placement::ok) {
        text::fail(draw::PROGNAME, "%s:%d: %s", text::shown(o.report).c_str(), report::FIRST_HOLE_LINE + m.hole,
                   part::misplaced_note(&r, &m).c_str());
        return EXIT_FAILURE;
    }
    // a true drawing of the report, overlaps and all: they are marked, not refused
    const std::vector<geometry::hole_pair> pairs = part::overlaps(&r);
    for (const geometry::hole_pair& q : pairs)
        text::warn(draw::PROGNAME, "%s", part::overlap_note(&q).c_str());
    const draw::drawing d = draw::drawing_of(&r, &o, pairs);
    // the sheet is laid out before the output is touched: one that does not fit leaves it as it was
    draw::sheet s;
    const bool sheet = o.format == draw::file_format::svg || o.format == draw::file_format::pdf;
    if (sheet && !draw::plan_sheet(&d, &o, &s))
        return EXIT_FAILURE;
    if (!draw::save_drawing(o.output, o.format, &d, &s))
        return cli::finish(draw::PROGNAME, EXIT_FAILURE);
    return cli::finish(draw::PROGNAME, EXIT_SUCCESS);
}
