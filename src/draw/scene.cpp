// The spatial index of a layout: every shape under the squares of the
// paper it covers, so that a text is held against its neighbours only, and
// the tests of a text's box and a leader against what is there.
#include <algorithm>
#include <cmath>

#include "draw/draw.h"

namespace draw {

namespace {

constexpr double CELL_MM = 8.0;             // the side of a square
constexpr double MAX_CELLS = 4096.0;        // a shape over more squares is held against every text
constexpr std::int64_t CELL_ROW = std::int64_t{1} << 31;    // the key of a square: its row times this,
                                                            // plus its column
constexpr double MAX_SQUARE = 1e9;          // a square numbered beyond this is off the grid
constexpr int ID_KINDS = 3;                 // an id: index * ID_KINDS + ID_DISC, ID_SEG or ID_BOX
constexpr int ID_DISC = 0;
constexpr int ID_SEG = 1;
constexpr int ID_BOX = 2;
constexpr double LEADER_CLEAR_MM = 0.2;     // a leader passes this close to a text or a hole
constexpr double ALONG_MM = 0.3;            // a leader this near a line at two of its quarters runs along it
constexpr double QUARTER = 0.25;

// Returns true when the squares x0 to x1 across and y0 to y1 down are few
// enough to list and all on the grid, their keys within CELL_ROW; not when
// any is not a number.
bool listed(double x0, double y0, double x1, double y1)
{
    return (x1 - x0 + 1) * (y1 - y0 + 1) <= MAX_CELLS && std::fabs(x0) < MAX_SQUARE && std::fabs(x1) < MAX_SQUARE
        && std::fabs(y0) < MAX_SQUARE && std::fabs(y1) < MAX_SQUARE;
}

std::int64_t key_of(double x, double y)
{
    return static_cast<std::int64_t>(y) * CELL_ROW + static_cast<std::int64_t>(x);
}

box box_around(const seg* s)
{
    return {std::min(s->x0, s->x1), std::min(s->y0, s->y1), std::max(s->x0, s->x1), std::max(s->y0, s->y1)};
}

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

// Returns the distance from (x, y) to the segment s.
double distance_to(const seg* s, double x, double y)
{
    const double dx = s->x1 - s->x0;
    const double dy = s->y1 - s->y0;
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0.0 ? std::clamp(((x - s->x0) * dx + (y - s->y0) * dy) / len2, 0.0, 1.0) : 0.0;
    return length_of(x - (s->x0 + t * dx), y - (s->y0 + t * dy));
}

// Returns the sign of the turn from a to b to c: 1 left, -1 right, 0 none.
int turn_sign(double ax, double ay, double bx, double by, double cx, double cy)
{
    const double t = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    return (t > 0.0) - (t < 0.0);
}

// Returns the distance between the segments a and b: 0 when they cross.
double distance_between(const seg* a, const seg* b)
{
    const int s0 = turn_sign(a->x0, a->y0, a->x1, a->y1, b->x0, b->y0);
    const int s1 = turn_sign(a->x0, a->y0, a->x1, a->y1, b->x1, b->y1);
    const int s2 = turn_sign(b->x0, b->y0, b->x1, b->y1, a->x0, a->y0);
    const int s3 = turn_sign(b->x0, b->y0, b->x1, b->y1, a->x1, a->y1);
    if (s0 * s1 < 0 && s2 * s3 < 0)
        return 0.0;
    return std::min({distance_to(a, b->x0, b->y0), distance_to(a, b->x1, b->y1), distance_to(b, a->x0, a->y0),
                     distance_to(b, a->x1, a->y1)});
}

// Narrows [*t0, *t1], the part of a line p + t d that may lie within the
// slab lo..hi of one axis. Returns false when nothing of it does.
bool clip(double p, double d, double lo, double hi, double* t0, double* t1)
{
    if (d == 0.0)
        return p >= lo && p <= hi;
    double a = (lo - p) / d;
    double b = (hi - p) / d;
    if (a > b) {
        const double t = a;
        a = b;
        b = t;
    }
    if (a > *t0)
        *t0 = a;
    if (b < *t1)
        *t1 = b;
    return *t0 <= *t1;
}

}  // namespace

// Liang and Barsky's clipping: the segment meets the box grown by clear
// when some part of it, 0 <= t <= 1, lies within both slabs.
bool segment_meets_box(const seg* s, const box* b, double clear)
{
    double t0 = 0.0;
    double t1 = 1.0;
    return clip(s->x0, s->x1 - s->x0, b->x0 - clear, b->x1 + clear, &t0, &t1)
        && clip(s->y0, s->y1 - s->y0, b->y0 - clear, b->y1 + clear, &t0, &t1);
}

scene::scene(double gap) : text_gap(gap) {}

// Files the shape of id, within bounds, under the squares it covers, or
// under none when it covers too many to list.
void scene::index_shape(int id, const box* bounds)
{
    if (seen.size() <= static_cast<std::size_t>(id))
        seen.resize(static_cast<std::size_t>(id) + 1, 0);
    const double x0 = std::floor(bounds->x0 / CELL_MM);
    const double y0 = std::floor(bounds->y0 / CELL_MM);
    const double x1 = std::floor(bounds->x1 / CELL_MM);
    const double y1 = std::floor(bounds->y1 / CELL_MM);
    if (!listed(x0, y0, x1, y1)) {
        everywhere.push_back(id);
        return;
    }
    for (double y = y0; y <= y1; y++)
        for (double x = x0; x <= x1; x++)
            cells[key_of(x, y)].push_back(id);
}

void scene::add_disc(circle_at c)
{
    const box b = {c.x - c.r, c.y - c.r, c.x + c.r, c.y + c.r};
    discs.push_back(c);
    index_shape(static_cast<int>(discs.size() - 1) * ID_KINDS + ID_DISC, &b);
}

void scene::add_ring(circle_at c)
{
    rings.push_back(c);
}

void scene::add_seg(seg s)
{
    const box b = box_around(&s);
    segs.push_back(s);
    is_leader.push_back(false);
    index_shape(static_cast<int>(segs.size() - 1) * ID_KINDS + ID_SEG, &b);
}

void scene::add_leader(seg s)
{
    add_seg(s);
    is_leader.back() = true;
}

void scene::add_box(box b)
{
    boxes.push_back(b);
    index_shape(static_cast<int>(boxes.size() - 1) * ID_KINDS + ID_BOX, &b);
}

// Returns the ids of what stands in the squares that b, grown by clear,
// covers, and of what is everywhere: each once.
std::vector<int> scene::near_box(const box* b, double clear) const
{
    std::vector<int> ids = everywhere;
    const double x0 = std::floor((b->x0 - clear) / CELL_MM);
    const double y0 = std::floor((b->y0 - clear) / CELL_MM);
    const double x1 = std::floor((b->x1 + clear) / CELL_MM);
    const double y1 = std::floor((b->y1 + clear) / CELL_MM);
    if (!listed(x0, y0, x1, y1)) {
        for (std::size_t k = 0; k < discs.size(); k++)
            ids.push_back(static_cast<int>(k) * ID_KINDS + ID_DISC);
        for (std::size_t k = 0; k < segs.size(); k++)
            ids.push_back(static_cast<int>(k) * ID_KINDS + ID_SEG);
        for (std::size_t k = 0; k < boxes.size(); k++)
            ids.push_back(static_cast<int>(k) * ID_KINDS + ID_BOX);
        return ids;
    }
    const std::uint32_t look = ++looks;
    for (double y = y0; y <= y1; y++)
        for (double x = x0; x <= x1; x++) {
            const auto it = cells.find(key_of(x, y));
            if (it == cells.end())
                continue;
            for (int id : it->second)
                if (seen[static_cast<std::size_t>(id)] != look) {
                    seen[static_cast<std::size_t>(id)] = look;
                    ids.push_back(id);
                }
        }
    return ids;
}

bool scene::box_clear(const box* b) const
{
    // a ring crosses the box when the box reaches both inside and outside it
    for (const circle_at& c : rings)
        if (nearest(b, c.x, c.y) < c.r + CLEAR_MM && farthest(b, c.x, c.y) > c.r - CLEAR_MM)
            return false;
    for (int id : near_box(b, std::max(CLEAR_MM, text_gap))) {
        const std::size_t k = static_cast<std::size_t>(id / ID_KINDS);
        if (id % ID_KINDS == ID_DISC) {
            const circle_at& c = discs[k];
            if (nearest(b, c.x, c.y) < c.r + CLEAR_MM)
                return false;
        } else if (id % ID_KINDS == ID_SEG) {
            if (segment_meets_box(&segs[k], b, CLEAR_MM))
                return false;
        } else {
            const box& o = boxes[k];
            if (b->x0 < o.x1 + text_gap && o.x0 < b->x1 + text_gap && b->y0 < o.y1 + CLEAR_MM
                && o.y0 < b->y1 + CLEAR_MM)
                return false;
        }
    }
    return true;
}

bool scene::leader_clear(const seg* l, int own, int leeway) const
{
    const box around = box_around(l);
    for (int id : near_box(&around, std::max(ALONG_MM, LEADER_CLEAR_MM))) {
        const std::size_t k = static_cast<std::size_t>(id / ID_KINDS);
        if (id % ID_KINDS == ID_BOX && segment_meets_box(l, &boxes[k], LEADER_CLEAR_MM))
            return false;
        if (id % ID_KINDS == ID_DISC && own != ANY_HOLE && static_cast<int>(k) != own
            && distance_to(l, discs[k].x, discs[k].y) < discs[k].r + LEADER_CLEAR_MM)
            return false;
        if (id % ID_KINDS != ID_SEG)
            continue;
        if (is_leader[k]) {
            if ((leeway & LEADER_MAY_CROSS) == 0 && distance_between(l, &segs[k]) < LEADER_CLEAR_MM)
                return false;
            continue;
        }
        if ((leeway & LEADER_MAY_RUN_ALONG) != 0)
            continue;
        // it may cross a line, not run along one
        int near = 0;
        for (int q = 1; q <= 3; q++) {
            const double t = q * QUARTER;
            near += distance_to(&segs[k], l->x0 + t * (l->x1 - l->x0), l->y0 + t * (l->y1 - l->y0)) < ALONG_MM;
        }
        if (near >= 2)
            return false;
    }
    return true;
}

}  // namespace draw
