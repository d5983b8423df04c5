#include <cmath>
#include <cstdlib>
#include <cstring>

#include "gcode/gcode.h"
#include "zolt_version.h"

namespace gcode {

namespace {

constexpr const char* HELP =
    "usage: zolt-gcode [REPORT] [-o OUTPUT] --units in|mm --depth D --feed F\n"
    "                  [options]\n"
    "Writes the RS-274 program that drills the holes of a zolt report, one\n"
    "tool for each diameter, smallest first.\n"
    "\n"
    "  REPORT            the report to read (default ZOLT.OUT)\n"
    "  -o OUTPUT         the program to write (default ZOLT.NGC); - for\n"
    "                    standard output\n"
    "  --units in|mm     the report's unit: G20 inches or G21 millimetres\n"
    "  --depth D         drill to Z-D, D below the top of the part at Z0\n"
    "  --feed F          plunge feed, units per minute\n"
    "  --retract R       the R plane of the cycle (default 0.1 in, 2 mm)\n"
    "  --clearance C     safe Z for rapid moves and tool changes, at least R\n"
    "                    (default 1 in, 25 mm)\n"
    "  --peck Q          peck drilling, G83, Q at a time (default G81)\n"
    "  --spindle S       S and M3 at each tool, M5 at the end (default none)\n"
    "  --first-tool N    number the tools from N (default 1)\n"
    "  --centre X,Y      the bolt circle's centre in the part's coordinates\n"
    "                    (default 0,0)\n"
    "  --start-angle A   turn the ring A degrees counter-clockwise, so that\n"
    "                    hole 0 stands at angle A (default 0)\n"
    "  --allow-overlap   write the program even when holes overlap\n"
    "  -h, --help        print this help and exit\n"
    "  --version         print the version and exit\n"
    "\n"
    "Lengths and feeds take 0.0001 to 9999.9999. Check the depth, the feed\n"
    "and the tool lengths for your machine before you run the program.\n"
    "Exit status: 0 written, 1 bad or unreadable report, overlapping holes\n"
    "or unwritable output, 2 usage error.\n";

constexpr const char* UNITS_IN_TEXT = "in";
constexpr const char* UNITS_MM_TEXT = "mm";
constexpr const char* ALLOW_OVERLAP = "--allow-overlap";
constexpr double LEAST_NUMBER = 0.0001;             // the least positive value four decimals write

// Defaults, by unit: inches, millimetres.
constexpr double RETRACT_DEFAULT[] = {0.1, 2.0};
constexpr double CLEARANCE_DEFAULT[] = {1.0, 25.0};
constexpr long FIRST_TOOL_DEFAULT = 1;

// The options that take a value, in the order they are checked.
// clang-format off
enum : int { UNITS, DEPTH, FEED, RETRACT, CLEARANCE, PECK, SPINDLE, FIRST_TOOL, CENTRE,
             START_ANGLE, VALUED };
// clang-format on
struct valued_option {
    const char* name;
    const char* needs;      // what the value is, when it is missing
    const char* takes;      // what it may be, when it is wrong
};
// The ranges are MAX_NUMBER, MAX_SPINDLE and MAX_TOOL.
constexpr valued_option VALUED_OPTIONS[VALUED] = {
    {"--units", "in or mm", "in or mm"},
    {"--depth", "a length", "a length from 0.0001 to 9999.9999"},
    {"--feed", "a feed", "a feed from 0.0001 to 9999.9999"},
    {"--retract", "a length", "a length from 0.0001 to 9999.9999"},
    {"--clearance", "a length", "a length from 0.0001 to 9999.9999"},
    {"--peck", "a length", "a length from 0.0001 to 9999.9999"},
    {"--spindle", "a speed", "a whole number from 1 to 99999"},
    {"--first-tool", "a tool number", "a whole number from 1 to 9999"},
    {"--centre", "X,Y", "X,Y, two numbers"},
    {"--start-angle", "an angle in degrees", "a number of degrees"},
};
constexpr int REQUIRED[] = {UNITS, DEPTH, FEED};

bool is(const char* arg, const char* name)
{
    return std::strcmp(arg, name) == 0;
}

std::int8_t bad_value(int k, const char* text)
{
    return report::usage_error("option '%s' takes %s, not '%s'", VALUED_OPTIONS[k].name, VALUED_OPTIONS[k].takes,
                               report::shown(text).c_str());
}

// Reads text as a length or a feed into *v, rounded to what the program
// writes: from LEAST_NUMBER to MAX_NUMBER.
bool positive_number(const char* text, double* v)
{
    double x;
    char written[NUMBER_CAP];
    if (!report::option_number(text, &x) || !number_text(x, written))
        return false;
    *v = std::strtod(written, nullptr);
    return *v >= LEAST_NUMBER;
}

// Reads text as a whole number from 1 to most into *v.
bool whole_number(const char* text, long most, long* v)
{
    double x;
    if (!report::option_number(text, &x) || x != std::floor(x) || x < 1.0 || x > static_cast<double>(most))
        return false;
    *v = static_cast<long>(x);
    return true;
}

// Turns the texts of the valued options, null when not given, into *o.
std::int8_t take_values(const char* const* texts, options* o)
{
    for (int k : REQUIRED)
        if (texts[k] == nullptr)
            return report::usage_error("option '%s' is required", VALUED_OPTIONS[k].name);
    if (is(texts[UNITS], UNITS_IN_TEXT))
        o->units = UNITS_IN;
    else if (is(texts[UNITS], UNITS_MM_TEXT))
        o->units = UNITS_MM;
    else
        return bad_value(UNITS, texts[UNITS]);
    o->retract = RETRACT_DEFAULT[o->units];
    o->clearance = CLEARANCE_DEFAULT[o->units];
    double* const lengths[] = {nullptr, &o->depth, &o->feed, &o->retract, &o->clearance, &o->peck};
    for (int k = DEPTH; k <= PECK; k++)
        if (texts[k] != nullptr && !positive_number(texts[k], lengths[k]))
            return bad_value(k, texts[k]);
    if (texts[SPINDLE] != nullptr && !whole_number(texts[SPINDLE], MAX_SPINDLE, &o->spindle))
        return bad_value(SPINDLE, texts[SPINDLE]);
    if (texts[FIRST_TOOL] != nullptr && !whole_number(texts[FIRST_TOOL], MAX_TOOL, &o->first_tool))
        return bad_value(FIRST_TOOL, texts[FIRST_TOOL]);
    if (texts[CENTRE] != nullptr) {
        char t[NUMBER_CAP];
        if (!report::option_point(texts[CENTRE], &o->work.cx, &o->work.cy))
            return bad_value(CENTRE, texts[CENTRE]);
        if (!number_text(o->work.cx, t) || !number_text(o->work.cy, t))
            return report::usage_error("option '%s' takes X and Y from -9999.9999 to 9999.9999, not '%s'",
                                       VALUED_OPTIONS[CENTRE].name, report::shown(texts[CENTRE]).c_str());
    }
    if (texts[START_ANGLE] != nullptr && !report::option_number(texts[START_ANGLE], &o->work.angle_deg))
        return bad_value(START_ANGLE, texts[START_ANGLE]);
    if (o->clearance < o->retract)
        return report::usage_error("clearance %.4f is below the retract plane %.4f", o->clearance, o->retract);
    return ARGS_RUN;
}

}  // namespace

std::int8_t parse_args(int argc, char** argv, options* o)
{
    *o = options{report::REPORT_DEFAULT, OUTPUT_DEFAULT, UNITS_MM, 0.0, 0.0, 0.0, 0.0, 0.0, 0,
                 FIRST_TOOL_DEFAULT, report::REPORT_FRAME, false};
    const char* texts[VALUED] = {};
    bool have_report = false;
    bool have_output = false;
    bool options_end = false;           // after "--" every word is a name
    for (int i = 1; i < argc; i++) {
        const char* a = argv[i];
        const bool option = !options_end && a[0] == '-' && a[1] != '\0';
        int k = 0;
        const char* v = nullptr;
        while (option && k < VALUED && !report::long_option(argc, argv, &i, VALUED_OPTIONS[k].name, &v))
            k++;
        if (option && k < VALUED) {
            if (texts[k] != nullptr)
                return report::usage_error("option '%s' given twice", VALUED_OPTIONS[k].name);
            if (v == nullptr)
                return report::usage_error("option '%s' needs %s", VALUED_OPTIONS[k].name, VALUED_OPTIONS[k].needs);
            texts[k] = v;
        } else if (option && is(a, "--")) {
            options_end = true;
        } else if (option && (is(a, "-h") || is(a, "--help"))) {
            std::fputs(HELP, stdout);
            return ARGS_DONE;
        } else if (option && is(a, "--version")) {
            std::printf("%s %s\n", PROGNAME, ZOLT_VERSION);
            return ARGS_DONE;
        } else if (option && is(a, ALLOW_OVERLAP)) {
            o->allow_overlap = true;
        } else if (option && is(a, "-o")) {
            if (have_output)
                return report::usage_error("option '-o' given twice");
            if (i + 1 == argc)
                return report::usage_error("option '-o' needs a file name");
            o->output = argv[++i];
            have_output = true;
        } else if (option) {
            return report::usage_error("unknown option '%s'", report::shown(a).c_str());
        } else if (have_report) {
            return report::usage_error("unexpected argument '%s'", report::shown(a).c_str());
        } else {
            o->report = a;
            have_report = true;
        }
    }
    if (take_values(texts, o) != ARGS_RUN)
        return ARGS_BAD;
    if (!is(o->output, report::STDOUT_NAME) && report::same_file(o->report, o->output))
        return report::usage_error("output '%s' would overwrite the report", report::shown(o->output).c_str());
    return ARGS_RUN;
}

}  // namespace gcode
