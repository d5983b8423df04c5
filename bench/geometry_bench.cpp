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

}  // namespace

BENCHMARK_MAIN();
