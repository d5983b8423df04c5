/*
 * Turns the words of the command line into a filled options, or into a refusal that parse_args
 * returns as a usage error. cli::parse splits the words into one value per option, flags_once
 * walks the same words again for repeated flags, and take_values and take_order check the values
 * and store them. The steps depend on each other: flags_once needs words that cli::parse has
 * accepted, and take_order reads the model that take_values has just stored. The first refusal
 * ends the work, so later checks can rely on the earlier ones.
 */
#include <cstring>

#include "fit/fit.h"
#include "output/output.h"
#include "report/report.h"
#include "text/text.h"
#include "zolt_version.h"

namespace fit {

namespace {

constexpr const char* HELP =
    "usage: zolt-fit [DATA] --spacing S [--web [--best-order [--write-data FILE]]]\n"
    "                [--bcd D] [-o OUTPUT] [--format report|json|csv]\n"
    "Finds the least bolt circle for the holes of a zolt data file and lays\n"
    "them out on it, or on the circle asked for.\n"
    "\n"
    "  DATA               the data file to read (default {operand})\n"
    "  --spacing S        the spacing between holes, in the data file's unit\n"
    "  --web              S is the true web of metal between every two holes,\n"
    "                     straight across; without it, S is zolt's spacing, an\n"
    "                     arc along the bolt circle between neighbours\n"
    "  --best-order       with --web, the order of the holes round the circle\n"
    "                     whose least bolt circle is least\n"
    "  --write-data FILE  with --best-order, write the data file again, its\n"
    "                     values in that order, to FILE\n"
    "  --bcd D            lay the holes out on this bolt circle diameter, at\n"
    "                     least the least one (default the least one)\n"
    "  -o OUTPUT          the file to write (default {-o}); an ending of\n"
    "                     .json or .csv chooses the format; - for standard\n"
    "                     output\n"
    "  --format F         report (zolt's ZOLT.OUT, the default), json (every\n"
    "                     figure at full precision) or csv (the holes)\n"
    "  -h, --help         print this help and exit\n"
    "  --version          print the version and exit\n"
    "\n"
    "Exit status: 0 written, 1 unreadable data, a circle below the least or\n"
    "an unwritable output, 2 usage error.\n";

// The order here is the order of the rows in OPTIONS. These numbers also index the values in
// cli::command and the counts in flags_once, so a new option needs its name and its row at the
// same place, before NOPTIONS.
enum : int {
    SPACING,
    WEB,
    BCD,
    FORMAT,
    BEST_ORDER,
    WRITE_DATA,
    NOPTIONS,
};
// A row whose needs is null is a flag, which takes no following word. take_values reads the value
// of --spacing without a null test, so it depends on that option being present.
constexpr cli::option OPTIONS[NOPTIONS] = {
    {"--spacing", "a length", "a number", true},
    {"--web", nullptr, nullptr, false},
    {"--bcd", "a diameter", "a number of 0 or more", false},
    {"--format", "report, json or csv", "report, json or csv", false},
    {"--best-order", nullptr, nullptr, false},
    {"--write-data", "a file name", nullptr, false},
};
constexpr cli::tool TOOL = {PROGNAME, ZOLT_VERSION, HELP, OPTIONS, NOPTIONS,
                            data::DATA_NAME, "the data file", report::REPORT_DEFAULT};

constexpr cli::named<file_format> FORMATS[] = {
    {"report", file_format::report},
    {"json", file_format::json},
    {"csv", file_format::csv},
};
// an ending after any character of the name; none is a report
constexpr cli::named<file_format> ENDINGS[] = {
    {".json", file_format::json},
    {".csv", file_format::csv},
};

// Returns false after saying so when a flag stands twice among the words of
// argv: zolt-fit takes each of its options once. The words are walked as
// cli::parse walks them, which has taken them all: a value after an option
// that needs one, every word an operand after "--".
bool flags_once(int argc, char** argv)
{
    int seen[NOPTIONS] = {};
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; i++) {
        // -o has no row in OPTIONS, so its value is stepped over here. In "-o --web --web" the
        // first --web is a file name and only the second is the flag.
        if (std::strcmp(argv[i], "-o") == 0) {
            i++;
            continue;
        }
        for (int k = 0; k < NOPTIONS; k++) {
            if (std::strcmp(argv[i], OPTIONS[k].name) != 0)
                continue;
            // The test of needs comes first, so only flags are counted; the count passes 1 at the
            // second sighting.
            if (OPTIONS[k].needs == nullptr && ++seen[k] > 1)
                return text::fail(PROGNAME, "option '%s' given twice", OPTIONS[k].name);
            i += OPTIONS[k].needs != nullptr ? 1 : 0;
            break;
        }
    }
    return true;
}

// Turns the order's options of c into *o. Returns false after saying why
// not.
bool take_order(const cli::command* c, options* o)
{
    const char* const* v = c->value;
    // A flag has no text of its own to read: a value that is not null means it was given.
    o->best_order = v[BEST_ORDER] != nullptr;
    o->write_data = v[WRITE_DATA];
    if (o->best_order && o->m != model::web)
        return text::fail(PROGNAME, "option '--best-order' needs '--web': along the circle the spacing does not "
                                    "depend on the order");
    if (o->write_data == nullptr)
        return true;
    if (!o->best_order)
        return text::fail(PROGNAME, "option '--write-data' needs '--best-order'");
    const bool both_stdout = std::strcmp(o->write_data, output::STDOUT_NAME) == 0
        && std::strcmp(o->output, output::STDOUT_NAME) == 0;
    // Two outputs to standard output would run together in one stream. With -o at "-" and
    // --write-data at a file there is nothing to compare, so same_file is not asked.
    if (both_stdout || (std::strcmp(o->output, output::STDOUT_NAME) != 0 && output::same_file(o->write_data, o->output)))
        return text::fail(PROGNAME, "options '-o' and '--write-data' name one file, '%s'",
                          text::shown(o->write_data).c_str());
    return cli::output_apart(&TOOL, o->write_data, o->data);
}

// Turns the values of c into *o. Returns false after saying why not.
bool take_values(const cli::command* c, options* o)
{
    const char* const* v = c->value;
    if (!cli::option_number(v[SPACING], &o->spacing))
        return cli::bad_value(&TOOL, SPACING, v[SPACING]);
    o->m = v[WEB] != nullptr ? model::web : model::arc;
    // Only the web model refuses a negative spacing here; "--spacing -1" without --web goes on.
    if (o->m == model::web && o->spacing < 0.0)
        return text::fail(PROGNAME, "option '--spacing' takes a web of 0 or more with '--web', not '%s'",
                          text::shown(v[SPACING]).c_str());
    // have_bcd tells "--bcd 0", which is accepted, from no --bcd at all, where bcd is 0 too.
    o->have_bcd = v[BCD] != nullptr;
    if (o->have_bcd && (!cli::option_number(v[BCD], &o->bcd) || o->bcd < 0.0))
        return cli::bad_value(&TOOL, BCD, v[BCD]);
    if (v[FORMAT] != nullptr && !cli::choice(v[FORMAT], FORMATS, &o->format))
        return cli::bad_value(&TOOL, FORMAT, v[FORMAT]);
    // The ending counts only without --format: "-o a.csv --format json" writes JSON.
    if (v[FORMAT] == nullptr)
        cli::format_of(o->output, ENDINGS, cli::ending_after::any, &o->format);
    return take_order(c, o) && cli::output_apart(&TOOL, o->output, o->data);
}

}  // namespace

cli::args parse_args(int argc, char** argv, options* o)
{
    cli::command c;
    const cli::args got = cli::parse(&TOOL, argc, argv, &c);
    if (got != cli::args::run)
        return got;
    // *o is still untouched if this fails; it is filled only once the words have passed both
    // walks.
    if (!flags_once(argc, argv))
        return cli::args::usage;
    *o = options{c.operand, c.output, file_format::report, model::arc, 0.0, false, 0.0, false, nullptr};
    return take_values(&c, o) ? cli::args::run : cli::args::usage;
}

}  // namespace fit
