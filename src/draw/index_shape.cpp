/*
 * Files a shape's id under each grid cell its bounds touch, or in everywhere when the cells are
 * too many or off the grid.
 */
#include <cmath>

#include "draw/sheet.h"

namespace draw {

void index_shape(scene* sc, int id, const box* bounds)
{
    if (sc->seen.size() <= static_cast<std::size_t>(id))
        sc->seen.resize(static_cast<std::size_t>(id) + 1, 0);
    const double x0 = std::floor(bounds->x0 / CELL_MM);
    const double y0 = std::floor(bounds->y0 / CELL_MM);
    const double x1 = std::floor(bounds->x1 / CELL_MM);
    const double y1 = std::floor(bounds->y1 / CELL_MM);
    // Tested while the values are still doubles, before the casts to integers below.
    if (!((x1 - x0 + 1) * (y1 - y0 + 1) <= MAX_CELLS) || !on_grid(x0, y0, x1, y1)) {   // not a number too
        sc->everywhere.push_back(id);
        return;
    }
    for (double y = y0; y <= y1; y++)
        for (double x = x0; x <= x1; x++)
            sc->cells[static_cast<std::int64_t>(y) * CELL_ROW + static_cast<std::int64_t>(x)].push_back(id);
}

}  // namespace draw
