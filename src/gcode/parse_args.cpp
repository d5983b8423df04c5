/*
 * Turns zolt-gcode's command line into an options record that the planner and the writers can use
 * without looking at the arguments again. One table drives it: each row pairs an option's
 * command-line description with the way its value is read and, for plain numbers, the member it
 * lands in. cli::parse first collects the raw texts by table index, then take_each converts them
 * one at a time and fills in defaults, and take_together judges combinations. That order matters,
 * because the combined checks read converted values from the record and ask the raw texts whether
 * an option was given at all. Each failure is reported where it is found and ends the run as a
 * usage error.
 */
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "gcode/gcode.h"
#include "text/text.h"
#include "zolt_version.h"

namespace gcode {

namespace {

// Names in braces stand where a default belongs, and those defaults are kept in ROWS and TOOL. The
// defaults for the R plane, the clearance and the spin-up are typed out here, so a change to
// RETRACT_IN, CLEARANCE_IN, GRBL_SPIN_UP_S or their millimetre partners has to be made in this
// text as well.
constexpr const char* HELP =
    "usage: zolt-gcode [REPORT] [-o OUTPUT] --units in|mm (--depth D | --through T)\n"
    "                  (--feed F | --feed-per-rev f)\n"
    "                  (--spindle RPM | --surface-speed V | --spindle-by-hand)\n"
    "                  [options]\n"
    "Writes the program that drills the holes of a zolt report, one tool for\n"
    "each diameter, smallest first; on grbl one program per tool, OUTPUT-Tn,\n"
    "their names printed one a line. With --tools, the feed and the speed\n"
    "may come from the file's rows.\n"
    "\n"
    "  REPORT            the report to read (default {operand})\n"
    "  -o OUTPUT         the program to write (default {-o}); - for\n"
    "                    standard output\n"
    "  --units in|mm     the report's unit: G20 inches or G21 millimetres\n"
    "  --depth D         drill to Z-D, D below the top of the part at Z0\n"
    "  --through T       the part is T thick: every drill goes through, its\n"
    "                    point and a breakthrough of 0.5 mm (0.02 in) further\n"
    "  --point-angle A   the drills' point angle, for --through (default {--point-angle})\n"
    "  --feed F          plunge feed, units per minute\n"
    "  --feed-per-rev f  plunge feed per revolution: each drill's F is f S\n"
    "  --spindle RPM     S and M3 at each tool\n"
    "  --surface-speed V cutting speed, m/min with mm, ft/min with in: each\n"
    "                    drill's S is V / (pi D)\n"
    "  --spindle-by-hand the program stops (M0) for you to start the spindle\n"
    "  --max-rpm N       the fastest S any tool gets (default {--max-rpm})\n"
    "  --control C       linuxcnc, fanuc or grbl (default {--control})\n"
    "  --wcs G54..G59    the work offset (default {--wcs})\n"
    "  --coolant C       flood (M8), mist (M7) or off (default {--coolant})\n"
    "  --retract R       the R plane of the cycle (default 0.1 in, 2 mm)\n"
    "  --clearance C     safe Z for rapid moves, at least R (default 1 in,\n"
    "                    25 mm)\n"
    "  --peck Q          peck drilling, G83, Q at a time, for the drills that go\n"
    "                    deeper than 3 diameters (default G81)\n"
    "  --peck-all        every drill pecks, not only the deep ones\n"
    "  --chip-break      pecks break the chip, G73, instead of coming out\n"
    "  --spot-depth S    spot every hole S deep with a 90 degree spot drill\n"
    "                    first (G82)\n"
    "  --spot-tool N     the spot drill's number (default: after the drills)\n"
    "  --first-tool N    number the drills from N (default {--first-tool})\n"
    "  --program-number N  fanuc's O number, 1 to 9999 (default {--program-number})\n"
    "  --centre X,Y      the bolt circle's centre in the part's coordinates\n"
    "                    (default {--centre})\n"
    "  --start-angle A   turn the ring A degrees counter-clockwise, so that\n"
    "                    hole 0 stands at angle A (default {--start-angle})\n"
    "  --allow-overlap   write the program even when holes overlap\n"
    "  --stock D         the part's outside diameter, judged against the report\n"
    "  --bore B          a centre bore, judged against the report\n"
    "  --thickness T     the part's thickness: --through T unless --through or\n"
    "                    --depth is given\n"
    "  --tools FILE      the shop's drills, a CSV with a header row: diameter\n"
    "                    and any of tool, h, rpm, surface_speed, feed,\n"
    "                    feed_per_rev, peck, point_angle; a row's values win\n"
    "  --match-tolerance T  a drill fits a hole within T (default: to four\n"
    "                    decimals)\n"
    "  --spin-up SECONDS dwell after each spindle start (default 2 on grbl,\n"
    "                    0 on linuxcnc and fanuc)\n"
    "  --optional-stop   M1 after each tool (default on linuxcnc and fanuc)\n"
    "  --no-optional-stop  no M1\n"
    "  --no-block-numbers  fanuc's blocks without N10, N20, ...\n"
    "  --one-program     grbl: one program for every tool, changed at\n"
    "                    --tool-change-z, not one program per tool\n"
    "  --tool-change-z Z grbl's machine Z of a change in one program\n"
    "                    (default {--tool-change-z})\n"
    "  --park X,Y        end at X,Y in machine coordinates (G53)\n"
    "  -h, --help        print this help and exit\n"
    "  --version         print the version and exit\n"
    "\n"
    "Lengths, speeds and feeds take 0.0001 to 9999.9999. Check the depth,\n"
    "the speeds, the feeds and the tool lengths for your machine before you\n"
    "run the program.\n"
    "Exit status: 0 written, 1 bad or unreadable report, overlapping holes\n"
    "or unwritable output, 2 usage error.\n";

// The bounds in this wording are enforced by positive_number through LEAST_NUMBER and MAX_NUMBER;
// the text is not built from them, so both have to change together.
constexpr const char* LENGTHS = "a length from 0.0001 to 9999.9999";
// Shared by the tool numbers and the program number, whose limits are separate constants, so the
// wording holds only while both limits agree with it.
constexpr const char* WHOLE_TOOL = "a whole number from 1 to 9999";
constexpr const char* WCS_PREFIX = "G";

// The R plane and the clearance when not given, by unit.
constexpr double RETRACT_IN = 0.1;
// Must not exceed CLEARANCE_MM, since take_together refuses a clearance below the R plane and the
// defaults pass through that check too.
constexpr double RETRACT_MM = 2.0;
constexpr double CLEARANCE_IN = 1.0;
constexpr double CLEARANCE_MM = 25.0;
constexpr double GRBL_SPIN_UP_S = 2.0;              // grbl does not wait for the speed

// What an option's value is, and so how it is read.
enum class kind {
    units,
    length,     // a length, feed or speed with four decimals, into its number
    whole,      // a whole number from 1 to its most, into its whole
    angle,      // the point angle
    control,
    wcs,
    coolant,
    frame,      // --centre and --start-angle: the work frame
    // A flag has no text to convert; it counts as given when its entry in the command's values is
    // not null, which take_each and take_together test directly.
    flag,
    file,       // a file's name, as given
    seconds,    // 0 to MAX_SPIN_UP_S, to the millisecond
    machine_z,  // a Z in machine coordinates, either sign
    park,       // X,Y in machine coordinates
    part,       // the part's own options, read together by cli::take_part
};

// One option of zolt-gcode's own: how the command line names it and what
// its value goes into.
struct row {
    cli::option opt;
    kind k;
    // A pointer to a member of options, so that a single case in take can store the value of each
    // row of this kind. It is null in rows of other kinds, where take does not follow it.
    double options::*number;    // kind::length
    long options::*whole;       // kind::whole
    // The upper bound handed to whole_number, inclusive; the lower bound is fixed at 1 there.
    long most;                  // kind::whole
};

// The options, by their place in ROWS: the order the help lists them in.
enum : int {
    // These values index ROWS, OPTIONS and the command's values alike, so an option must be added
    // at the same place here and in ROWS. A slip would move later options onto their neighbours'
    // values without a compile error, and a row left out of ROWS would leave a zeroed one at the
    // end.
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
    PECK_ALL,
    CHIP_BREAK,
    SPOT_DEPTH,
    SPOT_TOOL,
    FIRST_TOOL,
    PROGRAM_NUMBER,
    // This and START_ANGLE share kind::frame, and take tells them apart by index, not by kind.
    CENTRE,
    START_ANGLE,
    ALLOW_OVERLAP,
    TOOLS,
    MATCH_TOLERANCE,
    SPIN_UP,
    OPTIONAL_STOP,
    NO_OPTIONAL_STOP,
    NO_BLOCK_NUMBERS,
    ONE_PROGRAM,
    TOOL_CHANGE_Z,
    PARK,
    STOCK,
    BORE,
    THICKNESS,
    // The count of the options, not an option itself; it sizes the tables and bounds their loops,
    // so it has to stay last.
    NOPTIONS,
};
constexpr const char* FEEDS = "a feed from 0.0001 to 9999.9999";
constexpr const char* SPEEDS = "a whole number from 1 to 99999";
// clang-format off
constexpr row ROWS[NOPTIONS] = {
    {{"--units", "in or mm", "in or mm", true}, kind::units, nullptr, nullptr, 0},
    {{"--depth", "a length", LENGTHS, false}, kind::length, &options::depth, nullptr, 0},
    {{"--through", "a length", LENGTHS, false}, kind::length, &options::through, nullptr, 0},
    {{"--point-angle", "an angle in degrees", "a number of degrees above 0, up to 180", false, "118"},
     kind::angle, nullptr, nullptr, 0},
    {{"--feed", "a feed", FEEDS, false}, kind::length, &options::feed, nullptr, 0},
    {{"--feed-per-rev", "a feed", FEEDS, false}, kind::length, &options::feed_per_rev, nullptr, 0},
    {{"--spindle", "a speed", SPEEDS, false}, kind::whole, nullptr, &options::rpm, MAX_SPINDLE},
    {{"--surface-speed", "a speed", "a speed from 0.0001 to 9999.9999", false}, kind::length,
     &options::surface_speed, nullptr, 0},
    {{"--spindle-by-hand", nullptr, nullptr, false}, kind::flag, nullptr, nullptr, 0},
    {{"--max-rpm", "a speed", SPEEDS, false, "99999"}, kind::whole, nullptr, &options::max_rpm, MAX_SPINDLE},
    {{"--control", "linuxcnc, fanuc or grbl", "linuxcnc, fanuc or grbl", false, "linuxcnc"}, kind::control,
     nullptr, nullptr, 0},
    {{"--wcs", "a work offset", "G54, G55, G56, G57, G58 or G59", false, "G54"}, kind::wcs, nullptr, nullptr, 0},
    {{"--coolant", "flood, mist or off", "flood, mist or off", false, "off"}, kind::coolant, nullptr, nullptr, 0},
    {{"--retract", "a length", LENGTHS, false}, kind::length, &options::retract, nullptr, 0},
    {{"--clearance", "a length", LENGTHS, false}, kind::length, &options::clearance, nullptr, 0},
    {{"--peck", "a length", LENGTHS, false}, kind::length, &options::peck, nullptr, 0},
    {{"--peck-all", nullptr, nullptr, false}, kind::flag, nullptr, nullptr, 0},
    {{"--chip-break", nullptr, nullptr, false}, kind::flag, nullptr, nullptr, 0},
    {{"--spot-depth", "a length", LENGTHS, false}, kind::length, &options::spot_depth, nullptr, 0},
    {{"--spot-tool", "a tool number", WHOLE_TOOL, false}, kind::whole, nullptr, &options::spot_tool, MAX_TOOL},
    {{"--first-tool", "a tool number", WHOLE_TOOL, false, "1"}, kind::whole, nullptr, &options::first_tool,
     MAX_TOOL},
    {{"--program-number", "a program number", WHOLE_TOOL, false, "1000"}, kind::whole, nullptr,
     &options::program_number, MAX_PROGRAM_NUMBER},
    {cli::CENTRE_OPTION, kind::frame, nullptr, nullptr, 0},
    {cli::START_ANGLE_OPTION, kind::frame, nullptr, nullptr, 0},
    {{"--allow-overlap", nullptr, nullptr, false}, kind::flag, nullptr, nullptr, 0},
    {{"--tools", "a file name", "a file name", false}, kind::file, nullptr, nullptr, 0},
    {{"--match-tolerance", "a length", LENGTHS, false}, kind::length, &options::match_tolerance, nullptr, 0},
    {{"--spin-up", "a number of seconds", "a number of seconds from 0 to 999", false}, kind::seconds, nullptr,
     nullptr, 0},
    {{"--optional-stop", nullptr, nullptr, false}, kind::flag, nullptr, nullptr, 0},
    {{"--no-optional-stop", nullptr, nullptr, false}, kind::flag, nullptr, nullptr, 0},
    {{"--no-block-numbers", nullptr, nullptr, false}, kind::flag, nullptr, nullptr, 0},
    {{"--one-program", nullptr, nullptr, false}, kind::flag, nullptr, nullptr, 0},
    {{"--tool-change-z", "a machine Z", "a Z from -9999.9999 to 9999.9999", false, "0"}, kind::machine_z, nullptr,
     nullptr, 0},
    {{"--park", "X,Y", "X,Y, two numbers from -9999.9999 to 9999.9999", false}, kind::park, nullptr, nullptr, 0},
    {cli::STOCK_OPTION, kind::part, nullptr, nullptr, 0},
    {cli::BORE_OPTION, kind::part, nullptr, nullptr, 0},
    {cli::THICKNESS_OPTION, kind::part, nullptr, nullptr, 0},
};
// clang-format on

// The command line's options, as cli::parse reads them.
struct option_table {
    // Wrapped in a struct because a function cannot return a bare array, and options_of has to
    // return one.
    cli::option at[NOPTIONS];
};
// Copies the command-line half of each row into an array of its own, because cli::tool takes a
// plain run of cli::option and knows nothing of the other columns. Being built from ROWS, the copy
// cannot fall out of step with it.
constexpr option_table options_of(const row (&rows)[NOPTIONS])
{
    option_table t = {};
    for (int k = 0; k < NOPTIONS; k++)
        t.at[k] = rows[k].opt;
    return t;
}
// Needs static storage, as TOOL is a constant that keeps a pointer into it.
constexpr option_table OPTIONS = options_of(ROWS);
constexpr cli::tool TOOL = {PROGNAME, ZOLT_VERSION, HELP, OPTIONS.at, NOPTIONS,
                            report::REPORT_DEFAULT, "the report", OUTPUT_DEFAULT};

// The names have to match the words spelled out in the --control row, which also supplies the
// default by name; take puts that default through this same list.
constexpr cli::named<control> CONTROLS[] = {
    {"linuxcnc", control::linuxcnc},
    {"fanuc", control::fanuc},
    {"grbl", control::grbl},
};
constexpr cli::named<coolant> COOLANTS[] = {{"off", coolant::off}, {"flood", coolant::flood}, {"mist", coolant::mist}};

// Reads text as a length or a feed into *v, rounded to what the program
// writes: from LEAST_NUMBER to MAX_NUMBER.
bool positive_number(const char* text, double* v)
{
    // The number goes through its printed form and back, so later checks see the figure the
    // program will contain. For example 1.23456 prints as 1.2346 and is stored as 1.2346.
    double x;
    char written[NUMBER_CAP];
    if (!cli::option_number(text, &x) || !number_text(x, written))
        return false;
    *v = std::strtod(written, nullptr);
    // Judged after rounding: 0.00004 prints as 0.0000, reads back as 0 and is refused although it
    // was above zero. Negative values fail here too. By then *v is already overwritten, so a
    // caller may use it only when the result is true.
    return *v >= LEAST_NUMBER;
}

// Reads text as a whole number from 1 to most into *v.
bool whole_number(const char* text, long most, long* v)
{
    double x;
    // The range is checked while the value is still a double, because converting one that does not
    // fit a long is undefined. A nan fails the comparison with its own floor, and an infinity
    // fails the upper bound.
    if (!cli::option_number(text, &x) || x != std::floor(x) || x < 1.0 || x > static_cast<double>(most))
        return false;
    *v = static_cast<long>(x);
    return true;
}

// Reads "G54" to "G59" into *wcs.
bool work_offset(const char* text, int* wcs)
{
    const std::size_t n = std::strlen(WCS_PREFIX);
    long v;
    // The length test wants exactly two characters after the prefix, so G054 and G54.1 are refused
    // even though their digits start well. The order counts: the prefix is matched before the text
    // is read past it, and v is looked at only once whole_number has set it.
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
    // A null text means the option was not on the command line. Defaults never show up in texts,
    // so a default cannot clash with an option that was given.
    if (texts[a] == nullptr || texts[b] == nullptr)
        return true;
    return text::fail(PROGNAME, "options '%s' and '%s' exclude each other", OPTIONS.at[a].name, OPTIONS.at[b].name);
}

// Returns false after saying that option k needs option a or b, when k is
// given without either; b may be a itself.
bool needs(const char* const* texts, int k, int a, int b)
{
    if (texts[k] == nullptr || texts[a] != nullptr || texts[b] != nullptr)
        return true;
    // A pair with a equal to b is how callers say that there is a single partner; the shorter
    // message avoids naming it twice.
    if (a == b)
        return text::fail(PROGNAME, "option '%s' needs '%s'", OPTIONS.at[k].name, OPTIONS.at[a].name);
    return text::fail(PROGNAME, "option '%s' needs '%s' or '%s'", OPTIONS.at[k].name, OPTIONS.at[a].name,
                      OPTIONS.at[b].name);
}

// Reads word, the value of option k or its default, into *o. Returns false
// after saying why not.
bool take(int k, const char* word, options* o)
{
    const row* r = &ROWS[k];
    // Scratch space: where number_text is called below, its result matters only as a range check,
    // and the text is dropped.
    char t[NUMBER_CAP];
    bool good = true;
    switch (r->k) {
    case kind::units:
        good = cli::choice(word, UNIT_NAMES, &o->units);
        break;
    case kind::length:
        // Follows the row's member pointer into o, so --depth writes o->depth and --peck writes
        // o->peck through this one line.
        good = positive_number(word, &(o->*r->number));
        break;
    case kind::whole:
        good = whole_number(word, r->most, &(o->*r->whole));
        break;
    case kind::angle:
        // Zero has to be kept out because cutting_data divides by the tangent of half this angle
        // to get the length of the point. The flat point is allowed, as it makes that length
        // practically nothing.
        good = cli::option_number(word, &o->point_deg) && o->point_deg > 0.0 && o->point_deg <= FLAT_POINT_DEG;
        break;
    case kind::control:
        good = cli::choice(word, CONTROLS, &o->ctl);
        break;
    case kind::wcs:
        good = work_offset(word, &o->wcs);
        break;
    case kind::coolant:
        good = cli::choice(word, COOLANTS, &o->cool);
        break;
    case kind::frame:
        if (k == START_ANGLE) {
            good = cli::option_number(word, &o->work.angle_deg);
            break;
        }
        good = cli::option_point(word, &o->work.cx, &o->work.cy);
        // A point that was read but whose X or Y cannot be printed gets a message of its own with
        // the range; text that is no point at all falls through to bad_value below.
        if (good && (!number_text(o->work.cx, t) || !number_text(o->work.cy, t)))
            return text::fail(PROGNAME, "option '%s' takes X and Y from -9999.9999 to 9999.9999, not '%s'",
                              r->opt.name, text::shown(word).c_str());
        break;
    // Nothing to convert here: take_each picks up flags and the file name itself, and
    // cli::take_part reads the part's options together.
    case kind::flag:
    case kind::file:
    case kind::part:
        break;
    case kind::seconds:
        good = cli::option_number(word, &o->spin_up) && o->spin_up >= 0.0 && o->spin_up <= MAX_SPIN_UP_S;
        // Rounds to the millisecond after the range test, so 1.23456 seconds becomes 1.235.
        o->spin_up = std::round(o->spin_up * MS_PER_S) / MS_PER_S;
        break;
    case kind::machine_z:
        // Uses number_text directly instead of positive_number, since zero and negative heights
        // are valid in machine coordinates. The value is stored as read, not rounded to its
        // printed form.
        good = cli::option_number(word, &o->tool_change_z) && number_text(o->tool_change_z, t);
        break;
    case kind::park:
        good = cli::option_point(word, &o->park_x, &o->park_y) && number_text(o->park_x, t)
            && number_text(o->park_y, t);
        // Set only when both coordinates are usable, so o->park tells whether park_x and park_y
        // mean anything.
        o->park = good;
        break;
    }
    return good || cli::bad_value(&TOOL, k, word);
}

// Turns the values of c, each by itself, into *o: each option as given, or
// else as its default. Returns false after saying why not.
bool take_each(const cli::command* c, options* o)
{
    // Goes in table order, so with several bad values the one reported is the first in ROWS, not
    // the first typed. Defaults pass through take like typed values and must therefore be valid;
    // an option with neither keeps what options{} gave it.
    for (int k = 0; k < NOPTIONS; k++) {
        const char* t = c->value[k] != nullptr ? c->value[k] : ROWS[k].opt.dflt;
        if (t != nullptr && !take(k, t, o))
            return false;
    }
    // These defaults depend on the unit, so they cannot sit in ROWS and have to wait until the
    // loop has read --units.
    if (c->value[RETRACT] == nullptr)
        o->retract = o->units == unit::in ? RETRACT_IN : RETRACT_MM;
    if (c->value[CLEARANCE] == nullptr)
        o->clearance = o->units == unit::in ? CLEARANCE_IN : CLEARANCE_MM;
    o->allow_overlap = c->value[ALLOW_OVERLAP] != nullptr;
    // Stores the pointer itself, null when --tools is absent; add_spot relies on that null to
    // choose its message.
    o->tools_file = c->value[TOOLS];
    o->peck_all = c->value[PECK_ALL] != nullptr;
    o->chip_break = c->value[CHIP_BREAK] != nullptr;
    o->one_program = c->value[ONE_PROGRAM] != nullptr;
    // Waits for the loop as well, because the default depends on the control. An explicit
    // --spin-up 0 on grbl is kept, since the test asks whether the option was given and not
    // whether its value is zero.
    if (c->value[SPIN_UP] == nullptr)
        o->spin_up = o->ctl == control::grbl ? GRBL_SPIN_UP_S : 0.0;
    // an optional stop is the habit where a control honours M1; grbl ignores it
    o->optional_stop = o->ctl != control::grbl && c->value[NO_OPTIONAL_STOP] == nullptr;
    o->block_numbers = o->ctl == control::fanuc && c->value[NO_BLOCK_NUMBERS] == nullptr;
    // Has to come before take_together, which may take the drilling depth from o->size.thickness.
    return cli::take_part(&TOOL, c, STOCK, BORE, THICKNESS, &o->size);
}

// Judges the options of c together, as *o holds them. Returns false after
// saying why not.
bool take_together(const cli::command* c, options* o)
{
    // The texts as typed, null where an option was absent. The checks below need them because *o
    // cannot tell a default from the same value given on purpose.
    const char* const* t = c->value;
    // the depth, the feed and the spindle: one way each
    if (t[DEPTH] == nullptr && t[THROUGH] == nullptr && t[THICKNESS] == nullptr)
        return text::fail(PROGNAME, "option '--depth', '--through' or '--thickness' is required");
    // cutting_data lets a through above 0 win over the depth, so the thickness must not be copied
    // when --depth is given. With --thickness 12 alone the drills go through 12; with --depth 5
    // beside it they stop at 5.
    if (t[DEPTH] == nullptr && t[THROUGH] == nullptr)
        o->through = o->size.thickness;     // the part's thickness, drilled through
    // with the shop's tools, each row may give its own feed and speed
    const bool rows = t[TOOLS] != nullptr;
    // With --tools a missing feed cannot be judged yet; cutting_data refuses it later for the
    // drill whose row gives none. The spindle check that follows leaves the same gap to
    // spindle_speed.
    if (!rows && t[FEED] == nullptr && t[FEED_PER_REV] == nullptr)
        return text::fail(PROGNAME, "option '--feed' or '--feed-per-rev' is required");
    if (!rows && t[SPINDLE] == nullptr && t[SURFACE_SPEED] == nullptr && t[SPINDLE_BY_HAND] == nullptr)
        return text::fail(PROGNAME, "the spindle is required: --spindle RPM, --surface-speed V or "
                                    "--spindle-by-hand (a drill never feeds with the spindle stopped)");
    // Runs before the spindle mode is chosen, so at most one of the three spindle options is left
    // and the order of the tests below does not decide between them.
    if (!apart(t, DEPTH, THROUGH) || !apart(t, FEED, FEED_PER_REV) || !apart(t, SPINDLE, SURFACE_SPEED)
        || !apart(t, SPINDLE, SPINDLE_BY_HAND) || !apart(t, SURFACE_SPEED, SPINDLE_BY_HAND))
        return false;
    // The last case, speed::rows, is reached only with --tools, because without it the check above
    // has already required a spindle option.
    o->spindle = t[SPINDLE] != nullptr  ? speed::rpm
        : t[SURFACE_SPEED] != nullptr   ? speed::surface
        : t[SPINDLE_BY_HAND] != nullptr ? speed::by_hand
                                        : speed::rows;
    // what an option needs beside it
    if (!needs(t, POINT_ANGLE, THROUGH, THICKNESS)
        || (!rows && (!needs(t, FEED_PER_REV, SPINDLE, SURFACE_SPEED) || !needs(t, MAX_RPM, SPINDLE, SURFACE_SPEED)))
        || !needs(t, SPOT_TOOL, SPOT_DEPTH, SPOT_DEPTH)
        || !needs(t, PECK_ALL, PECK, TOOLS) || !needs(t, CHIP_BREAK, PECK, TOOLS)
        || !needs(t, MATCH_TOLERANCE, TOOLS, TOOLS) || !needs(t, TOOL_CHANGE_Z, ONE_PROGRAM, ONE_PROGRAM)
        || !apart(t, OPTIONAL_STOP, NO_OPTIONAL_STOP))
        return false;
    // Matters only with --tools: without it, needs has already refused a feed per revolution that
    // lacks a speed. A spindle set by hand has no S to multiply the feed by.
    if (o->spindle == speed::by_hand && t[FEED_PER_REV] != nullptr)
        return text::fail(PROGNAME, "option '%s' needs '%s' or '%s'", OPTIONS.at[FEED_PER_REV].name,
                          OPTIONS.at[SPINDLE].name, OPTIONS.at[SURFACE_SPEED].name);
    // A fixed speed above the limit is an error here, whereas speeds worked out from a surface
    // speed or taken from a row are lowered to the limit with a warning in spindle_speed.
    if (o->spindle == speed::rpm && o->rpm > o->max_rpm)
        return text::fail(PROGNAME, "spindle %ld is above --max-rpm %ld", o->rpm, o->max_rpm);
    // Asks whether the option was typed, since program_number holds its default of 1000 under each
    // control.
    if (t[PROGRAM_NUMBER] != nullptr && o->ctl != control::fanuc)
        return text::fail(PROGNAME, "option '--program-number' is for --control fanuc only");
    if (t[NO_BLOCK_NUMBERS] != nullptr && o->ctl != control::fanuc)
        return text::fail(PROGNAME, "option '--no-block-numbers' is for --control fanuc only");
    if (t[ONE_PROGRAM] != nullptr && o->ctl != control::grbl)
        return text::fail(PROGNAME, "option '--one-program' is for --control grbl only");
    if (t[OPTIONAL_STOP] != nullptr && o->ctl == control::grbl)
        return text::fail(PROGNAME, "--optional-stop is not for --control grbl, which ignores M1");
    // Can test the value instead of the text, because the default is off and mist is therefore
    // there only by request.
    if (o->ctl == control::grbl && o->cool == coolant::mist)
        return text::fail(PROGNAME, "--coolant mist is not for --control grbl, which takes M8 and M9 only");
    // Equal heights pass. The defaults take part, so in millimetres --retract 30 alone is refused
    // against the default clearance of 25.
    if (o->clearance < o->retract)
        return text::fail(PROGNAME, "clearance %.4f is below the retract plane %.4f", o->clearance, o->retract);
    // Both calls need o->output and o->report, which parse_args sets before any option is taken.
    return cli::output_apart(&TOOL, o->output, o->report) && cli::data_apart(&TOOL, o->output, o->report);
}

}  // namespace

// Leaves *o untouched unless cli::parse says to run, so the caller may read it only when the
// result is cli::args::run.
cli::args parse_args(int argc, char** argv, options* o)
{
    cli::command c;
    const cli::args got = cli::parse(&TOOL, argc, argv, &c);
    if (got != cli::args::run)
        return got;
    *o = options{};
    // Set after the reset, which would otherwise wipe them, and before the take functions, which
    // may replace parts of the work frame and compare the two file names.
    o->report = c.operand;
    o->output = c.output;
    o->work = part::REPORT_FRAME;
    // The short circuit keeps take_together from judging a record that take_each left half filled,
    // so a bad value is reported without further complaints that follow from it.
    return take_each(&c, o) && take_together(&c, o) ? cli::args::run : cli::args::usage;
}

}  // namespace gcode
