#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include <gtest/gtest.h>

#include "geometry_fixture.h"

namespace {

// Returns the least web of any two holes of p.
double least_web(const geometry::layout* p)
{
    double least = INFINITY;
    for (int i = 0; i < p->nholes; i++)
        for (int j = i + 1; j < p->nholes; j++)
            least = std::min(least, -geometry::overlap_of(p->d, p->x, p->y, i, j));
    return least;
}

struct ClosedCase {
    std::initializer_list<double> holes;
    double s;
    double bcd;
    const char* why;
};

const double PI = std::numbers::pi;

const ClosedCase CLOSED_CASES[] = {
    {{2.0, 4.0}, 0.5, 1.0 + 2.0 + 0.5, "two holes: both radii and the web across the centre"},
    {{0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, 0.1, 0.6 / std::sin(PI / 8), "eight equal holes: (d + s) / sin(pi/n)"},
    {{1.0, 1.0, 1.0}, 0.0, 1.0 / std::sin(PI / 3), "three touching holes"},
    {{3.0}, 0.5, 0.0, "one hole: nothing to keep apart"},
};

TEST(WebMinimum, ClosedForms)
{
    for (const ClosedCase& c : CLOSED_CASES) {
        const trial t = ring_of(c.holes, c.s);
        const geometry::web_fit fit = geometry::web_minimum(&t.holes, c.s);
        EXPECT_TRUE(fit.converged) << c.why;
        EXPECT_NEAR(fit.bcd, c.bcd, 1e-12 * c.bcd) << c.why;
    }
}

TEST(WebMinimum, LargerThanTheArcModelWhereThatOverlaps)
{
    // a large hole among three small ones, web 1: the arc model's circle
    // lets them overlap; the true web's keeps exactly 1 everywhere it must
    const trial t = ring_of({20.0, 5.0, 5.0, 5.0}, 1.0);
    const double arc_bcd = 2.0 * geometry::solve_radius(&t.holes, 1.0, geometry::SEARCH_LO, geometry::SEARCH_HI, geometry::SEARCH_TARGET_DEG, geometry::SEARCH_TOL_DEG).r;
    const geometry::web_fit fit = geometry::web_minimum(&t.holes, 1.0);
    EXPECT_GT(fit.bcd, arc_bcd);
    const geometry::layout p = geometry::place_web(&t.holes, fit.bcd, 1.0);
    EXPECT_NEAR(least_web(&p), 1.0, 1e-9 * fit.bcd);
    EXPECT_EQ(p.spacing, least_web(&p));
    EXPECT_EQ(p.rec_stock, (fit.bcd + 20.0) + 2.0);
}

struct WidenCase {
    std::initializer_list<double> holes;
    double s;
    double closing_bcd;     // where the gaps alone close the ring, worked out apart
    int i, j;               // the pair that bounds the circle instead
    const char* why;
};

// clang-format off
const WidenCase WIDEN_CASES[] = {
    {{20.0, 1.0, 20.0, 1.0, 1.0, 1.0, 1.0, 1.0}, 0.5, 17.122179988491894, 0, 2,
     "two large holes cut into each other across a small one"},
    {{10.0, 1.0, 10.0}, 0.5, 10.5, 0, 2,
     "the share of the spare angle takes a gap beyond a half turn"},
};
// clang-format on

TEST(WebMinimum, APairThatCutsInWidensTheCircle)
{
    for (const WidenCase& c : WIDEN_CASES) {
        const trial t = ring_of(c.holes, c.s);
        const geometry::web_fit fit = geometry::web_minimum(&t.holes, c.s);
        EXPECT_GT(fit.bcd, c.closing_bcd * (1.0 + 1e-6)) << c.why;
        const geometry::layout p = geometry::place_web(&t.holes, fit.bcd, c.s);
        EXPECT_GE(least_web(&p), c.s - 1e-9 * fit.bcd) << c.why;
        EXPECT_NEAR(-geometry::overlap_of(p.d, p.x, p.y, c.i, c.j), c.s, 1e-9 * fit.bcd) << c.why;
        const geometry::layout q = geometry::place_web(&t.holes, fit.bcd * (1.0 - 1e-9), c.s);
        EXPECT_LT(-geometry::overlap_of(q.d, q.x, q.y, c.i, c.j), c.s) << c.why;
    }
}

TEST(WebMinimum, PropertiesOverGeneratedRings)
{
    // 1,000 rings of 2 to 100 holes, sizes mixed up to 50:1, webs from 0 to
    // the largest hole
    std::mt19937_64 gen(20261222);
    std::uniform_int_distribution<int> count(2, data::MAX_HOLES);
    std::uniform_real_distribution<double> size(1.0, 50.0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int k = 0; k < 1000; k++) {
        trial t = {};
        t.holes.n = count(gen);
        double largest = 0.0;
        for (int i = 0; i < t.holes.n; i++) {
            t.holes.d[i] = size(gen);
            largest = std::max(largest, t.holes.d[i]);
        }
        const double s = unit(gen) * largest;
        const geometry::web_fit fit = geometry::web_minimum(&t.holes, s);
        ASSERT_TRUE(fit.converged) << "ring " << k;
        const double tol = 1e-9 * fit.bcd;
        const geometry::layout p = geometry::place_web(&t.holes, fit.bcd, s);
        const double at = least_web(&p);
        EXPECT_GE(at, s - tol) << "ring " << k << ": every pair keeps its web " << s;
        EXPECT_LE(at, s + tol) << "ring " << k << ": some pair has no more";
        const geometry::layout q = geometry::place_web(&t.holes, fit.bcd * (1.0 - 1e-9), s);
        EXPECT_LT(least_web(&q), s) << "ring " << k << ": a smaller circle breaks a pair";
        EXPECT_EQ(p.angle_deg[0], 0.0) << "ring " << k;
        for (int i = 1; i < p.nholes; i++)
            EXPECT_GT(p.angle_deg[i], p.angle_deg[i - 1]) << "ring " << k << ": counter-clockwise, in order";
    }
}

}  // namespace
