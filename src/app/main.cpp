// zolt: lays out a ring of holes on the smallest bolt circle that holds them
// with the spacing asked for, and writes the layout to ZOLT.OUT.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/app.h"
#include "conio/conio.h"
#include "data/data.h"
#include "geometry/geometry.h"
#include "output/output.h"

namespace {

constexpr const char* OUT_NAME = "ZOLT.OUT";
constexpr const char* BELL = "\a";
constexpr double MINHOLE_START = 1000000000.0;  // above any hole, length unit
constexpr double MAXHOLE_START = 1e-9;          // below any hole, length unit
constexpr double SPACING_DEFAULT = 0.1;         // length unit
constexpr double SEARCH_LO = 0.01;              // smallest radius of the first scan
constexpr double SEARCH_HI = 1000.0;            // largest radius of the first scan
constexpr double SEARCH_TARGET_DEG = 0.0;       // the ring closes exactly
constexpr double SEARCH_TOL_DEG = 0.0001;
constexpr double DIAMETER_PER_RADIUS = 2.0;
constexpr double OVERLAP_PER_BCD = 1e-9;        // less is rounding: holes that only touch

double minhole;
double minbcd;

// Closes the run's files. A report not saved by then leaves the earlier one
// as it was.
void close_files(output::file* report)
{
    output::abort(report);
    geometry::outfile = nullptr;
    if (data::datafile != nullptr) {
        std::fclose(data::datafile);
        data::datafile = nullptr;
    }
}

void hole_statistics()
{
    minhole = MINHOLE_START;
    geometry::maxhole = MAXHOLE_START;
    for (int i = 0; i < data::nholes; i++) {
        if (data::holedia[i] < minhole)
            minhole = data::holedia[i];
        if (data::holedia[i] > geometry::maxhole)
            geometry::maxhole = data::holedia[i];
    }
    std::printf("Minimum hole size = %.4lf\n", minhole);
    std::printf("Maximum hole size = %.4lf\n", geometry::maxhole);
}

// Asks for the bolt-circle diameter until the answer is at least minbcd.
void choose_bcd()
{
    for (;;) {
        conio::vin("Desired bolt circle diameter", &geometry::bcd, "lf", minbcd, "");
        if (geometry::bcd >= minbcd)
            return;
        std::printf("bcd must be >= %.4lf\n", minbcd);
        std::puts("Try again, dummy.");
        std::printf("%s", BELL);
    }
}

// Warns when any two holes of the layout overlap, naming the pair that
// overlaps most. Reads the table and the centres that layout_report placed.
void overlap_warning()
{
    static geometry::hole_pair pairs[geometry::MAX_PAIRS];
    const int n = geometry::find_overlaps(data::nholes, data::holedia, geometry::holex, geometry::holey,
                                          OVERLAP_PER_BCD * std::fabs(geometry::bcd), pairs);
    const int w = geometry::worst_overlap(pairs, n);
    if (w < 0)
        return;
    std::printf("WARNING: HOLES %d AND %d OVERLAP BY %.4lf AT THIS DIAMETER\n",
                pairs[w].i, pairs[w].j, pairs[w].by);
    std::printf("%s", BELL);
}

// One run from the data file to the report, written through *report.
// Returns the exit status.
int run(output::file* report)
{
    if (data::read_data() != data::READ_OK)
        return EXIT_FAILURE;                    // read_data said why
    if (!output::open(OUT_NAME, report)) {
        std::printf("FAILED TO OPEN OUTPUT FILE: %s\n", OUT_NAME);
        std::printf("%s", BELL);
        return EXIT_FAILURE;
    }
    geometry::outfile = report->f;
    std::printf("%d hole diameters read from data file\n\n", data::nholes);
    if (data::nholes == 0) {
        std::printf("NO HOLE DIAMETERS IN DATA FILE: %s\n", data::DATA_NAME);
        std::printf("%s", BELL);
        return EXIT_FAILURE;
    }
    hole_statistics();

    conio::vin("Desired hole-to-hole spacing", &geometry::spacing, "lf", SPACING_DEFAULT, "");
    const double r = geometry::solve_radius(SEARCH_LO, SEARCH_HI, SEARCH_TARGET_DEG, SEARCH_TOL_DEG);
    minbcd = r * DIAMETER_PER_RADIUS;
    std::printf("Minimum bolt circle diameter = %.4lf\n", minbcd);
    choose_bcd();

    bool written = geometry::layout_report() == geometry::WRITE_OK;
    overlap_warning();
    written = written && output::commit(report);    // the new report takes the old one's place here
    if (!written) {
        std::printf("FAILED TO WRITE OUTPUT FILE: %s\n", OUT_NAME);
        std::printf("%s", BELL);
        return EXIT_FAILURE;
    }
    std::printf("\nYour data is on: %s\n", OUT_NAME);
    return EXIT_SUCCESS;
}

}  // namespace

int main()
{
    if (!output::guard_std_fds())
        return EXIT_FAILURE;                    // no descriptor left to keep the report apart
    app::setup_screen();
    output::file report;
    const int status = run(&report);
    close_files(&report);
    std::fflush(stdout);
    return status;
}
