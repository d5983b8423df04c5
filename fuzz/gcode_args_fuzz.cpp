// zolt-gcode's command line on arbitrary words: parse_args ends in a run,
// in help or version on standard output alone, or in one line on standard
// error alone; a run has options the program can write, one depth, one
// feed and one spindle among them, and the program it writes for the
// 10/20/10 report then keeps its shape for its control: "%" first and last
// but on grbl, M30 last before it, no line of 80 characters or more, no
// number "-0.0000", the unit and the work offset asked for once each before
// any move, the spindle stopped before every tool change, started (or asked
// for by hand) after it, on grbl no cycle, tool change or length offset, and
// on fanuc comments in an old control's characters only.
//
// Input: the words of the command line, each ended by a NUL or a line feed.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "gcode/gcode.h"

namespace {

constexpr std::size_t MAX_WORDS = 40;
constexpr std::size_t MAX_LINE = 79;
constexpr const char* REPORT_TEXT =
    "Bolt circle diameter = 100.0000\n"
    "Hole-to-hole spacing = 91.3300\n"
    "\n"
    "N, hole diameter, x, y, angle(deg))\n"
    "\n"
    " 0, 10.0000, +50.0000, +0.0000, 0.0000\n"
    " 1, 20.0000, -26.4461, +42.4335, 121.9326\n"
    " 2, 10.0000, -22.0242, -44.8880, 243.8652\n"
    "\n"
    "Theoretical minimum stock diameter = 120.0000\n"
    "Recommended stock diameter = 302.6600\n";

geometry::layout r;

bool one_line(const std::string& text)
{
    return text.rfind("zolt-gcode: ", 0) == 0 && text.find('\n') == text.size() - 1;
}

bool in_range(double v)
{
    return v >= gcode::LEAST_NUMBER && v <= gcode::MAX_NUMBER;
}

// v is 0, or a number the program writes.
bool none_or(double v)
{
    return v == 0.0 || in_range(v);
}

void check_options(const gcode::options* o)
{
    if (o->report == nullptr || o->output == nullptr || (o->units != gcode::unit::in && o->units != gcode::unit::mm))
        std::abort();
    // one depth, one feed, one spindle
    if ((o->depth > 0.0) == (o->through > 0.0) || !none_or(o->depth) || !none_or(o->through))
        std::abort();
    if ((o->feed > 0.0) == (o->feed_per_rev > 0.0) || !none_or(o->feed) || !none_or(o->feed_per_rev))
        std::abort();
    if (o->feed_per_rev > 0.0 && o->spindle == gcode::speed::by_hand)
        std::abort();
    if (o->max_rpm < 1 || o->max_rpm > gcode::MAX_SPINDLE)
        std::abort();
    if (o->spindle == gcode::speed::rpm && (o->rpm < 1 || o->rpm > o->max_rpm))
        std::abort();
    if (o->spindle == gcode::speed::surface && !in_range(o->surface_speed))
        std::abort();
    if (!(o->point_deg > 0.0 && o->point_deg <= 180.0))
        std::abort();
    // the rest
    if (!in_range(o->retract) || !in_range(o->clearance) || o->clearance < o->retract || !none_or(o->peck)
        || !none_or(o->spot_depth))
        std::abort();
    if (o->wcs < gcode::FIRST_WCS || o->wcs > gcode::LAST_WCS)
        std::abort();
    if (o->ctl == gcode::control::grbl && o->cool == gcode::coolant::mist)
        std::abort();
    if (o->spot_tool < 0 || o->spot_tool > gcode::MAX_TOOL || (o->spot_tool > 0 && o->spot_depth == 0.0))
        std::abort();
    if (o->first_tool < 1 || o->first_tool > gcode::MAX_TOOL || o->program_number < 1
        || o->program_number > gcode::MAX_PROGRAM_NUMBER)
        std::abort();
    if (!std::isfinite(o->work.angle_deg) || !(std::fabs(o->work.cx) <= gcode::MAX_NUMBER)
        || !(std::fabs(o->work.cy) <= gcode::MAX_NUMBER))
        std::abort();
}

bool has_word(const std::string& line, const char* w)
{
    std::istringstream in(line.substr(0, line.find('(')));
    for (std::string word; in >> word;)
        if (word == w)
            return true;
    return false;
}

// Writes the program for the parsed options and checks its shape.
void check_program(const gcode::options* o, const scratch_run& in_scratch)
{
    static gcode::plan p;
    gcode::notes n;
    const bool planned = gcode::plan_holes(&r, o, &p, &n);
    if (!in_scratch.err().empty() || planned != n.failure.empty())
        std::abort();                       // silent, and why not exactly when it stops
    n.warnings.push_back(n.failure);
    for (const std::string& note : n.warnings)
        if (note.find('\n') != std::string::npos)
            std::abort();                   // each note one line
    if (!planned)
        return;
    p.title = "three (holes)";
    std::FILE* f = std::tmpfile();
    if (f == nullptr || !gcode::write_program(f, &r, o, &p))
        std::abort();
    std::rewind(f);
    const std::string text = rest_of(f);
    std::fclose(f);
    const bool grbl = o->ctl == gcode::control::grbl;
    if (grbl ? text.find('%') != std::string::npos || !text.ends_with("\nM30\n")
             : text.rfind("%\n", 0) != 0 || !text.ends_with("\nM30\n%\n"))
        std::abort();
    const std::string unit = o->units == gcode::unit::in ? "G20" : "G21";
    const std::string wcs = "G" + std::to_string(o->wcs);
    std::istringstream in(text);
    int cycles = 0, changes = 0, starts = 0, setup = 0;
    bool moved = false, stopped = true;
    for (std::string line; std::getline(in, line);) {
        if (line.size() > MAX_LINE)
            std::abort();
        const std::string code = line.substr(0, line.find('('));
        // a comment may hold a name; a number never reads -0.0000
        if (code.find("-0.0000") != std::string::npos)
            std::abort();
        if (o->ctl == gcode::control::fanuc && code.size() < line.size()
            && line.substr(code.size() + 1, line.size() - code.size() - 2)
                    .find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,=_-")
                != std::string::npos)
            std::abort();
        if (line == unit || line == wcs) {
            if (moved)
                std::abort();
            setup++;
        }
        moved = moved || has_word(line, "G0") || has_word(line, "G1");
        if (grbl && (code.find("G8") != std::string::npos || has_word(line, "M6") || code.find("G43") != std::string::npos || has_word(line, "G49") || code.find('T') != std::string::npos))
            std::abort();
        cycles += code.rfind("G98 G8", 0) == 0;
        if (has_word(line, "M5"))
            stopped = true;
        if (has_word(line, "M3") || line == "M0 (START THE SPINDLE, THEN RESUME)") {
            stopped = false;
            starts++;
        }
        if (has_word(line, "M6") || line.rfind("M0 (FIT T", 0) == 0
            || line.rfind("M0 (STOP THE SPINDLE, FIT T", 0) == 0) {
            if (!stopped)
                std::abort();
            changes++;
        }
        if (has_word(line, "G1") && stopped)
            std::abort();
    }
    const int tools = p.ntools;
    if (setup != 2 || starts != tools || changes != (grbl ? tools - 1 : tools) || cycles != (grbl ? 0 : tools))
        std::abort();
    if (tools != (o->spot_depth > 0.0 ? 3 : 2))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz_setup(argc, argv);
    const scratch_run in_scratch;
    std::FILE* f = std::fopen("three.out", "wb");
    if (f == nullptr || std::fputs(REPORT_TEXT, f) < 0 || std::fclose(f) != 0)
        std::abort();
    if (report::read_report("three.out", &r).status != report::read::ok)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    // the words, each a string of its own so that the sanitizer sees its end
    std::vector<std::string> words = {"zolt-gcode"};
    std::string w;
    for (std::size_t i = 0; i < size && words.size() < MAX_WORDS; i++) {
        const char c = static_cast<char>(bytes[i]);
        if (c == '\0' || c == '\n') {
            words.push_back(w);
            w.clear();
        } else {
            w += c;
        }
    }
    if (!w.empty() && words.size() < MAX_WORDS)
        words.push_back(w);
    std::vector<char*> argv;
    for (std::string& s : words)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    const scratch_run in_scratch;
    gcode::options o;
    const cli::args got = gcode::parse_args(static_cast<int>(words.size()), argv.data(), &o);
    const std::string out = in_scratch.out();
    const std::string err = in_scratch.err();
    if (got == cli::args::usage) {
        if (!out.empty() || !one_line(err))
            std::abort();
    } else if (got == cli::args::done) {
        if (!err.empty() || (out.rfind("usage: zolt-gcode ", 0) != 0 && out.rfind("zolt-gcode ", 0) != 0))
            std::abort();
    } else if (got == cli::args::run) {
        if (!out.empty() || !err.empty())
            std::abort();
        check_options(&o);
        check_program(&o, in_scratch);
    } else {
        std::abort();
    }
    return 0;
}
