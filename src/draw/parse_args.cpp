#include <cstdarg>
#include <cstring>

#include "draw/draw.h"

namespace draw {

namespace {

constexpr const char* HELP =
    "usage: zolt-draw [REPORT] [-o OUTPUT]\n"
    "Draws the hole layout of a zolt report as an SVG page or a DXF file.\n"
    "\n"
    "  REPORT       the report to read (default ZOLT.OUT)\n"
    "  -o OUTPUT    the drawing to write (default ZOLT.SVG); its ending,\n"
    "               .svg or .dxf in any case, chooses the format\n"
    "  -h, --help   print this help and exit\n"
    "  --version    print the version and exit\n"
    "\n"
    "Exit status: 0 drawn, 1 bad or unreadable report or unwritable output,\n"
    "2 usage error.\n";

[[gnu::format(printf, 1, 2)]]
std::int8_t usage_error(const char* fmt, ...)
{
    std::fprintf(stderr, "%s: ", PROGNAME);
    va_list ap;
    va_start(ap, fmt);
    std::vfprintf(stderr, fmt, ap);
    va_end(ap);
    std::fputc('\n', stderr);
    return ARGS_BAD;
}

bool is(const char* arg, const char* name)
{
    return std::strcmp(arg, name) == 0;
}

}  // namespace

std::int8_t parse_args(int argc, char** argv, options* o)
{
    o->report = report::REPORT_DEFAULT;
    o->output = OUTPUT_DEFAULT;
    bool have_report = false;
    bool have_output = false;
    bool options_end = false;           // after "--" every word is a name
    for (int i = 1; i < argc; i++) {
        const char* a = argv[i];
        const bool option = !options_end && a[0] == '-' && a[1] != '\0';
        if (option && is(a, "--")) {
            options_end = true;
        } else if (option && (is(a, "-h") || is(a, "--help"))) {
            std::fputs(HELP, stdout);
            return ARGS_DONE;
        } else if (option && is(a, "--version")) {
            std::printf("%s %s\n", PROGNAME, ZOLT_DRAW_VERSION);
            return ARGS_DONE;
        } else if (option && is(a, "-o")) {
            if (have_output)
                return usage_error("option '-o' given twice");
            if (i + 1 == argc)
                return usage_error("option '-o' needs a file name");
            o->output = argv[++i];
            have_output = true;
        } else if (option) {
            return usage_error("unknown option '%s'", a);
        } else if (have_report) {
            return usage_error("unexpected argument '%s'", a);
        } else {
            o->report = a;
            have_report = true;
        }
    }
    o->format = format_of(o->output);
    if (o->format == FORMAT_NONE)
        return usage_error("output '%s' must end in .svg or .dxf", o->output);
    if (report::same_file(o->report, o->output))
        return usage_error("output '%s' would overwrite the report", o->output);
    return ARGS_RUN;
}

}  // namespace draw
