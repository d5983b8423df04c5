#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "gcode/gcode.h"
#include "zolt_version.h"

namespace gcode {

namespace {

constexpr const char* HELP =
    "usage: zolt-gcode [REPORT] [-o OUTPUT] --units in|mm (--depth D | --through T)\n"
    "                  (--feed F | --feed-per-rev f)\n"
    "                  (--spindle RPM | --surface-speed V | --spindle-by-hand)\n"
    "                  [options]\n"
    "Writes the program that drills the holes of a zolt report, one tool for\n"
    "each diameter, smallest first.\n"
    "\n"
    "  REPORT            the report to read (default ZOLT.OUT)\n"
    "  -o OUTPUT         the program to write (default ZOLT.NGC); - for\n"
    "                    standard output\n"
    "  --units in|mm     the report's unit: G20 inches or G21 millimetres\n"
    "  --depth D         drill to Z-D, D below the top of the part at Z0\n"
    "  --through T       the part is T thick: every drill goes through, its\n"
    "                    point and a breakthrough of 0.5 mm (0.02 in) further\n"
    "  --point-angle A   the drills' point angle, for --through (default 118)\n"
    "  --feed F          plunge feed, units per minute\n"
    "  --feed-per-rev f  plunge feed per revolution: each drill's F is f S\n"
    "  --spindle RPM     S and M3 at each tool\n"
    "  --surface-speed V cutting speed, m/min with mm, ft/min with in: each\n"
    "                    drill's S is V / (pi D)\n"
    "  --spindle-by-hand the program stops (M0) for you to start the spindle\n"
    "  --max-rpm N       the fastest S any tool gets (default 99999)\n"
    "  --control C       linuxcnc, fanuc or grbl (default linuxcnc)\n"
    "  --wcs G54..G59    the work offset (default G54)\n"
    "  --coolant C       flood (M8), mist (M7) or off (default off)\n"
    "  --retract R       the R plane of the cycle (default 0.1 in, 2 mm)\n"
    "  --clearance C     safe Z for rapid moves, at least R (default 1 in,\n"
    "                    25 mm)\n"
    "  --peck Q          peck drilling, G83, Q at a time (default G81)\n"
    "  --spot-depth S    spot every hole S deep with a 90 degree spot drill\n"
    "                    first (G82)\n"
    "  --spot-tool N     the spot drill's number (default: after the drills)\n"
    "  --first-tool N    number the drills from N (default 1)\n"
    "  --program-number N  fanuc's O number, 1 to 9999 (default 1000)\n"
    "  --centre X,Y      the bolt circle's centre in the part's coordinates\n"
    "                    (default 0,0)\n"
    "  --start-angle A   turn the ring A degrees counter-clockwise, so that\n"
    "                    hole 0 stands at angle A (default 0)\n"
    "  --allow-overlap   write the program even when holes overlap\n"
    "  -h, --help        print this help and exit\n"
    "  --version         print the version and exit\n"
    "\n"
    "Lengths, speeds and feeds take 0.0001 to 9999.9999. Check the depth,\n"
    "the speeds, the feeds and the tool lengths for your machine before you\n"
    "run the program.\n"
    "Exit status: 0 written, 1 bad or unreadable report, overlapping holes\n"
    "or unwritable output, 2 usage error.\n";

constexpr const char* LENGTHS = "a length from 0.0001 to 9999.9999";
constexpr const char* WHOLE_TOOL = "a whole number from 1 to 9999";
constexpr const char* WCS_PREFIX = "G";

// Defaults, by unit.
constexpr double RETRACT_IN = 0.1;
constexpr double RETRACT_MM = 2.0;
constexpr double CLEARANCE_IN = 1.0;
constexpr double CLEARANCE_MM = 25.0;
constexpr long FIRST_TOOL_DEFAULT = 1;
constexpr double POINT_DEG_DEFAULT = 118.0;         // the twist drill's common point
constexpr double FLAT_POINT_DEG = 180.0;            // the widest point: a flat bottom
constexpr long PROGRAM_NUMBER_DEFAULT = 1000;

// The options of zolt-gcode's own, by their place in OPTIONS: the order the
// help lists them in and their values are judged in.
enum : int {
    UNITS,
    DEPTH,
    THROUGH,
    POINT_ANGLE,
    FEED,
    FEED_PER_REV,
    SPINDLE,
    SURFACE_SPEED,
    SPINDLE_BY_HAND,
    MAX_RPM,
    CONTROL,
    WCS,
    COOLANT,
    RETRACT,
    CLEARANCE,
    PECK,
    SPOT_DEPTH,
    SPOT_TOOL,
    FIRST_TOOL,
    PROGRAM_NUMBER,
    CENTRE,
    START_ANGLE,
    ALLOW_OVERLAP,
    NOPTIONS,
};
// clang-format off
constexpr cli::option OPTIONS[NOPTIONS] = {
    {"--units", "in or mm", "in or mm", true},
    {"--depth", "a length", LENGTHS, false},
    {"--through", "a length", LENGTHS, false},
    {"--point-angle", "an angle in degrees", "a number of degrees above 0, up to 180", false},
    {"--feed", "a feed", "a feed from 0.0001 to 9999.9999", false},
    {"--feed-per-rev", "a feed", "a feed from 0.0001 to 9999.9999", false},
    {"--spindle", "a speed", "a whole number from 1 to 99999", false},
    {"--surface-speed", "a speed", "a speed from 0.0001 to 9999.9999", false},
    {"--spindle-by-hand", nullptr, nullptr, false},
    {"--max-rpm", "a speed", "a whole number from 1 to 99999", false},
    {"--control", "linuxcnc, fanuc or grbl", "linuxcnc, fanuc or grbl", false},
    {"--wcs", "a work offset", "G54, G55, G56, G57, G58 or G59", false},
    {"--coolant", "flood, mist or off", "flood, mist or off", false},
    {"--retract", "a length", LENGTHS, false},
    {"--clearance", "a length", LENGTHS, false},
    {"--peck", "a length", LENGTHS, false},
    {"--spot-depth", "a length", LENGTHS, false},
    {"--spot-tool", "a tool number", WHOLE_TOOL, false},
    {"--first-tool", "a tool number", WHOLE_TOOL, false},
    {"--program-number", "a program number", WHOLE_TOOL, false},
    cli::CENTRE_OPTION,
    cli::START_ANGLE_OPTION,
    {"--allow-overlap", nullptr, nullptr, false},
};
// clang-format on
constexpr cli::tool TOOL = {PROGNAME, ZOLT_VERSION, HELP, OPTIONS, NOPTIONS,
                            report::REPORT_DEFAULT, "the report", OUTPUT_DEFAULT};

constexpr const char* CONTROL_NAMES[] = {"linuxcnc", "fanuc", "grbl"};     // by control
constexpr const char* COOLANT_NAMES[] = {"off", "flood", "mist"};          // by coolant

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

// Returns the place of text among the n names, or -1.
int choice(const char* text, const char* const* names, int n)
{
    for (int k = 0; k < n; k++)
        if (std::strcmp(text, names[k]) == 0)
            return k;
    return -1;
}

// Reads "G54" to "G59" into *wcs.
bool work_offset(const char* text, int* wcs)
{
    const std::size_t n = std::strlen(WCS_PREFIX);
    long v;
    if (std::strncmp(text, WCS_PREFIX, n) != 0 || std::strlen(text) != n + 2
        || !whole_number(text + n, LAST_WCS, &v) || v < FIRST_WCS)
        return false;
    *wcs = static_cast<int>(v);
    return true;
}

// Returns false after saying that options a and b exclude each other,
// when both are given.
bool apart(const char* const* texts, int a, int b)
{
    if (texts[a] == nullptr || texts[b] == nullptr)
        return true;
    return cli::fail(PROGNAME, "options '%s' and '%s' exclude each other", OPTIONS[a].name, OPTIONS[b].name);
}

// Returns false after saying that option k needs option a or b, when k is
// given without either; b may be a itself.
bool needs(const char* const* texts, int k, int a, int b)
{
    if (texts[k] == nullptr || texts[a] != nullptr || texts[b] != nullptr)
        return true;
    if (a == b)
        return cli::fail(PROGNAME, "option '%s' needs '%s'", OPTIONS[k].name, OPTIONS[a].name);
    return cli::fail(PROGNAME, "option '%s' needs '%s' or '%s'", OPTIONS[k].name, OPTIONS[a].name,
                     OPTIONS[b].name);
}

// Reads the work frame and the flag of texts into *o. Returns false after
// saying why not.
bool take_frame(const char* const* texts, options* o)
{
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
    return true;
}

// Turns the values of c, each by itself, into *o. Returns false after
// saying why not.
bool take_each(const cli::command* c, options* o)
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
    // the lengths, speeds and feeds with four decimals, the whole numbers
    double* numbers[NOPTIONS] = {};
    numbers[DEPTH] = &o->depth, numbers[THROUGH] = &o->through;
    numbers[FEED] = &o->feed, numbers[FEED_PER_REV] = &o->feed_per_rev;
    numbers[SURFACE_SPEED] = &o->surface_speed;
    numbers[RETRACT] = &o->retract, numbers[CLEARANCE] = &o->clearance, numbers[PECK] = &o->peck;
    numbers[SPOT_DEPTH] = &o->spot_depth;
    long* wholes[NOPTIONS] = {};
    wholes[SPINDLE] = &o->rpm, wholes[MAX_RPM] = &o->max_rpm;
    wholes[SPOT_TOOL] = &o->spot_tool, wholes[FIRST_TOOL] = &o->first_tool;
    wholes[PROGRAM_NUMBER] = &o->program_number;
    for (int k = DEPTH; k < CENTRE; k++) {
        const char* t = texts[k];
        if (t == nullptr)
            continue;
        const long most = k == SPINDLE || k == MAX_RPM ? MAX_SPINDLE
            : k == PROGRAM_NUMBER                      ? MAX_PROGRAM_NUMBER
                                                       : MAX_TOOL;
        bool good = true;
        if (numbers[k] != nullptr) {
            good = positive_number(t, numbers[k]);
        } else if (wholes[k] != nullptr) {
            good = whole_number(t, most, wholes[k]);
        } else if (k == POINT_ANGLE) {
            good = cli::option_number(t, &o->point_deg) && o->point_deg > 0.0 && o->point_deg <= FLAT_POINT_DEG;
        } else if (k == CONTROL) {
            const int v = choice(t, CONTROL_NAMES, static_cast<int>(std::size(CONTROL_NAMES)));
            good = v >= 0;
            o->ctl = good ? static_cast<control>(v) : control::linuxcnc;
        } else if (k == WCS) {
            good = work_offset(t, &o->wcs);
        } else if (k == COOLANT) {
            const int v = choice(t, COOLANT_NAMES, static_cast<int>(std::size(COOLANT_NAMES)));
            good = v >= 0;
            o->cool = good ? static_cast<coolant>(v) : coolant::off;
        }
        if (!good)
            return cli::bad_value(&TOOL, k, t);
    }
    return take_frame(texts, o);
}

// Judges the options of c together, as *o holds them. Returns false after
// saying why not.
bool take_together(const cli::command* c, options* o)
{
    const char* const* t = c->value;
    // the depth, the feed and the spindle: one way each
    if (t[DEPTH] == nullptr && t[THROUGH] == nullptr)
        return cli::fail(PROGNAME, "option '--depth' or '--through' is required");
    if (t[FEED] == nullptr && t[FEED_PER_REV] == nullptr)
        return cli::fail(PROGNAME, "option '--feed' or '--feed-per-rev' is required");
    if (t[SPINDLE] == nullptr && t[SURFACE_SPEED] == nullptr && t[SPINDLE_BY_HAND] == nullptr)
        return cli::fail(PROGNAME, "the spindle is required: --spindle RPM, --surface-speed V or "
                                   "--spindle-by-hand (a drill never feeds with the spindle stopped)");
    if (!apart(t, DEPTH, THROUGH) || !apart(t, FEED, FEED_PER_REV) || !apart(t, SPINDLE, SURFACE_SPEED)
        || !apart(t, SPINDLE, SPINDLE_BY_HAND) || !apart(t, SURFACE_SPEED, SPINDLE_BY_HAND))
        return false;
    o->spindle = t[SPINDLE] != nullptr ? speed::rpm : t[SURFACE_SPEED] != nullptr ? speed::surface
                                                                                  : speed::by_hand;
    // what an option needs beside it
    if (!needs(t, POINT_ANGLE, THROUGH, THROUGH) || !needs(t, FEED_PER_REV, SPINDLE, SURFACE_SPEED)
        || !needs(t, MAX_RPM, SPINDLE, SURFACE_SPEED) || !needs(t, SPOT_TOOL, SPOT_DEPTH, SPOT_DEPTH))
        return false;
    if (o->spindle == speed::rpm && o->rpm > o->max_rpm)
        return cli::fail(PROGNAME, "spindle %ld is above --max-rpm %ld", o->rpm, o->max_rpm);
    if (t[PROGRAM_NUMBER] != nullptr && o->ctl != control::fanuc)
        return cli::fail(PROGNAME, "option '--program-number' is for --control fanuc only");
    if (o->ctl == control::grbl && o->cool == coolant::mist)
        return cli::fail(PROGNAME, "--coolant mist is not for --control grbl, which takes M8 and M9 only");
    if (o->clearance < o->retract)
        return cli::fail(PROGNAME, "clearance %.4f is below the retract plane %.4f", o->clearance, o->retract);
    return cli::output_apart(&TOOL, o->output, o->report) && cli::data_apart(&TOOL, o->output, o->report);
}

}  // namespace

cli::args parse_args(int argc, char** argv, options* o)
{
    cli::command c;
    const cli::args got = cli::parse(&TOOL, argc, argv, &c);
    if (got != cli::args::run)
        return got;
    *o = options{};
    o->report = c.operand;
    o->output = c.output;
    o->units = unit::mm;
    o->ctl = control::linuxcnc;
    o->point_deg = POINT_DEG_DEFAULT;
    o->spindle = speed::rpm;
    o->max_rpm = MAX_SPINDLE;
    o->wcs = FIRST_WCS;
    o->cool = coolant::off;
    o->first_tool = FIRST_TOOL_DEFAULT;
    o->program_number = PROGRAM_NUMBER_DEFAULT;
    o->work = part::REPORT_FRAME;
    return take_each(&c, o) && take_together(&c, o) ? cli::args::run : cli::args::usage;
}

}  // namespace gcode
