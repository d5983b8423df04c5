/*
 * Turns zolt-solid's command line into the options its run works from. cli::parse sorts the
 * arguments by the TOOL table, take_values converts and checks the option texts, and take_output
 * then settles the format and checks the output's name against the report. The enum's constants
 * index both OPTIONS and the command's values, so the enum and the table must keep the same order.
 * The first step that refuses something ends the parsing.
 */
#include <cstring>

#include "solid/solid.h"
#include "text/text.h"
#include "zolt_version.h"

namespace solid {

namespace {

constexpr const char* HELP =
    "usage: zolt-solid [REPORT] [-o OUTPUT] --units in|mm --thickness T\n"
    "                  [--stock D] [--bore B] [--format step|stl] [--title TEXT]\n"
    "                  [--centre X,Y] [--start-angle A] [--allow-overlap]\n"
    "Makes the part of a zolt report as a solid for CAD: the disc with the\n"
    "centre bore and every hole through it, as a STEP file (AP214), or a\n"
    "mesh of it as STL.\n"
    "\n"
    "  REPORT            the report to read (default {operand})\n"
    "  -o OUTPUT         the file to write (default {-o}); its ending,\n"
    "                    .step, .stp or .stl in any case, chooses the format;\n"
    "                    - for standard output\n"
    "  --units in|mm     the report's unit, which the STEP file states\n"
    "  --thickness T     the part's thickness\n"
    "  --stock D         the outside diameter (default the report's\n"
    "                    recommended stock)\n"
    "  --bore B          a centre bore of diameter B (default none)\n"
    "  --format F        step or stl, whatever the ending (for - STEP unless\n"
    "                    given)\n"
    "  --title TEXT      the product's name in the STEP file (default the\n"
    "                    first line of the free text of the ZOLT.DAT beside\n"
    "                    REPORT)\n"
    "  --centre X,Y      the bolt circle's centre in the part's coordinates\n"
    "                    (default {--centre})\n"
    "  --start-angle A   turn the ring A degrees counter-clockwise, so that\n"
    "                    hole 0 stands at angle A (default {--start-angle})\n"
    "  --allow-overlap   make the solid even when holes overlap\n"
    "  -h, --help        print this help and exit\n"
    "  --version         print the version and exit\n"
    "\n"
    "An STL keeps within 0.01 mm (0.0005 in) of the true surface.\n"
    "Exit status: 0 written, 1 bad or unreadable report, a stock, bore or\n"
    "holes that do not make a part, or unwritable output, 2 usage error.\n";

// The options of zolt-solid's own, by their place in OPTIONS: the order
// the help lists them in and their values are judged in.
enum : int {
    UNITS,
    THICKNESS,
    STOCK,
    BORE,
    FORMAT,
    TITLE,
    CENTRE,
    START_ANGLE,
    ALLOW_OVERLAP,
    // Stands last so that its value, 9, is the number of options. A constant added without its
    // entry in OPTIONS still compiles and leaves an empty entry at the table's end.
    NOPTIONS,
};

// Returns o, required.
constexpr cli::option required(cli::option o)
{
    // o is a copy, so the shared cli::THICKNESS_OPTION keeps its own setting.
    o.required = true;
    return o;
}

// clang-format off
constexpr cli::option OPTIONS[NOPTIONS] = {
    {"--units", "in or mm", "in or mm", true},
    required(cli::THICKNESS_OPTION),
    cli::STOCK_OPTION,
    cli::BORE_OPTION,
    {"--format", "step or stl", "step or stl", false},
    {"--title", "a text", "a text that is not blank", false},
    cli::CENTRE_OPTION,
    cli::START_ANGLE_OPTION,
    {"--allow-overlap", nullptr, nullptr, false},
};
// clang-format on
constexpr cli::tool TOOL = {PROGNAME, ZOLT_VERSION, HELP, OPTIONS, NOPTIONS,
                            report::REPORT_DEFAULT, "the report", OUTPUT_DEFAULT};

// file_format::none has no name here, so no --format text can produce it and it can stand for "not
// chosen yet".
constexpr cli::named<file_format> FORMATS[] = {{"step", file_format::step}, {"stl", file_format::stl}};
constexpr cli::named<unit> UNIT_NAMES[] = {{"in", unit::in}, {"mm", unit::mm}};

// Returns true when text holds a character that is not a blank.
bool has_words(const char* text)
{
    // Control characters count as blanks too. The cast matters where char is signed: a UTF-8 byte
    // such as 0xc3 would compare as -61 and a title without ASCII letters would pass for blank.
    for (const char* p = text; *p != '\0'; p++)
        if (static_cast<unsigned char>(*p) > ' ')
            return true;
    return false;
}

// Turns the values of c into *o, in the order of OPTIONS. Returns false
// after saying why not.
bool take_values(const cli::command* c, options* o)
{
    const char* const* v = c->value;
    // There is no null test as for --format below, because OPTIONS marks --units as required.
    if (!cli::choice(v[UNITS], UNIT_NAMES, &o->units))
        return cli::bad_value(&TOOL, UNITS, v[UNITS]);
    if (!cli::take_part(&TOOL, c, STOCK, BORE, THICKNESS, &o->size))
        return false;
    // Without --format the format stays none, which tells take_output to go by the output's name.
    if (v[FORMAT] != nullptr && !cli::choice(v[FORMAT], FORMATS, &o->format))
        return cli::bad_value(&TOOL, FORMAT, v[FORMAT]);
    if (v[TITLE] != nullptr && !has_words(v[TITLE]))
        return cli::bad_value(&TOOL, TITLE, v[TITLE]);
    // Stays null without --title; no default is filled in here.
    o->title = v[TITLE];
    // The default is text as well and goes through the same conversion as a typed value.
    const char* centre = v[CENTRE] != nullptr ? v[CENTRE] : OPTIONS[CENTRE].dflt;
    if (!cli::option_point(centre, &o->work.cx, &o->work.cy))
        return cli::bad_value(&TOOL, CENTRE, centre);
    const char* angle = v[START_ANGLE] != nullptr ? v[START_ANGLE] : OPTIONS[START_ANGLE].dflt;
    if (!cli::option_number(angle, &o->work.angle_deg))
        return cli::bad_value(&TOOL, START_ANGLE, angle);
    // The option takes no value, so a non-null entry only marks that it was given.
    o->allow_overlap = v[ALLOW_OVERLAP] != nullptr;
    return true;
}

// Sets the format that the output's name asks for when --format names
// none, and keeps the solid off the report. Returns false after saying why
// not.
bool take_output(options* o)
{
    // Standard output has no ending to judge by, so it gets STEP; after --format stl the format is
    // no longer none and stays STL.
    if (o->format == file_format::none && std::strcmp(o->output, output::STDOUT_NAME) == 0)
        o->format = file_format::step;
    // The ending counts only when --format is absent: part.txt is refused alone but passes here
    // with --format stl.
    if (o->format == file_format::none
        && !cli::format_of(o->output, ENDINGS, cli::ending_after::file_name, &o->format))
        return text::fail(PROGNAME, "output '%s' must end in .step, .stp or .stl", text::shown(o->output).c_str());
    return cli::output_apart(&TOOL, o->output, o->report) && cli::data_apart(&TOOL, o->output, o->report);
}

}  // namespace

// When cli::parse ends in anything but run, its result is passed on and *o is left untouched. A
// value refused later gives usage with *o partly filled, so *o is complete only on run.
cli::args parse_args(int argc, char** argv, options* o)
{
    cli::command c;
    const cli::args got = cli::parse(&TOOL, argc, argv, &c);
    if (got != cli::args::run)
        return got;
    *o = options{c.operand, c.output, file_format::none, unit::mm, {}, part::REPORT_FRAME, nullptr, false};
    // take_values has to come first, since take_output reads the format it sets.
    return take_values(&c, o) && take_output(o) ? cli::args::run : cli::args::usage;
}

}  // namespace solid
