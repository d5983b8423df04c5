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
constexpr double NEARER_MM = 0.5;           // a number without a leader stands this much nearer its own
                                            // hole than any other
constexpr double LEADER_LEAST_MM = 1.5;     // a leader shorter than this is not seen as one
constexpr double FAN_SLACK_MM = 0.25;       // a fan's numbers: beyond the clearances, this to spare
constexpr double FAN_LEADER_MM = 0.5;       // and from a number to its neighbours' leaders
constexpr double FAN_LEAST_CHORD = 0.01;    // directions nearer than this are spread as if this far apart
constexpr int FAN_TURN = 3;                 // the rings of a fan, taken in turn
constexpr int FAN_RINGS = 6;                // the rings a number of the fan tries, each FAN_TURN on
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

// Returns true when (x, y) stands nearer the outline of hole i of holes
// than any other's, by NEARER_MM at least: a number there reads as hole
// i's without a leader.
bool nearest_own(const std::vector<circle_at>& holes, int i, double x, double y)
{
    const circle_at& own = holes[static_cast<std::size_t>(i)];
    const double mine = length_of(x - own.x, y - own.y) - own.r;
    for (std::size_t j = 0; j < holes.size(); j++)
        if (static_cast<int>(j) != i && length_of(x - holes[j].x, y - holes[j].y) - holes[j].r < mine + NEARER_MM)
            return false;
    return true;
}

// Returns the spot of hole i's number, w by h, its outward direction (ux,
// uy): the first place near it that is clear and nearer hole i than any
// other, or clear with a leader that is; else, in the straightest direction
// that has one, the nearest clear place farther out whose leader is clear;
// as the last resort the first clear box straight out.
number_spot find_spot(const scene* sc, const std::vector<attempt>& tries, const std::vector<circle_at>& holes,
                      int i, double ux, double uy, double w, double h, bool packed, bool* clean)
{
    const circle_at& c = holes[static_cast<std::size_t>(i)];
    for (const attempt& a : tries) {
        double dx, dy;
        turned(ux, uy, a.turns * NUMBER_STEP_FIVES, &dx, &dy);
        const double support = (std::fabs(dx) * w + std::fabs(dy) * h) * geometry::HALF;
        number_spot n = spot_at(c.x, c.y, c.r, dx, dy, c.r + NUMBER_GAP_MM + support + a.extra, w, h);
        const box b = box_of(&n);
        if (!sc->box_clear(&b))
            continue;
        // packed, as a ring too dense for a fan on its sheet is, a number
        // stands near its hole without a leader as it always could
        n.leader = a.extra >= LEADER_FROM_MM || (!packed && !nearest_own(holes, i, n.x, n.y));
        const double reach = length_of(n.line.x1 - n.line.x0, n.line.y1 - n.line.y0);
        if (!n.leader || (reach >= LEADER_LEAST_MM && sc->leader_clear(&n.line, i, packed ? LEADER_MAY_CROSS : 0)))
            return n;
    }
    // farther out: along each direction the first clear box; a leader that
    // crosses something there would cross it farther out too. Packed about
    // holes too close for that, as before a fan, its leader may cross holes
    // and leaders, not texts
    const double far = c.r + NUMBER_GAP_MM + std::max(w, h) + EXTRA_MM[std::size(EXTRA_MM) - 1];
    for (int k = 0; k < 2 * NUMBER_TURNS; k++) {
        double dx, dy;
        turned(ux, uy, ((k + 1) / 2) * (k % 2 == 1 ? 1 : -1) * NUMBER_STEP_FIVES, &dx, &dy);
        for (int step = 1; step <= NUMBER_MARCHES; step++) {
            number_spot n = spot_at(c.x, c.y, c.r, dx, dy, far + step * MARCH_MM, w, h);
            const box b = box_of(&n);
            if (!sc->box_clear(&b))
                continue;
            n.leader = true;
            *clean = *clean && !packed;
            if (packed ? sc->leader_clear(&n.line, ANY_HOLE, LEADER_MAY_CROSS) : sc->leader_clear(&n.line, i))
                return n;
            break;
        }
    }
    number_spot n = spot_at(c.x, c.y, c.r, ux, uy, far, w, h);
    for (int step = 1; step <= NUMBER_MARCHES; step++) {
        n = spot_at(c.x, c.y, c.r, ux, uy, far + step * MARCH_MM, w, h);
        const box b = box_of(&n);
        if (sc->box_clear(&b))
            break;
    }
    n.leader = true;
    *clean = false;
    return n;
}

