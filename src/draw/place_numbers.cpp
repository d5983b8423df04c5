#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "draw/sheet.h"

namespace draw {

namespace {

constexpr double NUMBER_GAP_MM = 0.8;       // from a hole's edge to its number's box
constexpr int NUMBER_STEP_FIVES = 3;        // the turns tried about the hole, away from straight out:
constexpr int NUMBER_TURNS = 12;            // 15 degrees at a time, each way the whole way round
constexpr double EXTRA_MM[] = {0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.5, 12.5, 15.0};  // farther off
constexpr double TURN_COST_MM = 0.8;        // a step of turn weighs as much as this much farther off
constexpr double LEADER_FROM_MM = 10.0;      // a number this far beyond its place or more gets a leader:
                                            // nearer, staggered in rings, it still reads as its hole's
constexpr double MARCH_MM = 2.0;            // the last resort: steps straight out, so many at most
constexpr int NUMBER_MARCHES = 200;

struct attempt {
    int turns;              // steps of NUMBER_STEP_FIVES
    double extra;
};

// Returns the places to try about a hole, the nearest and straightest first.
std::vector<attempt> attempts()
{
    std::vector<attempt> a;
    for (double extra : EXTRA_MM)
        for (int k = -NUMBER_TURNS + 1; k <= NUMBER_TURNS; k++)
            a.push_back({k, extra});
    std::stable_sort(a.begin(), a.end(), [](const attempt& p, const attempt& q) {
        return p.extra + std::abs(p.turns) * TURN_COST_MM < q.extra + std::abs(q.turns) * TURN_COST_MM;
    });
    return a;
}

// Returns the number's spot when it stands dist from the centre (hx, hy)
// of a hole of radius r along (ux, uy), w by h: its box and the leader
// from the hole's edge to the box.
number_spot spot_at(double hx, double hy, double r, double ux, double uy, double dist, double w, double h)
{
    const double x = hx + ux * dist;
    const double y = hy + uy * dist;
    // where the line back to the hole leaves the box
    const double tx = ux != 0.0 ? w * geometry::HALF / std::fabs(ux) : std::numeric_limits<double>::infinity();
    const double ty = uy != 0.0 ? h * geometry::HALF / std::fabs(uy) : std::numeric_limits<double>::infinity();
    const double t = std::min(tx, ty);
    return {x, y, w, h, false, {hx + ux * r, hy + uy * r, x - ux * t, y - uy * t}};
}

box box_of(const number_spot* n)
{
    return {n->x - n->w * geometry::HALF, n->y - n->h * geometry::HALF, n->x + n->w * geometry::HALF,
            n->y + n->h * geometry::HALF};
}

// Returns the spot of hole i's number, w by h, at (hx, hy), radius r, its
// outward direction (ux, uy): the first place near it that is clear, with
// its leader when it stands off; else, in the straightest direction that
// has one, the nearest clear place farther out whose leader crosses no text
// (it may cross holes); as the last resort the first clear box straight
// out.
number_spot find_spot(const scene* sc, const std::vector<attempt>& tries, int i, double hx, double hy, double r,
                      double ux, double uy, double w, double h)
{
    for (const attempt& a : tries) {
        double dx, dy;
        turned(ux, uy, a.turns * NUMBER_STEP_FIVES, &dx, &dy);
        const double support = (std::fabs(dx) * w + std::fabs(dy) * h) * geometry::HALF;
        number_spot n = spot_at(hx, hy, r, dx, dy, r + NUMBER_GAP_MM + support + a.extra, w, h);
        const box b = box_of(&n);
        n.leader = a.extra >= LEADER_FROM_MM;
        if (sc->box_clear(&b) && (!n.leader || sc->leader_clear(&n.line, i)))
            return n;
    }
    // farther out: along each direction the first clear box; a leader that
    // crosses a text there would cross it farther out too
    const double far = r + NUMBER_GAP_MM + std::max(w, h) + EXTRA_MM[std::size(EXTRA_MM) - 1];
    for (int k = 0; k < 2 * NUMBER_TURNS; k++) {
        double dx, dy;
        turned(ux, uy, ((k + 1) / 2) * (k % 2 == 1 ? 1 : -1) * NUMBER_STEP_FIVES, &dx, &dy);
        for (int step = 1; step <= NUMBER_MARCHES; step++) {
            number_spot n = spot_at(hx, hy, r, dx, dy, far + step * MARCH_MM, w, h);
            const box b = box_of(&n);
            if (!sc->box_clear(&b))
                continue;
            n.leader = true;
            if (sc->leader_clear(&n.line, ANY_HOLE))
                return n;
            break;
        }
    }
    number_spot n = spot_at(hx, hy, r, ux, uy, far, w, h);
    for (int step = 1; step <= NUMBER_MARCHES; step++) {
        n = spot_at(hx, hy, r, ux, uy, far + step * MARCH_MM, w, h);
        const box b = box_of(&n);
        if (sc->box_clear(&b))
            break;
    }
    n.leader = true;
    return n;
}

}  // namespace

std::vector<number_spot> place_numbers(const part_view* v, double size, scene* sc)
{
    const std::vector<attempt> tries = attempts();
    std::vector<number_spot> spots(static_cast<std::size_t>(v->r->nholes));
    for (int i = 0; i < v->r->nholes; i++) {
        double hx;
        double hy;
        view_at(v, v->r->x[i], v->r->y[i], &hx, &hy);
        const double len = length_of(hx, hy);
        const double ux = len > 0.0 ? hx / len : 0.0;     // a hole on the centre: its number above it
        const double uy = len > 0.0 ? hy / len : -1.0;
        const double w = text_width(std::to_string(i).c_str(), size, false);
        const double h = (ASCENT + DESCENT) * size;
        const number_spot n = find_spot(sc, tries, i, hx, hy, v->r->d[i] * geometry::HALF * v->s, ux, uy, w, h);
        sc->add_box(box_of(&n));
        if (n.leader)
            sc->add_seg(n.line);
        spots[static_cast<std::size_t>(i)] = n;
    }
    return spots;
}

}  // namespace draw
