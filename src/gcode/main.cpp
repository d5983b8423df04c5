// zolt-gcode: writes the RS-274 program that drills the holes of a zolt
// report.
#include <cstdlib>
#include <vector>

#include "gcode/gcode.h"
#include "output/output.h"

int main(int argc, char** argv)
{
    if (!output::guard_std_fds())
        return EXIT_FAILURE;        // no descriptor left to keep the output apart
    gcode::options o;
    const cli::args args = gcode::parse_args(argc, argv, &o);
    if (args == cli::args::usage)
        return cli::EXIT_USAGE;
    if (args == cli::args::done)
        return cli::flush_stdout(gcode::PROGNAME) ? EXIT_SUCCESS : EXIT_FAILURE;
    static geometry::layout r;
    if (!report::read_report(gcode::PROGNAME, o.report, &r))
        return EXIT_FAILURE;
    static gcode::plan p;
    if (!gcode::plan_holes(&r, &o, &p))
        return EXIT_FAILURE;
    const std::vector<geometry::hole_pair> pairs = part::overlaps(&r);
    if (!gcode::check_overlaps(&r, pairs, &o))
        return EXIT_FAILURE;
    if (!gcode::save_program(&r, &o, &p))
        return EXIT_FAILURE;
    return EXIT_SUCCESS;
}
