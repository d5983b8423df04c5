#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "draw/sheet.h"

namespace draw {

namespace {

constexpr const char* ACADVER = "AC1009";   // release 12: entities every CAD program reads
constexpr double LTYPE_REPEATS = 40.0;      // the part's half-size over the linetype scale
constexpr int FLAGS_NONE = 0;
constexpr int ALIGN_A = 65;                 // the one alignment a linetype may have
constexpr int MAX_DASHES = 4;
constexpr int INSUNITS_IN = 1;              // $INSUNITS: inches
constexpr int INSUNITS_MM = 4;              // millimetres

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
constexpr int ALIGN_CENTRE = 1;             // TEXT: centred on its alignment point
constexpr int ALIGN_RIGHT = 2;              // ending at it
constexpr int ALIGN_MIDDLE = 2;             // and halfway up

// Group codes.
constexpr int CODE_ENTITY = 0;
constexpr int CODE_TEXT = 1;                // also a TEXT's words
constexpr int CODE_NAME = 2;
constexpr int CODE_DESCRIPTION = 3;
constexpr int CODE_LTYPE = 6;
constexpr int CODE_LAYER = 8;
constexpr int CODE_VARIABLE = 9;
constexpr int CODE_X = 10;
constexpr int CODE_X2 = 11;                 // a LINE's end, a TEXT's alignment point
constexpr int CODE_Y = 20;
constexpr int CODE_Z = 30;
constexpr int CODE_RADIUS = 40;             // also a real of the header, the pattern length,
                                            // a TEXT's height
constexpr int CODE_DASH = 49;
constexpr int CODE_COLOUR = 62;
constexpr int CODE_FLAGS = 70;              // also an integer of the header
constexpr int CODE_ALIGN = 72;              // also a TEXT's horizontal alignment
constexpr int CODE_DASHES = 73;             // also a TEXT's vertical alignment

struct linetype {
    const char* name;
    const char* look;
    int dashes;
    double length;                          // of the whole pattern, before $LTSCALE
    double dash[MAX_DASHES];                // drawn when positive, a gap when negative
};
// clang-format off
const linetype LINETYPES[] = {
    {"CONTINUOUS", "Solid line", 0, 0.0, {}},
    {"CENTER", "Center ____ _ ____ _ ____", 4, 2.0, {1.25, -0.25, 0.25, -0.25}},
    {"HIDDEN", "Hidden __ __ __ __", 2, 0.375, {0.25, -0.125}},
};
// clang-format on

struct layer_def {
    const char* name;
    int colour;                             // 7 white on black, black on white; 1 red;
                                            // 3 green; 5 blue
    const char* ltype;
};
constexpr const char* LAYER_HOLES = "HOLES";
constexpr const char* LAYER_OVERLAP = "OVERLAP";    // holes that cut into another, in red
constexpr const char* LAYER_NUMBERS = "NUMBERS";
constexpr const char* LAYER_CENTER = "CENTER";
constexpr const char* LAYER_STOCK = "STOCK";
constexpr const char* LAYER_TITLE = "TITLE";
constexpr const char* LAYER_TABLE = "TABLE";
constexpr const char* CONTINUOUS = "CONTINUOUS";
// clang-format off
const layer_def LAYERS[] = {
    {LAYER_HOLES, 7, CONTINUOUS},
    {LAYER_OVERLAP, 1, CONTINUOUS},
    {LAYER_NUMBERS, 7, CONTINUOUS},
    {LAYER_CENTER, 3, "CENTER"},
    {LAYER_STOCK, 5, CONTINUOUS},
    {LAYER_TITLE, 7, CONTINUOUS},
    {LAYER_TABLE, 7, CONTINUOUS},
};
// clang-format on

// Release 12's own codes for Ø and °; any other character beyond ASCII as
// \U+XXXX, which CAD programs read in a TEXT.
constexpr const char* DXF_DIAMETER = "%%c";
constexpr const char* DXF_DEGREE = "%%d";
constexpr const char* DXF_PERCENT = "%%%";  // a percent sign ahead of another, that starts no code
constexpr std::uint32_t CODE_DIAMETER = 0xd8;
constexpr std::uint32_t CODE_DEGREE = 0xb0;
constexpr std::uint32_t MAX_ESCAPE = 0xffff;
constexpr char NO_ESCAPE = '?';

// How the entities are placed: the work frame, the part's extent, the
// height of the texts, and the hole numbers, laid out as on a sheet.
struct placing {
    const part::frame* work;
    double e;
    double h;
    double view_s;                          // the sheet's millimetres per unit
    part_plan view;                         // the sheet's numbers and their leaders
    double table_x, table_top;              // the table's top left corner
    double column_w;                        // a column of the table
    double field_w[TABLE_FIELDS];
    double lo_x, lo_y, hi_x, hi_y;          // everything drawn
};

// One group: its code on a line, its value on the next. Coordinates carry
// the report's four decimals; radii five, the exact half of a diameter.
bool text(std::FILE* f, int code, const char* value)
{
    return std::fprintf(f, "%3d\n%s\n", code, value) >= 0;
}

bool integer(std::FILE* f, int code, int value)
{
    return std::fprintf(f, "%3d\n%6d\n", code, value) >= 0;
}

bool coord(std::FILE* f, int code, double value)
{
    return std::fprintf(f, "%3d\n%.4f\n", code, value) >= 0;
}

bool radius(std::FILE* f, double value)
{
    return std::fprintf(f, "%3d\n%.5f\n", CODE_RADIUS, value) >= 0;
}

// A real of no fixed size, such as the linetype scale.
bool real(std::FILE* f, int code, double value)
{
    return std::fprintf(f, "%3d\n%.6g\n", code, value) >= 0;
}

bool point(std::FILE* f, int code, double x, double y)
{
    return coord(f, code, x) && coord(f, code + CODE_Y - CODE_X, y) && coord(f, code + CODE_Z - CODE_X, 0.0);
}

// Returns the UTF-8 text as a TEXT of release 12 spells it.
std::string dxf_words(const std::string& utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const std::size_t n = c < 0x80 ? 1 : c < 0xe0 ? 2
            : c < 0xf0                                ? 3
                                                      : 4;   // plain_text made it UTF-8
        std::uint32_t code = n == 1 ? c : c & (0x7fu >> n);
        for (std::size_t k = 1; k < n && i + k < utf8.size(); k++)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3fu);
        i += n;
        if (code == '%' && i < utf8.size() && utf8[i] == '%') {
            out += DXF_PERCENT;
        } else if (code == CODE_DIAMETER) {
            out += DXF_DIAMETER;
        } else if (code == CODE_DEGREE) {
            out += DXF_DEGREE;
        } else if (n == 1) {
            out += static_cast<char>(c);
        } else if (code <= MAX_ESCAPE) {
            char escape[sizeof "\\U+FFFF"];
            std::snprintf(escape, sizeof escape, "\\U+%04X", static_cast<unsigned>(code));
            out += escape;
        } else {
            out += NO_ESCAPE;
        }
    }
    return out;
}

