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

// Returns true when err is whole lines of the program's, every one a
// warning but, when refused, the last, which is not.
bool well_said(const std::string& err, bool refused)
{
    const std::string head = std::string(fit::PROGNAME) + ": ";
    const std::string warning = head + "warning: ";
    int refusals = 0;
    for (std::size_t at = 0; at < err.size();) {
        const std::size_t end = err.find('\n', at);
        if (end == std::string::npos || err.compare(at, head.size(), head) != 0)
            return false;
        if (err.compare(at, warning.size(), warning) != 0) {
            if (!refused || end + 1 != err.size())
                return false;
            refusals++;
        }
        at = end + 1;
    }
    return refusals == (refused ? 1 : 0);
}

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
    std::vector<std::string> words(1);
    std::size_t i = 0;
    for (; i < size; i++) {
        if (bytes[i] == '\0' && i + 1 < size && bytes[i + 1] == '\0') {
            i += 2;
            break;
        }
        if (bytes[i] == '\0')
            words.emplace_back();
        else
            words.back() += static_cast<char>(bytes[i]);
    }
    if (words.size() > MAX_WORDS)
        return -1;
    for (const std::string& w : words)
        if (w.find('/') != std::string::npos)
            return -1;              // every file stays in the scratch folder
    const scratch_run in_scratch;
    std::FILE* f = std::fopen(data::DATA_NAME, "wb");
    if (f == nullptr || std::fwrite(bytes + i, 1, size - i, f) != size - i || std::fclose(f) != 0)
        std::abort();
    std::vector<char*> argv = {const_cast<char*>(fit::PROGNAME)};
    for (std::string& w : words)
        argv.push_back(w.data());
    const int argc = static_cast<int>(argv.size());
    argv.push_back(nullptr);

    const int status = fit::run(argc, argv.data());
    const std::string err = in_scratch.err();
    if (status != 0 && status != 1 && status != 2)
        std::abort();
    if (!well_said(err, status != 0))
        std::abort();
    if (status == 0)
        check_web(argc, argv.data());
    return 0;
}
