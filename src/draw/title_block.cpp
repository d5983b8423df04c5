// The title block of a sheet: the title, and cells for the unit, the
// scale, the paper, the part's thickness when known, and the report.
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
constexpr double TITLE_ROW_MM = 8.5;        // the title's row; the cells take the rest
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

void title_block(const drawing* d, unit u, double x, double y, sheet* out)
{
    // the cells' widths: the part's thickness, when known, takes a cell of its own
    const bool thick = d->size.thickness > 0.0;
    // clang-format off
    const cell all[] = {
        {"UNIT", u == unit::in ? "INCH" : u == unit::mm ? "MM" : "DATA FILE'S", thick ? 16.0 : 22.0, "unit"},
        {"SCALE", ratio_text(out->scale, u), thick ? 20.0 : 26.0, "scale"},
        {"PAPER", out->paper.shown, thick ? 14.0 : 16.0, "paper"},
        {"THICKNESS", thick ? text::format("%.4f", d->size.thickness) : "", 18.0, "thickness"},
        {"REPORT", d->report, thick ? 22.0 : 26.0, "report"},
    };
    // clang-format on
    std::vector<cell> cells;
    for (const cell& c : all)
        if (thick || std::strcmp(c.cls, "thickness") != 0)
            cells.push_back(c);
    const double x1 = x + TITLE_BLOCK_W;
    const double y1 = y + TITLE_BLOCK_H;
    const double rule = y + TITLE_ROW_MM;
    // clang-format off
    const sheet_line lines[] = {
        {layer::title_block, pen::thick, x, y, x1, y},
        {layer::title_block, pen::thick, x, y, x, y1},
        {layer::title_block, pen::thin, x, rule, x1, rule},
    };
    // clang-format on
    out->lines.insert(out->lines.end(), std::begin(lines), std::end(lines));
    add_fit(out, d->title, x + CELL_PAD_MM, rule - CELL_PAD_MM - DESCENT * TITLE_MM, TITLE_MM, TITLE_BLOCK_W - 2 * CELL_PAD_MM,
            true, "title");
    double at = x;
    for (const cell& c : cells) {
        if (at > x)
            out->lines.push_back({layer::title_block, pen::thin, at, rule, at, y1});
        out->texts.push_back({layer::title_block, at + CELL_PAD_MM, rule + CELL_PAD_MM + ASCENT * LABEL_MM, LABEL_MM,
                              align::start, false, false, c.label, text_width(c.label, LABEL_MM, false), "label",
                              -1});
        add_fit(out, c.value, at + CELL_PAD_MM, y1 - CELL_PAD_MM - DESCENT * NORMAL_TYPE.text, NORMAL_TYPE.text,
                c.w - 2 * CELL_PAD_MM, false, c.cls);
        at += c.w;
    }
}

}  // namespace draw
