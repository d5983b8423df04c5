/*
 * Turns the command line of zolt-draw into the options that the rest of the program draws by. TOOL
 * gives the shared parser the help and the table of options; the values it finds then pass through
 * three steps. take_values reads each value by itself, take_scale checks those that depend on one
 * another, and take_output settles the format and keeps the output apart from the input. A step
 * that fails has said why, and the ones after it are not run.
 */
#include <cstring>

#include "draw/draw.h"
#include "text/text.h"
#include "zolt_version.h"

namespace draw {

namespace {

// The names in braces stand for defaults that are held in TOOL and OPTIONS, so that a default is
// written in one place. The choices listed here repeat the tables below and must be changed along
// with them.
constexpr const char* HELP =
    "usage: zolt-draw [REPORT] [-o OUTPUT] [--format svg|pdf|dxf|csv]\n"
    "                 [--title TEXT] [--units in|mm] [--scale S] [--paper P]\n"
    "                 [--template] [--centre X,Y] [--start-angle A]\n"
    "                 [--stock D] [--bore B] [--thickness T] [--cut]\n"
    "                 [--standard iso|asme] [--depth D] [--tolerance TEXT]\n"
    "                 [--position-tolerance T] [--drawing-number TEXT]\n"
    "                 [--revision TEXT] [--material TEXT] [--drawn-by TEXT]\n"
    "                 [--date TEXT]\n"
    "Draws the hole layout of a zolt report: a workshop sheet as an SVG page\n"
    "or a PDF, the part full size as a DXF file, or the hole table as CSV;\n"
    "with --cut, the outlines to cut as DXF or SVG.\n"
    "\n"
    "  REPORT            the report to read (default {operand})\n"
    "  -o OUTPUT         the drawing to write (default {-o}); its ending,\n"
    "                    .svg, .pdf, .dxf or .csv in any case, chooses the\n"
    "                    format; - for standard output\n"
    "  --format F        svg, pdf, dxf or csv, whatever the ending (for - SVG\n"
    "                    unless given)\n"
    "  --title TEXT      the part's name in the title block (default the first\n"
    "                    line of the free text of the ZOLT.DAT beside REPORT)\n"
    "  --units in|mm     the report's unit, for the title block, the tables\n"
    "                    and a true scale (default the data file's, unnamed)\n"
    "  --scale S         fit, 50:1, 20:1, 10:1, 5:1, 2:1, 1:1, 1:2, 1:5 or 1:10\n"
    "                    (default {--scale}: the largest standard scale at which\n"
    "                    the sheet holds the part); a fixed scale needs --units\n"
    "  --paper P         a4, a3, letter or tabloid, landscape (default {--paper})\n"
    "  --template        a 1:1 sheet to punch the holes from: centre punch\n"
    "                    marks and thin outlines; needs --units\n"
    "  --centre X,Y      the bolt circle's centre in the part's coordinates\n"
    "                    (default {--centre})\n"
    "  --start-angle A   turn the ring A degrees counter-clockwise, so that\n"
    "                    hole 0 stands at angle A (default {--start-angle})\n"
    "  --stock D         the part's outside diameter (default the report's\n"
    "                    recommended stock)\n"
    "  --bore B          a centre bore of diameter B (default none)\n"
    "  --thickness T     the part's thickness, for the title block; its holes\n"
    "                    are marked THRU (unless --depth)\n"
    "  --cut             only the outlines to cut, full size, as DXF or SVG:\n"
    "                    every hole, the bore, the outside; needs --units\n"
    "  --standard S      iso or asme: the sheet's number forms (11 or .5312), 5x\n"
    "                    or 5X, the projection symbol, the bolt circle boxed\n"
    "                    as basic in asme (default iso, asme with --units in)\n"
    "  --depth D         each hole's depth, with the depth symbol; less than\n"
    "                    --thickness\n"
    "  --tolerance TEXT  the general tolerance note, such as ISO 2768-m\n"
    "  --position-tolerance T\n"
    "                    a feature control frame on the hole callouts: position\n"
    "                    within a diameter T to datums A (the face drilled\n"
    "                    from) and B (the outside diameter)\n"
    "  --drawing-number TEXT  the title block's fields, each blank unless\n"
    "  --revision TEXT   given: the drawing number, its revision, the\n"
    "  --material TEXT   part's material, who drew it and when (no date\n"
    "  --drawn-by TEXT   unless given, so that a drawing made again is the\n"
    "  --date TEXT       same file)\n"
    "  -h, --help        print this help and exit\n"
    "  --version         print the version and exit\n"
    "\n"
    "Overlapping holes are drawn in red, and each overlapping pair is named\n"
    "on standard error. Print a PDF or a template at actual size, and check\n"
    "its scale bar with a ruler.\n"
    "Exit status: 0 drawn, 1 bad or unreadable report, a sheet that does not\n"
    "fit the paper or unwritable output, 2 usage error.\n";

// The options of zolt-draw's own, by their place in OPTIONS: the order the
// help lists them in and their values are judged in. One with a default is
// read as if it were given so.
enum : int {
    // A row of OPTIONS and its name here must share the same place, for one index reads the
    // values, the defaults and the messages. The compiler refuses a row too many, but a missing
    // one only leaves an empty row at the end, and rows in the wrong order go unnoticed.
    FORMAT,
    TITLE,
    UNITS,
    SCALE,
    PAPER,
    TEMPLATE,
    CENTRE,
    START_ANGLE,
    STOCK,
    BORE,
    THICKNESS,
    CUT,
    STANDARD,
    DEPTH,
    TOLERANCE,
    POSITION_TOLERANCE,
    DRAWING_NUMBER,
    REVISION,
    MATERIAL,
    DRAWN_BY,
    DATE,
    // The count of the options, so it has to stay last.
    NOPTIONS,
};
// clang-format off
constexpr cli::option OPTIONS[NOPTIONS] = {
    {"--format", "svg, pdf, dxf or csv", "svg, pdf, dxf or csv", false},
    {"--title", "a text", "a text that is not blank", false},
    {"--units", "in or mm", "in or mm", false},
    {"--scale", "a scale", "fit, 50:1, 20:1, 10:1, 5:1, 2:1, 1:1, 1:2, 1:5 or 1:10", false, "fit"},
    {"--paper", "a paper size", "a4, a3, letter or tabloid", false, "a4"},
    {"--template", nullptr, nullptr, false},
    cli::CENTRE_OPTION,
    cli::START_ANGLE_OPTION,
    cli::STOCK_OPTION,
    cli::BORE_OPTION,
    cli::THICKNESS_OPTION,
    {"--cut", nullptr, nullptr, false},
    {"--standard", "iso or asme", "iso or asme", false},
    {"--depth", "a length", cli::PART_LENGTHS, false},
    {"--tolerance", "a text", "a text that is not blank", false},
    {"--position-tolerance", "a diameter", cli::PART_LENGTHS, false},
    {"--drawing-number", "a text", "a text that is not blank", false},
    {"--revision", "a text", "a text that is not blank", false},
    {"--material", "a text", "a text that is not blank", false},
    {"--drawn-by", "a text", "a text that is not blank", false},
    {"--date", "a text", "a text that is not blank", false},
};
// clang-format on
constexpr cli::tool TOOL = {PROGNAME, ZOLT_VERSION, HELP, OPTIONS, NOPTIONS,
                            report::REPORT_DEFAULT, "the report", OUTPUT_DEFAULT};

// clang-format off
constexpr cli::named<file_format> FORMATS[] = {
    {"svg", file_format::svg}, {"pdf", file_format::pdf}, {"dxf", file_format::dxf}, {"csv", file_format::csv},
};
// clang-format on
constexpr cli::named<unit> UNIT_NAMES[] = {{"in", unit::in}, {"mm", unit::mm}};
constexpr cli::named<standard> STANDARDS[] = {{"iso", standard::iso}, {"asme", standard::asme}};
// The options whose value is a text for the sheet, and where each goes.
constexpr int SHEET_TEXTS[] = {TOLERANCE, DRAWING_NUMBER, REVISION, MATERIAL, DRAWN_BY, DATE};
// clang-format off
constexpr cli::named<ratio> SCALES[] = {
    {"fit", FIT}, {"50:1", {50.0, 1.0}}, {"20:1", {20.0, 1.0}}, {"10:1", {10.0, 1.0}}, {"5:1", {5.0, 1.0}}, {"2:1", {2.0, 1.0}}, {"1:1", {1.0, 1.0}},
    {"1:2", {1.0, 2.0}}, {"1:5", {1.0, 5.0}}, {"1:10", {1.0, 10.0}},
};
// Each name carries its own enum value, so the order is free here, unlike that of PAPERS in
// paper_dims.cpp, which is indexed by the enum.
constexpr cli::named<paper> PAPER_NAMES[] = {
    {"a4", paper::a4}, {"a3", paper::a3}, {"letter", paper::letter}, {"tabloid", paper::tabloid},
};
// clang-format on

// Turns the values v of the workshop's options into *o: the standard, the
// depth and the tolerances, the title block's texts. Returns false after
// saying why not.
bool take_workshop(const char* const* v, options* o)
{
    // The default follows the unit, so o->units must be set before this is called. With --units in
    // alone the sheet is ASME; adding --standard iso overrides that.
    o->conventions = o->units == unit::in ? standard::asme : standard::iso;
    if (v[STANDARD] != nullptr && !cli::choice(v[STANDARD], STANDARDS, &o->conventions))
        return cli::bad_value(&TOOL, STANDARD, v[STANDARD]);
    // Left out, the depth stays at the 0.0 that parse_args put there, which counts as no depth.
    if (v[DEPTH] != nullptr && !cli::part_length(v[DEPTH], &o->depth))
        return cli::bad_value(&TOOL, DEPTH, v[DEPTH]);
    // Here too 0.0 remains when the option is absent, and the sheet then has no position
    // tolerance.
    if (v[POSITION_TOLERANCE] != nullptr && !cli::part_length(v[POSITION_TOLERANCE], &o->position_tol))
        return cli::bad_value(&TOOL, POSITION_TOLERANCE, v[POSITION_TOLERANCE]);
    // A text is judged by what plain_text leaves of it: one that comes out empty counts as blank
    // and is refused. An absent option is no fault, and k names the option at fault in the
    // message.
    for (int k : SHEET_TEXTS)
        if (v[k] != nullptr && plain_text(v[k]).empty())
            return cli::bad_value(&TOOL, k, v[k]);
    // These are pointers to the values, not copies, and null where an option was not given, as
    // none of them has a default.
    o->tolerance = v[TOLERANCE];
    o->drawing_number = v[DRAWING_NUMBER];
    o->revision = v[REVISION];
    o->material = v[MATERIAL];
    o->drawn_by = v[DRAWN_BY];
    o->date = v[DATE];
    // a hole as deep as the part is a hole through it
    if (o->depth > 0.0 && o->size.thickness > 0.0 && o->depth >= o->size.thickness)
        return text::fail(PROGNAME, "--depth %s reaches through --thickness %s: leave --depth out, the holes are THRU",
                          v[DEPTH], v[THICKNESS]);
    return true;
}

// Turns the values of c into *o, in the order of OPTIONS. Returns false
// after saying why not.
bool take_values(const cli::command* c, options* o)
{
    // Holds the value to use for each option: the one given, else its default, else null. Without
    // --paper, for one, v[PAPER] is "a4" and takes the same way as a value typed in.
    const char* v[NOPTIONS];
    for (int k = 0; k < NOPTIONS; k++)
        v[k] = c->value[k] != nullptr ? c->value[k] : OPTIONS[k].dflt;
    // Without --format the format stays none, which take_output reads as a request to go by the
    // output's name.
    if (v[FORMAT] != nullptr && !cli::choice(v[FORMAT], FORMATS, &o->format))
        return cli::bad_value(&TOOL, FORMAT, v[FORMAT]);
    // The plain form serves this test only; o->title keeps the text as it was given.
    if (v[TITLE] != nullptr && plain_text(v[TITLE]).empty())
        return cli::bad_value(&TOOL, TITLE, v[TITLE]);
    o->title = v[TITLE];
    // Must come before take_workshop, which picks the standard by the unit.
    if (v[UNITS] != nullptr && !cli::choice(v[UNITS], UNIT_NAMES, &o->units))
        return cli::bad_value(&TOOL, UNITS, v[UNITS]);
    if (v[SCALE] != nullptr && !cli::choice(v[SCALE], SCALES, &o->scale))
        return cli::bad_value(&TOOL, SCALE, v[SCALE]);
    if (v[PAPER] != nullptr && !cli::choice(v[PAPER], PAPER_NAMES, &o->sheet))
        return cli::bad_value(&TOOL, PAPER, v[PAPER]);
    // A switch has no value to read; that its entry is not null says it was given.
    o->as_template = v[TEMPLATE] != nullptr;
    if (v[CENTRE] != nullptr && !cli::option_point(v[CENTRE], &o->work.cx, &o->work.cy))
        return cli::bad_value(&TOOL, CENTRE, v[CENTRE]);
    if (v[START_ANGLE] != nullptr && !cli::option_number(v[START_ANGLE], &o->work.angle_deg))
        return cli::bad_value(&TOOL, START_ANGLE, v[START_ANGLE]);
    o->cut = v[CUT] != nullptr;
    // take_part goes first because take_workshop compares the depth with the thickness it stores.
    return cli::take_part(&TOOL, c, STOCK, BORE, THICKNESS, &o->size) && take_workshop(v, o);
}

// Checks that the options of o go together: a true scale needs the unit,
// a template is drawn at 1:1. Returns false after saying why not.
bool take_scale(const cli::command* c, options* o)
{
    // Read from the command and not from the defaults, so that null means the user gave no
    // --scale. With the default "fit" in its place, every --template and every --cut would be
    // refused below.
    const char* scale = c->value[SCALE];
    if (o->as_template) {
        // An explicit 1:1 says the same as --template and is let through; even "fit" is refused.
        if (scale != nullptr && std::strcmp(scale, "1:1") != 0)
            return text::fail(PROGNAME, "--template draws at 1:1, not at --scale %s", scale);
        if (o->units == unit::none)
            return text::fail(PROGNAME, "--template needs --units in or mm: a template is full size");
        // Replaces the default fit, so that the sheet is laid out at full size without a --scale.
        o->scale = {1.0, 1.0};
    }
    // Stricter than for a template: any --scale is refused here, 1:1 as well.
    if (o->cut && (o->as_template || scale != nullptr))
        return text::fail(PROGNAME, "--cut draws the outlines full size, with neither --template nor --scale");
    if (o->cut && o->units == unit::none)
        return text::fail(PROGNAME, "--cut needs --units in or mm: a file to cut is full size");
    // A template without a unit has been turned away above, so a true scale that gets here without
    // one came from --scale, and there is a text to print.
    if (o->scale.up > 0.0 && o->units == unit::none)
        return text::fail(PROGNAME, "--scale %s needs --units in or mm: a true scale needs the report's unit",
                          scale);
    return true;
}

// Sets the format that the output's name asks for when --format names
// none, and keeps the drawing off the report. Returns false after saying
// why not.
bool take_output(const options* o, file_format* format)
{
    // Standard output has no ending to go by, so SVG is taken unless --format named another.
    if (*format == file_format::none && std::strcmp(o->output, output::STDOUT_NAME) == 0)
        *format = file_format::svg;
    // The ending is looked at only while the format is still open: --format dxf with -o part.svg
    // writes DXF into part.svg.
    if (*format == file_format::none && !cli::format_of(o->output, ENDINGS, cli::ending_after::file_name, format))
        return text::fail(PROGNAME, "output '%s' must end in .svg, .pdf, .dxf or .csv",
                          text::shown(o->output).c_str());
    // Has to wait until the format is settled, since it may have come from the ending.
    if (o->cut && *format != file_format::dxf && *format != file_format::svg)
        return text::fail(PROGNAME, "--cut writes DXF or SVG");
    // Tested for every format: the drawing must not go where the report or its data is read from.
    return cli::output_apart(&TOOL, o->output, o->report) && cli::data_apart(&TOOL, o->output, o->report);
}

}  // namespace

// Fills *o only when cli::parse answers run; any other answer is handed back with *o untouched.
// After a usage answer from the later steps *o may be half filled, so the caller may use it for
// run alone.
cli::args parse_args(int argc, char** argv, options* o)
{
    cli::command c;
    const cli::args got = cli::parse(&TOOL, argc, argv, &c);
    if (got != cli::args::run)
        return got;
    *o = options{c.operand, c.output, file_format::none, part::REPORT_FRAME, nullptr, unit::none, FIT, paper::a4, false, {}, false, standard::iso, 0.0, 0.0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    // The order matters: take_scale needs the unit and scale that take_values read, and
    // take_output needs the cut flag and any format named. Its second argument points into *o
    // itself, which is how the format chosen by the ending gets there.
    const bool ok = take_values(&c, o) && take_scale(&c, o) && take_output(o, &o->format);
    return ok ? cli::args::run : cli::args::usage;
}

}  // namespace draw
