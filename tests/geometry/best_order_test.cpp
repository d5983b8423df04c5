// The best order of the holes against every order, tried one by one.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "geometry_fixture.h"

namespace {

constexpr double SAME = 2e-13;      // two web minima of one ring turned or mirrored differ by rounding

data::ring in_order(const data::ring& holes, const int* order)
{
    data::ring r = {};
    r.n = holes.n;
    for (int k = 0; k < r.n; k++)
        r.d[k] = holes.d[order[k]];
    return r;
}

// Returns a ring of n holes: sizes mixed up to 1000:1, some of them the
// same, as a cover's ports are.
data::ring mixed_ring(std::mt19937_64* gen, int n)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double spread = std::pow(10.0, 3.0 * unit(*gen));
    data::ring holes = {};
    holes.n = n;
    for (int i = 0; i < n; i++)
        holes.d[i] = i > 0 && unit(*gen) < 0.3 ? holes.d[static_cast<int>(unit(*gen) * i)]
                                               : 1.0 + (spread - 1.0) * unit(*gen) * unit(*gen);
    return holes;
}

// Checks what holds of every answer: a permutation of the ring, whose web
// minimum is the one given, no worse than the ring's own order, not below
// the lower bound.
void check_answer(const data::ring& holes, double s, const geometry::web_order& w, const std::string& row)
{
    int seen[data::MAX_HOLES] = {};
    for (int k = 0; k < holes.n; k++)
        ASSERT_EQ(seen[w.order[k]]++, 0) << row << ": hole " << w.order[k] << " twice";
    const data::ring r = in_order(holes, w.order);
    EXPECT_EQ(geometry::web_minimum(&r, s).bcd, w.bcd) << row;
    EXPECT_EQ(geometry::web_minimum(&holes, s).bcd, w.given_bcd) << row;
    EXPECT_LE(w.bcd, w.given_bcd) << row << ": never worse than the order given";
    EXPECT_LE(w.lower_bound, w.bcd) << row;
    EXPECT_TRUE(geometry::web_holds(&r, w.bcd, s)) << row;
}

// Returns the least web minimum over every order of the ring, hole 0 first
// (a turn of the ring is the same ring), or an infinity where none is below
// bcd: each order's gaps summed from a table at a circle a hair above bcd,
// and only an order whose gaps fit there solved.
double least_of_all_sifted(const data::ring& holes, double s, double bcd)
{
    const int n = holes.n;
    const double r = bcd * 0.5 * (1.0 + 1e-12);
    double gap[data::MAX_HOLES][data::MAX_HOLES];
    for (int a = 0; a < n; a++)
        for (int b = 0; b < n; b++)
            gap[a][b] = 2.0 * std::asin(std::min(1.0, (holes.d[a] * 0.5 + holes.d[b] * 0.5 + s) * 0.5 / r));
    int order[data::MAX_HOLES];
    for (int k = 0; k < n; k++)
        order[k] = k;
    double least = INFINITY;
    do {
        double total = gap[order[n - 1]][order[0]];
        for (int k = 1; k < n; k++)
            total += gap[order[k - 1]][order[k]];
        if (total > 2.0 * std::numbers::pi)
            continue;           // its gaps alone need a larger circle
        const data::ring t = in_order(holes, order);
        least = std::min(least, geometry::web_minimum(&t, s).bcd);
    } while (std::next_permutation(order + 1, order + n));
    return least;
}

TEST(BestOrder, IsTheLeastOfAllOrdersUpToEightHoles)
{
    std::mt19937_64 gen(12);
    std::uniform_int_distribution<int> count(3, 8);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int k = 0; k < 1000; k++) {
        const data::ring holes = mixed_ring(&gen, count(gen));
        const double s = unit(gen) < 0.1 ? 0.0 : unit(gen) * holes.d[0];
        const std::string row = "ring " + std::to_string(k) + " of " + std::to_string(holes.n);
        const geometry::web_order w = geometry::best_order(&holes, s);
        check_answer(holes, s, w, row);
        EXPECT_TRUE(w.optimal) << row;
        const double least = least_of_all_sifted(holes, s, w.bcd);
        EXPECT_NEAR(w.bcd, least, SAME * least) << row;
        EXPECT_NEAR(w.lower_bound, least, SAME * least) << row << ": proven, the bound is the least";
    }
}

