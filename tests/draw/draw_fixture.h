// What the zolt-draw tests share: the report fixtures, the drawing and the
// sheet of a report as the program makes them, and a run of the built
// program.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "draw/draw.h"
#include "support.h"

namespace drawtest {

using reporttest::EXAMPLE;
using reporttest::report_of;
using reporttest::SAMPLE;
using reporttest::with_line;
using reporttest::with_line_before;

using reporttest::BIG_HOLE;
using support::run_result;

// Runs the built zolt-draw in the current directory with args.
inline run_result run_draw(const std::vector<std::string>& args)
{
    return support::run(ZOLT_DRAW_BIN, args);
}

// Returns the report that zolt wrote in the golden whole run case.
inline std::string golden_report(const char* name)
{
    return support::read_file(std::string(ZOLT_GOLDEN_DIR) + "/" + name + "/after/ZOLT.OUT");
}

// Rewrites the report in the file name with the spacing and stock lines
// that zolt writes beside its bolt circle and holes, so that a report
// edited for its holes alone reads as zolt's: the spacing along the
// circle, the circle and the largest hole, and two spacings more. Fails
// the test when the report cannot be read or written.
inline void restock(const char* name)
{
    geometry::layout r = {};
    ASSERT_EQ(report::read_report(name, &r).status, report::read::ok) << name;
    data::ring ring = {r.nholes, {}};
    double largest = 0.0;
    for (int i = 0; i < r.nholes; i++) {
        ring.d[i] = r.d[i];
        largest = std::max(largest, r.d[i]);
    }
    r.spacing = geometry::place(&ring, r.bcd).spacing;
    r.min_stock = r.bcd + largest;
    r.rec_stock = r.min_stock + 2.0 * r.spacing;
    std::FILE* f = std::fopen(name, "w");
    ASSERT_NE(f, nullptr) << name;
    const bool ok = report::write_report(f, &r);
    ASSERT_EQ(std::fclose(f) == 0 && ok, true) << name;
}

// Reads args as zolt-draw's command line into *o; fails the test unless
// they ask for a run.
inline void options_of(const std::vector<const char*>& args, draw::options* o)
{
    std::vector<char*> argv = {const_cast<char*>("zolt-draw")};
    for (const char* a : args)
        argv.push_back(const_cast<char*>(a));
    ASSERT_EQ(draw::parse_args(static_cast<int>(argv.size()), argv.data(), o), cli::args::run);
}

// What main makes of the report file name and a command line: the report,
// its drawing and, when it fits, its sheet.
struct made {
    geometry::layout r;
    draw::options o;
    draw::drawing d;
    draw::sheet s;
    draw::plan_outcome got;
    bool planned;       // the sheet fits
};

// Makes *m from the report in the file name with args (no report among
// them); plans the sheet unless plan is false. Fails the test when the
// report cannot be read.
inline void make(const char* name, std::vector<const char*> args, made* m, bool plan = true)
{
    args.push_back(name);
    options_of(args, &m->o);
    m->r = {};
    ASSERT_EQ(report::read_report(name, &m->r).status, report::read::ok);
    m->d = draw::drawing_of(&m->r, &m->o, part::overlaps(&m->r));
    m->got = plan ? draw::plan_any_sheet(&m->d, &m->o, &m->s) : draw::plan_outcome{};
    m->planned = plan && m->got.what == draw::planned::ok;
}

}  // namespace drawtest
