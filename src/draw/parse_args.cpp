#include <cstring>
#include <string>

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

constexpr const char* CENTRE = "--centre";
constexpr const char* START_ANGLE = "--start-angle";
constexpr const char* FORMAT = "--format";
constexpr const char* SVG_NAME = "svg";
constexpr const char* DXF_NAME = "dxf";

bool is(const char* arg, const char* name)
{
    return std::strcmp(arg, name) == 0;
}

// Reads the value v of --centre into *work, unless it came before (*have)
// or is no point. Returns ARGS_RUN, or ARGS_BAD after saying why.
std::int8_t centre_value(const char* v, bool* have, report::frame* work)
{
    if (*have)
        return report::usage_error("option '%s' given twice", CENTRE);
    if (v == nullptr)
        return report::usage_error("option '%s' needs X,Y", CENTRE);
    if (!report::option_point(v, &work->cx, &work->cy))
        return report::usage_error("option '%s' takes X,Y, two numbers, not '%s'", CENTRE, report::shown(v).c_str());
    *have = true;
    return ARGS_RUN;
}

// The same for --start-angle.
std::int8_t angle_value(const char* v, bool* have, report::frame* work)
{
    if (*have)
        return report::usage_error("option '%s' given twice", START_ANGLE);
    if (v == nullptr)
        return report::usage_error("option '%s' needs an angle in degrees", START_ANGLE);
    if (!report::option_number(v, &work->angle_deg))
        return report::usage_error("option '%s' takes a number of degrees, not '%s'", START_ANGLE, report::shown(v).c_str());
    *have = true;
    return ARGS_RUN;
}

// The same for --format.
std::int8_t format_value(const char* v, std::int8_t* format)
{
    if (*format != FORMAT_NONE)
        return report::usage_error("option '%s' given twice", FORMAT);
    if (v == nullptr)
        return report::usage_error("option '%s' needs svg or dxf", FORMAT);
    if (is(v, SVG_NAME))
        *format = FORMAT_SVG;
    else if (is(v, DXF_NAME))
        *format = FORMAT_DXF;
    else
        return report::usage_error("option '%s' takes svg or dxf, not '%s'", FORMAT, report::shown(v).c_str());
    return ARGS_RUN;
}

}  // namespace

std::int8_t parse_args(int argc, char** argv, options* o)
{
    o->report = report::REPORT_DEFAULT;
    o->output = OUTPUT_DEFAULT;
    o->work = report::REPORT_FRAME;
    o->format = FORMAT_NONE;
    bool have_report = false;
    bool have_output = false;
    bool have_centre = false;
    bool have_angle = false;
    bool options_end = false;           // after "--" every word is a name
    const char* v = nullptr;
    for (int i = 1; i < argc; i++) {
        const char* a = argv[i];
        const bool option = !options_end && a[0] == '-' && a[1] != '\0';
        if (option && is(a, "--")) {
            options_end = true;
        } else if (option && (is(a, "-h") || is(a, "--help"))) {
            std::fputs(HELP, stdout);
            return ARGS_DONE;
        } else if (option && is(a, "--version")) {
            std::printf("%s %s\n", PROGNAME, ZOLT_VERSION);
            return ARGS_DONE;
        } else if (option && is(a, "-o")) {
            if (have_output)
                return report::usage_error("option '-o' given twice");
            if (i + 1 == argc)
                return report::usage_error("option '-o' needs a file name");
            o->output = argv[++i];
            have_output = true;
        } else if (option && report::long_option(argc, argv, &i, CENTRE, &v)) {
            if (centre_value(v, &have_centre, &o->work) != ARGS_RUN)
                return ARGS_BAD;
        } else if (option && report::long_option(argc, argv, &i, START_ANGLE, &v)) {
            if (angle_value(v, &have_angle, &o->work) != ARGS_RUN)
                return ARGS_BAD;
        } else if (option && report::long_option(argc, argv, &i, FORMAT, &v)) {
            if (format_value(v, &o->format) != ARGS_RUN)
                return ARGS_BAD;
        } else if (option) {
            return report::usage_error("unknown option '%s'", report::shown(a).c_str());
        } else if (have_report) {
            return report::usage_error("unexpected argument '%s'", report::shown(a).c_str());
        } else {
            o->report = a;
            have_report = true;
        }
    }
    const bool to_stdout = is(o->output, report::STDOUT_NAME);
    if (o->format == FORMAT_NONE)
        o->format = to_stdout ? FORMAT_SVG : format_of(o->output);
    if (o->format == FORMAT_NONE)
        return report::usage_error("output '%s' must end in .svg or .dxf", report::shown(o->output).c_str());
    if (!to_stdout && report::same_file(o->report, o->output))
        return report::usage_error("output '%s' would overwrite the report", report::shown(o->output).c_str());
    return ARGS_RUN;
}

}  // namespace draw
