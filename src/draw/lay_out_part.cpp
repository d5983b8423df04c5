#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "draw/sheet.h"

namespace draw {

namespace {

constexpr double CENTRE_OVERHANG_MM = 5.0;  // the centre lines beyond the part
constexpr double MARK_OVERHANG_MM = 1.5;    // a centre mark's arms beyond its hole
constexpr double PUNCH_ARM_MM = 1.5;        // a punch mark's arms, each way from the centre
constexpr double PUNCH_DOT_MM = 0.3;        // and the radius of its dot
constexpr double NUMBER_ROOM = 1.6;         // beyond the holes, the callouts leave this many type sizes
constexpr double AXIS_MM = 15.0;            // the arrows of the axes glyph, below and left of the part
constexpr double HEAD_MM = 2.5;             // an arrowhead's length
constexpr double HEAD_HALF_MM = 1.0;        // and its half-width
constexpr double AXIS_LABEL_MM = 1.0;       // from an arrow's tip to its letter
constexpr double GLYPH_CLEAR_MM = 2.0;      // from the part's extent to the glyph's inner corner
constexpr double WORD_GAP_EM = 0.6;         // between two texts side by side, over their type size
constexpr double ORIGIN_R_MM = 1.5;         // the work origin's marker: a circle
constexpr double ORIGIN_ARM_MM = 3.0;       // and its cross, each way from the origin
constexpr double ORIGIN_REACH = 1.5;        // an origin within this many part radii is drawn
constexpr double ORIGIN_LABEL_STEP_MM = 1.0;    // its label's places, farther off by this
constexpr int ORIGIN_LABEL_RINGS = 40;          // so many times at most

// The stock circles (the one chosen, else the recommended, and the
// theoretical minimum), the bore, the bolt circle and the centre lines
// through the centre, reaching reach each way.
void circles(const drawing* d, double s, double reach, scene* sc, part_plan* p)
{
    const geometry::layout* r = d->r;
    if (d->size.stock > 0.0)
        p->circles.push_back({layer::stock, pen::thick, 0.0, 0.0, d->size.stock * geometry::HALF * s, "chosen-stock", -1});
    else
        p->circles.push_back({layer::stock, pen::thick, 0.0, 0.0, r->rec_stock * geometry::HALF * s,
                              "recommended-stock", -1});
    if (d->size.bore > 0.0)
        p->circles.push_back({layer::stock, pen::thick, 0.0, 0.0, d->size.bore * geometry::HALF * s, "bore", -1});
    p->circles.push_back({layer::stock, pen::phantom, 0.0, 0.0, r->min_stock * geometry::HALF * s,
                          "minimum-stock", -1});
    p->circles.push_back({layer::centre_lines, pen::centre, 0.0, 0.0, r->bcd * geometry::HALF * s,
                          "bolt-circle", -1});
    for (const sheet_circle& c : p->circles)
        sc->add_ring({c.x, c.y, c.r});
    p->lines.push_back({layer::centre_lines, pen::centre, -reach, 0.0, reach, 0.0});
    p->lines.push_back({layer::centre_lines, pen::centre, 0.0, -reach, 0.0, reach});
    sc->add_seg({-reach, 0.0, reach, 0.0});
    sc->add_seg({0.0, -reach, 0.0, reach});
}

// Every hole, red when it cuts into another, with its centre mark along
// the paper's axes; on a template a thin outline and a punch mark.
void holes(const drawing* d, const part_view* v, bool as_template, scene* sc, part_plan* p)
{
    for (int i = 0; i < d->r->nholes; i++) {
        double x;
        double y;
        view_at(v, d->r->x[i], d->r->y[i], &x, &y);
        const double r = d->r->d[i] * geometry::HALF * v->s;
        const bool red = d->marks.hole[i];
        const pen outline = as_template ? (red ? pen::overlap_fine : pen::fine) : (red ? pen::overlap : pen::thick);
        p->circles.push_back({layer::holes, outline, x, y, r, red ? "hole overlap" : "hole", i});
        sc->add_disc({x, y, r});
        const double arm = as_template ? PUNCH_ARM_MM : r + MARK_OVERHANG_MM;
        p->lines.push_back({layer::marks, pen::fine, x - arm, y, x + arm, y});
        p->lines.push_back({layer::marks, pen::fine, x, y - arm, x, y + arm});
        sc->add_seg({x - arm, y, x + arm, y});
        sc->add_seg({x, y - arm, x, y + arm});
        if (as_template)
            p->circles.push_back({layer::marks, pen::fill, x, y, PUNCH_DOT_MM, "punch", i});
    }
}

// Arrows along x and y, as the work frame's axes run on the paper, in the
// corner below and left of the part, clear of the circle of radius e.
void axes_glyph(double e, double size, scene* sc, part_plan* p)
{
    const double g = AXIS_MM + (e + GLYPH_CLEAR_MM) / std::sqrt(2.0);
    const double x0 = -g;
    const double y0 = g;
    p->lines.push_back({layer::centre_lines, pen::thin, x0, y0, x0 + AXIS_MM - HEAD_MM, y0});
    p->lines.push_back({layer::centre_lines, pen::thin, x0, y0, x0, y0 - AXIS_MM + HEAD_MM});
    p->fills.push_back({layer::centre_lines, 3, {x0 + AXIS_MM, x0 + AXIS_MM - HEAD_MM, x0 + AXIS_MM - HEAD_MM, 0.0}, {y0, y0 - HEAD_HALF_MM, y0 + HEAD_HALF_MM, 0.0}, false, "axis"});
    p->fills.push_back({layer::centre_lines, 3, {x0, x0 - HEAD_HALF_MM, x0 + HEAD_HALF_MM, 0.0}, {y0 - AXIS_MM, y0 - AXIS_MM + HEAD_MM, y0 - AXIS_MM + HEAD_MM, 0.0}, false, "axis"});
    const double middle = (ASCENT - DESCENT) * geometry::HALF * size;     // from a letter's middle to its baseline
    p->texts.push_back({layer::centre_lines, x0 + AXIS_MM + AXIS_LABEL_MM, y0 + middle, size, align::start, false,
                        false, "x", text_width("x", size, false), "axis", -1});
    p->texts.push_back({layer::centre_lines, x0, y0 - AXIS_MM - AXIS_LABEL_MM - DESCENT * size, size, align::middle,
                        false, false, "y", text_width("y", size, false), "axis", -1});
    sc->add_seg({x0, y0, x0 + AXIS_MM, y0});
    sc->add_seg({x0, y0, x0, y0 - AXIS_MM});
    // the arrowheads: no leader passes through them
    sc->add_box({x0 + AXIS_MM - HEAD_MM, y0 - HEAD_HALF_MM, x0 + AXIS_MM, y0 + HEAD_HALF_MM});
    sc->add_box({x0 - HEAD_HALF_MM, y0 - AXIS_MM, x0 + HEAD_HALF_MM, y0 - AXIS_MM + HEAD_MM});
    for (std::size_t k = p->texts.size() - 2; k < p->texts.size(); k++)
        sc->add_box(text_box(&p->texts[k]));
}

// The marker of the work origin, the point X and Y are measured from: a
// circle with a cross along the part's axes, which the numbers and the
// callouts keep clear of.
void origin_marker(const drawing* d, double s, scene* sc, part_plan* p)
{
    const double x = -d->work.cx * s;
    const double y = d->work.cy * s;
    p->circles.push_back({layer::centre_lines, pen::thin, x, y, ORIGIN_R_MM, "origin", -1});
    p->lines.push_back({layer::centre_lines, pen::thin, x - ORIGIN_ARM_MM, y, x + ORIGIN_ARM_MM, y, -1, "origin"});
    p->lines.push_back({layer::centre_lines, pen::thin, x, y - ORIGIN_ARM_MM, x, y + ORIGIN_ARM_MM, -1, "origin"});
    sc->add_disc({x, y, ORIGIN_R_MM});
    sc->add_seg({x - ORIGIN_ARM_MM, y, x + ORIGIN_ARM_MM, y});
    sc->add_seg({x, y - ORIGIN_ARM_MM, x, y + ORIGIN_ARM_MM});
}

// The origin's label, set once the numbers and the callouts stand: in the
// nearest of the four corners about the marker that is clear, the nearest
// rings first.
void origin_label(const drawing* d, double s, double size, scene* sc, part_plan* p)
{
    const double x = -d->work.cx * s;
    const double y = d->work.cy * s;
    const double w = text_width(ORIGIN_LABEL, size, false);
    const double h = (ASCENT + DESCENT) * size;
    box at = {};
    for (int k = 0; k <= ORIGIN_LABEL_RINGS; k++) {
        const double off = ORIGIN_ARM_MM + CLEAR_MM + k * ORIGIN_LABEL_STEP_MM;
        const box tries[] = {
            {x + off, y - off - h, x + off + w, y - off},
            {x + off, y + off, x + off + w, y + off + h},
            {x - off - w, y - off - h, x - off, y - off},
            {x - off - w, y + off, x - off, y + off + h},
        };
        if (k == 0)
            at = tries[0];
        const box* clear = std::find_if(std::begin(tries), std::end(tries), [sc](const box& b) { return sc->box_clear(&b); });
        if (clear != std::end(tries)) {
            at = *clear;
            break;
        }
    }
    p->texts.push_back({layer::centre_lines, at.x0, at.y0 + ASCENT * size, size, align::start, false, false,
                        ORIGIN_LABEL, w, "origin", -1});
    sc->add_box(at);
}

// Grows b to hold the box (x0, y0) to (x1, y1).
void hold(box* b, double x0, double y0, double x1, double y1)
{
    b->x0 = std::min(b->x0, x0);
    b->y0 = std::min(b->y0, y0);
    b->x1 = std::max(b->x1, x1);
    b->y1 = std::max(b->y1, y1);
}

// The box that holds everything of p, and half the widest line about it.
box bounds_of(const part_plan* p)
{
    box b = {0.0, 0.0, 0.0, 0.0};
    for (const sheet_circle& c : p->circles)
        hold(&b, c.x - c.r, c.y - c.r, c.x + c.r, c.y + c.r);
    for (const sheet_line& l : p->lines)
        hold(&b, std::min(l.x0, l.x1), std::min(l.y0, l.y1), std::max(l.x0, l.x1), std::max(l.y0, l.y1));
    for (const sheet_fill& f : p->fills)
        for (int k = 0; k < f.n; k++)
            hold(&b, f.x[k], f.y[k], f.x[k], f.y[k]);
    for (const sheet_text& t : p->texts) {
        const box tb = text_box(&t);
        hold(&b, tb.x0, tb.y0, tb.x1, tb.y1);
    }
    const double w = PENS[static_cast<int>(pen::overlap)].width * geometry::HALF;
    return {b.x0 - w, b.y0 - w, b.x1 + w, b.y1 + w};
}

// Adds the axes glyph and the callouts about the part seen in v, whose
// circles reach e, to *p and *sc, then places the numbers by their holes
// (place_numbers) and returns them.
std::vector<number_spot> numbers_by_holes(const part_view* v, double e, double size, bool packed, scene* sc,
                                          part_plan* p, bool* clean)
{
    axes_glyph(e, size, sc, p);
    place_callouts(v, e + NUMBER_ROOM * size, size, nullptr, sc, p);
    return place_numbers(v, size, packed, sc, clean);
}

}  // namespace

bool origin_shown(const drawing* d)
{
    return length_of(d->work.cx, d->work.cy) <= ORIGIN_REACH * sheet_extent(d);
}

part_plan lay_out_part(const drawing* d, double s, double size, bool as_template)
{
    const part_view v = {d->r, {0.0, 0.0, d->work.angle_deg}, s, d->size.thickness > 0.0, d};
    const double e = sheet_extent(d) * s;
    part_plan p;
    const double gap = std::max(CLEAR_MM, WORD_GAP_EM * size);
    scene sc(gap);
    circles(d, s, e + CENTRE_OVERHANG_MM, &sc, &p);
    holes(d, &v, as_template, &sc, &p);
    // the work origin, where X and Y are measured from
    const bool origin = origin_shown(d);
    if (origin)
        origin_marker(d, s, &sc, &p);
    // the numbers by their holes; where they do not all find room there,
    // a fan of them beyond everything, then the rest beyond the fan; where
    // the fan finds no room either, packed about the holes
    const scene bare = sc;
    const part_plan bare_p = p;
    bool clean = true;
    std::vector<number_spot> spots = numbers_by_holes(&v, e, size, !d->fan, &sc, &p, &clean);
    if (!clean && d->fan) {
        sc = bare;
        p = bare_p;
        double outer = 0.0;
        spots = fan_numbers(&v, size, gap, e + CENTRE_OVERHANG_MM, &sc, &outer, &clean);
        if (clean) {
            scene inner(gap);
            for (const sheet_circle& c : p.circles)
                if (c.hole < 0)
                    inner.add_ring({c.x, c.y, c.r});
                else
                    inner.add_disc({c.x, c.y, c.r});
            place_callouts(&v, outer + NUMBER_ROOM * size, size, &inner, &sc, &p);
            axes_glyph(outer, size, &sc, &p);
        } else {
            sc = bare;
            p = bare_p;
            spots = numbers_by_holes(&v, e, size, true, &sc, &p, &clean);
        }
    }
    if (origin)
        origin_label(d, s, size, &sc, &p);
    for (int i = 0; i < d->r->nholes; i++) {
        const number_spot& n = spots[static_cast<std::size_t>(i)];
        p.texts.push_back({layer::numbers, n.x, n.y + (ASCENT - DESCENT) * geometry::HALF * size, size,
                           align::middle, false, d->marks.hole[i], std::to_string(i), n.w, nullptr, i});
        if (n.leader)
            p.lines.push_back({layer::numbers, pen::thin, n.line.x0, n.line.y0, n.line.x1, n.line.y1, i});
    }
    p.bounds = bounds_of(&p);
    return p;
}

}  // namespace draw
