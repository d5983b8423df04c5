// The report reader on arbitrary bytes: whatever ZOLT.OUT holds, the reader
// takes it or refuses it, prints nothing either way, gives a message of one
// line when it refuses, and takes only a report it can vouch for: 1 to MAX_HOLES holes,
// every figure finite, no diameter negative, and webs, overlaps and stock
// and spacing lines that the part-as-drilled routines judge without fault;
// written back, it reads as the same layout.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "part/part.h"
#include "report/report.h"

namespace {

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
    const int w = part::least_web(r);
    if (w < (r->nholes > 1 ? 0 : -1) || w >= r->nholes)
        std::abort();
    if (w >= 0 && (part::next_hole(r, w) < 0 || part::next_hole(r, w) >= r->nholes))
        std::abort();
    for (const geometry::hole_pair& q : part::overlaps(r))
        if (q.i >= q.j || q.j >= r->nholes || !(q.by > part::overlap_limit(r)))
            std::abort();
    // the stock and spacing lines: judged without fault, a refusal in one line
    const part::line_check c = part::check_lines(r);
    const std::string note = part::line_note(r, &c);
    if ((c.what == part::line_fault::ok) != note.empty() || note.find('\n') != std::string::npos)
        std::abort();
}

// The report written back from r reads as r again, bit for bit: the reader
// and the writer agree on every label and number form.
void check_round_trip(const geometry::layout* r)
{
    constexpr const char* AGAIN = "again.out";
    std::FILE* f = std::fopen(AGAIN, "wb");
    if (f == nullptr || !report::write_report(f, r) || std::fclose(f) != 0)
        std::abort();
    static geometry::layout back;
    if (report::read_report(AGAIN, &back).status != report::read::ok)
        std::abort();
    bool same = back.nholes == r->nholes && back.bcd == r->bcd && back.spacing == r->spacing
        && back.min_stock == r->min_stock && back.rec_stock == r->rec_stock;
    for (int i = 0; same && i < r->nholes; i++)
        same = back.d[i] == r->d[i] && back.x[i] == r->x[i] && back.y[i] == r->y[i]
            && back.angle_deg[i] == r->angle_deg[i];
    if (!same)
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
    const scratch_run in_scratch;
    std::FILE* f = std::fopen(report::REPORT_DEFAULT, "wb");
    if (f == nullptr || std::fwrite(bytes, 1, size, f) != size || std::fclose(f) != 0)
        std::abort();

    static geometry::layout r;
    const report::read_result got = report::read_report(report::REPORT_DEFAULT, &r);
    if (!in_scratch.err().empty())
        std::abort();               // the reader leaves the saying to its caller
    if (got.status == report::read::ok) {
        check_layout(&r);
        check_round_trip(&r);
        return 0;
    }
    const std::string why = report::read_message(report::REPORT_DEFAULT, &got);
    if (why.empty() || why.find('\n') != std::string::npos)
        std::abort();               // a refusal says why in one line
    return 0;
}
