// How long the closure function and the search take. Run by hand:
//   build/bench/geometry_bench
#include <benchmark/benchmark.h>

#include "data/data.h"
#include "geometry/geometry.h"

namespace {

data::ring equal_ring(int n, double diameter)
{
    data::ring holes = {};
    for (int i = 0; i < n; i++)
        holes.d[holes.n++] = diameter;
    return holes;
}

void BM_AngleExcess100Holes(benchmark::State& state)
{
    const data::ring holes = equal_ring(data::MAX_HOLES, 0.5);
    double r = 20.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(geometry::angle_excess(&holes, 0.1, r));
    }
}
BENCHMARK(BM_AngleExcess100Holes);

void BM_SolveEightHoles(benchmark::State& state)
{
    const data::ring holes = equal_ring(8, 0.5);
    for (auto _ : state)
        benchmark::DoNotOptimize(geometry::solve_radius(&holes, 0.1, geometry::SEARCH_LO, geometry::SEARCH_HI, geometry::SEARCH_TARGET_DEG,
                                                        geometry::SEARCH_TOL_DEG));
}
BENCHMARK(BM_SolveEightHoles);

void BM_Solve100HolesBeyondReach(benchmark::State& state)
{
    // 100 holes of 100 need a radius near 1600: the search creeps to
    // 1000.0011 and gives up
    const data::ring holes = equal_ring(data::MAX_HOLES, 100.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(geometry::solve_radius(&holes, 0.1, geometry::SEARCH_LO, geometry::SEARCH_HI, geometry::SEARCH_TARGET_DEG,
                                                        geometry::SEARCH_TOL_DEG));
}
BENCHMARK(BM_Solve100HolesBeyondReach);

// The true-web minimum: the closing radius, then every pair checked once.
void BM_WebMinimumEightHoles(benchmark::State& state)
{
    const data::ring holes = equal_ring(8, 0.5);
    for (auto _ : state)
        benchmark::DoNotOptimize(geometry::web_minimum(&holes, 0.1));
}
BENCHMARK(BM_WebMinimumEightHoles);

void BM_WebMinimum100Holes(benchmark::State& state)
{
    data::ring holes = equal_ring(data::MAX_HOLES, 0.5);
    for (int i = 0; i < holes.n; i += 3)
        holes.d[i] = 2.0;               // mixed sizes
    for (auto _ : state)
        benchmark::DoNotOptimize(geometry::web_minimum(&holes, 0.1));
}
BENCHMARK(BM_WebMinimum100Holes);

// Returns n holes of sizes from 1.6 to 120 mm, twelve sizes, a little
// larger each time round; a few large ones that want small ones between.
data::ring ports(int n)
{
    constexpr double SIZES_MM[] = {1.6, 120.0, 2.5, 3.2, 100.0, 4.0, 80.0, 5.0, 6.5, 60.0, 2.0, 9.0};
    constexpr int NSIZES = sizeof SIZES_MM / sizeof SIZES_MM[0];
    data::ring holes = {};
    for (int i = 0; i < n; i++)
        holes.d[holes.n++] = SIZES_MM[i % NSIZES] + 0.01 * (i / NSIZES);
    return holes;
}

// The best order, each run printing its time: 12 holes of twelve sizes
// proven, 100 holes by the local search and the nodes' budget.
void best_order_run(benchmark::State& state, int n)
{
    const data::ring holes = ports(n);
    geometry::web_order w = {};
    for (auto _ : state)
        benchmark::DoNotOptimize(w = geometry::best_order(&holes, 1.0));
    state.counters["optimal"] = w.optimal ? 1.0 : 0.0;
    state.counters["gain"] = 1.0 - w.bcd / w.given_bcd;
    state.counters["above_bound"] = w.bcd / w.lower_bound - 1.0;
}

void BM_BestOrder12Holes(benchmark::State& state)
{
    best_order_run(state, 12);
}
BENCHMARK(BM_BestOrder12Holes)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BestOrder100Holes(benchmark::State& state)
{
    best_order_run(state, data::MAX_HOLES);
}
BENCHMARK(BM_BestOrder100Holes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
