// The DXF's placement: the part full size in work coordinates, its
// numbers where a sheet puts them, and beside it the title, the unit and
// the hole table in columns.
#include <algorithm>
#include <iterator>
#include <string>

#include "draw/sheet.h"

namespace draw {

namespace {

constexpr double LTYPE_REPEATS = 40.0;      // the part's half-size over the linetype scale

// Sizes that scale with the part, over its extent (the radius that holds
// it), close to what a sheet gives them.
constexpr double VIEW_MM = 85.0;            // the numbers are placed as on a sheet with the extent this long
constexpr double MARK_OVERHANG = 0.02;      // a centre mark's arms beyond its hole
constexpr double AXIS_OVERHANG = 0.06;      // the centre lines beyond the part
constexpr double TEXT_HEIGHT = 0.04;        // the table's and the unit's text
constexpr double TITLE_HEIGHT = 1.75;       // the title, over TEXT_HEIGHT
constexpr double ROW_PITCH = 1.6;           // the table's rows, over their text
constexpr double CHAR_W = 1.0;              // a character at most, over its text: CAD fonts differ
constexpr double TABLE_GAP = 3.0;           // from the part to the table, in text heights
constexpr int COLUMN_ROWS = 50;             // the table's rows in one column

// A TEXT's alignment on its point, as groups 72 and 73 number it.
constexpr int ALIGN_CENTRE = 1;             // 72: centred on it
constexpr int ALIGN_RIGHT = 2;              // 72: ending at it
constexpr int ALIGN_MIDDLE = 2;             // 73: halfway up

// Where the entities go: the work frame, the part's extent, the height of
// the texts, the sheet's millimetres per unit that the numbers were placed
// at, and the table's fields.
struct placing {
    const part::frame* work;
    double e;
    double h;
    double view_s;
    double reach;                           // of the centre lines, each way
    double table_x, table_top;              // the table's top left corner
    double column_w;                        // a column of the table
    double field_w[TABLE_FIELDS];
};

dxf_entity circle(dxf_layer l, dxf_line_type t, double x, double y, double d)
{
    return {dxf_kind::circle, l, t, x, y, 0.0, 0.0, d, "", 0, 0};
}

dxf_entity line(dxf_layer l, dxf_line_type t, double x0, double y0, double x1, double y1)
{
    return {dxf_kind::line, l, t, x0, y0, x1, y1, 0.0, "", 0, 0};
}

dxf_entity words(dxf_layer l, double x, double y, double h, const std::string& utf8, int halign, int valign)
{
    return {dxf_kind::text, l, dxf_line_type::of_layer, x, y, 0.0, 0.0, h, utf8, halign, valign};
}

// The sheet's point (px, py), about the bolt circle's centre, as a work point.
void work_of(const placing* p, double px, double py, double* x, double* y)
{
    *x = px / p->view_s + p->work->cx;
    *y = -py / p->view_s + p->work->cy;
}

// Every hole, on HOLES or, when it overlaps another, on OVERLAP; its
// number centred on its place; its centre mark, solid, along the work
// axes; then the leaders of the numbers that stand off.
void add_holes(const drawing* d, const placing* p, const part_plan* view, dxf_plan* out)
{
    for (int i = 0; i < d->r->nholes; i++) {
        double x;
        double y;
        part::to_work(p->work, d->r->x[i], d->r->y[i], &x, &y);
        const double arm = d->r->d[i] * geometry::HALF + p->e * MARK_OVERHANG;
        out->entities.push_back(circle(d->marks.hole[i] ? dxf_layer::overlap : dxf_layer::holes,
                                       dxf_line_type::of_layer, x, y, d->r->d[i]));
        for (const sheet_text& t : view->texts) {
            if (t.l != layer::numbers || t.index != i)
                continue;
            double nx;
            double ny;
            work_of(p, t.x, t.y - (ASCENT - DESCENT) * geometry::HALF * t.size, &nx, &ny);
            out->entities.push_back(words(dxf_layer::numbers, nx, ny, t.size / p->view_s, t.text, ALIGN_CENTRE,
                                          ALIGN_MIDDLE));
        }
        out->entities.push_back(line(dxf_layer::center, dxf_line_type::continuous, x - arm, y, x + arm, y));
        out->entities.push_back(line(dxf_layer::center, dxf_line_type::continuous, x, y - arm, x, y + arm));
    }
    for (const sheet_line& l : view->lines) {
        if (l.l != layer::numbers)
            continue;
        double x0;
        double y0;
        double x1;
        double y1;
        work_of(p, l.x0, l.y0, &x0, &y0);
        work_of(p, l.x1, l.y1, &x1, &y1);
        out->entities.push_back(line(dxf_layer::numbers, dxf_line_type::continuous, x0, y0, x1, y1));
    }
}

// The title and the unit on TITLE, the hole table on TABLE: its headings
// and a row for each hole, in columns beside the part, each field ending
// at its right.
void add_table(const drawing* d, const placing* p, const table_plan* t, dxf_plan* out)
{
    const double x0 = p->table_x;
    const char* unit_words = d->units == unit::in ? "UNIT: INCH" : d->units == unit::mm ? "UNIT: MM"
                                                                                        : "UNIT: OF THE DATA FILE";
    out->entities.push_back(
        words(dxf_layer::title, x0, p->table_top + p->h * ROW_PITCH * 2, p->h * TITLE_HEIGHT, d->title, 0, 0));
    out->entities.push_back(words(dxf_layer::title, x0, p->table_top + p->h * ROW_PITCH, p->h, unit_words, 0, 0));
    const int n = static_cast<int>(t->rows.size());
    for (int c = 0; c * COLUMN_ROWS < n; c++) {
        double right[TABLE_FIELDS];
        double at = x0 + c * p->column_w;
        for (int k = 0; k < TABLE_FIELDS; k++) {
            right[k] = at + p->field_w[k];
            at = right[k] + CHAR_W * p->h;
        }
        for (int k = 0; k < TABLE_FIELDS; k++)
            out->entities.push_back(words(dxf_layer::table, right[k], p->table_top, p->h, t->head[k], ALIGN_RIGHT, 0));
        for (int i = c * COLUMN_ROWS; i < std::min(n, (c + 1) * COLUMN_ROWS); i++) {
            const hole_row& row = t->rows[static_cast<std::size_t>(i)];
            const std::string* cell[TABLE_FIELDS] = {&row.n, &row.d, &row.x, &row.y, &row.angle, &row.web};
            const double y = p->table_top - (i - c * COLUMN_ROWS + 1) * p->h * ROW_PITCH;
            for (int k = 0; k < TABLE_FIELDS; k++)
                out->entities.push_back(words(dxf_layer::table, right[k], y, p->h, *cell[k], ALIGN_RIGHT, 0));
        }
    }
}

// Returns the characters of the text as the DXF spells it: a code such as
// %%c is one character in a CAD program, three in a reader that does not
// know it.
double chars_of(const std::string& utf8)
{
    return static_cast<double>(dxf_words(utf8).size());
}

// Sets the table's fields at their widest and its place to the right of
// the part and its numbers, seen in view; sets the extents of all of it.
void place_table(const drawing* d, const part_plan* view, const table_plan* t, placing* p, dxf_plan* out)
{
    // the part and its numbers, about the centre
    double lo_x = -p->reach, lo_y = -p->reach, hi_x = p->reach, hi_y = p->reach;
    for (const sheet_text& n : view->texts) {
        if (n.l != layer::numbers)
            continue;
        const box b = text_box(&n);
        lo_x = std::min(lo_x, b.x0 / p->view_s);
        hi_x = std::max(hi_x, b.x1 / p->view_s);
        lo_y = std::min(lo_y, -b.y1 / p->view_s);
        hi_y = std::max(hi_y, -b.y0 / p->view_s);
    }
    // the table's fields at their widest
    p->column_w = (TABLE_FIELDS - 1) * CHAR_W * p->h + TABLE_GAP * p->h;
    for (int k = 0; k < TABLE_FIELDS; k++) {
        double most = chars_of(t->head[k]);
        for (const hole_row& row : t->rows) {
            const std::string* cell[TABLE_FIELDS] = {&row.n, &row.d, &row.x, &row.y, &row.angle, &row.web};
            most = std::max(most, chars_of(*cell[k]));
        }
        p->field_w[k] = most * CHAR_W * p->h;
        p->column_w += p->field_w[k];
    }
    p->table_x = d->work.cx + hi_x + TABLE_GAP * p->h;
    p->table_top = d->work.cy + p->reach;
    const int n = static_cast<int>(t->rows.size());
    const int columns = (n + COLUMN_ROWS - 1) / COLUMN_ROWS;
    const double title_w = chars_of(d->title) * CHAR_W * p->h * TITLE_HEIGHT;
    out->lo_x = d->work.cx + lo_x;
    out->hi_x = p->table_x + std::max(columns * p->column_w, title_w);
    out->lo_y = std::min(d->work.cy + lo_y, p->table_top - (std::min(n, COLUMN_ROWS) + 1) * ROW_PITCH * p->h);
    out->hi_y = std::max(d->work.cy + hi_y, p->table_top + (2 * ROW_PITCH + TITLE_HEIGHT) * p->h);
}

}  // namespace

dxf_plan plan_dxf(const drawing* d)
{
    const table_plan t = measure_table(d, NORMAL_TYPE);
    placing p = {};
    p.work = &d->work;
    p.e = part_extent(d->r);
    p.h = p.e > 0.0 ? p.e * TEXT_HEIGHT : 1.0;
    p.view_s = p.e > 0.0 ? VIEW_MM / p.e : 1.0;
    p.reach = p.e * (1.0 + AXIS_OVERHANG);
    // the numbers as on a sheet
    const part_plan view = lay_out_part(d, p.view_s, NORMAL_TYPE.text, false);
    dxf_plan out = {d->units, 0.0, 0.0, 0.0, 0.0, p.e > 0.0 ? p.e / LTYPE_REPEATS : 1.0, {}};
    place_table(d, &view, &t, &p, &out);
    add_holes(d, &p, &view, &out);
    const double cx = p.work->cx;
    const double cy = p.work->cy;
    const dxf_entity centre[] = {
        line(dxf_layer::center, dxf_line_type::center, cx - p.reach, cy, cx + p.reach, cy),
        line(dxf_layer::center, dxf_line_type::center, cx, cy - p.reach, cx, cy + p.reach),
        circle(dxf_layer::center, dxf_line_type::of_layer, cx, cy, d->r->bcd),
        circle(dxf_layer::stock, dxf_line_type::of_layer, cx, cy, d->r->rec_stock),
        circle(dxf_layer::stock, dxf_line_type::phantom, cx, cy, d->r->min_stock),
    };
    out.entities.insert(out.entities.end(), std::begin(centre), std::end(centre));
    add_table(d, &p, &t, &out);
    return out;
}

}  // namespace draw
