// The layout's own arithmetic: turns and lengths that no C library has a
// say in, and what a text must keep clear of.
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "draw/draw.h"

namespace {

// turn_of takes an angle in steps of 5 degrees, 18 to a quarter and 72 to a circle, and returns
// its cosine and sine.
TEST(TurnOf, ExactQuartersAndWholeCircles)
{
    // clang-format off
    const struct { int fives; double c, s; const char* why; } quarters[] = {
        {0, 1.0, 0.0, "none"}, {18, 0.0, 1.0, "a quarter"}, {36, -1.0, 0.0, "a half"}, {54, 0.0, -1.0, "three"},
        {-18, 0.0, -1.0, "a quarter back"}, {72, 1.0, 0.0, "a whole turn"}, {6, std::sqrt(3.0) / 2, 0.5, "30 degrees"},
    };
    // clang-format on
    for (const auto& q : quarters) {
        // Exact equality on purpose: the library's cosine of a rounded 90 degrees is about 6e-17,
        // not 0.
        EXPECT_EQ(draw::turn_of(q.fives).c, q.c) << q.why;
        EXPECT_EQ(draw::turn_of(q.fives).s, q.s) << q.why;
    }
    // Runs past 72 in both directions, so that reducing to one turn is tried for negative steps
    // too.
    for (int k = -100; k <= 100; k++) {
        const draw::turn t = draw::turn_of(k);
        // 4e-16 is not quite two steps of a double at 1, room for the rounding of the squares and
        // their sum.
        EXPECT_NEAR(t.c * t.c + t.s * t.s, 1.0, 4e-16) << k << " steps";
        EXPECT_EQ(t.c, draw::turn_of(k + 72).c) << k << " steps and a turn";
        // A sine of 0 passes as well, since 0.0 and -0.0 compare equal.
        EXPECT_EQ(t.s, -draw::turn_of(-k).s) << k << " steps either way";
    }
    // against the library's own within a turn, whose argument in radians
    // is itself rounded
    for (int k = 0; k < 72; k++) {
        EXPECT_NEAR(draw::turn_of(k).c, std::cos(k * 5.0 * std::numbers::pi / 180.0), 1e-15) << k << " steps";
        EXPECT_NEAR(draw::turn_of(k).s, std::sin(k * 5.0 * std::numbers::pi / 180.0), 1e-15) << k << " steps";
    }
}

// The gap from the last hole round to the first counts too: holes at 10 and 190 leave 180 both
// ways, holes at 0 and 170 leave 170 and 190. For seven holes 360 / 7 is rounded, so the gaps come
// out as 51.4286 or 51.4285 and must still pass as equal.
TEST(EquallySpaced, OneSizeAndEqualGapsToTheReportsRounding)
{
    // the holes' diameters and angles; the rest of a layout plays no part
    const struct {
        // Both vectors of a row need the same length, as the loop below counts by d and indexes
        // angle_deg with it.
        std::vector<double> d, angle_deg;
        bool want;
        const char* why;
    } rows[] = {
        {{0.5, 0.5, 0.5}, {0.0, 120.0, 240.0}, true, "three equal holes a third of a turn apart"},
        {{0.5, 0.5, 0.5}, {0.0, 120.0001, 240.0}, true, "one angle off by the report's last digit"},
        {{0.5, 0.5, 0.5}, {0.0, 120.0002, 240.0}, false, "off by two of them"},
        {{0.5, 0.5, 0.6}, {0.0, 120.0, 240.0}, false, "one hole of another size"},
        {{6.0, 6.0, 6.0, 6.0, 6.0, 6.0, 6.0}, {0.0, 51.4286, 102.8571, 154.2857, 205.7143, 257.1429, 308.5714}, true, "seven holes, every angle rounded"},
        {{0.5, 0.5}, {10.0, 190.0}, true, "two opposite holes, hole 0 not at 0"},
        {{0.5, 0.5}, {0.0, 170.0}, false, "two holes that leave a larger gap one way"},
        {{0.5}, {0.0}, false, "one hole has no spacing"},
    };
    for (const auto& row : rows) {
        // Zeroed first, so the fields that a row does not set have a known value.
        geometry::layout r = {};
        r.nholes = static_cast<int>(row.d.size());
        for (int i = 0; i < r.nholes; i++) {
            r.d[i] = row.d[static_cast<std::size_t>(i)];
            r.angle_deg[i] = row.angle_deg[static_cast<std::size_t>(i)];
        }
        EXPECT_EQ(draw::equally_spaced(&r), row.want) << row.why;
    }
}

TEST(LengthOf, ScaledSoThatNoSquareOverflows)
{
    EXPECT_EQ(draw::length_of(3.0, 4.0), 5.0);
    EXPECT_EQ(draw::length_of(-3.0, 0.0), 3.0);
    EXPECT_EQ(draw::length_of(0.0, 0.0), 0.0);
    // Within a few units in the last place, as scaling by the larger side may round; the results
    // above are exact.
    EXPECT_DOUBLE_EQ(draw::length_of(3e300, 4e300), 5e300) << "3e300 squared is beyond a double";
    EXPECT_DOUBLE_EQ(draw::length_of(3e-300, 4e-300), 5e-300) << "and 3e-300 squared below the least";
    EXPECT_TRUE(std::isinf(draw::length_of(INFINITY, 1.0)));
}

TEST(SegmentMeetsBox, ByHand)
{
    // Left, bottom, right, top.
    const draw::box b = {0.0, 0.0, 2.0, 1.0};
    // clang-format off
    const struct { draw::seg s; double clear; bool meets; const char* why; } rows[] = {
        {{-1.0, 0.5, 3.0, 0.5}, 0.0, true, "straight through"},
        {{1.0, 0.5, 1.5, 0.6}, 0.0, true, "inside it"},
        {{-0.1, -1.0, -0.1, 3.0}, 0.0, false, "beside it, 0.1 off"},
        {{-0.1, -1.0, -0.1, 3.0}, 0.2, true, "beside it, within the clearance"},
        {{-1.0, -1.0, -0.1, 3.0}, 0.2, false, "slanting away: within 0.2 across only above and below it"},
        {{-1.0, 2.0, 3.0, 1.5}, 0.0, false, "above it, slanting"},
        {{2.5, -1.0, 3.5, 2.0}, 0.0, false, "past its corner"},
        {{3.0, 0.0, 0.0, 3.0}, 0.0, true, "across its corner, from x 2 to 3"},
        {{5.0, 5.0, 5.0, 5.0}, 0.0, false, "a point away from it"},
    };
    // clang-format on
    for (const auto& row : rows)
        EXPECT_EQ(draw::segment_meets_box(&row.s, &b, row.clear), row.meets) << row.why;
}

// A disc is solid and a ring is its outline alone: the box about (0, 2) is refused for lying
// inside the hole of radius 5, while the first row's box lies inside the ring of radius 20 and is
// clear.
TEST(BoxClear, HolesCirclesLinesAndTexts)
{
    draw::scene sc(1.5);
    sc.add_disc({0.0, 0.0, 5.0});
    sc.add_ring({0.0, 0.0, 20.0});
    sc.add_seg({-30.0, 0.0, 30.0, 0.0});
    // The text that the last three rows are held against. A gap of 0.6 is too little beside it and
    // enough above it, so a text needs more room along its line than across.
    sc.add_box({10.0, 10.0, 12.0, 12.0});
    // clang-format off
    const struct { draw::box b; bool clear; const char* why; } rows[] = {
        {{6.0, 1.0, 8.0, 3.0}, true, "clear of all of it"},
        {{4.0, 1.0, 6.0, 3.0}, false, "on the hole's edge"},
        {{-1.0, 1.0, 1.0, 3.0}, false, "inside the hole"},
        {{18.0, 1.0, 22.0, 3.0}, false, "across the ring"},
        {{6.0, -1.0, 8.0, 1.0}, false, "on the line"},
        {{6.0, 0.3, 8.0, 2.0}, false, "within the clearance of the line"},
        {{12.6, 10.0, 14.0, 12.0}, false, "beside the text, nearer than its word gap"},
        {{13.6, 10.0, 15.0, 12.0}, true, "beside it, a word gap away"},
        {{10.0, 12.6, 12.0, 14.0}, true, "above it, clear by more than CLEAR_MM"},
    };
    // clang-format on
    for (const auto& row : rows)
        EXPECT_EQ(sc.box_clear(&row.b), row.clear) << row.why;
    // far beyond the squares of the grid, still held against what is there
    sc.add_box({1e15, 1e15, 1e15 + 2.0, 1e15 + 2.0});
    // Doubles near 1e15 are 0.125 apart, so these corners are exact and the two boxes overlap by 1
    // each way.
    const draw::box far = {1e15 + 1.0, 1e15 + 1.0, 1e15 + 3.0, 1e15 + 3.0};
    EXPECT_FALSE(sc.box_clear(&far));
}

}  // namespace
