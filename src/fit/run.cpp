#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cli/write_output.h"
#include "fit/fit.h"
#include "output/output.h"
#include "report/report.h"

namespace {

constexpr long MAX_LINE = 1048576;      // the reader's longest line, characters

// Prints the one line that says why the data file gave no table; returns
// false when it gave one.
bool read_failed(const char* data_name, data::read_result got)
{
    const int err = errno;                              // what the reading left, before anything else
    const std::string shown = cli::shown(data_name);     // one line, whatever the name holds
    const char* name = shown.c_str();
    switch (got.status) {
    case data::read::ok:
        return false;
    case data::read::cannot_open:
        return !cli::fail(fit::PROGNAME, "cannot open %s: %s", name, std::strerror(err));
    case data::read::cannot_read:
        return !cli::fail(fit::PROGNAME, "cannot read %s: %s", name, std::strerror(err));
    case data::read::out_of_range:
        return !cli::fail(fit::PROGNAME, "%s:%ld: value beyond the range of a double", name, got.line);
    case data::read::too_many:
        return !cli::fail(fit::PROGNAME, "%s: more than %d hole diameters", name, data::MAX_HOLES);
    case data::read::line_too_long:
        return !cli::fail(fit::PROGNAME, "%s:%ld: line longer than %ld characters", name, got.line, MAX_LINE);
    case data::read::too_large:
        return !cli::fail(fit::PROGNAME, "%s: more than 64 MiB to read", name);
    }
    return true;
}

// Prints the line that says why the layout was refused; text holds the
// data file's lines.
void refused(const fit::options* o, fit::outcome got, const fit::result* r, const data::file_text* text)
{
    char asked[fit::NUMBER_ROOM];
    char least[fit::NUMBER_ROOM];
    switch (got) {
    case fit::outcome::ok:
        return;
    case fit::outcome::negative_spacing:
        cli::fail(fit::PROGNAME, "a web cannot be negative");
        return;
    case fit::outcome::negative_diameter:
        cli::fail(fit::PROGNAME, "%s:%ld: a negative hole diameter has no web", cli::shown(o->data).c_str(),
                  text->value_line[r->bad_hole]);
        return;
    case fit::outcome::below_minimum:
        fit::shortest(o->bcd, asked);
        fit::shortest(r->min_bcd, least);
        cli::fail(fit::PROGNAME, "%s: bolt circle diameter %s is below the least, %s", cli::shown(o->data).c_str(),
                  asked, least);
        return;
    case fit::outcome::out_of_range:
        cli::fail(fit::PROGNAME, "the layout at this diameter lies beyond the range of a double");
        return;
    }
}

// Warns, as zolt does, when two holes of the layout overlap, naming the pair
// that overlaps most.
void overlap_warning(const geometry::layout* p)
{
    std::vector<geometry::hole_pair> pairs(geometry::MAX_PAIRS);
    const int n = geometry::find_overlaps(p->nholes, p->d, p->x, p->y,
                                          geometry::OVERLAP_PER_BCD * std::fabs(p->bcd), pairs.data());
    const int w = geometry::worst_overlap(pairs.data(), n);
    if (w >= 0)
        cli::warn(fit::PROGNAME, "holes %d and %d overlap by %.4lf at this diameter", pairs[w].i, pairs[w].j,
                  pairs[w].by);
}

// Writes r to the output in the format asked for.
bool save(const fit::options* o, const fit::result* r)
{
    return cli::write_output(fit::PROGNAME, o->output, [&](std::FILE* f) {
        switch (o->format) {
        case fit::file_format::json:
            return fit::write_json(f, r);
        case fit::file_format::csv:
            return fit::write_csv(f, &r->laid);
        case fit::file_format::none:
        case fit::file_format::report:
            break;
        }
        return report::write_report(f, &r->laid);
    });
}

}  // namespace

namespace fit {

int run(int argc, char** argv)
{
    if (!output::guard_std_fds())
        return EXIT_FAILURE;        // no descriptor left to keep the output apart
    fit::options o;
    const cli::args args = fit::parse_args(argc, argv, &o);
    if (args == cli::args::usage)
        return cli::EXIT_USAGE;
    if (args == cli::args::done)
        return cli::flush_stdout(fit::PROGNAME) ? EXIT_SUCCESS : EXIT_FAILURE;
    data::ring holes;
    static data::file_text text;
    text.keep_lines = o.write_data != nullptr;
    if (read_failed(o.data, data::read_data(o.data, &holes, &text)))
        return EXIT_FAILURE;
    if (holes.n == 0) {
        cli::fail(fit::PROGNAME, "%s: no hole diameters", cli::shown(o.data).c_str());
        return EXIT_FAILURE;
    }
    static fit::result r;
    const fit::outcome got = fit::solve(&holes, o.m, o.spacing, o.have_bcd ? &o.bcd : nullptr, &r, o.best_order);
    if (got != fit::outcome::ok) {
        refused(&o, got, &r, &text);
        return EXIT_FAILURE;
    }
    if (!r.converged)
        cli::warn(fit::PROGNAME, "the search for the least bolt circle did not converge; its best is used");
    overlap_warning(&r.laid);
    if (!save(&o, &r))
        return EXIT_FAILURE;
    if (o.write_data != nullptr && !cli::write_output(fit::PROGNAME, o.write_data, [&](std::FILE* f) {
            return fit::write_data(f, &text, holes.n, r.order.order);
        }))
        return EXIT_FAILURE;
    return EXIT_SUCCESS;
}

}  // namespace fit
