// Work coordinates: the report's points turned about the bolt circle's
// centre, then moved.
#include <cmath>

#include <gtest/gtest.h>

#include "part/part.h"

namespace {

// f gives the offset in x and y, then the turn in degrees, counterclockwise: 90 takes (50, 0) to
// (0, 50).
struct WorkCase {
    const char* why;
    part::frame f;
    double x, y;            // the report's point
    double wx, wy;          // where it goes
    double tol;             // 0: bit for bit
};

// The row with a quarter turn and an offset tells the order: (-26.4461, 42.4335) turns to
// (-42.4335, -26.4461) and moves to (-32.4335, -31.4461). Moved first, it would end at (-37.4335,
// -16.4461).
const WorkCase WORK_CASES[] = {
    {"the report's own frame", part::REPORT_FRAME, -26.4461, 42.4335, -26.4461, 42.4335, 0.0},
    {"a quarter turn is exact", {0.0, 0.0, 90.0}, 50.0, 0.0, 0.0, 50.0, 0.0},
    {"a quarter turn of a point off the axes", {0.0, 0.0, 90.0}, -26.4461, 42.4335, -42.4335, -26.4461, 0.0},
    {"a half turn", {0.0, 0.0, 180.0}, -22.0242, -44.888, 22.0242, 44.888, 0.0},
    {"a quarter turn back", {0.0, 0.0, -90.0}, 50.0, 0.0, 0.0, -50.0, 0.0},
    {"five quarter turns are one", {0.0, 0.0, 450.0}, 50.0, 0.0, 0.0, 50.0, 0.0},
    // 50 (cos 30, sin 30) = (25 sqrt 3, 25)
    {"thirty degrees", {0.0, 0.0, 30.0}, 50.0, 0.0, 43.30127018922193, 25.0, 1e-12},
    {"an offset centre", {10.0, -5.0, 0.0}, 50.0, 0.0, 60.0, -5.0, 0.0},
    // turned first, about the bolt circle's centre, then moved
    {"a quarter turn and an offset", {10.0, -5.0, 90.0}, -26.4461, 42.4335, -32.4335, -31.4461, 1e-12},
    {"thirty degrees and an offset", {100.0, 200.0, 30.0}, 0.0, 50.0, 75.0, 243.30127018922193, 1e-12},
};

TEST(ToWork, TurnsThenMoves)
{
    for (const WorkCase& c : WORK_CASES) {
        double wx = 0.0;
        double wy = 0.0;
        part::to_work(&c.f, c.x, c.y, &wx, &wy);
        // In doubles the cosine of pi/2 comes out near 6e-17, not 0, so these rows hold only if
        // to_work gets an exact 0 and 1 for quarter turns.
        if (c.tol == 0.0) {
            EXPECT_EQ(wx, c.wx) << c.why;
            EXPECT_EQ(wy, c.wy) << c.why;
        } else {
            EXPECT_NEAR(wx, c.wx, c.tol) << c.why;
            EXPECT_NEAR(wy, c.wy, c.tol) << c.why;
        }
    }
}

TEST(ToWork, TheReportsNegativeZeroStays)
{
    // a residue written "-0.0000" is drawn as the report wrote it
    double wx = 1.0;
    double wy = 1.0;
    // Adding an offset of 0.0 to -0.0 gives +0.0, so a plain turn and move would lose the sign.
    // The table above cannot show it, as == takes the two zeros for equal.
    part::to_work(&part::REPORT_FRAME, -0.0, -0.0, &wx, &wy);
    EXPECT_TRUE(std::signbit(wx));
    EXPECT_TRUE(std::signbit(wy));
}

struct AngleCase {
    double turn_deg;
    double angle_deg;
    double want;
    const char* why;
};

// 90 + 306.0504 = 396.0504, less a turn is 36.0504. For -1e-17, adding 360 gives exactly 360, as
// doubles there are about 6e-14 apart, and the answer has to be 0.
const AngleCase ANGLE_CASES[] = {
    {0.0, 306.0504, 306.0504, "no turn: the report's own, bit for bit"},
    {0.0, 720.5, 720.5, "even one beyond a turn"},
    {90.0, 306.0504, 36.0504, "past 360, round to the start"},
    {-90.0, 47.637, 317.637, "below 0, up by a turn"},
    {-47.637, 47.637, 0.0, "onto the x axis exactly"},
    {-1e-17, 0.0, 0.0, "a hair below 0 that a turn up would round to 360 itself"},
    {720.0, 10.0, 10.0, "whole turns"},
};

TEST(WorkAngle, TurnedFromZeroUpToAFullTurn)
{
    const part::frame f = {0.0, 0.0, 0.0};
    for (const AngleCase& c : ANGLE_CASES) {
        part::frame w = f;
        w.angle_deg = c.turn_deg;
        const double a = part::work_angle(&w, c.angle_deg);
        EXPECT_NEAR(a, c.want, 1e-9) << c.why;
        // With no turn the angle comes back as it is, so 720.5 may stay above 360. In the other
        // rows it must lie from 0 up to, but not at, 360, which the tolerance alone would not
        // hold.
        if (c.turn_deg != 0.0) {
            EXPECT_GE(a, 0.0) << c.why;
            EXPECT_LT(a, 360.0) << c.why;
        }
    }
}

}  // namespace
