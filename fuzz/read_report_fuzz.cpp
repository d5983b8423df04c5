// The report reader on arbitrary bytes: whatever ZOLT.OUT holds, the reader
// answers REPORT_OK or REPORT_FAIL, says why in exactly one line when it
// refuses, and takes only a report it can vouch for: 1 to MAX_HOLES holes,
// every figure finite, no diameter negative, and webs and overlaps that the
// part-as-drilled routines compute without fault.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "report/report.h"

namespace {

constexpr const char* ERR_NAME = "stderr.txt";

void check_layout(const geometry::layout* r)
{
    if (r->nholes < 1 || r->nholes > report::MAX_HOLES)
        std::abort();
    const double figures[] = {r->bcd, r->spacing, r->min_stock, r->rec_stock};
    for (double v : figures)
        if (!std::isfinite(v))
            std::abort();
    if (r->bcd < 0.0 || r->min_stock < 0.0 || r->rec_stock < 0.0)
        std::abort();
    for (int i = 0; i < r->nholes; i++)
        if (!std::isfinite(r->d[i]) || r->d[i] < 0.0 || !std::isfinite(r->x[i])
            || !std::isfinite(r->y[i]) || !std::isfinite(r->angle_deg[i]))
            std::abort();
    const int w = report::least_web(r);
    if (w < (r->nholes > 1 ? 0 : -1) || w >= r->nholes)
        std::abort();
    static geometry::hole_pair pairs[geometry::MAX_PAIRS];
    const int n = report::overlaps(r, pairs);
    for (int k = 0; k < n; k++)
        if (pairs[k].i >= pairs[k].j || pairs[k].j >= r->nholes || !(pairs[k].by > report::overlap_limit(r)))
            std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::filesystem::current_path(scratch_dir());
    if (std::freopen(ERR_NAME, "w+", stderr) == nullptr)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    std::FILE* f = std::fopen(report::REPORT_DEFAULT, "wb");
    if (f == nullptr || std::fwrite(bytes, 1, size, f) != size || std::fclose(f) != 0)
        std::abort();

    std::rewind(stderr);
    static geometry::layout r;
    const std::int8_t status = report::read_report(report::REPORT_DEFAULT, &r);
    const std::string err = said(stderr);
    if (status == report::REPORT_OK) {
        if (!err.empty())
            std::abort();
        check_layout(&r);
    } else if (status != report::REPORT_FAIL || err.empty() || err.find('\n') != err.size() - 1) {
        std::abort();               // a refusal says why in one whole line
    }
    return 0;
}
