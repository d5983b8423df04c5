/*
 * Checks how overlapping holes are measured, listed and ranked. overlap_of gives the two radii
 * less the distance between centres, so a positive value is an overlap and a negative one the web
 * left between the holes. find_overlaps writes the pairs above a limit into the caller's table and
 * returns their count, which worst_overlap then needs to pick the index of the largest.
 */
#include <gtest/gtest.h>

#include "geometry/geometry.h"

namespace {

using geometry::hole_pair;

TEST(OverlapOf, IsTheRadiiLessTheDistance)
{
    // radii 0.5 and 0.5, centres 5 apart (a 3-4-5 triangle): a web of 4
    const double d[] = {1.0, 1.0};
    const double x[] = {0.0, 3.0};
    const double y[] = {0.0, 4.0};
    EXPECT_EQ(geometry::overlap_of(d, x, y, 0, 1), -4.0);
    // Swapping the two indices must not change the result.
    EXPECT_EQ(geometry::overlap_of(d, x, y, 1, 0), -4.0);
}

struct DistanceCase {
    double d0, d1, x1, y1;      // hole 0 at the origin
    double by;                  // exact: radii less an integer distance
    const char* why;
};
const DistanceCase DISTANCE_CASES[] = {
    {2.0, 4.0, 5.0, 12.0, -10.0, "5-12-13: radii 1 and 2"},
    {10.0, 20.0, -8.0, -15.0, -2.0, "8-15-17, the other way round"},
    {3.0, 3.0, 0.0, 2.0, 1.0, "on one axis: an overlap of 1"},
    {0.0, 0.0, 0.0, 0.0, 0.0, "two points on one spot"},
    {1e160, 1e160, 6e154, 8e154, 1e160 - 1e155, "squares beyond a double: scaled, still exact"},
};

TEST(OverlapOf, DistancesAsComputedAndBeyondTheSquares)
{
    for (const DistanceCase& c : DISTANCE_CASES) {
        const double d[] = {c.d0, c.d1};
        const double x[] = {0.0, c.x1};
        const double y[] = {0.0, c.y1};
        EXPECT_EQ(geometry::overlap_of(d, x, y, 0, 1), c.by) << c.why;
    }
}

TEST(OverlapOf, AHugeRingOverlapsAsItsSmallCopy)
{
    // the same ring at two scales, 1e150 apart: the same pairs overlap, the
    // worst the same, by amounts 1e150 apart
    const data::ring huge = {3, {4e160, 3e160, 2e160}};
    const data::ring small = {3, {4e10, 3e10, 2e10}};
    const geometry::layout h = geometry::place(&huge, 1e155);
    const geometry::layout s = geometry::place(&small, 1e5);
    hole_pair hp[geometry::MAX_PAIRS];
    hole_pair sp[geometry::MAX_PAIRS];
    // The radii dwarf the circle at both scales, so all three pairs overlap: holes 0 and 1 by
    // nearly 2e160 + 1.5e160 = 3.5e160, the worst.
    const int hn = geometry::find_overlaps(h.nholes, h.d, h.x, h.y, 0.0, hp);
    const int sn = geometry::find_overlaps(s.nholes, s.d, s.x, s.y, 0.0, sp);
    ASSERT_EQ(hn, sn);
    ASSERT_EQ(hn, 3);
    for (int k = 0; k < hn; k++) {
        EXPECT_EQ(hp[k].i, sp[k].i);
        EXPECT_EQ(hp[k].j, sp[k].j);
        EXPECT_NEAR(hp[k].by / 1e150, sp[k].by, sp[k].by * 1e-12) << "pair " << k;
    }
    EXPECT_EQ(geometry::worst_overlap(hp, hn), geometry::worst_overlap(sp, sn));
}

// One ring of up to four holes with the result expected of it; first is compared only when count
// is above zero.
struct OverlapCase {
    const char* why;
    int n;
    double d[4], x[4], y[4];
    // The comparison is strict: radii 1 and 1 at a distance of 1.5 overlap by 0.5, which a limit
    // of 0.5 leaves out and 0.4375 lets in.
    double limit;
    int count;              // pairs found
    hole_pair first;        // the first pair found, when there is one
    int worst;              // index of the worst pair, -1 for none
};
const OverlapCase OVERLAP_CASES[] = {
    {"no hole", 0, {}, {}, {}, 0.0, 0, {}, -1},
    {"one hole overlaps nothing", 1, {5.0}, {0.0}, {0.0}, 0.0, 0, {}, -1},
    {"holes that touch do not overlap", 2, {2.0, 2.0}, {0.0, 2.0}, {0.0, 0.0}, 0.0, 0, {}, -1},
    {"an overlap must exceed the limit", 2, {2.0, 2.0}, {0.0, 1.5}, {0.0, 0.0}, 0.5, 0, {}, -1},
    {"just beyond the limit", 2, {2.0, 2.0}, {0.0, 1.5}, {0.0, 0.0}, 0.4375, 1, {0, 1, 0.5}, 0},
    // hole 2 sits beside hole 0, across the ring from hole 1
    {"non-neighbours that overlap", 3, {1.0, 1.0, 1.0}, {0.0, 10.0, 0.5}, {0.0, 0.0, 0.0}, 0.0, 1, {0, 2, 0.5}, 0},
    // (0,1) and (0,2) both overlap by 1; (1,2) only touch
    {"a tie names the first pair", 3, {2.0, 2.0, 2.0}, {0.0, 1.0, -1.0}, {0.0, 0.0, 0.0}, 0.0, 2, {0, 1, 1.0}, 0},
    // (0,1) by 2 - 1.5, (0,2) by 3 - 2.12, (1,2) by 3 - 1.5: the last is worst
    {"the largest wins wherever it stands", 3, {2.0, 2.0, 4.0}, {0.0, 1.5, 1.5}, {0.0, 0.0, 1.5}, 0.0, 3, {0, 1, 0.5}, 2},
};

TEST(FindOverlaps, Table)
{
    for (const OverlapCase& c : OVERLAP_CASES) {
        hole_pair pairs[geometry::MAX_PAIRS];
        const int n = geometry::find_overlaps(c.n, c.d, c.x, c.y, c.limit, pairs);
        ASSERT_EQ(n, c.count) << c.why;
        // With no pair found, pairs holds nothing to read; worst_overlap is still called with a
        // count of 0 and must answer -1.
        if (n > 0) {
            EXPECT_EQ(pairs[0].i, c.first.i) << c.why;
            EXPECT_EQ(pairs[0].j, c.first.j) << c.why;
            EXPECT_EQ(pairs[0].by, c.first.by) << c.why;
        }
        EXPECT_EQ(geometry::worst_overlap(pairs, n), c.worst) << c.why;
    }
}

TEST(FindOverlaps, AFullTableOfOneSpotFillsEveryPair)
{
    // Static storage starts at zero, so every centre lies on the origin, and with diameters of 1
    // each pair overlaps by exactly 1.
    static double d[data::MAX_HOLES], x[data::MAX_HOLES], y[data::MAX_HOLES];
    for (double& v : d)
        v = 1.0;
    static hole_pair pairs[geometry::MAX_PAIRS];
    ASSERT_EQ(geometry::find_overlaps(data::MAX_HOLES, d, x, y, 0.0, pairs), geometry::MAX_PAIRS);
    // Pairs come with i below j and j running fastest, so the last is made of the last two holes.
    EXPECT_EQ(pairs[geometry::MAX_PAIRS - 1].i, data::MAX_HOLES - 2);
    EXPECT_EQ(pairs[geometry::MAX_PAIRS - 1].j, data::MAX_HOLES - 1);
    // All pairs tie, and a tie goes to the first.
    EXPECT_EQ(geometry::worst_overlap(pairs, geometry::MAX_PAIRS), 0);
}

}  // namespace
