/*
 * Checks geometry::solve_radius, which looks for the radius where angle_excess meets a target by
 * scanning ever finer grids. The first pass steps from lo to hi in tenths of the range; each later
 * one spans one old step either side of the best point, with a step ten times smaller. The search
 * ends when a finished pass has its best error within the tolerance, or gives up unconverged.
 * run_search collects the result and the trace of passes, and the tests compare both, often to the
 * last bit.
 */
#include <cmath>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "geometry_fixture.h"

namespace {

using geometry::search_trace;

// The driver's search.
constexpr double LO = 0.01, HI = 1000.0, TARGET = 0.0, TOL = 0.0001;

struct Search {
    double r;
    bool converged;
    search_trace trace;
};

// search_trace is large: keep it off the test's stack.
Search* run_search(const trial& t, double lo = LO, double hi = HI, double target = TARGET, double tol = TOL)
{
    // Every call returns this same object, so a result must be read before the next run overwrites
    // it.
    static Search s;
    s = {};
    const geometry::search_result got = geometry::solve_radius(&t.holes, t.spacing, lo, hi, target, tol, &s.trace);
    s.r = got.r;
    s.converged = got.converged;
    return &s;
}

// True when actual rounds to the digits written in shown ("0.709993",
// "9.9999e-5"): within half a unit of its last digit.
bool rounds_to(double actual, const char* shown)
{
    const std::string s = shown;
    const std::size_t e = s.find('e');
    const std::string mant = s.substr(0, e);
    const int exp10 = e == std::string::npos ? 0 : std::atoi(s.c_str() + e + 1);
    const std::size_t point = mant.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(mant.size() - point - 1);
    // For "9.9999e-5" there are 4 decimals and an exponent of -5, so the allowance is 0.5 * 10^-9;
    // for "0.709993" it is 0.5 * 10^-6.
    return std::fabs(actual - std::strtod(shown, nullptr)) <= 0.5 * std::pow(10.0, exp10 - decimals);
}

// The values are text because rounds_to takes the precision of each from its written digits.
struct PassRow {
    const char *lo, *hi, *step;
    // A later pass spans two old steps, or 20 new ones, which makes 21 points with both ends;
    // rounding in the repeated additions can push the last beyond hi and leave 20.
    int points;
    const char *best, *best_err;
};

// Eight holes of 0.5 with spacing 0.1: the passes, rounded as tabulated.
const PassRow EIGHT_HOLE_PASSES[] = {
    {"0.01", "1000.0", "99.999", 10, "100.009", "357.25"},
    {"0.01", "200.008", "9.9999", 21, "10.0099", "332.52"},
    {"0.01", "20.0098", "0.99999", 20, "1.00999", "85.317"},
    {"0.01", "2.00998", "0.099999", 21, "0.809992", "15.770"},
    {"0.709993", "0.909991", "0.0099999", 21, "0.7799923", "2.1284"},
    {"0.7699924", "0.7899922", "0.00099999", 21, "0.77599234", "0.22608"},
    {"0.77499235", "0.77699233", "9.9999e-5", 20, "0.775492345", "0.013152"},
    {"0.775392346", "0.775592344", "9.9999e-6", 21, "0.7755223447", "0.0012114"},
    {"0.7755123448", "0.7755323446", "9.9999e-7", 20, "0.77551934473", "0.00022486"},
    {"0.77551834474", "0.77552034472", "9.9999e-8", 21, "0.775519844725", "0.0000145"},
};

TEST(SolveRadius, EightHolesPassByPass)
{
    const trial t = equal_ring(8, 0.5, 0.1);
    const Search* s = run_search(t);
    EXPECT_EQ(s->r, 0.7755198447250041);
    EXPECT_EQ(s->trace.passes, 10);
    // The sum of the points column: each trial radius costs one evaluation.
    EXPECT_EQ(s->trace.evals, 196);
    EXPECT_TRUE(s->converged);
    // (1000 - 0.01) / 10, as computed in doubles.
    EXPECT_EQ(s->trace.pass[0].step, 99.99900000000001);
    for (int i = 0; i < 10; i++) {
        const PassRow& row = EIGHT_HOLE_PASSES[i];
        const geometry::search_pass& p = s->trace.pass[i];
        EXPECT_TRUE(rounds_to(p.lo, row.lo)) << "pass " << i + 1 << " lo " << p.lo;
        EXPECT_TRUE(rounds_to(p.hi, row.hi)) << "pass " << i + 1 << " hi " << p.hi;
        EXPECT_TRUE(rounds_to(p.step, row.step)) << "pass " << i + 1 << " step " << p.step;
        EXPECT_EQ(p.points, row.points) << "pass " << i + 1;
        EXPECT_TRUE(rounds_to(p.best, row.best)) << "pass " << i + 1 << " best " << p.best;
        EXPECT_TRUE(rounds_to(p.best_err, row.best_err)) << "pass " << i + 1 << " error " << p.best_err;
    }
    // the driver doubles it and prints four decimals
    char text[32];
    std::snprintf(text, sizeof text, "%.4lf", s->r * 2.0);
    EXPECT_STREQ(text, "1.5510");
}

struct Converging {
    std::initializer_list<double> holes;
    double spacing;
    // Compared exactly. For the hole of 2001, clamped at every radius tried, the gap must fill the
    // other half circle: 0.1 / R = pi gives R = 0.03183.
    double r;
    int passes, evals;
    const char* why;
};

// clang-format off
const Converging CONVERGING[] = {
    {{0.005, 0.005, 0.005, 0.005, 0.005, 0.005}, 0.002, 0.006799219008140492, 12, 236,
     "a ring below the first scan point: found through a pass across zero"},
    {{2001.0}, 0.1, 0.03183098168800523, 10, 195,
     "one hole wider than the reach: one gap closes the other half circle"},
    {{1.0, 1.0}, 0.0, 0.01, 1, 10,
     "closes at the first point, yet the first pass is scanned whole"},
    {{3000.0, 3000.0}, 0.0, 0.01, 1, 10, "two clamped holes without spacing close at once"},
};
// clang-format on

TEST(SolveRadius, ConvergingRings)
{
    for (const Converging& c : CONVERGING) {
        const trial t = ring_of(c.holes, c.spacing);
        const Search* s = run_search(t);
        EXPECT_EQ(s->r, c.r) << c.why;
        EXPECT_EQ(s->trace.passes, c.passes) << c.why;
        EXPECT_EQ(s->trace.evals, c.evals) << c.why;
        EXPECT_TRUE(s->converged) << c.why;
    }
}

TEST(SolveRadius, TrialRadiiAdvanceByRepeatedAddition)
{
    // the first pass's last point is 0.01 plus nine additions of
    // 99.99900000000001, not 0.01 + 9 * step; the ring closes near 1100
    const trial t = equal_ring(8, 0.5, 0.1);
    // The error falls all the way up the scan and is about 0.056 at the last point, within the
    // tolerance of 1.0, so one pass is enough and that point is the answer.
    const Search* s = run_search(t, LO, HI, -359.75, 1.0);
    EXPECT_EQ(s->trace.passes, 1);
    EXPECT_EQ(s->trace.pass[0].points, 10);
    EXPECT_EQ(s->r, 900.0010000000002);
}

struct Failing {
    std::initializer_list<double> holes;
    double spacing;
    // For the empty table each pass starts one old step lower and keeps its first point: 0.01 -
    // 99.999 - 9.9999 - 0.99999 and so on tends to about -111.1.
    double r_min, r_max;    // the best point ends up above r_min, at most r_max
    // By pass 17 the step is near 1e-14, under half the distance between neighbouring doubles
    // around 1000, so adding it no longer moves the radius; near -111 that takes one pass more.
    int passes;
    const char* why;
};

// clang-format off
const Failing FAILING[] = {
    {{1.0}, 0.0, 0.0, 1e-198, 201, "one hole without spacing: the best point shrinks with the step"},
    {{}, 0.1, -111.2, -111.0, 18, "empty table: every error is 360, the first point stays"},
    {{3000.0, 3000.0, 3000.0}, 0.1, 1000.0010, 1000.0012, 17, "three half circles can never close"},
    {{700, 700, 700, 700, 700, 700, 700, 700, 700, 700}, 0.1, 1000.0010, 1000.0012, 17,
     "a ring beyond the upward reach, no hole clamped"},
    {{1.0, 1.0, 1.0}, 1e98, 1000.0010, 1000.0012, 17, "a spacing of 1e98"},
};
// clang-format on

TEST(SolveRadius, RingsThatCannotCloseSaySo)
{
    for (const Failing& c : FAILING) {
        const trial t = ring_of(c.holes, c.spacing);
        const Search* s = run_search(t);
        EXPECT_FALSE(s->converged) << c.why;
        EXPECT_GT(s->r, c.r_min) << c.why;
        EXPECT_LE(s->r, c.r_max) << c.why;
        EXPECT_EQ(s->trace.passes, c.passes) << c.why;
    }
}

TEST(SolveRadius, NoPointBelowTheStartErrorKeepsLo)
{
    // every error of the first pass is above 1e99
    const trial t = ring_of({1.0}, 1e200);
    const Search* s = run_search(t);
    // Even at 900 the gap alone is about 6e198 degrees, so no point replaces the starting best,
    // which is lo.
    EXPECT_EQ(s->trace.pass[0].best, LO);
    EXPECT_FALSE(s->converged);
    EXPECT_TRUE(std::isfinite(s->r));
}

TEST(SolveRadius, ZeroRadiusIsSkipped)
{
    // -5 to 5 by 1.0 lands on 0 exactly; an empty ring ties everywhere
    const trial t = ring_of({}, 0.0);
    const Search* s = run_search(t, -5.0, 5.0, TARGET, 1000.0);
    // From -5 to 5 there are eleven points with both ends; 0, where the angles would divide by
    // zero, is left out of the count.
    EXPECT_EQ(s->trace.pass[0].points, 10);
    EXPECT_EQ(s->r, -5.0);
}

TEST(SolveRadius, TiesKeepTheEarliestPointAndExactToleranceEnds)
{
    // an empty ring has the error 1.0 everywhere against -361
    const trial t = ring_of({}, 0.0);
    // The error is |-360 + 361| = 1.0, and an error equal to the tolerance counts as converged.
    const Search* s = run_search(t, LO, HI, -361.0, 1.0);
    EXPECT_EQ(s->r, LO);
    EXPECT_EQ(s->trace.passes, 1);
    EXPECT_TRUE(s->converged);
    // The tolerance is now the next double below 1.0, which the same error just misses.
    s = run_search(t, LO, HI, -361.0, 0.9999999999999999);
    EXPECT_FALSE(s->converged);
}

TEST(SolveRadius, PassLimitComesBeforeTheTolerance)
{
    // one hole without spacing runs the full 201 passes, the last within
    // no tolerance: not converged, whatever its error
    const trial t = ring_of({1.0}, 0.0);
    // The hole alone covers at most a half circle, so the error stays near 180 however small the
    // radius gets.
    const Search* s = run_search(t);
    EXPECT_EQ(s->trace.passes, 201);
    EXPECT_FALSE(s->converged);
}

}  // namespace
