/*
 * Turns one hole's numbers into table text, its position and angle first taken into the work frame
 * f.
 */
#include "draw/draw.h"
#include "text/text.h"

namespace draw {

namespace {

constexpr const char* FULL_TURN = "360.0000";   // an angle just short of it, rounded
constexpr const char* NO_TURN = "0.0000";
constexpr const char* NO_WEB = "none";          // one hole has no neighbour

}  // namespace

hole_row hole_row_of(const geometry::layout* r, const part::frame* f, int i)
{
    double x;
    double y;
    part::to_work(f, r->x[i], r->y[i], &x, &y);
    hole_row row = {std::to_string(i), text::format("%.4f", r->d[i]), text::format("%.4f", x),
                    text::format("%.4f", y), text::format("%.4f", part::work_angle(f, r->angle_deg[i])),
                    r->nholes > 1 ? text::format("%.4f", part::web_after(r, i)) : NO_WEB};
    // Rounding lifts an angle such as 359.99996 to 360.0000, which in a turned frame is written as
    // 0.0000.
    if (f->angle_deg != 0.0 && row.angle == FULL_TURN)
        row.angle = NO_TURN;
    return row;
}

}  // namespace draw
