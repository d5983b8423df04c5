// zolt: lays out a ring of holes on the smallest bolt circle that holds them
// with the spacing asked for, and writes the layout to ZOLT.OUT.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/app.h"
#include "conio/conio.h"
#include "data/data.h"
#include "geometry/geometry.h"
#include "output/output.h"
#include "report/report.h"

namespace {

constexpr const char* BELL = "\a";
constexpr const char* NO_MEMORY = "OUT OF MEMORY\n";
constexpr double SPACING_DEFAULT = 0.1;         // length unit

// Prints the line that says why the data file gave no table; returns false
// when the reading went well.
bool read_failed(data::read_result got)
{
    switch (got.status) {
    case data::read::ok:
        return false;
    case data::read::cannot_open:
        std::printf("FAILED TO OPEN DATA FILE: %s\n", data::DATA_NAME);
        break;
    case data::read::cannot_read:
        std::printf("FAILED TO READ DATA FILE: %s\n", data::DATA_NAME);
        break;
    case data::read::out_of_range:
        std::printf("VALUE OUT OF RANGE IN DATA FILE: %s, LINE %ld\n", data::DATA_NAME, got.line);
        break;
    case data::read::line_too_long:
        std::printf("LINE TOO LONG IN DATA FILE: %s, LINE %ld\n", data::DATA_NAME, got.line);
        break;
    case data::read::too_large:
        std::printf("DATA FILE TOO LARGE: %s\n", data::DATA_NAME);
        break;
    case data::read::too_many:
        std::printf("More than maximum (%d) reals in data file\n", data::MAX_HOLES);
        return true;                    // the one failure without a bell
    }
    std::printf("%s", BELL);
    return true;
}

// Asks for the bolt-circle diameter until the answer is at least minbcd;
// returns the answer.
double choose_bcd(double minbcd)
{
    for (;;) {
        double bcd = 0.0;
        conio::vin("Desired bolt circle diameter", &bcd, "lf", minbcd, "");
        if (bcd >= minbcd)
            return bcd;
        std::printf("bcd must be >= %.4lf\n", minbcd);
        std::puts("Try again, dummy.");
        std::printf("%s", BELL);
    }
}

// Warns when any two holes of the layout overlap, naming the pair that
// overlaps most.
void overlap_warning(const geometry::layout* p)
{
    std::vector<geometry::hole_pair> pairs(geometry::MAX_PAIRS);
    const int n = geometry::find_overlaps(p->nholes, p->d, p->x, p->y,
                                          geometry::OVERLAP_PER_BCD * std::fabs(p->bcd), pairs.data());
    const int w = geometry::worst_overlap(pairs.data(), n);
    if (w < 0)
        return;
    std::printf("WARNING: HOLES %d AND %d OVERLAP BY %.4lf AT THIS DIAMETER\n",
                pairs[w].i, pairs[w].j, pairs[w].by);
    std::printf("%s", BELL);
}

// One run from the data file to the report, written through *report.
// Returns the exit status; a report not committed is left to the caller to
// abort.
int run(output::file* report)
{
    data::ring holes;
    if (read_failed(data::read_data(data::DATA_NAME, &holes)))
        return EXIT_FAILURE;
    // ZOLT.OUT a link to ZOLT.DAT would replace the data with the report
    if (output::same_file(report::REPORT_DEFAULT, data::DATA_NAME) || !output::open(report::REPORT_DEFAULT, report)) {
        std::printf("FAILED TO OPEN OUTPUT FILE: %s\n", report::REPORT_DEFAULT);
        std::printf("%s", BELL);
        return EXIT_FAILURE;
    }
    std::printf("%d hole diameters read from data file\n\n", holes.n);
    if (holes.n == 0) {
        std::printf("NO HOLE DIAMETERS IN DATA FILE: %s\n", data::DATA_NAME);
        std::printf("%s", BELL);
        return EXIT_FAILURE;
    }
    const geometry::sizes s = geometry::hole_sizes(&holes);
    std::printf("Minimum hole size = %.4lf\n", s.min);
    std::printf("Maximum hole size = %.4lf\n", s.max);

    double spacing = 0.0;
    conio::vin("Desired hole-to-hole spacing", &spacing, "lf", SPACING_DEFAULT, "");
    const geometry::search_result found = geometry::solve_radius(&holes, spacing, geometry::SEARCH_LO, geometry::SEARCH_HI,
                                                                 geometry::SEARCH_TARGET_DEG, geometry::SEARCH_TOL_DEG);
    if (!found.converged)
        std::printf("%s", BELL);
    const double minbcd = found.r * geometry::DIAMETER_PER_RADIUS;
    std::printf("Minimum bolt circle diameter = %.4lf\n", minbcd);
    const double bcd = choose_bcd(minbcd);

    const geometry::layout laid = geometry::place(&holes, bcd);
    if (!geometry::finite_layout(&laid)) {
        // a report of inf and nan is no report: the old one stays
        std::printf("LAYOUT OUT OF RANGE AT THIS DIAMETER\n");
        std::printf("%s", BELL);
        return EXIT_FAILURE;
    }
    std::printf("For a bcd = %.4lf, the hole-to-hole spacing will be %.4lf\n", laid.bcd, laid.spacing);
    bool written = report::write_report(report->f, &laid);
    overlap_warning(&laid);
    written = written && output::commit(report);    // the new report takes the old one's place here
    if (!written) {
        std::printf("FAILED TO WRITE OUTPUT FILE: %s\n", report::REPORT_DEFAULT);
        std::printf("%s", BELL);
        return EXIT_FAILURE;
    }
    std::printf("\nYour data is on: %s\n", report::REPORT_DEFAULT);
    return EXIT_SUCCESS;
}

}  // namespace

int main()
{
    if (!output::guard_std_fds())
        return EXIT_FAILURE;                    // no descriptor left to keep the report apart
    output::on_no_memory(stdout, NO_MEMORY, BELL);
    app::setup_screen();
    output::file report;
    const int status = run(&report);
    output::abort(&report);                     // a report not committed leaves the old one
    // a dialogue that could not be written, past a size limit or on a full disk
    bool on_stdout = false;
    if (output::end_streams(&on_stdout))
        return status;
    if (on_stdout)
        std::fprintf(stderr, "zolt: cannot write standard output: %s\n", std::strerror(errno));
    return EXIT_FAILURE;
}
