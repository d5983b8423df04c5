#include <memory>
#include <vector>

#include "gcode/gcode.h"
#include "text/text.h"

namespace gcode {

namespace {

// What a run works out, too large for the stack of a fuzzer's thread.
struct work {
    geometry::layout r;
    plan p;
};

// One run on the options o: reads the report, plans the holes and writes
// the program. Returns false after saying why not.
bool drill(const options* o)
{
    const std::unique_ptr<work> w = std::make_unique<work>();
    geometry::layout* r = &w->r;
    plan* p = &w->p;
    if (!report::read_report(PROGNAME, o->report, r))
        return false;
    // a hand-edited report is drilled only where zolt could have put its holes
    const part::misplaced m = part::check_places(r);
    if (m.what != part::placement::ok)
        return text::fail(PROGNAME, "%s:%d: %s", o->report, report::FIRST_HOLE_LINE + m.hole,
                          part::misplaced_note(r, &m).c_str());
    if (!plan_holes(r, o, p))
        return false;
    const std::vector<geometry::hole_pair> pairs = part::overlaps(r);
    if (!check_overlaps(r, pairs, o))
        return false;
    if (o->ctl == control::fanuc)
        p->title = part_title(o->report);
    return save_program(r, o, p);
}

}  // namespace

int run(int argc, char** argv)
{
    return cli::run_tool(PROGNAME, argc, argv, parse_args, drill);
}

}  // namespace gcode
