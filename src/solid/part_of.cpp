/*
 * Copies the sizes as given and moves each hole centre into the work frame; diameters pass
 * unchanged.
 */
#include "solid/solid.h"

namespace solid {

solid_part part_of(const geometry::layout* r, const options* o)
{
    solid_part p = {};
    p.cx = o->work.cx;
    p.cy = o->work.cy;
    // A stock of 0 or less counts as not given, so the report's own is used.
    p.stock = o->size.stock > 0.0 ? o->size.stock : r->rec_stock;
    p.bore = o->size.bore;
    p.thickness = o->size.thickness;
    p.nholes = r->nholes;
    for (int i = 0; i < r->nholes; i++) {
        part::to_work(&o->work, r->x[i], r->y[i], &p.x[i], &p.y[i]);
        p.d[i] = r->d[i];
    }
    return p;
}

}  // namespace solid
