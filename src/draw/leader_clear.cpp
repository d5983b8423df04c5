#include <algorithm>
#include <cmath>

#include "draw/sheet.h"

namespace draw {

namespace {

constexpr double LEADER_CLEAR_MM = 0.2;    // a leader passes this close to a text or a hole
constexpr double ALONG_MM = 0.3;            // a leader this near a line at two of its quarters runs along it
constexpr double QUARTER = 0.25;

// Returns the distance from (x, y) to the segment s.
double distance_to(const seg* s, double x, double y)
{
    const double dx = s->x1 - s->x0;
    const double dy = s->y1 - s->y0;
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0.0 ? std::clamp(((x - s->x0) * dx + (y - s->y0) * dy) / len2, 0.0, 1.0) : 0.0;
    return length_of(x - (s->x0 + t * dx), y - (s->y0 + t * dy));
}

}  // namespace

bool leader_clear(const scene* sc, const seg* l, int own)
{
    const box around = {std::min(l->x0, l->x1), std::min(l->y0, l->y1), std::max(l->x0, l->x1), std::max(l->y0, l->y1)};
    for (int id : near_box(sc, &around, ALONG_MM)) {
        const std::size_t k = static_cast<std::size_t>(id / ID_KINDS);
        if (id % ID_KINDS == ID_BOX && segment_meets_box(l, &sc->boxes[k], LEADER_CLEAR_MM))
            return false;
        if (id % ID_KINDS == ID_DISC && own != ANY_HOLE && static_cast<int>(k) != own
            && distance_to(l, sc->discs[k].x, sc->discs[k].y) < sc->discs[k].r + LEADER_CLEAR_MM)
            return false;
        if (id % ID_KINDS != ID_SEG)
            continue;
        // it may cross a line, not run along one
        int near = 0;
        for (int q = 1; q <= 3; q++) {
            const double t = q * QUARTER;
            near += distance_to(&sc->segs[k], l->x0 + t * (l->x1 - l->x0), l->y0 + t * (l->y1 - l->y0)) < ALONG_MM;
        }
        if (near >= 2)
            return false;
    }
    return true;
}

}  // namespace draw
