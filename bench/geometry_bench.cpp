// How long the closure function and the search take. Run by hand:
//   build/bench/geometry_bench
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "data/data.h"
#include "geometry/geometry.h"

namespace {

void set_equal_ring(int n, double diameter, double spacing)
{
    data::nholes = 0;
    for (int i = 0; i < n; i++)
        data::holedia[data::nholes++] = diameter;
    geometry::spacing = spacing;
}

// The search prints a bell when it gives up: send standard output to
// /dev/null while it runs, then back for the figures.
int mute_stdout()
{
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int null_fd = open("/dev/null", O_WRONLY);
    dup2(null_fd, STDOUT_FILENO);
    close(null_fd);
    return saved;
}

void unmute_stdout(int saved)
{
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
}

void BM_AngleExcess100Holes(benchmark::State& state)
{
    set_equal_ring(data::MAX_HOLES, 0.5, 0.1);
    double r = 20.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(geometry::angle_excess(r));
    }
}
BENCHMARK(BM_AngleExcess100Holes);

void BM_SolveEightHoles(benchmark::State& state)
{
    set_equal_ring(8, 0.5, 0.1);
    for (auto _ : state)
        benchmark::DoNotOptimize(geometry::solve_radius(0.01, 1000.0, 0.0, 0.0001));
}
BENCHMARK(BM_SolveEightHoles);

void BM_Solve100HolesBeyondReach(benchmark::State& state)
{
    // 100 holes of 100 need a radius near 1600: the search creeps to
    // 1000.0011 and gives up
    set_equal_ring(data::MAX_HOLES, 100.0, 0.1);
    const int saved = mute_stdout();
    for (auto _ : state)
        benchmark::DoNotOptimize(geometry::solve_radius(0.01, 1000.0, 0.0, 0.0001));
    unmute_stdout(saved);
}
BENCHMARK(BM_Solve100HolesBeyondReach);

}  // namespace

BENCHMARK_MAIN();