// Returns the holes of v as the paper shows them.
std::vector<circle_at> holes_of(const part_view* v)
{
    std::vector<circle_at> holes(static_cast<std::size_t>(v->r->nholes));
    for (int i = 0; i < v->r->nholes; i++) {
        circle_at& c = holes[static_cast<std::size_t>(i)];
        view_at(v, v->r->x[i], v->r->y[i], &c.x, &c.y);
        c.r = v->r->d[i] * geometry::HALF * v->s;
    }
    return holes;
}

// Returns the directions of the holes from the centre, up for a hole on it.
std::vector<circle_at> directions_of(const std::vector<circle_at>& holes)
{
    std::vector<circle_at> u;
    for (const circle_at& c : holes) {
        const double len = length_of(c.x, c.y);
        u.push_back(len > 0.0 ? circle_at{c.x / len, c.y / len, 0.0} : circle_at{0.0, -1.0, 0.0});
    }
    return u;
}

// Returns the holes' indices in the order of their directions round the
// centre, starting along the x axis.
std::vector<int> round_order(const std::vector<circle_at>& u)
{
    std::vector<int> order(u.size());
    for (std::size_t k = 0; k < order.size(); k++)
        order[k] = static_cast<int>(k);
    const auto half = [](const circle_at& a) { return a.y > 0.0 || (a.y == 0.0 && a.x < 0.0); };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const circle_at& p = u[static_cast<std::size_t>(a)];
        const circle_at& q = u[static_cast<std::size_t>(b)];
        if (half(p) != half(q))
            return !half(p);
        return p.x * q.y - p.y * q.x > 0.0;
    });
    return order;
}

// Returns, by place in order round the centre, the radius of the first
// ring of a fan of numbers w by h at most, gap apart side by side, about
// holes in the directions u: beyond inner; far enough out that a number
// keeps clear of its neighbours' leaders, and of the numbers FAN_TURN on
// either way, in the ring with it. The most of those about each place, so
// that neighbours stand in rings of the same radii.
std::vector<double> fan_radii(const std::vector<circle_at>& u, const std::vector<int>& order, double w, double h,
                              double gap, double inner)
{
    const std::size_t n = order.size();
    const std::size_t turn = static_cast<std::size_t>(FAN_TURN);
    const auto dir = [&](std::size_t t) { return u[static_cast<std::size_t>(order[(t + n) % n])]; };
    const auto chord = [&](std::size_t t, std::size_t k) {
        const circle_at p = dir(t);
        const circle_at q = dir(t + k);
        return std::max(length_of(p.x - q.x, p.y - q.y), FAN_LEAST_CHORD);
    };
    std::vector<double> need(n);
    for (std::size_t t = 0; t < n; t++) {
        const circle_at d = dir(t);
        const double across = (std::fabs(d.y) * w + std::fabs(d.x) * h) * geometry::HALF;    // of a number
        const double out = (std::fabs(d.x) * w + std::fabs(d.y) * h) * geometry::HALF;
        const double apart = std::fabs(d.y) * gap + std::fabs(d.x) * CLEAR_MM;
        need[t] = inner + out + CLEAR_MM;
        if (n > 1)
            need[t] = std::max(need[t], (across + FAN_LEADER_MM) / std::min(chord(t, 1), chord(t, n - 1)));
        if (n > 2 * turn)
            need[t] = std::max(need[t], (2.0 * across + apart + FAN_SLACK_MM) / std::min(chord(t, turn), chord(t, n - turn)));
    }
    std::vector<double> r(n);
    for (std::size_t t = 0; t < n; t++) {
        r[t] = need[t];
        for (std::size_t k = 1; k < turn && k < n; k++)
            r[t] = std::max({r[t], need[(t + k) % n], need[(t + n - k) % n]});
    }
    return r;
}

}  // namespace

