#include <algorithm>
#include <cmath>

#include "draw/sheet.h"

namespace draw {

namespace {

// Returns the distance from (x, y) to the nearest point of b, 0 inside it.
double nearest(const box* b, double x, double y)
{
    const double dx = std::max({b->x0 - x, 0.0, x - b->x1});
    const double dy = std::max({b->y0 - y, 0.0, y - b->y1});
    return length_of(dx, dy);
}

// Returns the distance from (x, y) to the farthest corner of b.
double farthest(const box* b, double x, double y)
{
    return length_of(std::max(x - b->x0, b->x1 - x), std::max(y - b->y0, b->y1 - y));
}

}  // namespace

bool box_clear(const scene* sc, const box* b)
{
    // a ring crosses the box when the box reaches both inside and outside it
    for (const circle_at& c : sc->rings)
        if (nearest(b, c.x, c.y) < c.r + CLEAR_MM && farthest(b, c.x, c.y) > c.r - CLEAR_MM)
            return false;
    for (int id : near_box(sc, b, std::max(CLEAR_MM, sc->text_gap))) {
        const std::size_t k = static_cast<std::size_t>(id / ID_KINDS);
        if (id % ID_KINDS == ID_DISC) {
            const circle_at& c = sc->discs[k];
            if (nearest(b, c.x, c.y) < c.r + CLEAR_MM)
                return false;
        } else if (id % ID_KINDS == ID_SEG) {
            if (segment_meets_box(&sc->segs[k], b, CLEAR_MM))
                return false;
        } else {
            const box& o = sc->boxes[k];
            if (b->x0 < o.x1 + sc->text_gap && o.x0 < b->x1 + sc->text_gap && b->y0 < o.y1 + CLEAR_MM
                && o.y0 < b->y1 + CLEAR_MM)
                return false;
        }
    }
    return true;
}

}  // namespace draw
