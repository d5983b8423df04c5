// zolt-draw: draws the part that a zolt report describes, as SVG or DXF.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "draw/draw.h"
#include "output/output.h"

namespace {

constexpr int EXIT_USAGE = 2;   // the command line was wrong; nothing was read

}  // namespace

int main(int argc, char** argv)
{
    if (!output::guard_std_fds())
        return EXIT_FAILURE;        // no descriptor left to keep the output apart
    report::progname = draw::PROGNAME;
    draw::options o;
    const std::int8_t args = draw::parse_args(argc, argv, &o);
    if (args == draw::ARGS_BAD)
        return EXIT_USAGE;
    if (args == draw::ARGS_DONE) {
        if (std::fflush(stdout) != 0) {
            std::fprintf(stderr, "%s: cannot write standard output: %s\n",
                         draw::PROGNAME, std::strerror(errno));
            return EXIT_FAILURE;
        }
        return EXIT_SUCCESS;
    }
    static geometry::layout r;
    if (report::read_report(o.report, &r) != report::REPORT_OK)
        return EXIT_FAILURE;
    if (!draw::fits(o.report, &r, &o.work))
        return EXIT_FAILURE;
    // a true drawing of the report, overlaps and all: they are marked, not refused
    draw::warn_overlaps(&r);
    if (draw::save_drawing(o.output, o.format, &r, &o.work) != draw::DRAW_OK)
        return EXIT_FAILURE;
    return EXIT_SUCCESS;
}
