// zolt-gcode's command line on arbitrary words: parse_args ends in a run,
// in help or version on standard output alone, or in one line on standard
// error alone; a run has options the program can write, and the program it
// writes for the 10/20/10 report then keeps its shape: "%" first and last,
// M30 before it, no line of 80 characters or more, no word "-0.0000", one
// cycle per tool, the unit asked for.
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
    return v >= 0.0001 && v <= gcode::MAX_NUMBER;
}

void check_options(const gcode::options* o)
{
    if (o->report == nullptr || o->output == nullptr || (o->units != gcode::unit::in && o->units != gcode::unit::mm))
        std::abort();
    if (!in_range(o->depth) || !in_range(o->feed) || !in_range(o->retract) || !in_range(o->clearance)
        || o->clearance < o->retract || (o->peck != 0.0 && !in_range(o->peck)))
        std::abort();
    if (o->spindle < 0 || o->spindle > gcode::MAX_SPINDLE || o->first_tool < 1 || o->first_tool > gcode::MAX_TOOL)
        std::abort();
    if (!std::isfinite(o->work.angle_deg) || !(std::fabs(o->work.cx) <= gcode::MAX_NUMBER)
        || !(std::fabs(o->work.cy) <= gcode::MAX_NUMBER))
        std::abort();
}

// Writes the program for the parsed options and checks its shape.
void check_program(const gcode::options* o)
{
    static gcode::plan p;
    if (!gcode::plan_holes(&r, o, &p)) {
        if (!one_line(said(stderr)))        // a hole turned or moved beyond the range
            std::abort();
        return;
    }
    std::FILE* f = std::tmpfile();
    if (f == nullptr || !gcode::write_program(f, &r, o, &p))
        std::abort();
    std::rewind(f);
    const std::string text = rest_of(f);
    std::fclose(f);
    if (text.rfind("%\n", 0) != 0 || !text.ends_with("\nM30\n%\n"))
        std::abort();
    std::istringstream in(text);
    int cycles = 0;
    int unit_words = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.size() > MAX_LINE)
            std::abort();
        // a comment may hold a name; a number never reads -0.0000
        if (line[0] != '(' && line.find("-0.0000") != std::string::npos)
            std::abort();
        cycles += line.rfind("G98 G8", 0) == 0;
        unit_words += line == (o->units == gcode::unit::in ? "G20" : "G21");
    }
    if (cycles != p.ntools || p.ntools != 2 || unit_words != 1)
        std::abort();
    if ((text.find("\nM5\n") != std::string::npos) != (o->spindle > 0))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::filesystem::current_path(scratch_dir());
    std::FILE* f = std::fopen("three.out", "wb");
    if (f == nullptr || std::fputs(REPORT_TEXT, f) < 0 || std::fclose(f) != 0)
        std::abort();
    if (std::freopen("stdout.txt", "w+", stdout) == nullptr || std::freopen("stderr.txt", "w+", stderr) == nullptr)
        std::abort();
    if (!report::read_report(gcode::PROGNAME, "three.out", &r))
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

    std::rewind(stdout);
    std::rewind(stderr);
    gcode::options o;
    const cli::args got = gcode::parse_args(static_cast<int>(words.size()), argv.data(), &o);
    const std::string out = said(stdout);
    const std::string err = said(stderr);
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
        check_program(&o);
    } else {
        std::abort();
    }
    return 0;
}
