// The hole table of a sheet: its fields measured at their widest, and its
// rows set in columns.
#include <algorithm>

#include "draw/sheet.h"

namespace draw {

namespace {

constexpr double FIELD_GAP_EM = 0.5;        // between the fields of a row
constexpr double RULE_GAP_MM = 0.6;         // the rule under the headings takes this much more

// Returns the row of hole i of d as the sheet's standard writes its numbers.
hole_row sheet_row(const drawing* d, int i)
{
    hole_row row = hole_row_of(d->r, &d->work, i);
    const standard c = d->shop.conventions;
    for (std::string* length : {&row.d, &row.x, &row.y, &row.web})
        *length = number_form(*length, c, d->units, true);
    row.angle = number_form(row.angle, c, d->units, false);
    return row;
}

}  // namespace

// Where the table's X and Y are from, by the label of the origin's marker.
std::string origin_caption(const drawing* d)
{
    if (d->work.cx == 0.0 && d->work.cy == 0.0)
        return std::string("X, Y FROM ").append(ORIGIN_LABEL).append(" AT THE BC CENTRE");
    if (!origin_shown(d))
        return std::string("X, Y FROM ").append(ORIGIN_LABEL).append(", OFF THE SHEET");
    return std::string("X, Y FROM ").append(ORIGIN_LABEL);
}

// The headings name each length's unit when the report's is known.
table_plan measure_table(const drawing* d, type_size t)
{
    const char* u = d->units == unit::in ? " in" : d->units == unit::mm ? " mm"
                                                                        : "";
    table_plan p = {t, {"N", std::string("\u00d8") + u, std::string("X") + u, std::string("Y") + u, "ANGLE \u00b0", std::string("WEB") + u}, {}, FIELD_GAP_EM * t.text, 0.0, {}};
    for (int k = 0; k < TABLE_FIELDS; k++)
        p.field_w[k] = text_width(p.head[k].c_str(), t.text, true);
    for (int i = 0; i < d->r->nholes; i++) {
        const hole_row row = sheet_row(d, i);
        const std::string* cell[TABLE_FIELDS] = {&row.n, &row.d, &row.x, &row.y, &row.angle, &row.web};
        for (int k = 0; k < TABLE_FIELDS; k++)
            p.field_w[k] = std::max(p.field_w[k], text_width(cell[k]->c_str(), t.text, false));
        p.rows.push_back(row);
    }
    p.w = p.gap * (TABLE_FIELDS - 1);
    for (double w : p.field_w)
        p.w += w;
    return p;
}

double column_height(const table_plan* t, int n)
{
    return (n + 1) * t->type.pitch + RULE_GAP_MM;
}

void table_column(const table_plan* t, const drawing* d, int first, int n, double x, double y, sheet* out)
{
    const double size = t->type.text;
    double right[TABLE_FIELDS];
    double at = x;
    for (int k = 0; k < TABLE_FIELDS; k++) {
        right[k] = at + t->field_w[k];
        at = right[k] + t->gap;
    }
    // the headings, a rule under them, the rows
    for (int k = 0; k < TABLE_FIELDS; k++)
        out->texts.push_back({layer::table, right[k], y + ASCENT * size, size, align::end, true, false, t->head[k],
                              text_width(t->head[k].c_str(), size, true), "head", -1});
    const double rule = y + ((ASCENT + DESCENT) * size + t->type.pitch + RULE_GAP_MM) * geometry::HALF;
    out->lines.push_back({layer::table, pen::thin, x, rule, x + t->w, rule});
    for (int i = first; i < first + n; i++) {
        const hole_row& row = t->rows[static_cast<std::size_t>(i)];
        const std::string* cell[TABLE_FIELDS] = {&row.n, &row.d, &row.x, &row.y, &row.angle, &row.web};
        const double base = y + (i - first + 1) * t->type.pitch + RULE_GAP_MM + ASCENT * size;
        for (int k = 0; k < TABLE_FIELDS; k++)
            out->texts.push_back({layer::table, right[k], base, size, align::end, false, k == 0 && d->marks.hole[i],
                                  *cell[k], text_width(cell[k]->c_str(), size, false), "cell", i});
    }
}

}  // namespace draw
