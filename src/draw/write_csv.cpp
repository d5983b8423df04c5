#include "draw/draw.h"

namespace draw {

// The hole table's rows, the work frame's four decimals, in the one CSV
// form of the hole table; its header names the unit when it is known.
bool write_csv(std::FILE* out, const drawing* d)
{
    std::vector<report::csv_hole> holes;
    for (int i = 0; i < d->r->nholes; i++) {
        const hole_row row = hole_row_of(d->r, &d->work, i);
        holes.push_back({row.n, row.d, row.x, row.y, row.angle});
    }
    return report::write_csv(out, holes, d->units == unit::in ? "in" : d->units == unit::mm ? "mm"
                                                                                            : nullptr);
}

}  // namespace draw
