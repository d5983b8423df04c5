#include <cmath>

#include "draw/draw.h"

namespace draw {

namespace {

// The page: A4 landscape in millimetres, the part in a square on the left,
// the title block on the right.
constexpr double PAGE_W_MM = 297.0;
constexpr double PAGE_H_MM = 210.0;
constexpr double HALF = 0.5;            // diameter to radius, side to middle
constexpr double MARGINS = 2.0;         // one on each side
constexpr double MARGIN_MM = 10.0;
constexpr double FIELD_MM = PAGE_H_MM - MARGINS * MARGIN_MM;    // side of the part's square
constexpr double CX_MM = MARGIN_MM + FIELD_MM * HALF;           // where the report's origin goes
constexpr double CY_MM = MARGIN_MM + FIELD_MM * HALF;
constexpr double FIT_MM = 85.0;         // the part's half-size on the page; the rest of
                                        // the square's 95 holds the hole numbers

// Lines and text, millimetres.
constexpr double THICK_MM = 0.5;        // holes, recommended stock, frame
constexpr double THIN_MM = 0.25;        // centre lines, theoretical stock
constexpr double FINE_MM = 0.18;        // centre marks
constexpr const char* CENTRE_DASHES = "8 1.5 1.5 1.5";     // long dash, dot: a centre line
constexpr const char* HIDDEN_DASHES = "3 1.5";
constexpr const char* CENTRE_COLOUR = "#b00000";
constexpr double CENTRE_OVERHANG_MM = 5.0;  // centre lines beyond the part
constexpr double MARK_OVERHANG_MM = 1.5;    // a centre mark's arms beyond its hole
constexpr double LABEL_GAP_MM = 4.0;        // from a hole's edge to the middle of its number
constexpr double TEXT_MM = 3.5;

// The axes glyph in the lower left corner of the part's square.
constexpr double AXES_INSET_MM = 8.0;      // from the frame to the glyph's origin
constexpr double AXES_X_MM = MARGIN_MM + AXES_INSET_MM;
constexpr double AXES_Y_MM = PAGE_H_MM - MARGIN_MM - AXES_INSET_MM;
constexpr double AXIS_MM = 15.0;
constexpr double HEAD_MM = 2.5;             // arrowhead length
constexpr double HEAD_HALF_MM = 1.0;        // arrowhead half-width
constexpr double AXIS_LABEL_MM = 2.0;       // from the arrow's tip to its letter

// The title block, in the lower right corner of the frame.
constexpr double TITLE_W_MM = 80.0;
constexpr double TITLE_H_MM = 60.0;
constexpr double TITLE_X_MM = PAGE_W_MM - MARGIN_MM - TITLE_W_MM;
constexpr double TITLE_Y_MM = PAGE_H_MM - MARGIN_MM - TITLE_H_MM;
constexpr double TITLE_PAD_MM = 4.0;
constexpr double TITLE_TEXT_MM = 5.0;       // the heading
constexpr double TITLE_PITCH_MM = 7.0;      // from one row's baseline to the next

// Page position of the report's point (x, y): the report's y points up, the
// page's down.
struct view {
    double s;               // millimetres per unit of the report
    double px(double x) const { return CX_MM + x * s; }
    double py(double y) const { return CY_MM - y * s; }
};

bool head(std::FILE* f)
{
    return std::fprintf(f,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\""
        " width=\"%gmm\" height=\"%gmm\" viewBox=\"0 0 %g %g\">\n"
        "<title>Bolt circle layout</title>\n"
        "<rect width=\"%g\" height=\"%g\" fill=\"white\"/>\n"
        "<rect class=\"frame\" x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\""
        " fill=\"none\" stroke=\"black\" stroke-width=\"%g\"/>\n",
        PAGE_W_MM, PAGE_H_MM, PAGE_W_MM, PAGE_H_MM, PAGE_W_MM, PAGE_H_MM,
        MARGIN_MM, MARGIN_MM, PAGE_W_MM - MARGINS * MARGIN_MM, FIELD_MM, THICK_MM) >= 0;
}

// The centre lines through the origin, the bolt circle and both stock circles.
bool circles(std::FILE* f, const report::layout* r, const view* v, double extent_mm)
{
    const double reach = extent_mm + CENTRE_OVERHANG_MM;
    bool ok = std::fprintf(f, "<g class=\"centre-lines\" fill=\"none\" stroke=\"%s\""
                              " stroke-width=\"%g\" stroke-dasharray=\"%s\">\n",
                           CENTRE_COLOUR, THIN_MM, CENTRE_DASHES) >= 0;
    ok = ok && std::fprintf(f, "<path class=\"axes\" d=\"M %.3f %.3f H %.3f M %.3f %.3f V %.3f\"/>\n",
                            CX_MM - reach, CY_MM, CX_MM + reach, CX_MM, CY_MM - reach, CY_MM + reach) >= 0;
    ok = ok && std::fprintf(f, "<circle class=\"bolt-circle\" cx=\"%.3f\" cy=\"%.3f\" r=\"%.3f\"/>\n</g>\n",
                            v->px(0.0), v->py(0.0), r->bcd * HALF * v->s) >= 0;
    ok = ok && std::fprintf(f, "<g fill=\"none\" stroke=\"black\">\n"
                               "<circle class=\"recommended-stock\" cx=\"%.3f\" cy=\"%.3f\" r=\"%.3f\""
                               " stroke-width=\"%g\"/>\n",
                            v->px(0.0), v->py(0.0), r->rec_stock * HALF * v->s, THICK_MM) >= 0;
    ok = ok && std::fprintf(f, "<circle class=\"minimum-stock\" cx=\"%.3f\" cy=\"%.3f\" r=\"%.3f\""
                               " stroke-width=\"%g\" stroke-dasharray=\"%s\"/>\n</g>\n",
                            v->px(0.0), v->py(0.0), r->min_stock * HALF * v->s, THIN_MM, HIDDEN_DASHES) >= 0;
    return ok;
}

// Every hole: its circle, its centre mark and its number beyond its edge,
// away from the origin.
bool holes(std::FILE* f, const report::layout* r, const view* v)
{
    bool ok = std::fprintf(f, "<g class=\"holes\" fill=\"none\" stroke=\"black\" stroke-width=\"%g\">\n",
                           THICK_MM) >= 0;
    for (int i = 0; ok && i < r->nholes; i++) {
        ok = std::fprintf(f, "<circle class=\"hole\" data-index=\"%d\" cx=\"%.3f\" cy=\"%.3f\" r=\"%.3f\"/>\n",
                          i, v->px(r->x[i]), v->py(r->y[i]), r->d[i] * HALF * v->s) >= 0;
    }
    ok = ok && std::fprintf(f, "</g>\n<g class=\"centre-marks\" fill=\"none\" stroke=\"black\""
                               " stroke-width=\"%g\">\n", FINE_MM) >= 0;
    for (int i = 0; ok && i < r->nholes; i++) {
        const double arm = r->d[i] * HALF * v->s + MARK_OVERHANG_MM;
        const double x = v->px(r->x[i]);
        const double y = v->py(r->y[i]);
        ok = std::fprintf(f, "<path d=\"M %.3f %.3f H %.3f M %.3f %.3f V %.3f\"/>\n",
                          x - arm, y, x + arm, x, y - arm, y + arm) >= 0;
    }
    ok = ok && std::fprintf(f, "</g>\n<g class=\"hole-numbers\" font-family=\"sans-serif\" font-size=\"%g\""
                               " text-anchor=\"middle\" dominant-baseline=\"central\">\n", TEXT_MM) >= 0;
    for (int i = 0; ok && i < r->nholes; i++) {
        const double len = std::hypot(r->x[i], r->y[i]);
        const double ux = len > 0.0 ? r->x[i] / len : 0.0;  // a hole on the origin: number above it
        const double uy = len > 0.0 ? r->y[i] / len : 1.0;
        const double away = r->d[i] * HALF * v->s + LABEL_GAP_MM;
        ok = std::fprintf(f, "<text x=\"%.3f\" y=\"%.3f\">%d</text>\n",
                          v->px(r->x[i]) + ux * away, v->py(r->y[i]) - uy * away, i) >= 0;
    }
    return ok && std::fprintf(f, "</g>\n") >= 0;
}

// Arrows along x and y, as the report's axes run.
bool axes(std::FILE* f)
{
    const double x0 = AXES_X_MM;
    const double y0 = AXES_Y_MM;
    return std::fprintf(f,
        "<g class=\"axes-glyph\" stroke=\"black\" stroke-width=\"%g\" font-family=\"sans-serif\""
        " font-size=\"%g\">\n"
        "<path d=\"M %g %g H %g M %g %g V %g\" fill=\"none\"/>\n"
        "<path d=\"M %g %g L %g %g L %g %g Z M %g %g L %g %g L %g %g Z\" fill=\"black\"/>\n"
        "<text x=\"%g\" y=\"%g\" stroke=\"none\" dominant-baseline=\"central\">x</text>\n"
        "<text x=\"%g\" y=\"%g\" stroke=\"none\" text-anchor=\"middle\">y</text>\n"
        "</g>\n",
        THIN_MM, TEXT_MM,
        x0, y0, x0 + AXIS_MM - HEAD_MM, x0, y0, y0 - AXIS_MM + HEAD_MM,
        x0 + AXIS_MM, y0, x0 + AXIS_MM - HEAD_MM, y0 - HEAD_HALF_MM, x0 + AXIS_MM - HEAD_MM, y0 + HEAD_HALF_MM,
        x0, y0 - AXIS_MM, x0 - HEAD_HALF_MM, y0 - AXIS_MM + HEAD_MM, x0 + HEAD_HALF_MM, y0 - AXIS_MM + HEAD_MM,
        x0 + AXIS_MM + AXIS_LABEL_MM, y0, x0, y0 - AXIS_MM - AXIS_LABEL_MM) >= 0;
}

// The title block: what the report says of the whole part.
bool title_block(std::FILE* f, const report::layout* r)
{
    const double x0 = TITLE_X_MM + TITLE_PAD_MM;
    const double x1 = TITLE_X_MM + TITLE_W_MM - TITLE_PAD_MM;     // values end here
    double y = TITLE_Y_MM + TITLE_PAD_MM + TITLE_TEXT_MM;
    bool ok = std::fprintf(f,
        "<g class=\"title-block\" font-family=\"sans-serif\" font-size=\"%g\">\n"
        "<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" fill=\"none\" stroke=\"black\""
        " stroke-width=\"%g\"/>\n"
        "<text x=\"%g\" y=\"%g\" font-size=\"%g\" font-weight=\"bold\">BOLT CIRCLE LAYOUT</text>\n",
        TEXT_MM, TITLE_X_MM, TITLE_Y_MM, TITLE_W_MM, TITLE_H_MM, THICK_MM,
        x0, y, TITLE_TEXT_MM) >= 0;
    const struct { const char* label; double value; } rows[] = {
        {"Bolt circle diameter", r->bcd},
        {"Hole-to-hole spacing", r->spacing},
        {"Stock diameter, minimum", r->min_stock},
        {"Stock diameter, recommended", r->rec_stock},
    };
    y += TITLE_PITCH_MM;
    ok = ok && std::fprintf(f, "<text x=\"%g\" y=\"%g\">Holes</text>"
                               "<text x=\"%g\" y=\"%g\" text-anchor=\"end\">%d</text>\n",
                            x0, y, x1, y, r->nholes) >= 0;
    for (const auto& row : rows) {
        y += TITLE_PITCH_MM;
        ok = ok && std::fprintf(f, "<text x=\"%g\" y=\"%g\">%s</text>"
                                   "<text x=\"%g\" y=\"%g\" text-anchor=\"end\">%.4f</text>\n",
                                x0, y, row.label, x1, y, row.value) >= 0;
    }
    y += TITLE_PITCH_MM;
    return ok && std::fprintf(f, "<text x=\"%g\" y=\"%g\" font-style=\"italic\">"
                                 "Lengths in the unit of the data file</text>\n</g>\n", x0, y) >= 0;
}

}  // namespace

std::int8_t write_svg(std::FILE* f, const report::layout* r)
{
    const double e = part_extent(r);
    const view v = {e > 0.0 ? FIT_MM / e : 1.0};
    const bool ok = head(f)
        && circles(f, r, &v, e * v.s)
        && holes(f, r, &v)
        && axes(f)
        && title_block(f, r)
        && std::fprintf(f, "</svg>\n") >= 0;
    return ok ? DRAW_OK : DRAW_FAIL;
}

}  // namespace draw
