// zolt-draw's command line on arbitrary words (the input cut at each NUL):
// parse_args answers run, done or usage; a usage error is one whole line on
// standard error that begins with the program's name, and nothing on
// standard output; help and version print on standard output only; a run
// prints nothing and leaves options a drawing can be made from: names taken
// from the command line or the defaults, the format --format names or else
// the output asks for (SVG for standard output, otherwise its ending), a
// finite work frame that only the options that set it move from the
// report's own, a title only from --title and never blank, a unit, paper
// and template only from their options, and a scale that is fit or one of
// the standard list, fixed only with a unit, 1:1 for a template; the
// workshop's standard, depth, tolerances and title block texts each only
// from its option, in its range.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "draw/draw.h"
#include "fuzz_support.h"
#include "parse_said.h"

namespace {

constexpr std::size_t MAX_WORDS = 96;       // enough for every option twice

bool one_of(const char* p, const std::vector<char*>& argv)
{
    for (std::size_t i = 1; i < argv.size(); i++)
        if (p == argv[i])
            return true;
    return false;
}

// Returns true when p points into one of the words, as a value after
// "NAME=" does.
bool within(const char* p, const std::vector<char*>& argv)
{
    for (std::size_t i = 1; i < argv.size(); i++)
        if (p >= argv[i] && p <= argv[i] + std::strlen(argv[i]))
            return true;
    return false;
}

// The scales a drawing may state, up:down.
constexpr draw::ratio STANDARD[] = {{10.0, 1.0}, {5.0, 1.0}, {2.0, 1.0}, {1.0, 1.0}, {1.0, 2.0}, {1.0, 5.0}, {1.0, 10.0}};

// Returns true when some word before any "--" begins with name.
bool given(const std::vector<char*>& argv, const char* name)
{
    for (std::size_t i = 1; i < argv.size() && std::strcmp(argv[i], "--") != 0; i++)
        if (std::strncmp(argv[i], name, std::strlen(name)) == 0)
            return true;
    return false;
}

// The sheet's options: each only from its own option, and together as a
// drawing can state them.
void check_sheet(const draw::options* o, const std::vector<char*>& argv)
{
    if (o->title != nullptr && (!given(argv, "--title") || !within(o->title, argv) || draw::plain_text(o->title).empty()))
        std::abort();
    if (o->units != draw::unit::none && (!given(argv, "--units") || (o->units != draw::unit::in && o->units != draw::unit::mm)))
        std::abort();
    if (o->sheet != draw::paper::a4 && !given(argv, "--paper"))
        std::abort();
    if (o->as_template && (!given(argv, "--template") || o->scale.up != 1.0 || o->scale.down != 1.0))
        std::abort();
    if (o->scale.up == 0.0 && o->scale.down == 0.0)
        return;                     // fit
    bool standard = false;
    for (const draw::ratio& q : STANDARD)
        standard = standard || (q.up == o->scale.up && q.down == o->scale.down);
    if (!standard || o->units == draw::unit::none || (!given(argv, "--scale") && !o->as_template))
        std::abort();
}

// The workshop's options: each only from its own option; the standard
// ASME only when named or for inches; a depth and a tolerance within the
// part's lengths, a depth short of the thickness; texts that are words of
// the command line and not blank.
void check_workshop(const draw::options* o, const std::vector<char*>& argv)
{
    if (o->conventions != draw::standard::iso && o->conventions != draw::standard::asme)
        std::abort();
    if (o->conventions == draw::standard::asme && !given(argv, "--standard") && o->units != draw::unit::in)
        std::abort();
    if (o->conventions == draw::standard::iso && !given(argv, "--standard") && o->units == draw::unit::in)
        std::abort();
    for (const double v : {o->depth, o->position_tol})
        if (v != 0.0 && !(v >= cli::PART_LEAST && v <= cli::PART_MOST))
            std::abort();
    if ((o->depth != 0.0 && !given(argv, "--depth")) || (o->position_tol != 0.0 && !given(argv, "--position-tolerance")))
        std::abort();
    if (o->depth > 0.0 && o->size.thickness > 0.0 && o->depth >= o->size.thickness)
        std::abort();
    const struct {
        const char* text;
        const char* option;
    } texts[] = {{o->tolerance, "--tolerance"}, {o->drawing_number, "--drawing-number"}, {o->revision, "--revision"}, {o->material, "--material"}, {o->drawn_by, "--drawn-by"}, {o->date, "--date"}};
    for (const auto& t : texts)
        if (t.text != nullptr && (!given(argv, t.option) || !within(t.text, argv) || draw::plain_text(t.text).empty()))
            std::abort();
}

void check_run(const draw::options* o, const std::vector<char*>& argv)
{
    // a name is a word of the command line itself, or the default
    if (!one_of(o->report, argv) && std::strcmp(o->report, report::REPORT_DEFAULT) != 0)
        std::abort();
    if (!one_of(o->output, argv) && std::strcmp(o->output, draw::OUTPUT_DEFAULT) != 0)
        std::abort();
    // the format: named by --format, else SVG for standard output, else the ending's
    if (o->format != draw::file_format::svg && o->format != draw::file_format::dxf
        && o->format != draw::file_format::pdf && o->format != draw::file_format::csv)
        std::abort();
    const bool to_stdout = std::strcmp(o->output, output::STDOUT_NAME) == 0;
    draw::file_format ending = draw::file_format::none;
    cli::format_of(o->output, draw::ENDINGS, cli::ending_after::file_name, &ending);
    if (!given(argv, "--format") && o->format != (to_stdout ? draw::file_format::svg : ending))
        std::abort();
    if (!std::isfinite(o->work.cx) || !std::isfinite(o->work.cy) || !std::isfinite(o->work.angle_deg))
        std::abort();
    if (!given(argv, "--centre") && (o->work.cx != 0.0 || o->work.cy != 0.0))
        std::abort();
    if (!given(argv, "--start-angle") && o->work.angle_deg != 0.0)
        std::abort();
    check_sheet(o, argv);
    check_workshop(o, argv);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz_setup(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    // the words, each a string of its own so that an overrun shows
    std::vector<std::string> words(1);
    for (std::size_t i = 0; i < size && words.size() <= MAX_WORDS; i++) {
        if (bytes[i] == '\0')
            words.emplace_back();
        else
            words.back() += static_cast<char>(bytes[i]);
    }
    if (words.size() > MAX_WORDS)
        return -1;                  // not worth keeping
    std::vector<char*> argv = {const_cast<char*>(draw::PROGNAME)};
    for (std::string& w : words)
        argv.push_back(w.data());
    const std::vector<char*> kept = argv;
    argv.push_back(nullptr);        // as main gets it

    const scratch_run in_scratch;
    draw::options o;
    const cli::args got = draw::parse_args(static_cast<int>(kept.size()), argv.data(), &o);
    const std::string out = in_scratch.out();
    const std::string err = in_scratch.err();
    for (std::size_t i = 0; i < kept.size(); i++)
        if (argv[i] != kept[i])
            std::abort();           // the command line is read, never changed
    if (parse_said(got, draw::PROGNAME, out, err))
        check_run(&o, kept);
    return 0;
}
