// The title block of a sheet: the title and the projection symbol; cells
// for the unit, the scale, the paper, the part's thickness when known and
// the report; and for the drawing number, its revision, the material, who
// drew it, when, and the sheet.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "draw/sheet.h"
#include "text/text.h"

namespace draw {

namespace {

constexpr double CELL_PAD_MM = 1.5;         // from a cell's rule to its text
constexpr double TITLE_MM = 5.0;            // the title, at most
constexpr double TITLE_ROW_MM = 6.5;        // the title's row, and the projection symbol's
constexpr double CELL_ROW_MM = 7.75;        // the sheet's cells; the part's take the rest
constexpr double CELL_PAD_Y_MM = 0.25;      // a cell's label and value just clear one another
constexpr double PROJECTION_CELL_MM = 16.0;
constexpr double SYMBOL_LETTER_MM = 2.75;   // the height h the projection symbol is drawn to
constexpr double SYMBOL_OVERHANG = 0.25;    // its centre lines beyond it, over h
constexpr double LABEL_MM = SMALL_TYPE.text;
constexpr const char* ELLIPSIS = "\u2026";  // a text cut short

struct cell {
    const char* label;
    std::string value;
    double w;
    const char* cls;        // the value's class in the SVG
};

// Sets *text and *size to what fits w: text at the largest size from most
// down to least that fits, or at least cut short and ended with "…".
void fit_text(std::string* text, double* size, double most, double least, double w, bool bold)
{
    for (*size = most; *size > least; *size -= 0.25)
        if (text_width(text->c_str(), *size, bold) <= w)
            return;
    *size = least;
    if (text_width(text->c_str(), *size, bold) <= w)
        return;
    while (!text->empty() && text_width((*text + ELLIPSIS).c_str(), *size, bold) > w) {
        // the last character, whole: what goes on it, then its first byte
        while (!text->empty() && (static_cast<unsigned char>(text->back()) & CONTINUATION_MASK) == CONTINUATION)
            text->pop_back();
        if (!text->empty())
            text->pop_back();
    }
    *text += ELLIPSIS;
}

// Adds text to out at (x, y), fit to w.
void add_fit(sheet* out, std::string text, double x, double y, double most, double w, bool bold, const char* cls)
{
    double size;
    fit_text(&text, &size, most, SMALL_TYPE.text, w, bold);
    out->texts.push_back({layer::title_block, x, y, size, align::start, bold, false, text,
                          text_width(text.c_str(), size, bold), cls, -1});
}

// Adds the cells c side by side from x, between the rules top and bottom,
// each its label above its value.
void cell_row(const std::vector<cell>& cells, double x, double top, double bottom, sheet* out)
{
    double at = x;
    for (const cell& c : cells) {
        if (at > x)
            out->lines.push_back({layer::title_block, pen::thin, at, top, at, bottom});
        out->texts.push_back({layer::title_block, at + CELL_PAD_MM, top + CELL_PAD_Y_MM + ASCENT * LABEL_MM, LABEL_MM,
                              align::start, false, false, c.label, text_width(c.label, LABEL_MM, false), "label",
                              -1});
        if (!c.value.empty())
            add_fit(out, c.value, at + CELL_PAD_MM, bottom - CELL_PAD_Y_MM - DESCENT * NORMAL_TYPE.text,
                    NORMAL_TYPE.text, c.w - 2 * CELL_PAD_MM, false, c.cls);
        at += c.w;
    }
}

// Adds the projection symbol of standard c about (cx, cy) to *out: the
// truncated cone from its side and from its end, the side on the left in
// first angle projection (ISO), the end on the left in third (ASME). In
// the proportions of ISO 5456-2 to the letters' height h: the cone's ends
// H = 2h and h high, H long; the circles of diameter H and h; h/2 between
// the views; centre lines through both.
void projection_symbol(standard c, double cx, double cy, sheet* out)
{
    const double h = SYMBOL_LETTER_MM;
    const double big = 2 * h;
    const double gap = h * geometry::HALF;
    const double x0 = cx - (big + gap + big) * geometry::HALF;
    const bool first_angle = c == standard::iso;
    const double side = first_angle ? x0 : x0 + big + gap;      // the cone's small end
    const double end = first_angle ? x0 + big + gap + h : x0 + h;   // the circles' centre
    const double over = h * SYMBOL_OVERHANG;
    // clang-format off
    const sheet_line cone[] = {
        {layer::title_block, pen::thin, side, cy - h * geometry::HALF, side + big, cy - h, -1, "projection"},
        {layer::title_block, pen::thin, side + big, cy - h, side + big, cy + h, -1, "projection"},
        {layer::title_block, pen::thin, side + big, cy + h, side, cy + h * geometry::HALF, -1, "projection"},
        {layer::title_block, pen::thin, side, cy + h * geometry::HALF, side, cy - h * geometry::HALF, -1, "projection"},
        {layer::title_block, pen::fine, x0 - over, cy, x0 + big + gap + big + over, cy, -1, "projection"},
        {layer::title_block, pen::fine, end, cy - h - over, end, cy + h + over, -1, "projection"},
    };
    // clang-format on
    out->lines.insert(out->lines.end(), std::begin(cone), std::end(cone));
    out->circles.push_back({layer::title_block, pen::thin, end, cy, h, "projection", -1});
    out->circles.push_back({layer::title_block, pen::thin, end, cy, h * geometry::HALF, "projection", -1});
}

}  // namespace

// "%g" writes 1 to 1e6 of the 1-2-5 series in full, and beyond that an
// exponent that still reads as the number it is.
std::string ratio_text(ratio q, unit u)
{
    char text[sizeof "-1.23457e+308 mm/unit"];
    if (u == unit::none)
        std::snprintf(text, sizeof text, "%g mm/unit", q.up / q.down);
    else if (q.down == 1.0)
        std::snprintf(text, sizeof text, "%g:1", q.up);
    else
        std::snprintf(text, sizeof text, "1:%g", q.down);
    return text;
}

void title_block(const drawing* d, unit u, double x, double y, int page, sheet* out)
{
    // the first row of cells: the part's thickness, when known, takes a cell of its own
    const bool thick = d->size.thickness > 0.0;
    const workshop& w = d->shop;
    // clang-format off
    const cell sheet_cells[] = {
        {"UNIT", u == unit::in ? "INCH" : u == unit::mm ? "MM" : "DATA FILE'S", thick ? 18.0 : 22.0, "unit"},
        {"SCALE", ratio_text(out->scale, u), thick ? 20.0 : 26.0, "scale"},
        {"PAPER", out->paper.shown, thick ? 14.0 : 16.0, "paper"},
        {"THICKNESS", thick ? number_form_of(d->size.thickness, w.conventions, u, true) : "", 20.0, "thickness"},
        {"REPORT", d->report, thick ? 28.0 : 36.0, "report"},
    };
    const cell part_cells[] = {
        {"DWG NO.", w.drawing_number, 22.0, "drawing-number"},
        {"REV", w.revision, 9.0, "revision"},
        {"MATERIAL", w.material, 22.0, "material"},
        {"DRAWN", w.drawn_by, 15.0, "drawn-by"},
        {"DATE", w.date, 20.0, "date"},
        {"SHEET", text::format("%d/%d", page, out->pages), 12.0, "sheet"},
    };
    // clang-format on
    std::vector<cell> first;
    for (const cell& c : sheet_cells)
        if (thick || std::strcmp(c.cls, "thickness") != 0)
            first.push_back(c);
    const double x1 = x + TITLE_BLOCK_W;
    const double y1 = y + TITLE_BLOCK_H;
    const double rule = y + TITLE_ROW_MM;
    const double middle = rule + CELL_ROW_MM;
    const double symbol_x = x1 - PROJECTION_CELL_MM;
    // clang-format off
    const sheet_line lines[] = {
        {layer::title_block, pen::thick, x, y, x1, y},
        {layer::title_block, pen::thick, x, y, x, y1},
        {layer::title_block, pen::thin, x, rule, x1, rule},
        {layer::title_block, pen::thin, x, middle, x1, middle},
        {layer::title_block, pen::thin, symbol_x, y, symbol_x, rule},
    };
    // clang-format on
    out->lines.insert(out->lines.end(), std::begin(lines), std::end(lines));
    add_fit(out, d->title, x + CELL_PAD_MM, y + (TITLE_ROW_MM + CAP_HEIGHT * TITLE_MM) * geometry::HALF, TITLE_MM,
            symbol_x - x - 2 * CELL_PAD_MM, true, "title");
    projection_symbol(w.conventions, (symbol_x + x1) * geometry::HALF, (y + rule) * geometry::HALF, out);
    cell_row(first, x, rule, middle, out);
    cell_row(std::vector<cell>(std::begin(part_cells), std::end(part_cells)), x, middle, y1, out);
}

}  // namespace draw