bool header(std::FILE* f, const placing* p, unit u)
{
    const double ltscale = p->e > 0.0 ? p->e / LTYPE_REPEATS : 1.0;
    bool ok = text(f, CODE_ENTITY, "SECTION") && text(f, CODE_NAME, "HEADER")
        && text(f, CODE_VARIABLE, "$ACADVER") && text(f, CODE_TEXT, ACADVER);
    // a later release's variable, which readers of release 12 pass over
    if (u != unit::none)
        ok = ok && text(f, CODE_VARIABLE, "$INSUNITS") && integer(f, CODE_FLAGS, u == unit::in ? INSUNITS_IN : INSUNITS_MM);
    return ok && text(f, CODE_VARIABLE, "$EXTMIN") && point(f, CODE_X, p->lo_x, p->lo_y)
        && text(f, CODE_VARIABLE, "$EXTMAX") && point(f, CODE_X, p->hi_x, p->hi_y)
        && text(f, CODE_VARIABLE, "$LTSCALE") && real(f, CODE_RADIUS, ltscale)
        && text(f, CODE_ENTITY, "ENDSEC");
}

bool tables(std::FILE* f)
{
    bool ok = text(f, CODE_ENTITY, "SECTION") && text(f, CODE_NAME, "TABLES")
        && text(f, CODE_ENTITY, "TABLE") && text(f, CODE_NAME, "LTYPE")
        && integer(f, CODE_FLAGS, static_cast<int>(std::size(LINETYPES)));
    for (const linetype& t : LINETYPES) {
        ok = ok && text(f, CODE_ENTITY, "LTYPE") && text(f, CODE_NAME, t.name)
            && integer(f, CODE_FLAGS, FLAGS_NONE) && text(f, CODE_DESCRIPTION, t.look)
            && integer(f, CODE_ALIGN, ALIGN_A) && integer(f, CODE_DASHES, t.dashes)
            && coord(f, CODE_RADIUS, t.length);
        for (int i = 0; i < t.dashes; i++)
            ok = ok && coord(f, CODE_DASH, t.dash[i]);
    }
    ok = ok && text(f, CODE_ENTITY, "ENDTAB")
        && text(f, CODE_ENTITY, "TABLE") && text(f, CODE_NAME, "LAYER")
        && integer(f, CODE_FLAGS, static_cast<int>(std::size(LAYERS)));
    for (const layer_def& l : LAYERS)
        ok = ok && text(f, CODE_ENTITY, "LAYER") && text(f, CODE_NAME, l.name)
            && integer(f, CODE_FLAGS, FLAGS_NONE) && integer(f, CODE_COLOUR, l.colour)
            && text(f, CODE_LTYPE, l.ltype);
    return ok && text(f, CODE_ENTITY, "ENDTAB") && text(f, CODE_ENTITY, "ENDSEC");
}

