// How long zolt-solid takes to make a 100-hole part and write its STEP
// file, in-process: the boolean cut of all holes at once is the cost. Run
// by hand:
//   build/bench/solid_bench
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>

#include <benchmark/benchmark.h>

#include "geometry/geometry.h"
#include "solid/solid.h"

namespace {

constexpr int HOLES = 100;
constexpr double DIAMETERS[] = {6.6, 8.4, 11.0, 5.5};      // mm, in turn around the ring
constexpr double WEB = 3.0;                                 // mm between every two holes
constexpr double THICKNESS = 10.0;
constexpr double BORE = 300.0;

// The part of 100 holes laid out with a web of WEB, its recommended stock,
// a bore and a thickness.
solid::solid_part hundred_holes()
{
    data::ring holes = {};
    holes.n = HOLES;
    for (int i = 0; i < HOLES; i++)
        holes.d[i] = DIAMETERS[i % static_cast<int>(std::size(DIAMETERS))];
    const geometry::web_fit fit = geometry::web_minimum(&holes, WEB);
    const std::unique_ptr<geometry::layout> r =
        std::make_unique<geometry::layout>(geometry::place_web(&holes, fit.bcd, WEB));
    solid::options o = {};
    o.work = part::REPORT_FRAME;
    o.size = {0.0, BORE, THICKNESS};
    return solid::part_of(r.get(), &o);
}

void make_and_write(benchmark::State& state)
{
    const std::unique_ptr<solid::solid_part> p = std::make_unique<solid::solid_part>(hundred_holes());
    for (auto _ : state) {
        solid::shape_ptr s;
        const solid::made got = solid::make_solid(p.get(), &s);
        if (!got.built || got.solids != 1)
            std::abort();
        std::FILE* f = std::tmpfile();
        if (f == nullptr || !solid::write_step(f, s.get(), solid::unit::mm, "BENCH"))
            std::abort();
        std::fclose(f);
    }
}
BENCHMARK(make_and_write)->Unit(benchmark::kMillisecond);

void make_only(benchmark::State& state)
{
    const std::unique_ptr<solid::solid_part> p = std::make_unique<solid::solid_part>(hundred_holes());
    for (auto _ : state) {
        solid::shape_ptr s;
        benchmark::DoNotOptimize(solid::make_solid(p.get(), &s));
    }
}
BENCHMARK(make_only)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
