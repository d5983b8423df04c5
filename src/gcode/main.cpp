// zolt-gcode: writes the program that drills the holes of a zolt report.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "gcode/gcode.h"
#include "output/output.h"

int main(int argc, char** argv)
{
    if (!output::guard_std_fds())
        return EXIT_FAILURE;        // no descriptor left to keep the output apart
    output::on_no_memory(stderr, gcode::PROGNAME, ": out of memory\n");
    gcode::options o;
    const cli::args args = gcode::parse_args(argc, argv, &o);
    if (args == cli::args::usage)
        return cli::EXIT_USAGE;
    if (args == cli::args::done)
        return cli::flush_stdout(gcode::PROGNAME) ? EXIT_SUCCESS : EXIT_FAILURE;
    static geometry::layout r;
    if (!report::read_report(gcode::PROGNAME, o.report, &r))
        return EXIT_FAILURE;
    // a hand-edited report is drilled only where zolt could have put its holes
    const part::misplaced m = part::check_places(&r);
    if (m.what != part::placement::ok) {
        cli::fail(gcode::PROGNAME, "%s:%d: %s", o.report, report::FIRST_HOLE_LINE + m.hole,
                  part::misplaced_note(&r, &m).c_str());
        return EXIT_FAILURE;
    }
    static gcode::plan p;
    if (!gcode::plan_holes(&r, &o, &p))
        return EXIT_FAILURE;
    const std::vector<geometry::hole_pair> pairs = part::overlaps(&r);
    if (!gcode::check_overlaps(&r, pairs, &o))
        return EXIT_FAILURE;
    if (o.ctl == gcode::control::fanuc)
        p.title = gcode::part_title(o.report);
    if (!gcode::save_program(&r, &o, &p))
        return cli::finish(gcode::PROGNAME, EXIT_FAILURE);
    return cli::finish(gcode::PROGNAME, EXIT_SUCCESS);
}