struct ExhaustiveCase {
    int n;
    unsigned seed;
    double web;     // the spacing, a part of the largest hole
    const char* why;
};

// clang-format off
const ExhaustiveCase EXHAUSTIVE_CASES[] = {
    {9, 1, 0.1, "nine holes, a thin web"},
    {10, 2, 0.5, "ten, a wide web"},
    {11, 3, 0.02, "eleven, sizes far apart"},
    {12, 4, 0.2, "a cover's dozen ports"},
};
// clang-format on

TEST(BestOrder, IsTheLeastOfAllOrdersFromNineToTwelveHoles)
{
    for (const ExhaustiveCase& c : EXHAUSTIVE_CASES) {
        std::mt19937_64 gen(c.seed);
        const data::ring holes = mixed_ring(&gen, c.n);
        const double s = c.web * *std::max_element(holes.d, holes.d + holes.n);
        const geometry::web_order w = geometry::best_order(&holes, s);
        check_answer(holes, s, w, c.why);
        EXPECT_TRUE(w.optimal) << c.why;
        const double least = least_of_all_sifted(holes, s, w.bcd);
        EXPECT_NEAR(w.bcd, least, SAME * least) << c.why;
    }
}

TEST(BestOrder, NeverWorseThanTheGivenOrderFromThirteenHoles)
{
    std::mt19937_64 gen(13);
    std::uniform_int_distribution<int> count(13, data::MAX_HOLES);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // the local search, and the proof given up early: what holds of an
    // order found holds of every one
    constexpr long LITTLE_WORK = 100000;
    for (int k = 0; k < 40; k++) {
        const data::ring holes = mixed_ring(&gen, count(gen));
        const double s = unit(gen) * holes.d[0];
        const geometry::web_order w = geometry::best_order(&holes, s, LITTLE_WORK);
        check_answer(holes, s, w, "ring " + std::to_string(k) + " of " + std::to_string(holes.n));
    }
}

struct FixedCase {
    std::initializer_list<double> holes;
    double s;
    double bcd;         // the least, worked out by hand
    bool given_best;    // the order given is already the least
    const char* why;
};

const double PI = std::numbers::pi;

// clang-format off
const FixedCase FIXED_CASES[] = {
    {{3.0}, 0.5, 0.0, true, "one hole: nothing to order"},
    {{1.0, 2.0}, 0.5, 2.0, true, "two holes: across the centre"},
    {{1.0, 2.0, 3.0}, 0.0, 2.5, true,
     "three holes, every order a turn or a mirror of another: centres 1.5, 2 and 2.5 apart, a right angle"},
    {{1.0, 1.0, 0.05, 0.05}, 0.02, 1.02, false,
     "two large holes side by side cut in; apart, they stand across the centre"},
    {{2.0, 2.0, 2.0, 2.0, 2.0, 2.0}, 1.0, 3.0 / std::sin(PI / 6.0), true, "equal holes: every order the same"},
};
// clang-format on

TEST(BestOrder, WorkedRings)
{
    for (const FixedCase& c : FIXED_CASES) {
        const trial t = ring_of(c.holes, c.s);
        const geometry::web_order w = geometry::best_order(&t.holes, c.s);
        check_answer(t.holes, c.s, w, c.why);
        EXPECT_TRUE(w.optimal) << c.why;
        EXPECT_NEAR(w.bcd, c.bcd, 1e-13 * c.bcd) << c.why;
        EXPECT_EQ(w.bcd == w.given_bcd, c.given_best) << c.why;
        for (int k = 0; c.given_best && k < t.holes.n; k++)
            EXPECT_EQ(w.order[k], k) << c.why << ": the order given is kept";
        EXPECT_EQ(w.order[0], 0) << c.why << ": hole 0 stays first";
    }
}

}  // namespace
