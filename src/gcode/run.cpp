#include <memory>
#include <string>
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

// Prints what a step found under the program's name, the warnings first.
// Returns ok.
bool spoken(const notes* said, bool ok)
{
    for (const std::string& w : said->warnings)
        text::warn(PROGNAME, "%s", w.c_str());
    if (!said->failure.empty())
        text::fail(PROGNAME, "%s", said->failure.c_str());
    return ok;
}

// One run on the options o: reads the report, plans the holes and writes
// the program. Returns false after saying why not.
bool drill(const options* o)
{
    const std::unique_ptr<work> w = std::make_unique<work>();
    geometry::layout* r = &w->r;
    plan* p = &w->p;
    const report::read_result got = report::read_report(o->report, r);
    if (got.status != report::read::ok)
        return text::fail(PROGNAME, "%s", report::read_message(o->report, &got).c_str());
    // a hand-edited report is drilled only where zolt could have put its holes
    const part::misplaced m = part::check_places(r);
    if (m.what != part::placement::ok)
        return text::fail(PROGNAME, "%s: %s", text::at(o->report, report::FIRST_HOLE_LINE + m.hole).c_str(),
                          part::misplaced_note(r, &m).c_str());
    // the part's stock and bore, judged as every program judges them
    notes said;
    std::string warning;
    said.failure = part::judge_size(r, o->size.stock, o->size.bore, &warning);
    if (!warning.empty())
        said.warnings.push_back(warning);
    if (!spoken(&said, said.failure.empty()))
        return false;
    said = {};
    std::vector<tool_row> rows;
    if (o->tools_file != nullptr && !spoken(&said, read_tools(o->tools_file, &rows, &said)))
        return false;
    if (!spoken(&said, plan_holes(r, o, p, &said, o->tools_file != nullptr ? &rows : nullptr)))
        return false;
    said = {};
    const std::vector<geometry::hole_pair> pairs = part::overlaps(r);
    if (!spoken(&said, check_overlaps(r, pairs, o, &said)))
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