// A circle of diameter d at the work point (x, y) on layer, in linetype
// ltype (null: the layer's own). A circle of no size is a POINT, so that it
// still shows.
bool circle(std::FILE* f, const char* layer_name, const char* ltype, double x, double y, double d)
{
    bool ok = text(f, CODE_ENTITY, d > 0.0 ? "CIRCLE" : "POINT") && text(f, CODE_LAYER, layer_name);
    if (ltype != nullptr)
        ok = ok && text(f, CODE_LTYPE, ltype);
    ok = ok && point(f, CODE_X, x, y);
    return ok && (d > 0.0 ? radius(f, d * geometry::HALF) : true);
}

// A line from work point (x0, y0) to (x1, y1) on layer, in linetype ltype.
bool line(std::FILE* f, const char* layer_name, const char* ltype, double x0, double y0, double x1, double y1)
{
    return text(f, CODE_ENTITY, "LINE") && text(f, CODE_LAYER, layer_name) && text(f, CODE_LTYPE, ltype)
        && point(f, CODE_X, x0, y0) && point(f, CODE_X2, x1, y1);
}

// A TEXT of height h on layer: its words aligned by halign and valign on
// the work point (x, y); left on its baseline at (x, y) for 0 and 0.
bool words(std::FILE* f, const char* layer_name, double x, double y, double h, const std::string& utf8,
           int halign, int valign)
{
    bool ok = text(f, CODE_ENTITY, "TEXT") && text(f, CODE_LAYER, layer_name) && point(f, CODE_X, x, y)
        && real(f, CODE_RADIUS, h) && text(f, CODE_TEXT, dxf_words(utf8).c_str());
    if (halign != 0)
        ok = ok && integer(f, CODE_ALIGN, halign);
    if (halign != 0 || valign != 0)
        ok = ok && point(f, CODE_X2, x, y);
    if (valign != 0)
        ok = ok && integer(f, CODE_DASHES, valign);
    return ok;
}

// The sheet's point (px, py), about the bolt circle's centre, as a work point.
void work_of(const placing* p, double px, double py, double* x, double* y)
{
    *x = px / p->view_s + p->work->cx;
    *y = -py / p->view_s + p->work->cy;
}

// Hole i's number, centred on its place, and its leader when it stands off.
bool number(std::FILE* f, const placing* p, int i)
{
    for (const sheet_text& t : p->view.texts) {
        if (t.l != layer::numbers || t.index != i)
            continue;
        double x;
        double y;
        work_of(p, t.x, t.y - (ASCENT - DESCENT) * geometry::HALF * t.size, &x, &y);
        if (!words(f, LAYER_NUMBERS, x, y, t.size / p->view_s, t.text, ALIGN_CENTRE, ALIGN_MIDDLE))
            return false;
    }
    return true;
}

// Every hole, on HOLES or, when it overlaps another, on OVERLAP; its
// number; its centre mark, solid, along the work axes.
bool holes(std::FILE* f, const drawing* d, const placing* p)
{
    bool ok = true;
    for (int i = 0; i < d->r->nholes; i++) {
        double x;
        double y;
        part::to_work(p->work, d->r->x[i], d->r->y[i], &x, &y);
        const double arm = d->r->d[i] * geometry::HALF + p->e * MARK_OVERHANG;
        ok = ok && circle(f, d->marks.hole[i] ? LAYER_OVERLAP : LAYER_HOLES, nullptr, x, y, d->r->d[i])
            && number(f, p, i)
            && line(f, LAYER_CENTER, CONTINUOUS, x - arm, y, x + arm, y)
            && line(f, LAYER_CENTER, CONTINUOUS, x, y - arm, x, y + arm);
    }
    // the leaders of numbers that stand off
    for (const sheet_line& l : p->view.lines) {
        if (l.l != layer::numbers)
            continue;
        double x0;
        double y0;
        double x1;
        double y1;
        work_of(p, l.x0, l.y0, &x0, &y0);
        work_of(p, l.x1, l.y1, &x1, &y1);
        ok = ok && line(f, LAYER_NUMBERS, CONTINUOUS, x0, y0, x1, y1);
    }
    return ok;
}

