#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "geometry_fixture.h"

namespace {

// Returns v as the report writes it.
std::string four(double v)
{
    char t[64];
    std::snprintf(t, sizeof t, "%.4f", v);
    return t;
}

TEST(Place, ThreeHolesWorkedExample)
{
    // radius 50; half-widths 5.739170, 11.536959, 5.739170 degrees; the
    // spare angle 313.969400 degrees shared by three gaps of 91.329996
    const trial t = ring_of({10.0, 20.0, 10.0}, 0.1);
    const geometry::layout p = geometry::place(&t.holes, 100.0);
    EXPECT_EQ(p.bcd, 100.0);
    EXPECT_EQ(p.nholes, 3);
    EXPECT_EQ(four(p.spacing), "91.3300");
    EXPECT_EQ(p.x[0], 50.0);
    EXPECT_EQ(p.angle_deg[0], 0.0);
    const char* const x[] = {"50.0000", "-26.4461", "-22.0242"};
    const char* const y[] = {"0.0000", "42.4335", "-44.8880"};
    const char* const a[] = {"0.0000", "121.9326", "243.8652"};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(p.d[i], t.holes.d[i]) << "hole " << i;
        EXPECT_EQ(four(p.x[i]), x[i]) << "hole " << i;
        EXPECT_EQ(four(p.y[i]), y[i]) << "hole " << i;
        EXPECT_EQ(four(p.angle_deg[i]), a[i]) << "hole " << i;
    }
    // bcd + the largest hole, then two actual spacings more
    EXPECT_EQ(p.min_stock, 120.0);
    EXPECT_EQ(four(p.rec_stock), "302.6600");
}

struct PlaceCase {
    std::initializer_list<double> holes;
    double bcd;
    const char* spacing;    // the actual spacing, four decimals
    const char* rec_stock;
    const char* why;
};

const PlaceCase PLACE_CASES[] = {
    // 5 * (2 pi - 2 asin(0.1)) = 31.4159265 - 1.0016742
    {{1.0}, 10.0, "30.4143", "71.8285", "one hole: the rest of the circle is its gap"},
    // 5 * pi/180 * (360 - 179.9999999999996) = 15.70796...
    {{20.0}, 10.0, "15.7080", "61.4159", "a hole wider than the circle takes a half circle"},
};

TEST(Place, ActualSpacingAndStock)
{
    for (const PlaceCase& c : PLACE_CASES) {
        const trial t = ring_of(c.holes, 0.1);
        const geometry::layout p = geometry::place(&t.holes, c.bcd);
        EXPECT_EQ(four(p.spacing), c.spacing) << c.why;
        EXPECT_EQ(four(p.rec_stock), c.rec_stock) << c.why;
    }
}

TEST(Place, EqualHolesAtMultiplesOfTheirShareWithResiduesAsComputed)
{
    // pi/180 from 3.1415926535898 is a hair above the true value, so at 90
    // degrees the cosine and at 180 the sine come out a tiny negative
    const trial t = equal_ring(4, 1.0, 0.1);
    const geometry::layout p = geometry::place(&t.holes, 10.0);
    EXPECT_LT(p.x[1], 0.0);
    EXPECT_LT(p.y[2], 0.0);
    EXPECT_EQ(four(p.angle_deg[2]), "180.0000");
    EXPECT_EQ(four(p.angle_deg[3]), "270.0000");
}

struct SizesCase {
    std::initializer_list<double> holes;
    double min, max;
    const char* why;
};

const SizesCase SIZES_CASES[] = {
    {{0.5, 0.125, 0.6875}, 0.125, 0.6875, "the smallest and the largest"},
    {{1e-10, 0.0}, 0.0, 1e-9, "nothing above 1e-9: the largest stays at its start"},
    {{2e9, 1e9}, 1e9, 2e9, "nothing below 1e9: the smallest stays at its start"},
};

TEST(Place, HoleSizesStartBeyondAnyHole)
{
    for (const SizesCase& c : SIZES_CASES) {
        const trial t = ring_of(c.holes, 0.0);
        const geometry::sizes s = geometry::hole_sizes(&t.holes);
        EXPECT_EQ(s.min, c.min) << c.why;
        EXPECT_EQ(s.max, c.max) << c.why;
    }
}

}  // namespace
