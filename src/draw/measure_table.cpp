/*
 * Builds the rows of the hole table and finds the width of each column at the given type size. A
 * column starts as wide as its heading and grows to its widest cell.
 */
#include <algorithm>

#include "draw/sheet.h"

namespace draw {

namespace {

constexpr double FIELD_GAP_EM = 0.5;        // between the fields of a row

}  // namespace

// The headings name each length's unit when the report's is known.
table_plan measure_table(const drawing* d, type_size t)
{
    const char* u = d->units == unit::in ? " in" : d->units == unit::mm ? " mm"
                                                                        : "";
    table_plan p = {t, {"N", std::string("\u00d8") + u, std::string("X") + u, std::string("Y") + u, "ANGLE \u00b0", std::string("WEB") + u}, {}, FIELD_GAP_EM * t.text, 0.0, {}};
    for (int k = 0; k < TABLE_FIELDS; k++)
        p.field_w[k] = text_width(p.head[k].c_str(), t.text, true);
    for (int i = 0; i < d->r->nholes; i++) {
        const hole_row row = hole_row_of(d->r, &d->work, i);
        // The cells stand in the order of the headings in p.head: one index k serves both and the
        // widths.
        const std::string* cell[TABLE_FIELDS] = {&row.n, &row.d, &row.x, &row.y, &row.angle, &row.web};
        for (int k = 0; k < TABLE_FIELDS; k++)
            p.field_w[k] = std::max(p.field_w[k], text_width(cell[k]->c_str(), t.text, false));
        p.rows.push_back(row);
    }
    // Gaps stand between the columns only, so there is one fewer than columns.
    p.w = p.gap * (TABLE_FIELDS - 1);
    for (double w : p.field_w)
        p.w += w;
    return p;
}

}  // namespace draw
