// The reports the zolt-solid tests make parts of, each as zolt's own
// layout and report writer give it, and a run of the built program.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/geometry.h"
#include "report/report.h"
#include "support.h"

namespace solidtest {

// Returns the report of the ring of n holes of diameters d (one a hole,
// repeated when fewer), laid out with a web of at least web between any
// two, as zolt writes it.
inline std::string ring_report(int n, const std::vector<double>& d, double web)
{
    data::ring holes = {};
    holes.n = n;
    for (int i = 0; i < n; i++)
        holes.d[i] = d[static_cast<std::size_t>(i) % d.size()];
    const geometry::web_fit fit = geometry::web_minimum(&holes, web);
    const geometry::layout r = geometry::place_web(&holes, fit.bcd, web);
    std::FILE* f = std::tmpfile();
    EXPECT_NE(f, nullptr);
    if (f == nullptr)
        return "";
    EXPECT_TRUE(report::write_report(f, &r));
    std::rewind(f);
    std::string text;
    char buf[4096];
    for (std::size_t got; (got = std::fread(buf, 1, sizeof buf, f)) > 0;)
        text.append(buf, got);
    std::fclose(f);
    return text;
}

// Runs the built zolt-solid in the current directory with args.
inline support::run_result run_solid(const std::vector<std::string>& args)
{
    return support::run(ZOLT_SOLID_BIN, args);
}

}  // namespace solidtest
