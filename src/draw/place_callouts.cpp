#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "draw/sheet.h"
#include "text/text.h"

namespace draw {

namespace {

constexpr int CALLOUT_STEP_FIVES = 2;       // the turns tried about the centre, away from the hole's
constexpr int CALLOUT_TURNS = 9;            // own direction: 10 degrees at a time, a quarter turn each way
constexpr double OUT_MM = 4.0;              // and the steps outward beyond the reach
constexpr int OUTS = 6;
constexpr int CALLOUT_MARCHES = 1000;       // the last resort: steps straight out, so many at most
constexpr double ARROW_MM = 2.5;            // an arrowhead's length
constexpr double ARROW_HALF_MM = 0.6;       // and its half-width
constexpr double BC_GAP_MM = 1.5;           // a gap between holes this wide shows the bolt circle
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

// Returns the places to try the bolt circle's callout in: the point of the
// circle in the middle of the widest gap between neighbouring holes, or
// where no gap shows the circle, the centre of any hole, which it passes
// through.
std::vector<callout> bolt_circle_callout(const part_view* v, const callout_face* words)
{
    const geometry::layout* r = v->r;
    const double rb = r->bcd * geometry::HALF * v->s;
    double widest = -1.0;       // of the gaps the holes leave on the bolt circle
    double mx = 0.0;
    double my = -1.0;           // and its middle's direction; a lone hole's opposite
    for (int i = 0; i < r->nholes; i++) {
        const int j = part::next_hole(r, i);
        double xi, yi, xj, yj, ui, vi, uj, vj;
        view_at(v, r->x[i], r->y[i], &xi, &yi);
        view_at(v, r->x[j], r->y[j], &xj, &yj);
        direction(xi, yi, &ui, &vi);
        direction(xj, yj, &uj, &vj);
        const double gap = length_of(xj - xi, yj - yi) - (r->d[i] + r->d[j]) * geometry::HALF * v->s;
        if (j != i && gap <= widest)
            continue;
        widest = gap;
        // a lone hole's other side; between two, the middle of their
        // directions, or a quarter turn on from opposite ones
        if (j == i)
            mx = -ui, my = -vi;
        else if (length_of(ui + uj, vi + vj) < OPPOSITE)
            mx = -vi, my = ui;
        else
            direction(ui + uj, vi + vj, &mx, &my);
    }
    if (widest >= BC_GAP_MM || r->nholes == 1)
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

// Returns the callouts of v's ring: one per diameter, smallest first, at
// each hole of it in turn (a hole of no size has none, and none has one
// when there are more than MAX_CALLOUTS diameters); then the bolt
// circle's.
std::vector<std::vector<callout>> callouts_of(const part_view* v, const std::vector<callout_face>* faces)
{
    const geometry::layout* r = v->r;
    std::vector<double> sizes(r->d, r->d + r->nholes);
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    std::vector<std::vector<callout>> all;
    std::size_t next = 0;
    for (double d : sizes) {
        if (d == 0.0 || distinct_sizes(r) > MAX_CALLOUTS)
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
    all.push_back(bolt_circle_callout(v, &faces->back()));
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

// Adds the callout c in the box b with its leader l to *p and to *sc.
void add_callout(const callout* c, const box* b, const seg* l, scene* sc, part_plan* p)
{
    put_face(c->face, b->x0, b->y0, c->hole, p);
    p->lines.push_back({layer::callouts, pen::thin, l->x0, l->y0, l->x1, l->y1});
    // the arrowhead, its point on the outline
    const double len = length_of(l->x1 - l->x0, l->y1 - l->y0);
    const double ux = len > 0.0 ? (l->x1 - l->x0) / len : 0.0;
    const double uy = len > 0.0 ? (l->y1 - l->y0) / len : 0.0;
    const double bx = l->x0 + ux * ARROW_MM;
    const double by = l->y0 + uy * ARROW_MM;
    p->fills.push_back({layer::callouts, 3, {l->x0, bx - uy * ARROW_HALF_MM, bx + uy * ARROW_HALF_MM, 0.0}, {l->y0, by + ux * ARROW_HALF_MM, by - ux * ARROW_HALF_MM, 0.0}, false, nullptr});
    sc->add_box(*b);
    sc->add_seg(*l);
}

}  // namespace

int distinct_sizes(const geometry::layout* r)
{
    std::set<double> sizes(r->d, r->d + r->nholes);
    sizes.erase(0.0);
    return static_cast<int>(sizes.size());
}

void place_callouts(const part_view* v, double reach, double size, scene* sc, part_plan* p)
{
    // what each says, the diameters smallest first, then the bolt circle
    const geometry::layout* r = v->r;
    std::vector<double> sizes(r->d, r->d + r->nholes);
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    std::vector<callout_face> faces;
    for (double d : sizes)
        if (d != 0.0 && distinct_sizes(r) <= MAX_CALLOUTS)
            faces.push_back(hole_face(v, d, static_cast<int>(std::count(r->d, r->d + r->nholes, d)), size));
    faces.push_back(bolt_circle_face(v, size));
    for (const std::vector<callout>& at : callouts_of(v, &faces)) {
        const double w = at.front().face->w;
        const double h = at.front().face->h;
        // of the clear places, the one that stands least far out along
        // either axis: the corners about a circle are room to spare
        double best_far = 0.0;
        const callout* best = nullptr;
        box best_box = {};
        seg best_line = {};
        for (int out = 0; out < OUTS; out++)
            for (int k = 0; k <= 2 * CALLOUT_TURNS; k++)
                for (const callout& c : at) {
                    double ux, uy;
                    turned(c.ux, c.uy, (k % 2 == 1 ? 1 : -1) * ((k + 1) / 2) * CALLOUT_STEP_FIVES, &ux, &uy);
                    const box b = box_along(ux, uy, reach + out * OUT_MM, w, h);
                    const double far = std::max({-b.x0, b.x1, -b.y0, b.y1});
                    if ((best != nullptr && far >= best_far) || !sc->box_clear(&b))
                        continue;
                    const seg l = leader_to(&c, &b);
                    if (!sc->leader_clear(&l, c.hole))
                        continue;
                    best_far = far, best = &c, best_box = b, best_line = l;
                }
        // the last resort: straight out from the first, as far as it takes
        for (int k = 1; best == nullptr && k <= CALLOUT_MARCHES; k++) {
            const box b = box_along(at.front().ux, at.front().uy, reach + (OUTS + k) * OUT_MM, w, h);
            if (sc->box_clear(&b) || k == CALLOUT_MARCHES)
                best = &at.front(), best_box = b, best_line = leader_to(best, &b);
        }
        add_callout(best, &best_box, &best_line, sc, p);
    }
}

}  // namespace draw
