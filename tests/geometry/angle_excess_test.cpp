/*
 * Pins down geometry::angle_excess through the fixture's excess(): the degrees that the holes and
 * their gaps take up on a circle of radius R, less 360, so zero means the ring just closes. A hole
 * of diameter d takes 2 asin(d / 2R), held at a half circle once d reaches 2R, and each hole
 * brings one gap of spacing / R radians. Many checks compare doubles exactly, so even a reordering
 * of the arithmetic can fail them.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "geometry_fixture.h"

namespace {

constexpr double HALF_CIRCLE_CLAMPED = 179.9999999999996;   // asin(1) * 360/pi as the doubles give it

TEST(AngleExcess, EightHolesWorkedExample)
{
    // At R = 1 a hole takes 2 asin(0.25) = 28.955 degrees and its gap 5.730; eight times 34.685 is
    // 277.477, less 360 gives -82.523.
    trial t;
    t = equal_ring(8, 0.5, 0.1);
    EXPECT_EQ(excess(t, 1.0), -82.523181414656);
    EXPECT_EQ(excess(t, 0.2), 1309.1831180523257);      // every hole clamped
    EXPECT_EQ(excess(t, 1000.0), -359.7249802559499);    // about -359.72498025595
    EXPECT_EQ(excess(t, -1.0), -637.4768185853441);
    // the ring closes between these two radii
    EXPECT_GT(excess(t, 0.7755198144), 0.0);
    EXPECT_LT(excess(t, 0.7755198145), 0.0);
}

TEST(AngleExcess, EmptyTableIsMinusAFullCircle)
{
    trial t;
    for (double sp : {0.0, 0.1, -5.0, 1e6}) {
        t = ring_of({}, sp);
        for (double r : {1e-6, 0.5, 1000.0, -3.0})
            EXPECT_EQ(excess(t, r), -360.0) << "spacing " << sp << ", R " << r;
    }
}

TEST(AngleExcess, HoleAsWideAsTheCircleTakesAHalfCircle)
{
    trial t;
    const double radius_of_hole = 2.5;
    for (double d : {5.0, 7.0, 1e300}) {    // q = 1 exactly, then beyond
        t = ring_of({d}, 0.0);
        EXPECT_EQ(excess(t, radius_of_hole), HALF_CIRCLE_CLAMPED - 360.0) << "diameter " << d;
    }
    // two clamped holes with zero spacing close to within rounding
    t = ring_of({1.0, 1.0}, 0.0);
    EXPECT_EQ(excess(t, 0.5), 2 * HALF_CIRCLE_CLAMPED - 360.0);
    EXPECT_LT(std::fabs(excess(t, 0.5)), 1e-12);
}

TEST(AngleExcess, OneHoleWithoutSpacingNeverCloses)
{
    trial t;
    t = ring_of({1.0}, 0.0);
    for (double r : {1e-9, 0.5, 0.51, 2.0, 1000.0}) {
        EXPECT_LE(excess(t, r), -180.0 + 1e-9) << "R " << r;
        EXPECT_GT(excess(t, r), -360.0) << "R " << r;
    }
}

TEST(AngleExcess, ZeroHoleAddsOnlyItsGap)
{
    trial t;
    // gap angle at R = 2 for a spacing of 1: 57.295779513082195 / 2 degrees
    t = ring_of({0.0}, 1.0);
    EXPECT_EQ(excess(t, 2.0), 57.295779513082195 / 2.0 - 360.0);
}

TEST(AngleExcess, NegativeRadiusMirrorsThePositiveOne)
{
    trial t;
    t = equal_ring(8, 0.5, 0.1);
    // Both angles change sign with R but the 360 does not: at R = -1, -277.477 - 360 = -637.477.
    for (double r : {0.2, 1.0, 7.5})
        EXPECT_DOUBLE_EQ(excess(t, -r), -720.0 - excess(t, r)) << "R " << r;
}

TEST(AngleExcess, OrderOfHolesDoesNotMatter)
{
    trial t;
    t = ring_of({1.0, 2.0, 3.5, 0.25}, 0.3);
    const double forward = excess(t, 3.0);
    t = ring_of({0.25, 3.5, 2.0, 1.0}, 0.3);
    EXPECT_NEAR(excess(t, 3.0), forward, 1e-12);
}

}  // namespace
