#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "draw/sheet.h"

namespace draw {

namespace {

constexpr int CALLOUT_STEP_FIVES = 2;       // the turns tried about the centre, away from the hole's
constexpr int CALLOUT_TURNS = 9;            // own direction: 10 degrees at a time, a quarter turn each way
constexpr double OUT_MM = 4.0;              // and the steps outward beyond the reach
constexpr int OUTS = 6;
constexpr int FARTHER_OUTS = 8;             // and the steps farther out, when none of those is clear
constexpr double INSIDE_STEP_MM = 1.0;      // the steps inward from the bolt circle, tried for its callout,
constexpr int INSIDE_STEPS = 400;           // so many at most
constexpr double TIP_SKIP_MM = 0.3;         // of a leader to the bolt circle, its tip may touch a hole's
                                            // clearance
constexpr int CALLOUT_MARCHES = 1000;       // the last resort: steps straight out, so many at most
constexpr double ARROW_MM = 2.5;            // an arrowhead's length
constexpr double ARROW_HALF_MM = 0.6;       // and its half-width
constexpr double OPPOSITE = 1e-9;           // two directions whose sum is this short are opposite

// One callout: its text, what its leader points at (a hole's centre and
// radius, or a point of the bolt circle with radius 0), and the direction
// from the centre, a unit vector, to try it in.
struct callout {
    const callout_face* face;
    int hole;               // the hole its leader may enter; -1 for none
    double tx, ty, tr;
    double ux, uy;
};

// Sets *ux, *uy to the direction of (x, y) from the centre; up for the
// centre itself.
void direction(double x, double y, double* ux, double* uy)
{
    const double len = length_of(x, y);
    *ux = len > 0.0 ? x / len : 0.0;
    *uy = len > 0.0 ? y / len : -1.0;
}

// Sets *ex, *ey to where the outline of the hole at (x, y), radius r,
// meets the bolt circle of radius rb: on the side a quarter turn
// counter-clockwise on the paper's axes takes it to for side 1, the other
// for -1, the way the ring runs. Returns false when it does not meet it.
bool edge_on_circle(double x, double y, double r, double rb, double side, double* ex, double* ey)
{
    const double len = length_of(x, y);
    if (len == 0.0)
        return false;
    const double ux = x / len;
    const double uy = y / len;
    // along the hole's direction a, across it h: the chord of the two circles
    const double a = (rb * rb + len * len - r * r) / (2.0 * len);
    const double h2 = rb * rb - a * a;
    if (!(h2 >= 0.0))
        return false;
    const double h = std::sqrt(h2);
    *ex = a * ux - side * h * uy;
    *ey = a * uy + side * h * ux;
    return true;
}

// Sets *mx, *my to the direction of the middle of the arc of the bolt
// circle from e to f, the way the ring runs on the paper (clockwise: the
// report's y points up, the paper's down).
void arc_middle(double ex, double ey, double fx, double fy, double* mx, double* my)
{
    const double cross = ex * fy - ey * fx;
    if (length_of(ex + fx, ey + fy) < OPPOSITE * length_of(ex, ey)) {
        direction(ey, -ex, mx, my);         // half a turn: a quarter on from e
        return;
    }
    direction(ex + fx, ey + fy, mx, my);
    if (cross > 0.0)                        // the long way round
        *mx = -*mx, *my = -*my;
}

// Returns the places to try the bolt circle's callout in: the point of the
// circle in the middle of the widest gap the holes leave on it, outside
// every hole, or where no gap shows the circle, the centre of any hole,
// which it passes through.
std::vector<callout> bolt_circle_callout(const part_view* v, const callout_face* words)
{
    const geometry::layout* r = v->r;
    const double rb = r->bcd * geometry::HALF * v->s;
    double widest = -1.0;       // of the gaps the holes leave on the bolt circle
    double mx = 0.0;
    double my = -1.0;           // and its middle's direction; a lone hole's opposite
    for (int i = 0; i < r->nholes; i++) {
        const int j = part::next_hole(r, i);
        double xi, yi, xj, yj, ui, vi;
        view_at(v, r->x[i], r->y[i], &xi, &yi);
        view_at(v, r->x[j], r->y[j], &xj, &yj);
        const double ri = r->d[i] * geometry::HALF * v->s;
        const double rj = r->d[j] * geometry::HALF * v->s;
        const double gap = length_of(xj - xi, yj - yi) - ri - rj;
        if (j != i && gap <= widest)
            continue;
        if (j == i) {               // a lone hole's other side
            direction(xi, yi, &ui, &vi);
            widest = gap, mx = -ui, my = -vi;
            continue;
        }
        // between two, the middle of the arc from one's outline to the other's
        double ex, ey, fx, fy;
        if (edge_on_circle(xi, yi, ri, rb, -1.0, &ex, &ey) && edge_on_circle(xj, yj, rj, rb, 1.0, &fx, &fy)) {
            widest = gap;
            arc_middle(ex, ey, fx, fy, &mx, &my);
        }
    }
    if (widest > 0.0 || r->nholes == 1)
        return {{words, -1, rb * mx, rb * my, 0.0, mx, my}};
    std::vector<callout> at;
    for (int i = 0; i < r->nholes; i++) {
        double x, y, ux, uy;
        view_at(v, r->x[i], r->y[i], &x, &y);
        direction(x, y, &ux, &uy);
        at.push_back({words, i, x, y, 0.0, ux, uy});
    }
    return at;
}

// Returns whether the holes of diameter d of r have a callout: all but
// where r has more than MAX_CALLOUTS sizes, and those of no size always.
bool called_out(const geometry::layout* r, double d)
{
    return d == 0.0 || distinct_sizes(r) <= MAX_CALLOUTS;
}

// Returns the callouts of v's ring: the bolt circle's first, whose arrow
// has one gap to land in and so the first claim on the room about it; then
// one per diameter, smallest first, at each hole of it in turn (none has
// one when there are more than MAX_CALLOUTS diameters, but a hole of no
// size, which is said to be a centre mark only). faces holds what each
// says, in that order, the bolt circle's last.
std::vector<std::vector<callout>> callouts_of(const part_view* v, const std::vector<callout_face>* faces)
{
    const geometry::layout* r = v->r;
    std::vector<double> sizes(r->d, r->d + r->nholes);
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    std::vector<std::vector<callout>> all = {bolt_circle_callout(v, &faces->back())};
    std::size_t next = 0;
    for (double d : sizes) {
        if (!called_out(r, d))
            continue;
        const callout_face* words = &(*faces)[next++];
        std::vector<callout> at;
        for (int i = 0; i < r->nholes; i++) {
            if (r->d[i] != d)
                continue;
            double x, y, ux, uy;
            view_at(v, r->x[i], r->y[i], &x, &y);
            direction(x, y, &ux, &uy);
            at.push_back({words, i, x, y, d * geometry::HALF * v->s, ux, uy});
        }
        all.push_back(at);
    }
    return all;
}

// The box of a text w by h whose nearest point stands dist from the centre
// in the direction (ux, uy).
box box_along(double ux, double uy, double dist, double w, double h)
{
    const double support = (std::fabs(ux) * w + std::fabs(uy) * h) * geometry::HALF;
    const double x = ux * (dist + support);
    const double y = uy * (dist + support);
    return {x - w * geometry::HALF, y - h * geometry::HALF, x + w * geometry::HALF, y + h * geometry::HALF};
}

// The leader from what c points at to the side of b that faces it.
seg leader_to(const callout* c, const box* b)
{
    const double ax = (b->x0 + b->x1) * geometry::HALF >= c->tx ? b->x0 : b->x1;
    const double ay = b->y0 + c->face->anchor;
    const double len = length_of(ax - c->tx, ay - c->ty);
    const double f = len > 0.0 ? c->tr / len : 0.0;
    return {c->tx + (ax - c->tx) * f, c->ty + (ay - c->ty) * f, ax, ay};
}

// Returns the part of the leader l of c that must keep clear of the holes:
// all of it to a hole's outline; from a little past its tip to the bolt
// circle, whose tip may stand in a gap narrower than a leader's clearance.
seg past_tip(const callout* c, const seg* l)
{
    const double len = length_of(l->x1 - l->x0, l->y1 - l->y0);
    if (c->hole >= 0 || len <= TIP_SKIP_MM)
        return *l;
    const double f = TIP_SKIP_MM / len;
    return {l->x0 + (l->x1 - l->x0) * f, l->y0 + (l->y1 - l->y0) * f, l->x1, l->y1};
}

// A callout placed: what it points at, its box and its leader.
struct placed {
    const callout* c;
    box b;
    seg l;
};

// Returns the arrowhead of the leader l, its point on l's start.
sheet_fill arrowhead(const seg* l)
{
    const double len = length_of(l->x1 - l->x0, l->y1 - l->y0);
    const double ux = len > 0.0 ? (l->x1 - l->x0) / len : 0.0;
    const double uy = len > 0.0 ? (l->y1 - l->y0) / len : 0.0;
    const double bx = l->x0 + ux * ARROW_MM;
    const double by = l->y0 + uy * ARROW_MM;
    return {layer::callouts, 3, {l->x0, bx - uy * ARROW_HALF_MM, bx + uy * ARROW_HALF_MM, 0.0}, {l->y0, by + ux * ARROW_HALF_MM, by - ux * ARROW_HALF_MM, 0.0}, false, nullptr};
}

// Adds the placed callout's text, leader and arrowhead to *sc.
void add_to_scene(const placed* q, scene* sc)
{
    const sheet_fill head = arrowhead(&q->l);
    sc->add_box(q->b);
    sc->add_leader(q->l);
    // the arrowhead's edges: no text stands on them, no other leader crosses them
    for (int k = 0; k < head.n; k++)
        sc->add_leader({head.x[k], head.y[k], head.x[(k + 1) % head.n], head.y[(k + 1) % head.n]});
}

// Adds the placed callout's words, leader and arrowhead to *p.
void add_callout(const placed* q, part_plan* p)
{
    put_face(q->c->face, q->b.x0, q->b.y0, q->c->hole, p);
    p->lines.push_back({layer::callouts, pen::thin, q->l.x0, q->l.y0, q->l.x1, q->l.y1});
    p->fills.push_back(arrowhead(&q->l));
}

// Returns the callout c of the bolt circle placed inside it, the nearest
// its arrow's point that is clear of sc, with a clear leader; none when
// there is none: about a ring whose numbers fan out, inside is the room
// left, the text across a centre line where it must.
placed inside(const callout* c, const part_view* v, double w, double h, const scene* sc)
{
    const double rb = v->r->bcd * geometry::HALF * v->s;
    for (int step = 1; step * INSIDE_STEP_MM < rb && step <= INSIDE_STEPS; step++)
        for (int k = 0; k <= 2 * CALLOUT_TURNS; k++) {
            double ux, uy;
            turned(c->ux, c->uy, (k % 2 == 1 ? 1 : -1) * ((k + 1) / 2) * CALLOUT_STEP_FIVES, &ux, &uy);
            const double t = rb - step * INSIDE_STEP_MM;
            const box b = {ux * t - w * geometry::HALF, uy * t - h * geometry::HALF, ux * t + w * geometry::HALF,
                           uy * t + h * geometry::HALF};
            if (!sc->box_clear(&b))
                continue;
            const seg l = leader_to(c, &b);
            const seg tested = past_tip(c, &l);
            if (sc->leader_clear(&tested, c->hole))
                return {c, b, l};
        }
    return {nullptr, {}, {}};
}

}  // namespace

int distinct_sizes(const geometry::layout* r)
{
    std::set<double> sizes(r->d, r->d + r->nholes);
    sizes.erase(0.0);
    return static_cast<int>(sizes.size());
}

void place_callouts(const part_view* v, double reach, double size, const scene* inner, scene* sc, part_plan* p)
{
    // what each says, the diameters smallest first, then the bolt circle
    const geometry::layout* r = v->r;
    std::vector<double> sizes(r->d, r->d + r->nholes);
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    std::vector<callout_face> faces;
    for (double d : sizes)
        if (called_out(r, d))
            faces.push_back(hole_face(v, d, static_cast<int>(std::count(r->d, r->d + r->nholes, d)), size));
    faces.push_back(bolt_circle_face(v, size));
    std::vector<std::vector<callout>> all = callouts_of(v, &faces);
    if (inner != nullptr)
        all.erase(all.begin() + 1, all.end());
    std::vector<placed> done;
    for (const std::vector<callout>& at : all) {
        const double w = at.front().face->w;
        const double h = at.front().face->h;
        placed best = {nullptr, {}, {}};
        if (inner != nullptr)
            best = inside(&at.front(), v, w, h, inner);
        // of the clear places, the one that stands least far out along
        // either axis: the corners about a circle are room to spare; when
        // none near is clear, the first ring farther out that has one
        double best_far = 0.0;
        for (int out = 0; best.c == nullptr ? out < OUTS + FARTHER_OUTS : out < OUTS; out++)
            for (int k = 0; k <= 2 * CALLOUT_TURNS; k++)
                for (const callout& c : at) {
                    double ux, uy;
                    turned(c.ux, c.uy, (k % 2 == 1 ? 1 : -1) * ((k + 1) / 2) * CALLOUT_STEP_FIVES, &ux, &uy);
                    const box b = box_along(ux, uy, reach + out * OUT_MM, w, h);
                    const double far = std::max({-b.x0, b.x1, -b.y0, b.y1});
                    if ((best.c != nullptr && far >= best_far) || !sc->box_clear(&b))
                        continue;
                    const seg l = leader_to(&c, &b);
                    const seg tested = past_tip(&c, &l);
                    if (!sc->leader_clear(&tested, c.hole))
                        continue;
                    best_far = far, best = {&c, b, l};
                }
        // the last resort: straight out from the first, as far as it takes
        for (int k = 1; best.c == nullptr && k <= CALLOUT_MARCHES; k++) {
            const box b = box_along(at.front().ux, at.front().uy, reach + (OUTS + k) * OUT_MM, w, h);
            if (sc->box_clear(&b) || k == CALLOUT_MARCHES)
                best = {&at.front(), b, leader_to(&at.front(), &b)};
        }
        add_to_scene(&best, sc);
        done.push_back(best);
    }
    // drawn in the order of the sizes, the bolt circle's last
    for (std::size_t k = 1; k <= done.size(); k++)
        add_callout(&done[k % done.size()], p);
}

}  // namespace draw
