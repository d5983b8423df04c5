// The file to cut: the holes first, in their order around the ring, then
// the bore, the outside last, as a cutting table takes them, so that no
// piece falls free before the holes in it are cut.
#include "draw/draw.h"

namespace draw {

cut_plan plan_cut(const drawing* d, const cli::part_size* size)
{
    cut_plan p = {d->units, d->work.cx, d->work.cy, size->stock > 0.0 ? size->stock : d->r->rec_stock, {}};
    for (int i = 0; i < d->r->nholes; i++) {
        if (d->r->d[i] <= 0.0)
            continue;                   // a hole of no size has nothing to cut
        double x;
        double y;
        part::to_work(&d->work, d->r->x[i], d->r->y[i], &x, &y);
        p.circles.push_back({x, y, d->r->d[i]});
    }
    if (size->bore > 0.0)
        p.circles.push_back({p.cx, p.cy, size->bore});
    p.circles.push_back({p.cx, p.cy, p.stock});
    return p;
}

}  // namespace draw
