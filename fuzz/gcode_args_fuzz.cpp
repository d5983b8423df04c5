// zolt-gcode's command line on arbitrary words: parse_args ends in a run,
// in help or version on standard output alone, or in one line on standard
// error alone; a run has options the program can write, one depth, one
// feed and one spindle among them, and the program it writes for the
// 10/20/10 report then keeps its shape for its control: "%" first and last
// but on grbl, M30 last before it, no line of 80 characters or more, no
// number "-0.0000", the unit and the work offset asked for once each before
// any move, the spindle stopped before every tool change, started (or asked
// for by hand) after it, the length offset cancelled only after the return,
// on grbl no cycle, tool change, length offset or M1 and one program per
// tool unless asked, and on fanuc every block numbered unless asked (three
// decimals in mm) and comments in an old control's characters only.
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
#include "parse_said.h"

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
    // with the shop's tools, the rows may give the feed and the speed
    const bool rows = o->tools_file != nullptr;
    if ((!rows && (o->feed > 0.0) == (o->feed_per_rev > 0.0)) || !none_or(o->feed) || !none_or(o->feed_per_rev)
        || (o->feed > 0.0 && o->feed_per_rev > 0.0))
        std::abort();
    if ((o->spindle == gcode::speed::rows) != (rows && o->rpm == 0 && o->surface_speed == 0.0))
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
    // the habits of each control
    if (!(o->spin_up >= 0.0 && o->spin_up <= gcode::MAX_SPIN_UP_S) || !(std::fabs(o->tool_change_z) <= gcode::MAX_NUMBER))
        std::abort();
    if (o->park && !(std::fabs(o->park_x) <= gcode::MAX_NUMBER && std::fabs(o->park_y) <= gcode::MAX_NUMBER))
        std::abort();
    if ((o->one_program && o->ctl != gcode::control::grbl) || (o->block_numbers && o->ctl != gcode::control::fanuc)
        || (o->optional_stop && o->ctl == gcode::control::grbl))
        std::abort();
    if ((o->peck_all || o->chip_break) && o->peck == 0.0 && o->tools_file == nullptr)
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

// Returns line without fanuc's block number, "N10 ".
std::string unnumbered(const std::string& line)
{
    if (line.size() < 2 || line[0] != 'N' || line[1] < '0' || line[1] > '9')
        return line;
    return line.substr(line.find(' ') + 1);
}

// Checks the shape of one program of ntools tools.
void check_text(const gcode::options* o, const std::string& text, int ntools)
{
    const bool grbl = o->ctl == gcode::control::grbl;
    if (grbl ? text.find('%') != std::string::npos || !text.ends_with("\nM30\n")
             : text.rfind("%\n", 0) != 0 || !text.ends_with("M30\n%\n"))
        std::abort();
    const std::string unit = o->units == gcode::unit::in ? "G20" : "G21";
    const std::string wcs = "G" + std::to_string(o->wcs);
    const bool three = o->ctl == gcode::control::fanuc && o->units == gcode::unit::mm;
    std::istringstream in(text);
    int cycles = 0, changes = 0, starts = 0, setup = 0;
    bool moved = false, stopped = true, offset_on = false, returned = false;
    for (std::string whole; std::getline(in, whole);) {
        if (whole.size() > MAX_LINE)
            std::abort();
        const bool block = whole != "%" && whole[0] != 'O' && whole[0] != '(';
        if ((unnumbered(whole) != whole) != (block && o->block_numbers))
            std::abort();                   // fanuc's blocks numbered, and only they
        const std::string line = unnumbered(whole);
        const std::string code = line.substr(0, line.find('('));
        // a comment may hold a name; a number never reads -0.0000
        if (code.find(three ? "-0.000" : "-0.0000") != std::string::npos)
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
        // the length offset cancelled only after the return to the reference point
        if (has_word(line, "G49") && offset_on && !returned)
            std::abort();
        offset_on = (offset_on || has_word(line, "G43")) && !has_word(line, "G49");
        if (has_word(line, "G0") || has_word(line, "G1"))
            returned = line == "G53 G0 Z0";
        returned = returned || line == "G91 G28 Z0";
        moved = moved || has_word(line, "G0") || has_word(line, "G1");
        if (grbl && (code.find("G8") != std::string::npos || has_word(line, "G73") || has_word(line, "M6") || code.find("G43") != std::string::npos || has_word(line, "G49") || code.find('T') != std::string::npos || has_word(line, "M1")))
            std::abort();
        cycles += code.rfind("G98 G8", 0) == 0 || code.rfind("G98 G73", 0) == 0;
        if (has_word(line, "M5"))
            stopped = true;
        if (has_word(line, "M3") || line == "M0 (START THE SPINDLE, THEN RESUME)"
            || line == "M0 (MSG, START THE SPINDLE, THEN RESUME)") {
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
    if (setup != 2 || starts != ntools || changes != ntools || cycles != (grbl ? 0 : ntools))
        std::abort();
}

// Writes the programs for the parsed options and checks the shape of each.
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
    if (p.ntools != (o->spot_depth > 0.0 ? 3 : 2))
        std::abort();
    p.title = "three (holes)";
    const int programs = gcode::program_count(o, &p);
    if (programs != (gcode::per_tool(o) ? p.ntools : 1))
        std::abort();
    for (int k = 0; k < programs; k++) {
        std::FILE* f = std::tmpfile();
        if (f == nullptr || !gcode::write_program(f, &r, o, &p, k))
            std::abort();
        std::rewind(f);
        const std::string text = rest_of(f);
        std::fclose(f);
        check_text(o, text, programs == 1 ? p.ntools : 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz_setup(argc, argv);
    const scratch_run in_scratch;
    write_whole("three.out", REPORT_TEXT, std::strlen(REPORT_TEXT));
    if (report::read_report("three.out", &r).status != report::read::ok)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    std::vector<std::string> words = words_of(bytes, size, MAX_WORDS);
    std::vector<char*> argv = argv_of("zolt-gcode", &words);
    const int argc = static_cast<int>(argv.size()) - 1;

    const scratch_run in_scratch;
    gcode::options o;
    const cli::args got = gcode::parse_args(argc, argv.data(), &o);
    const std::string out = in_scratch.out();
    const std::string err = in_scratch.err();
    if (parse_said(got, "zolt-gcode", out, err)) {
        check_options(&o);
        check_program(&o, in_scratch);
    }
    return 0;
}
