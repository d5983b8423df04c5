#include <cstring>

#include "draw/draw.h"
#include "zolt_version.h"

namespace draw {

namespace {

constexpr const char* HELP =
    "usage: zolt-draw [REPORT] [-o OUTPUT] [--format svg|dxf] [--centre X,Y]\n"
    "                 [--start-angle A]\n"
    "Draws the hole layout of a zolt report as an SVG page or a DXF file.\n"
    "\n"
    "  REPORT            the report to read (default ZOLT.OUT)\n"
    "  -o OUTPUT         the drawing to write (default ZOLT.SVG); its ending,\n"
    "                    .svg or .dxf in any case, chooses the format;\n"
    "                    - for standard output\n"
    "  --format svg|dxf  the format, whatever the ending (for - SVG unless\n"
    "                    given)\n"
    "  --centre X,Y      the bolt circle's centre in the part's coordinates\n"
    "                    (default 0,0)\n"
    "  --start-angle A   turn the ring A degrees counter-clockwise, so that\n"
    "                    hole 0 stands at angle A (default 0)\n"
    "  -h, --help        print this help and exit\n"
    "  --version         print the version and exit\n"
    "\n"
    "Overlapping holes are drawn in red, and each overlapping pair is named\n"
    "on standard error.\n"
    "Exit status: 0 drawn, 1 bad or unreadable report or unwritable output,\n"
    "2 usage error.\n";

constexpr const char* SVG_NAME = "svg";
constexpr const char* DXF_NAME = "dxf";

// The options of zolt-draw's own, by their place in OPTIONS: the order the
// help lists them in and their values are judged in.
enum : int {
    FORMAT,
    CENTRE,
    START_ANGLE,
    NOPTIONS,
};
constexpr cli::option OPTIONS[NOPTIONS] = {
    {"--format", "svg or dxf", "svg or dxf", false},
    cli::CENTRE_OPTION,
    cli::START_ANGLE_OPTION,
};
constexpr cli::tool TOOL = {PROGNAME, ZOLT_VERSION, HELP, OPTIONS, NOPTIONS,
                            report::REPORT_DEFAULT, "the report", OUTPUT_DEFAULT};

// Returns the format that text names, or file_format::none.
file_format format_named(const char* text)
{
    if (std::strcmp(text, SVG_NAME) == 0)
        return file_format::svg;
    if (std::strcmp(text, DXF_NAME) == 0)
        return file_format::dxf;
    return file_format::none;
}

// Turns the values of c into *o: the work frame, the format that --format
// names or else the output's name asks for. Returns false after saying why
// not.
bool take_values(const cli::command* c, options* o)
{
    const char* const* v = c->value;
    if (v[FORMAT] != nullptr) {
        o->format = format_named(v[FORMAT]);
        if (o->format == file_format::none)
            return cli::bad_value(&TOOL, FORMAT, v[FORMAT]);
    }
    if (v[CENTRE] != nullptr && !cli::option_point(v[CENTRE], &o->work.cx, &o->work.cy))
        return cli::bad_value(&TOOL, CENTRE, v[CENTRE]);
    if (v[START_ANGLE] != nullptr && !cli::option_number(v[START_ANGLE], &o->work.angle_deg))
        return cli::bad_value(&TOOL, START_ANGLE, v[START_ANGLE]);
    const bool to_stdout = std::strcmp(o->output, cli::STDOUT_NAME) == 0;
    if (o->format == file_format::none)
        o->format = to_stdout ? file_format::svg : format_of(o->output);
    if (o->format == file_format::none)
        return cli::fail(PROGNAME, "output '%s' must end in .svg or .dxf", cli::shown(o->output).c_str());
    return cli::output_apart(&TOOL, o->output, o->report);
}

}  // namespace

cli::args parse_args(int argc, char** argv, options* o)
{
    cli::command c;
    const cli::args got = cli::parse(&TOOL, argc, argv, &c);
    if (got != cli::args::run)
        return got;
    o->report = c.operand;
    o->output = c.output;
    o->format = file_format::none;
    o->work = part::REPORT_FRAME;
    return take_values(&c, o) ? cli::args::run : cli::args::usage;
}

}  // namespace draw
