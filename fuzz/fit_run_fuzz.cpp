// zolt-fit's whole run on arbitrary words and an arbitrary data file: the
// input up to its first NUL NUL is the command line (words cut at each
// NUL), the rest is ZOLT.DAT. A run ends 0, 1 or 2. Standard error holds
// whole lines that begin with the program's name: warnings, as the run
// finds what it warns of, and on a refusal (1 or 2) one last line that says
// why, and is no warning. A run that ends 0 leaves only warnings there, and
// with --web its layout keeps the web asked for between every two holes,
// and the best order is no worse than the given one nor below its bound.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fit/fit.h"
#include "fuzz_support.h"

namespace {

constexpr std::size_t MAX_WORDS = 16;
constexpr double WEB_TOL_PER_BCD = 1e-9;    // what a circle asked for may leave of a web, at most

// The web property, worked out again from the parsed command line.
void check_web(int argc, char** argv)
{
    fit::options o;
    if (fit::parse_args(argc, argv, &o) != cli::args::run || o.m != fit::model::web)
        return;
    static data::ring holes;
    if (data::read_data(o.data, &holes).status != data::read::ok)
        std::abort();
    static fit::result r;
    if (fit::solve(&holes, o.m, o.spacing, o.have_bcd ? &o.bcd : nullptr, &r, o.best_order) != fit::outcome::ok)
        std::abort();
    if (o.best_order && !(r.order.bcd <= r.order.given_bcd && r.order.lower_bound <= r.order.bcd))
        std::abort();
    const geometry::layout* p = &r.laid;
    // on the least circle, rounded up or not, no web is short at all
    const double tol = o.have_bcd ? WEB_TOL_PER_BCD * p->bcd : 0.0;
    for (int i = 0; i < p->nholes; i++)
        for (int j = i + 1; j < p->nholes; j++)
            if (-geometry::overlap_of(p->d, p->x, p->y, i, j) < o.spacing - tol)
                std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz_setup(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    // the words up to a NUL NUL, then the data file
    std::vector<std::string> words;
    const std::size_t i = command_line(bytes, size, &words);
    if (words.size() > MAX_WORDS)
        return -1;
    for (const std::string& w : words)
        if (w.find('/') != std::string::npos)
            return -1;              // every file stays in the scratch folder
    const scratch_run in_scratch;
    write_whole(data::DATA_NAME, bytes + i, size - i);
    std::vector<char*> argv = argv_of(fit::PROGNAME, &words);
    const int argc = static_cast<int>(argv.size()) - 1;

    const int status = fit::run(argc, argv.data());
    const std::string err = in_scratch.err();
    if (status != 0 && status != 1 && status != 2)
        std::abort();
    if (!well_said(err, fit::PROGNAME, status != 0))
        std::abort();
    if (status == 0)
        check_web(argc, argv.data());
    return 0;
}
