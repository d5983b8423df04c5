/*
 * Lists the shapes of a scene that may stand within a clearance of a box, from the grid cells that
 * the widened box touches. The list is a coarse one: a shape sharing a cell may still be farther
 * off than the clearance.
 */
#include <cmath>

#include "draw/sheet.h"

namespace draw {

std::vector<int> near_box(const scene* sc, const box* b, double clear)
{
    std::vector<int> ids = sc->everywhere;
    const double x0 = std::floor((b->x0 - clear) / CELL_MM);
    const double y0 = std::floor((b->y0 - clear) / CELL_MM);
    const double x1 = std::floor((b->x1 + clear) / CELL_MM);
    const double y1 = std::floor((b->y1 + clear) / CELL_MM);
    // Negated so that a NaN span also comes here, where every shape is listed.
    if (!((x1 - x0 + 1) * (y1 - y0 + 1) <= MAX_CELLS) || !on_grid(x0, y0, x1, y1)) {
        for (std::size_t k = 0; k < sc->discs.size(); k++)
            ids.push_back(static_cast<int>(k) * ID_KINDS + ID_DISC);
        for (std::size_t k = 0; k < sc->segs.size(); k++)
            ids.push_back(static_cast<int>(k) * ID_KINDS + ID_SEG);
        for (std::size_t k = 0; k < sc->boxes.size(); k++)
            ids.push_back(static_cast<int>(k) * ID_KINDS + ID_BOX);
        return ids;
    }
    // A new number for each look makes the old marks in seen stale without clearing them; a shape
    // filed in several cells is then listed once.
    const std::uint32_t look = ++sc->looks;
    for (double y = y0; y <= y1; y++)
        for (double x = x0; x <= x1; x++) {
            const auto it = sc->cells.find(static_cast<std::int64_t>(y) * CELL_ROW + static_cast<std::int64_t>(x));
            if (it == sc->cells.end())
                continue;
            for (int id : it->second)
                if (sc->seen[static_cast<std::size_t>(id)] != look) {
                    sc->seen[static_cast<std::size_t>(id)] = look;
                    ids.push_back(id);
                }
        }
    return ids;
}

}  // namespace draw