// The title and the unit on TITLE, the hole table on TABLE: its headings
// and a row for each hole, in columns beside the part, each field ending
// at its right.
bool table(std::FILE* f, const drawing* d, const placing* p, const table_plan* t)
{
    const double x0 = p->table_x;
    const char* unit_words = d->units == unit::in ? "UNIT: INCH" : d->units == unit::mm ? "UNIT: MM"
                                                                                        : "UNIT: OF THE DATA FILE";
    bool ok = words(f, LAYER_TITLE, x0, p->table_top + p->h * ROW_PITCH * 2, p->h * TITLE_HEIGHT, d->title, 0, 0)
        && words(f, LAYER_TITLE, x0, p->table_top + p->h * ROW_PITCH, p->h, unit_words, 0, 0);
    const int n = static_cast<int>(t->rows.size());
    for (int c = 0; ok && c * COLUMN_ROWS < n; c++) {
        double right[TABLE_FIELDS];
        double at = x0 + c * p->column_w;
        for (int k = 0; k < TABLE_FIELDS; k++) {
            right[k] = at + p->field_w[k];
            at = right[k] + CHAR_W * p->h;
        }
        for (int k = 0; k < TABLE_FIELDS; k++)
            ok = ok && words(f, LAYER_TABLE, right[k], p->table_top, p->h, t->head[k], ALIGN_RIGHT, 0);
        for (int i = c * COLUMN_ROWS; ok && i < std::min(n, (c + 1) * COLUMN_ROWS); i++) {
            const hole_row& row = t->rows[static_cast<std::size_t>(i)];
            const std::string* cell[TABLE_FIELDS] = {&row.n, &row.d, &row.x, &row.y, &row.angle, &row.web};
            const double y = p->table_top - (i - c * COLUMN_ROWS + 1) * p->h * ROW_PITCH;
            for (int k = 0; k < TABLE_FIELDS; k++)
                ok = ok && words(f, LAYER_TABLE, right[k], y, p->h, *cell[k], ALIGN_RIGHT, 0);
        }
    }
    return ok;
}

bool entities(std::FILE* f, const drawing* d, const placing* p, const table_plan* t)
{
    const double cx = p->work->cx;
    const double cy = p->work->cy;
    const double reach = p->e * (1.0 + AXIS_OVERHANG);
    return text(f, CODE_ENTITY, "SECTION") && text(f, CODE_NAME, "ENTITIES")
        && holes(f, d, p)
        && line(f, LAYER_CENTER, "CENTER", cx - reach, cy, cx + reach, cy)
        && line(f, LAYER_CENTER, "CENTER", cx, cy - reach, cx, cy + reach)
        && circle(f, LAYER_CENTER, nullptr, cx, cy, d->r->bcd)
        && circle(f, LAYER_STOCK, nullptr, cx, cy, d->r->rec_stock)
        && circle(f, LAYER_STOCK, "HIDDEN", cx, cy, d->r->min_stock)
        && table(f, d, p, t)
        && text(f, CODE_ENTITY, "ENDSEC");
}

// Returns the characters of the text as the DXF spells it: a code such as
// %%c is one character in a CAD program, three in a reader that does not
// know it.
double chars_of(const std::string& utf8)
{
    return static_cast<double>(dxf_words(utf8).size());
}

// Lays out the numbers as on a sheet, the table to the right of them, and
// the extents of all of it.
void place_all(const drawing* d, const table_plan* t, placing* p)
{
    p->work = &d->work;
    p->e = part_extent(d->r);
    p->h = p->e > 0.0 ? p->e * TEXT_HEIGHT : 1.0;
    p->view_s = p->e > 0.0 ? VIEW_MM / p->e : 1.0;
    p->view = lay_out_part(d, p->view_s, NORMAL_TYPE.text, false);
    // the part and its numbers, about the centre
    const double reach = p->e * (1.0 + AXIS_OVERHANG);
    double lo_x = -reach, lo_y = -reach, hi_x = reach, hi_y = reach;
    for (const sheet_text& n : p->view.texts) {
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
    p->table_top = d->work.cy + reach;
    const int n = static_cast<int>(t->rows.size());
    const int columns = (n + COLUMN_ROWS - 1) / COLUMN_ROWS;
    const double title_w = chars_of(d->title) * CHAR_W * p->h * TITLE_HEIGHT;
    p->lo_x = d->work.cx + lo_x;
    p->hi_x = p->table_x + std::max(columns * p->column_w, title_w);
    p->lo_y = std::min(d->work.cy + lo_y, p->table_top - (std::min(n, COLUMN_ROWS) + 1) * ROW_PITCH * p->h);
    p->hi_y = std::max(d->work.cy + hi_y, p->table_top + (2 * ROW_PITCH + TITLE_HEIGHT) * p->h);
}

}  // namespace

bool write_dxf(std::FILE* out, const drawing* d)
{
    const table_plan t = measure_table(d, NORMAL_TYPE);
    placing p;
    place_all(d, &t, &p);
    return header(out, &p, d->units) && tables(out) && entities(out, d, &p, &t) && text(out, CODE_ENTITY, "EOF");
}

}  // namespace draw
