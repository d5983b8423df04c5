/*
 * Draws one column of the hole table: the fields' right edges are fixed first, and headings and
 * cells are then aligned to them.
 */
#include "draw/sheet.h"

namespace draw {

void table_column(const table_plan* t, const drawing* d, int first, int n, double x, double y, sheet* out)
{
    const double size = t->type.text;
    double right[TABLE_FIELDS];
    double at = x;
    for (int k = 0; k < TABLE_FIELDS; k++) {
        // Widths 10 and 20 with a gap of 2 put the edges at x + 10 and x + 32.
        right[k] = at + t->field_w[k];
        at = right[k] + t->gap;
    }
    // the headings, a rule under them, the rows
    for (int k = 0; k < TABLE_FIELDS; k++)
        out->texts.push_back({layer::table, right[k], y + ASCENT * size, size, align::end, true, false, t->head[k],
                              text_width(t->head[k].c_str(), size, true), "head", -1});
    // Midway between the headings' descent and the first row's ascent, at y + pitch +
    // TABLE_RULE_GAP_MM.
    const double rule = y + ((ASCENT + DESCENT) * size + t->type.pitch + TABLE_RULE_GAP_MM) * geometry::HALF;
    out->lines.push_back({layer::table, pen::thin, x, rule, x + t->w, rule});
    for (int i = first; i < first + n; i++) {
        const hole_row& row = t->rows[static_cast<std::size_t>(i)];
        const std::string* cell[TABLE_FIELDS] = {&row.n, &row.d, &row.x, &row.y, &row.angle, &row.web};
        // Counted from first, so a later column starts at its own top too.
        const double base = y + (i - first + 1) * t->type.pitch + TABLE_RULE_GAP_MM + ASCENT * size;
        for (int k = 0; k < TABLE_FIELDS; k++)
            out->texts.push_back({layer::table, right[k], base, size, align::end, false, k == 0 && d->marks.hole[i],
                                  *cell[k], text_width(cell[k]->c_str(), size, false), "cell", i});
    }
}

}  // namespace draw
