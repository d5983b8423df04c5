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

constexpr double LEAST_NUMBER = 0.0001;             // the least positive value four decimals write
constexpr const char* LENGTHS = "a length from 0.0001 to 9999.9999";

// Defaults, by unit.
constexpr double RETRACT_IN = 0.1;
constexpr double RETRACT_MM = 2.0;
constexpr double CLEARANCE_IN = 1.0;
constexpr double CLEARANCE_MM = 25.0;
constexpr long FIRST_TOOL_DEFAULT = 1;

// The options of zolt-gcode's own, by their place in OPTIONS: the order the
// help lists them in and their values are judged in. The ranges are
// MAX_NUMBER, MAX_SPINDLE and MAX_TOOL.
enum : int {
    UNITS,
    DEPTH,
    FEED,
    RETRACT,
    CLEARANCE,
    PECK,
    SPINDLE,
    FIRST_TOOL,
    CENTRE,
    START_ANGLE,
    ALLOW_OVERLAP,
    NOPTIONS,
};
constexpr cli::option OPTIONS[NOPTIONS] = {
    {"--units", "in or mm", "in or mm", true},
    {"--depth", "a length", LENGTHS, true},
    {"--feed", "a feed", "a feed from 0.0001 to 9999.9999", true},
    {"--retract", "a length", LENGTHS, false},
    {"--clearance", "a length", LENGTHS, false},
    {"--peck", "a length", LENGTHS, false},
    {"--spindle", "a speed", "a whole number from 1 to 99999", false},
    {"--first-tool", "a tool number", "a whole number from 1 to 9999", false},
    cli::CENTRE_OPTION,
    cli::START_ANGLE_OPTION,
    {"--allow-overlap", nullptr, nullptr, false},
};
constexpr cli::tool TOOL = {PROGNAME, ZOLT_VERSION, HELP, OPTIONS, NOPTIONS,
                            report::REPORT_DEFAULT, "the report", OUTPUT_DEFAULT};

// Reads text as a length or a feed into *v, rounded to what the program
// writes: from LEAST_NUMBER to MAX_NUMBER.
bool positive_number(const char* text, double* v)
{
    double x;
    char written[NUMBER_CAP];
    if (!cli::option_number(text, &x) || !number_text(x, written))
        return false;
    *v = std::strtod(written, nullptr);
    return *v >= LEAST_NUMBER;
}

// Reads text as a whole number from 1 to most into *v.
bool whole_number(const char* text, long most, long* v)
{
    double x;
    if (!cli::option_number(text, &x) || x != std::floor(x) || x < 1.0 || x > static_cast<double>(most))
        return false;
    *v = static_cast<long>(x);
    return true;
}

// Turns the values of c into *o. Returns false after saying why not.
bool take_values(const cli::command* c, options* o)
{
    const char* const* texts = c->value;
    if (std::strcmp(texts[UNITS], unit_name(unit::in)) == 0)
        o->units = unit::in;
    else if (std::strcmp(texts[UNITS], unit_name(unit::mm)) == 0)
        o->units = unit::mm;
    else
        return cli::bad_value(&TOOL, UNITS, texts[UNITS]);
    o->retract = o->units == unit::in ? RETRACT_IN : RETRACT_MM;
    o->clearance = o->units == unit::in ? CLEARANCE_IN : CLEARANCE_MM;
    double* const lengths[] = {nullptr, &o->depth, &o->feed, &o->retract, &o->clearance, &o->peck};
    for (int k = DEPTH; k <= PECK; k++)
        if (texts[k] != nullptr && !positive_number(texts[k], lengths[k]))
            return cli::bad_value(&TOOL, k, texts[k]);
    if (texts[SPINDLE] != nullptr && !whole_number(texts[SPINDLE], MAX_SPINDLE, &o->spindle))
        return cli::bad_value(&TOOL, SPINDLE, texts[SPINDLE]);
    if (texts[FIRST_TOOL] != nullptr && !whole_number(texts[FIRST_TOOL], MAX_TOOL, &o->first_tool))
        return cli::bad_value(&TOOL, FIRST_TOOL, texts[FIRST_TOOL]);
    if (texts[CENTRE] != nullptr) {
        char t[NUMBER_CAP];
        if (!cli::option_point(texts[CENTRE], &o->work.cx, &o->work.cy))
            return cli::bad_value(&TOOL, CENTRE, texts[CENTRE]);
        if (!number_text(o->work.cx, t) || !number_text(o->work.cy, t))
            return cli::fail(PROGNAME, "option '%s' takes X and Y from -9999.9999 to 9999.9999, not '%s'",
                             OPTIONS[CENTRE].name, cli::shown(texts[CENTRE]).c_str());
    }
    if (texts[START_ANGLE] != nullptr && !cli::option_number(texts[START_ANGLE], &o->work.angle_deg))
        return cli::bad_value(&TOOL, START_ANGLE, texts[START_ANGLE]);
    o->allow_overlap = texts[ALLOW_OVERLAP] != nullptr;
    if (o->clearance < o->retract)
        return cli::fail(PROGNAME, "clearance %.4f is below the retract plane %.4f", o->clearance, o->retract);
    return cli::output_apart(&TOOL, o->output, o->report);
}

}  // namespace

cli::args parse_args(int argc, char** argv, options* o)
{
    cli::command c;
    const cli::args got = cli::parse(&TOOL, argc, argv, &c);
    if (got != cli::args::run)
        return got;
    *o = options{c.operand, c.output, unit::mm, 0.0, 0.0, 0.0, 0.0, 0.0, 0,
                 FIRST_TOOL_DEFAULT, part::REPORT_FRAME, false};
    return take_values(&c, o) ? cli::args::run : cli::args::usage;
}

}  // namespace gcode
