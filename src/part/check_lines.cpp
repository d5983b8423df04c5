#include <algorithm>
#include <cfloat>
#include <cmath>

#include "part/part.h"
#include "text/text.h"

namespace part {

namespace {

constexpr double HALF_LAST_DIGIT = 0.00005;     // four decimals put a figure this near the true one
constexpr double MAXHOLE_START = 1e-9;          // zolt's largest hole is never below this
constexpr double SLOP_ULPS = 64.0 * DBL_EPSILON;    // the arithmetic's own error, of the figures' size
constexpr double STOCK_SPACINGS = 2.0;          // the recommended stock: the minimum and one spacing each side

// Returns how far the figure v of the report may lie from the value its
// program had: half the last of four decimals, and for a figure so large
// that a double holds no four decimals, its last place.
double rounding_of(double v)
{
    const double a = std::fabs(v);
    return HALF_LAST_DIGIT + (std::nextafter(a, INFINITY) - a);
}

// Returns true when the figure v lies within err of the true value's range
// [lo, hi], the figure's own rounding added; a range that is not a number
// (a ring that zolt's arithmetic cannot judge) holds any figure.
bool within(double v, double lo, double hi, double err)
{
    if (std::isnan(lo) || std::isnan(hi))
        return true;
    const double e = rounding_of(v) + err;
    return v >= lo - e && v <= hi + e;
}

// The range of the spacing that zolt works out from the bolt circle and
// the holes, each anywhere within its rounding: it falls as a hole grows
// and, but where holes fill the circle, rises with the circle.
void arc_range(const geometry::layout* r, double* lo, double* hi)
{
    data::ring ring = {r->nholes, {}};
    *lo = INFINITY;
    *hi = -INFINITY;
    for (int k = 0; k < 4; k++) {
        const double bigger = k % 2 == 0 ? 1.0 : -1.0;
        for (int i = 0; i < r->nholes; i++)
            ring.d[i] = std::max(0.0, r->d[i] + bigger * rounding_of(r->d[i]));
        const double bcd = r->bcd + (k < 2 ? -1.0 : 1.0) * rounding_of(r->bcd);
        const double s = geometry::place(&ring, bcd).spacing;
        if (std::isnan(s)) {
            *lo = *hi = s;
            return;
        }
        *lo = std::min(*lo, s);
        *hi = std::max(*hi, s);
    }
}

// The webs of r from its own figures: the least between any two holes,
// the largest between neighbours, and how far either may lie from the
// true one.
struct webs {
    double least, widest, err;
};

webs webs_of(const geometry::layout* r)
{
    webs w = {INFINITY, -INFINITY, 0.0};
    double pos = 0.0;           // the farthest a centre may lie from its true place
    double size = 0.0;          // of the figures, for the arithmetic's error
    double d_err = 0.0;
    for (int i = 0; i < r->nholes; i++) {
        pos = std::max(pos, std::hypot(rounding_of(r->x[i]), rounding_of(r->y[i])));
        d_err = std::max(d_err, rounding_of(r->d[i]));
        size = std::max({size, std::fabs(r->x[i]), std::fabs(r->y[i]), r->d[i]});
        for (int j = i + 1; j < r->nholes; j++)
            w.least = std::min(w.least, -geometry::overlap_of(r->d, r->x, r->y, i, j));
        if (r->nholes > 1)
            w.widest = std::max(w.widest, web_after(r, i));
    }
    w.err = 2.0 * pos + d_err + SLOP_ULPS * size;
    return w;
}

}  // namespace

line_check check_lines(const geometry::layout* r)
{
    // the theoretical minimum: the bolt circle and the largest hole
    const double maxd = r->d[largest_hole(r)];
    const double min = r->bcd + maxd;
    const double size = std::fabs(r->bcd) + maxd + std::fabs(r->spacing);
    const double slop = SLOP_ULPS * size;
    if (!within(r->min_stock, min, min, rounding_of(r->bcd) + rounding_of(maxd) + MAXHOLE_START + slop))
        return {line_fault::min_stock, spacing_kind::arc, min, min, 0.0, 0.0};
    // the recommended at one spacing each side, the spacing as it stands
    const double rec = r->min_stock + STOCK_SPACINGS * r->spacing;
    const double rec_err = rounding_of(r->min_stock) + STOCK_SPACINGS * rounding_of(r->spacing) + slop;
    const bool rec_ok = within(r->rec_stock, rec, rec, rec_err);
    // zolt's spacing, along the bolt circle
    double lo;
    double hi;
    arc_range(r, &lo, &hi);
    const double arc = (lo + hi) * geometry::HALF;
    const bool arc_ok = within(r->spacing, lo, hi, slop);
    if (arc_ok && rec_ok)
        return {line_fault::ok, spacing_kind::arc, 0.0, 0.0, arc, 0.0};
    // a single hole's web is the one asked for, whatever it is
    if (r->nholes == 1) {
        if (rec_ok)
            return {line_fault::ok, spacing_kind::web_asked, 0.0, 0.0, arc, 0.0};
        return {line_fault::rec_stock, spacing_kind::arc, rec, rec, arc, 0.0};
    }
    // the least web, straight across: the recommended then lies one web
    // asked for each side, a web of 0 up to the widest between neighbours
    const webs w = webs_of(r);
    const bool web_ok = within(r->spacing, w.least, w.least, w.err + slop);
    const double top = r->min_stock + STOCK_SPACINGS * std::max(0.0, w.widest + w.err);
    const bool web_rec_ok = within(r->rec_stock, r->min_stock, top, rounding_of(r->min_stock) + slop);
    if (web_ok && web_rec_ok)
        return {line_fault::ok, spacing_kind::web, 0.0, 0.0, arc, w.least};
    if (arc_ok)
        return {line_fault::rec_stock, spacing_kind::arc, rec, rec, arc, w.least};
    if (web_ok)
        return {line_fault::rec_stock, spacing_kind::web, r->min_stock, top, arc, w.least};
    return {line_fault::spacing, spacing_kind::arc, 0.0, 0.0, arc, w.least};
}

std::string line_note(const geometry::layout* r, const line_check* c)
{
    switch (c->what) {
    case line_fault::ok:
        break;
    case line_fault::min_stock:
        return text::format("the theoretical minimum stock %.4f is not the bolt circle and the largest hole, %.4f",
                            r->min_stock, c->lo);
    case line_fault::spacing:
        return text::format("the spacing %.4f is neither the spacing along the bolt circle, %.4f, nor the least web, %.4f",
                            r->spacing, c->arc, c->web);
    case line_fault::rec_stock:
        if (c->kind == spacing_kind::web)
            return text::format("the recommended stock %.4f is not the minimum and twice a web asked for, %.4f to %.4f",
                                r->rec_stock, c->lo, c->hi);
        return text::format("the recommended stock %.4f is not the minimum and twice the spacing, %.4f", r->rec_stock,
                            c->lo);
    }
    return "";
}

}  // namespace part
