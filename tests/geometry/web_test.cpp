#include <algorithm>
#include <cmath>
#include <cstdio>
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

// Returns the diameter at which holes 10, 1, 10 keep a web of 0.5 with the
// gap between the large ones beyond a half turn: there the way round
// through the small hole, 2 g1 + 2 share with share = (2 pi - 2 g1 - g2) / 3,
// has come down to g2, the large pair's own angle, so 5 g2 - 2 g1 = 4 pi,
// g1 = 2 asin(6 / D), g2 = 2 asin(10.5 / D). Halved in long double.
double half_turn_bcd()
{
    const long double pi = 3.14159265358979323846264338327950288L;
    long double lo = 10.5L, hi = 100.0L;
    for (int k = 0; k < 200; k++) {
        const long double mid = (lo + hi) / 2;
        const long double g1 = 2 * std::asin(6.0L / mid), g2 = 2 * std::asin(10.5L / mid);
        (5 * g2 - 2 * g1 > 4 * pi ? lo : hi) = mid;
    }
    return static_cast<double>(hi);
}

// clang-format off
const ClosedCase CLOSED_CASES[] = {
    {{2.0, 4.0}, 0.5, 1.0 + 2.0 + 0.5, "two holes: both radii and the web across the centre"},
    {{0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, 0.1, 0.6 / std::sin(PI / 8), "eight equal holes: (d + s) / sin(pi/n)"},
    {{1.0, 1.0, 1.0}, 0.0, 1.0 / std::sin(PI / 3), "three touching holes"},
    {{3.0}, 0.5, 0.0, "one hole: nothing to keep apart"},
    {{1.0, 0.05, 1.0, 0.05}, 0.02, 1.02,
     "the large holes, not neighbours, stand across the centre by symmetry: 0.5 + 0.5 + 0.02"},
    {{10.0, 1.0, 10.0}, 0.5, half_turn_bcd(), "the gap between the large holes beyond a half turn"},
    {{0.0, 0.0, 0.0, 0.0}, 0.001, 0.001 / std::sin(PI / 4), "holes of 0: the web alone, on a square"},
    {{1e-200, 1e-200}, 0.0, 1e-200, "two touching holes far below a unit"},
    {{0.0, 0.0}, 0.0, 0.0, "two points on one spot"},
};
// clang-format on

TEST(WebMinimum, ClosedForms)
{
    for (const ClosedCase& c : CLOSED_CASES) {
        const trial t = ring_of(c.holes, c.s);
        const geometry::web_fit fit = geometry::web_minimum(&t.holes, c.s);
        EXPECT_TRUE(fit.converged) << c.why;
        EXPECT_NEAR(fit.bcd, c.bcd, 1e-13 * c.bcd) << c.why;
        if (t.holes.n < 2)
            continue;
        // never below: at the minimum every web as the layout computes it
        const geometry::layout p = geometry::place_web(&t.holes, fit.bcd, c.s);
        EXPECT_GE(least_web(&p), c.s) << c.why;
        EXPECT_EQ(p.spacing, least_web(&p)) << c.why;
        EXPECT_TRUE(geometry::web_holds(&t.holes, fit.bcd, c.s)) << c.why;
        if (fit.bcd > 0.0) {
            EXPECT_FALSE(geometry::web_holds(&t.holes, std::nextafter(fit.bcd, 0.0), c.s)) << c.why;
        }
    }
}

TEST(WebMinimum, EqualRingsAgainstTheirClosedForm)
{
    // n equal holes close on (d + s) / sin(pi / n), worked out in long
    // double; the worst relative error is printed
    const long double pi = 3.14159265358979323846264338327950288L;
    const double sizes[] = {0.0, 0.5, 1.0, 7.0};
    const double webs[] = {0.0, 0.1, 1.0};
    double worst = 0.0;
    for (int n = 2; n <= data::MAX_HOLES; n++)
        for (const double d : sizes)
            for (const double s : webs) {
                if (d + s == 0.0)
                    continue;
                const trial t = equal_ring(n, d, s);
                const geometry::web_fit fit = geometry::web_minimum(&t.holes, s);
                const long double exact = (static_cast<long double>(d) + s) / std::sin(pi / n);
                const double err = static_cast<double>((fit.bcd - exact) / exact);
                EXPECT_LE(std::fabs(err), 1e-13) << n << " holes of " << d << " at " << s;
                worst = std::max(worst, std::fabs(err));
                const geometry::layout p = geometry::place_web(&t.holes, fit.bcd, s);
                EXPECT_GE(least_web(&p), s) << n << " holes of " << d << " at " << s;
            }
    std::printf("[ measure  ] equal rings of 2 to 100 holes: worst relative error %.3g\n", worst);
}

TEST(WebMinimum, StockWithoutAFloor)
{
    // four holes of 0: the stock is the bolt circle itself, not 1e-9 more
    const trial t = ring_of({0.0, 0.0, 0.0, 0.0}, 0.001);
    const geometry::web_fit fit = geometry::web_minimum(&t.holes, 0.001);
    const geometry::layout p = geometry::place_web(&t.holes, fit.bcd, 0.001);
    EXPECT_EQ(p.min_stock, fit.bcd);
    EXPECT_EQ(p.rec_stock, fit.bcd + 0.002);
}

struct ScaleCase {
    std::initializer_list<double> holes;
    double s;
    const char* why;
};

// clang-format off
const ScaleCase SCALE_CASES[] = {
    {{20.0, 5.0, 5.0, 5.0}, 1.0, "a large hole among small ones"},
    {{1.0, 0.05, 1.0, 0.05}, 0.02, "set by a pair that are not neighbours"},
    {{10.0, 1.0, 10.0}, 0.5, "set by a gap beyond a half turn"},
    {{3.0, 1.0, 4.0, 1.0, 5.0, 9.0, 2.0, 6.0}, 0.0, "touching holes"},
    {{1.0, 1.0}, 0.0, "two"},
};
// clang-format on

TEST(WebMinimum, ScaledCopiesGiveTheScaledAnswer)
{
    // 1e-300 and 1e300 copies: the answer of the unit ring, scaled; and a
    // copy a power of two away, the same to the bit
    const double scales[] = {1e-300, 1e300, 0x1p-1000, 0x1p1000, 2.3e-308};
    for (const ScaleCase& c : SCALE_CASES) {
        const trial unit = ring_of(c.holes, c.s);
        const double bcd = geometry::web_minimum(&unit.holes, c.s).bcd;
        for (const double k : scales) {
            trial t = unit;
            for (int i = 0; i < t.holes.n; i++)
                t.holes.d[i] *= k;
            const geometry::web_fit fit = geometry::web_minimum(&t.holes, c.s * k);
            EXPECT_TRUE(fit.converged) << c.why << " at " << k;
            EXPECT_NEAR(fit.bcd / k, bcd, 1e-13 * bcd) << c.why << " at " << k;
            if (std::ilogb(k) == std::log2(k)) {
                EXPECT_EQ(fit.bcd, bcd * k) << c.why << " at " << k;
            }
            const geometry::layout p = geometry::place_web(&t.holes, fit.bcd, c.s * k);
            EXPECT_GE(least_web(&p), c.s * k) << c.why << " at " << k;
        }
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
