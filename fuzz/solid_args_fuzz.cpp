// zolt-solid's command line on arbitrary words: parse_args ends in a run,
// in help or version on standard output alone, or in one line on standard
// error alone; a run has a unit, a thickness, a stock and a bore each 0 or
// within the part's lengths, a format, a finite work frame and a title
// that is not blank; and the part it makes of the 10/20/10 report has the
// stock it asked for or the recommended, every hole at the report's
// distance from the centre, and one-line notes on its stock and bore.
//
// Input: the words of the command line, each ended by a NUL or a line feed.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "parse_said.h"
#include "solid/solid.h"

namespace {

constexpr std::size_t MAX_WORDS = 40;
constexpr double CENTRE_TOL = 1e-9;     // of a distance from the centre, over the bolt circle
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

bool part_length(double v)
{
    return v >= cli::PART_LEAST && v <= cli::PART_MOST;
}

void check_options(const solid::options* o)
{
    if (o->report == nullptr || o->output == nullptr)
        std::abort();
    if (o->units != solid::unit::in && o->units != solid::unit::mm)
        std::abort();
    if (o->format != solid::file_format::step && o->format != solid::file_format::stl)
        std::abort();
    if (!part_length(o->size.thickness))
        std::abort();                   // required
    if ((o->size.stock != 0.0 && !part_length(o->size.stock)) || (o->size.bore != 0.0 && !part_length(o->size.bore)))
        std::abort();
    if (!std::isfinite(o->work.cx) || !std::isfinite(o->work.cy) || !std::isfinite(o->work.angle_deg))
        std::abort();
    if (o->title != nullptr) {
        bool words = false;
        for (const char* p = o->title; *p != '\0'; p++)
            words = words || static_cast<unsigned char>(*p) > ' ';
        if (!words)
            std::abort();
    }
}

// The part the options make of the report, and what is said of it.
void check_part(const solid::options* o)
{
    static solid::solid_part p;
    p = solid::part_of(&r, o);
    if (p.stock != (o->size.stock > 0.0 ? o->size.stock : r.rec_stock) || p.bore != o->size.bore
        || p.thickness != o->size.thickness || p.nholes != r.nholes)
        std::abort();
    if (p.cx != o->work.cx || p.cy != o->work.cy)
        std::abort();
    for (int i = 0; i < p.nholes; i++) {
        const double want = std::hypot(r.x[i], r.y[i]);
        const double got = std::hypot(p.x[i] - p.cx, p.y[i] - p.cy);
        // turned and moved, a hole keeps its distance from the centre
        if (std::isfinite(got) && std::fabs(got - want) > CENTRE_TOL * (r.bcd + std::fabs(p.cx) + std::fabs(p.cy)))
            std::abort();
        if (p.d[i] != r.d[i])
            std::abort();
    }
    std::string warning;
    const std::string refusal = part::judge_size(&r, o->size.stock, o->size.bore, &warning);
    if (refusal.find('\n') != std::string::npos || warning.find('\n') != std::string::npos)
        std::abort();
    // a stock below the theoretical minimum, or any bore of this report, is refused
    const bool refused = (o->size.stock > 0.0 && o->size.stock < r.min_stock) || o->size.bore > 0.0;
    if (refused != !refusal.empty())
        std::abort();
    const bool thin = o->size.stock >= r.min_stock && o->size.stock < r.rec_stock;
    if (thin != !warning.empty())
        std::abort();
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
    std::vector<char*> argv = argv_of("zolt-solid", &words);
    const int argc = static_cast<int>(argv.size()) - 1;

    const scratch_run in_scratch;
    solid::options o;
    const cli::args got = solid::parse_args(argc, argv.data(), &o);
    const std::string out = in_scratch.out();
    const std::string err = in_scratch.err();
    if (parse_said(got, "zolt-solid", out, err)) {
        check_options(&o);
        check_part(&o);
    }
    return 0;
}
