#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cli/write_output.h"
#include "fit/fit.h"
#include "report/report.h"
#include "text/text.h"

namespace {

// Prints the one line that says why the data file gave no table; returns
// false when it gave one.
bool read_failed(const char* data_name, data::read_result got)
{
    const int err = errno;                              // what the reading left, before anything else
    const std::string shown = text::shown(data_name);     // one line, whatever the name holds
    const char* name = shown.c_str();
    switch (got.status) {
    case data::read::ok:
        return false;
    case data::read::cannot_open:
        return !text::fail(fit::PROGNAME, "cannot open %s: %s", name, std::strerror(err));
    case data::read::cannot_read:
        return !text::fail(fit::PROGNAME, "cannot read %s: %s", name, std::strerror(err));
    case data::read::out_of_range:
        return !text::fail(fit::PROGNAME, "%s:%ld: value beyond the range of a double", name, got.line);
    case data::read::too_many:
        return !text::fail(fit::PROGNAME, "%s: more than %d hole diameters", name, data::MAX_HOLES);
    case data::read::line_too_long:
        return !text::fail(fit::PROGNAME, "%s:%ld: line longer than %zu characters", name, got.line, data::MAX_LINE);
    case data::read::too_large:
        return !text::fail(fit::PROGNAME, "%s: more than %ld MiB to read", name,
                           data::MAX_BYTES / data::BYTES_PER_MIB);
    }
    return true;
}

// Prints the line that says why the layout was refused; kept holds the
// data file's lines.
void refused(const fit::options* o, fit::outcome got, const fit::result* r, const data::file_text* kept)
{
    char asked[fit::NUMBER_ROOM];
    char least[fit::NUMBER_ROOM];
    switch (got) {
    case fit::outcome::ok:
        return;
    case fit::outcome::negative_spacing:
        text::fail(fit::PROGNAME, "a web cannot be negative");
        return;
    case fit::outcome::negative_diameter:
        text::fail(fit::PROGNAME, "%s: a negative hole diameter has no web",
                   text::at(o->data, kept->value_line[r->bad_hole]).c_str());
        return;
    case fit::outcome::below_minimum:
        fit::shortest(o->bcd, asked);
        fit::shortest(r->min_bcd, least);
        text::fail(fit::PROGNAME, "%s: bolt circle diameter %s is below the least, %s", text::shown(o->data).c_str(),
                   asked, least);
        return;
    case fit::outcome::out_of_range:
        text::fail(fit::PROGNAME, "the layout at this diameter lies beyond the range of a double");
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
        text::warn(fit::PROGNAME, "holes %d and %d overlap by %.4lf at this diameter", pairs[w].i, pairs[w].j,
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
        case fit::file_format::report:
            break;
        }
        return report::write_report(f, &r->laid);
    });
}

// What a run works out and keeps, too large for the stack of a fuzzer's
// thread.
struct work {
    fit::result r;
    data::file_text kept;       // the data file's lines, for messages and --write-data
};

// One run on the options o: reads, works out and writes. Returns false
// after one line on standard error.
bool fit_one(const fit::options* o)
{
    const std::unique_ptr<work> w = std::make_unique<work>();
    fit::result* r = &w->r;
    data::file_text* kept = &w->kept;
    data::ring holes;
    kept->keep_lines = o->write_data != nullptr;
    if (read_failed(o->data, data::read_data(o->data, &holes, kept)))
        return false;
    if (holes.n == 0)
        return text::fail(fit::PROGNAME, "%s: no hole diameters", text::shown(o->data).c_str());
    const fit::outcome got = fit::solve(&holes, o->m, o->spacing, o->have_bcd ? &o->bcd : nullptr, r, o->best_order);
    if (got != fit::outcome::ok) {
        refused(o, got, r, kept);
        return false;
    }
    if (!r->converged)
        text::warn(fit::PROGNAME, "the search for the least bolt circle did not converge; its best is used");
    overlap_warning(&r->laid);
    return save(o, r)
        && (o->write_data == nullptr || cli::write_output(fit::PROGNAME, o->write_data, [&](std::FILE* f) {
                return fit::write_data(f, kept, holes.n, r->order.order);
            }));
}

}  // namespace

namespace fit {

int run(int argc, char** argv)
{
    return cli::run_tool(PROGNAME, argc, argv, parse_args, fit_one);
}

}  // namespace fit