std::vector<number_spot> place_numbers(const part_view* v, double size, bool packed, scene* sc, bool* clean)
{
    const std::vector<attempt> tries = attempts();
    const std::vector<circle_at> holes = holes_of(v);
    const std::vector<circle_at> u = directions_of(holes);
    std::vector<number_spot> spots(holes.size());
    *clean = true;
    for (int i = 0; i < v->r->nholes; i++) {
        const circle_at& d = u[static_cast<std::size_t>(i)];
        const double w = text_width(std::to_string(i).c_str(), size, false);
        const double h = (ASCENT + DESCENT) * size;
        const number_spot n = find_spot(sc, tries, holes, i, d.x, d.y, w, h, packed, clean);
        if (!*clean && !packed)
            break;          // the ring is for a fan: the rest would be thrown away
        sc->add_box(box_of(&n));
        if (n.leader)
            sc->add_leader(n.line);
        spots[static_cast<std::size_t>(i)] = n;
    }
    return spots;
}

std::vector<number_spot> fan_numbers(const part_view* v, double size, double gap, double inner, scene* sc,
                                     double* outer, bool* clean)
{
    const std::vector<circle_at> holes = holes_of(v);
    const std::vector<circle_at> u = directions_of(holes);
    const std::vector<int> order = round_order(u);
    const std::size_t n = holes.size();
    const double h = (ASCENT + DESCENT) * size;
    const double widest = text_width(std::to_string(n - 1).c_str(), size, false);
    const std::vector<double> first_ring = fan_radii(u, order, widest, h, gap, inner);
    const double pitch = std::max(widest + gap, h + CLEAR_MM) + FAN_SLACK_MM;
    const std::size_t turn = static_cast<std::size_t>(FAN_TURN);
    const std::size_t left = n % turn;
    std::vector<number_spot> spots(n);
    *outer = 0.0;
    *clean = true;
    for (std::size_t t = 0; t < n; t++) {
        const int i = order[t];
        const circle_at& c = holes[static_cast<std::size_t>(i)];
        const circle_at& d = u[static_cast<std::size_t>(i)];
        const double w = text_width(std::to_string(i).c_str(), size, false);
        const double along = d.x * c.x + d.y * c.y;         // the hole's centre along its direction
        // the rings in turn; the last few, which would meet the first
        // again in a ring, go beyond them all; where a ring is taken, the
        // next one out
        const int first = static_cast<int>(t + left >= n && left > 0 ? turn + t - (n - left) : t % turn);
        number_spot spot = {};
        bool found = false;
        for (int ring = first; !found && ring < first + FAN_TURN * FAN_RINGS; ring++) {
            spot = spot_at(c.x, c.y, c.r, d.x, d.y, first_ring[t] + ring * pitch - along, w, h);
            spot.leader = true;
            const box b = box_of(&spot);
            found = sc->box_clear(&b) && sc->leader_clear(&spot.line, i, LEADER_MAY_RUN_ALONG);
        }
        *clean = *clean && found;
        sc->add_box(box_of(&spot));
        sc->add_leader(spot.line);
        const box b = box_of(&spot);
        *outer = std::max({*outer, -b.x0, b.x1, -b.y0, b.y1});
        spots[static_cast<std::size_t>(i)] = spot;
    }
    return spots;
}

}  // namespace draw
