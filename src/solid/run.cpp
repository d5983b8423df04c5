// The run of zolt-solid: the report read and checked, the part's stock and
// bore judged against it and the solid made before the output is touched,
// then written whole. Every message but the command line's is said here.
#include <memory>
#include <string>
#include <vector>

#include "cli/write_output.h"
#include "solid/solid.h"
#include "text/text.h"

namespace solid {

namespace {

// Says each pair of holes that overlap; refuses them unless o allows them.
// Returns false after saying why not.
bool check_overlaps(const geometry::layout* r, const options* o)
{
    int made_holes = 0;
    for (const geometry::hole_pair& q : part::overlaps(r)) {
        if (r->d[q.i] == 0.0 || r->d[q.j] == 0.0)
            continue;                   // a hole of no size is not made
        text::warn(PROGNAME, "%s", part::overlap_note(&q).c_str());
        made_holes++;
    }
    if (made_holes > 0 && !o->allow_overlap)
        return text::fail(PROGNAME, "not written: holes overlap (--allow-overlap makes the solid anyway)");
    return true;
}

// One run on the options o. Returns false after saying why not.
bool make_it(const options* o)
{
    if (!STEP_BUILT)
        return text::fail(PROGNAME, "cannot write %s: this zolt-solid was built without OpenCASCADE",
                          o->format == file_format::stl ? "STL" : "STEP");
    const std::unique_ptr<geometry::layout> r = std::make_unique<geometry::layout>();
    const report::read_result read = report::read_report(o->report, r.get());
    if (read.status != report::read::ok)
        return text::fail(PROGNAME, "%s", report::read_message(o->report, &read).c_str());
    // a hand-edited report is made only where zolt could have put its holes
    const part::misplaced m = part::check_places(r.get());
    if (m.what != part::placement::ok)
        return text::fail(PROGNAME, "%s:%d: %s", text::shown(o->report).c_str(), report::FIRST_HOLE_LINE + m.hole,
                          part::misplaced_note(r.get(), &m).c_str());
    const std::unique_ptr<solid_part> p = std::make_unique<solid_part>(part_of(r.get(), o));
    if (!check_overlaps(r.get(), o) || !part::size_said(PROGNAME, r.get(), o->size.stock, o->size.bore))
        return false;
    // made before the output is touched: a part that fails leaves it as it was
    shape_ptr s;
    const made got = make_solid(p.get(), &s);
    if (!got.built)
        return text::fail(PROGNAME, "OpenCASCADE did not make a valid solid of the part");
    if (got.solids != 1)
        return text::fail(PROGNAME, "the holes cut the part into %d pieces", got.solids);
    const std::string title = o->title != nullptr ? o->title : cli::read_title(PROGNAME, o->report).text;
    return cli::write_output(PROGNAME, o->output, [&](std::FILE* f) {
        if (o->format == file_format::stl)
            return write_stl(f, s.get(), o->units);
        return write_step(f, s.get(), o->units, title.empty() ? TITLE_DEFAULT : title);
    });
}

}  // namespace

int run(int argc, char** argv)
{
    return cli::run_tool(PROGNAME, argc, argv, parse_args, make_it);
}

}  // namespace solid
