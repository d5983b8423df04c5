// zolt-gcode: writes the RS-274 program that drills the holes of a zolt
// report.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gcode/gcode.h"
#include "output/output.h"

namespace {

constexpr int EXIT_USAGE = 2;   // the command line was wrong; nothing was read

}  // namespace

int main(int argc, char** argv)
{
    if (!output::guard_std_fds())
        return EXIT_FAILURE;        // no descriptor left to keep the output apart
    report::progname = gcode::PROGNAME;
    gcode::options o;
    const std::int8_t args = gcode::parse_args(argc, argv, &o);
    if (args == gcode::ARGS_BAD)
        return EXIT_USAGE;
    if (args == gcode::ARGS_DONE) {
        if (std::fflush(stdout) != 0) {
            std::fprintf(stderr, "%s: cannot write standard output: %s\n",
                         gcode::PROGNAME, std::strerror(errno));
            return EXIT_FAILURE;
        }
        return EXIT_SUCCESS;
    }
    static geometry::layout r;
    if (report::read_report(o.report, &r) != report::REPORT_OK)
        return EXIT_FAILURE;
    static gcode::plan p;
    if (gcode::plan_holes(&r, &o, &p) != gcode::GCODE_OK)
        return EXIT_FAILURE;
    if (gcode::check_overlaps(&r, &o) != gcode::GCODE_OK)
        return EXIT_FAILURE;
    if (gcode::save_program(&r, &o, &p) != gcode::GCODE_OK)
        return EXIT_FAILURE;
    return EXIT_SUCCESS;
}
