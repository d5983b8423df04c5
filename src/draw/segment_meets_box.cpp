#include "draw/sheet.h"

namespace draw {

namespace {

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

}  // namespace draw
