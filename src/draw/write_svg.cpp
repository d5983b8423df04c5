#include <cmath>
#include <string>

#include "draw/draw.h"

namespace draw {

namespace {

// The page: A4 landscape in millimetres, the part in a square on the left,
// the title block on the right.
constexpr double PAGE_W_MM = 297.0;
constexpr double PAGE_H_MM = 210.0;
constexpr double MARGINS = 2.0;         // one on each side
constexpr double MARGIN_MM = 10.0;
constexpr double FIELD_MM = PAGE_H_MM - MARGINS * MARGIN_MM;    // side of the part's square
constexpr double CX_MM = MARGIN_MM + FIELD_MM * geometry::HALF;  // where the report's origin goes
constexpr double CY_MM = MARGIN_MM + FIELD_MM * geometry::HALF;
constexpr double FIT_MM = 85.0;         // the part's half-size on the page; the rest of
                                        // the square's 95 holds the hole numbers

// Lines and text, millimetres.
constexpr double THICK_MM = 0.5;        // holes, recommended stock, frame
constexpr double THIN_MM = 0.25;        // centre lines, theoretical stock
constexpr double FINE_MM = 0.18;        // centre marks
constexpr const char* CENTRE_DASHES = "8 1.5 1.5 1.5";     // long dash, dot: a centre line
constexpr const char* HIDDEN_DASHES = "3 1.5";
constexpr const char* OVERLAP_COLOUR = "#e00000";   // red marks a hole that cuts into another
constexpr double OVERLAP_MM = 0.7;                  // and its heavier line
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

// The title block, in the lower right corner of the frame, as high as its
// rows need.
constexpr double TITLE_W_MM = 80.0;
constexpr double TITLE_X_MM = PAGE_W_MM - MARGIN_MM - TITLE_W_MM;
constexpr double TITLE_BOTTOM_MM = PAGE_H_MM - MARGIN_MM;
constexpr double TITLE_PAD_MM = 4.0;
constexpr double TITLE_TEXT_MM = 5.0;       // the heading
constexpr double TITLE_PITCH_MM = 6.5;      // from one row's baseline to the next
constexpr double TITLE_DESCENT_MM = 1.0;    // below the last baseline
constexpr int MAX_ROWS = 12;

// Where the drawing puts the part: the ring turned as the work frame
// turns it, about the middle of the part's square. The bolt circle's
// centre stays in the middle, wherever the frame moves it; the title block
// says where. The report's y points up, the page's down.
struct view {
    part::frame turn;     // the work frame's turn alone
    double s;               // millimetres per unit of the report
    double px(double x) const { return CX_MM + x * s; }
    double py(double y) const { return CY_MM - y * s; }
    // page position of the report's point (x, y)
    void at(double x, double y, double* page_x, double* page_y) const
    {
        double wx;
        double wy;
        part::to_work(&turn, x, y, &wx, &wy);
        *page_x = px(wx);
        *page_y = py(wy);
    }
};

// Returns v as "%.4f" writes it.
std::string fixed4(double v)
{
    const int n = std::snprintf(nullptr, 0, "%.4f", v);
    std::string s(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    std::snprintf(s.data(), s.size() + 1, "%.4f", v);
    return s;
}

// clang-format off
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
bool circles(std::FILE* f, const geometry::layout* r, const view* v, double extent_mm)
{
    const double reach = extent_mm + CENTRE_OVERHANG_MM;
    bool ok = std::fprintf(f, "<g class=\"centre-lines\" fill=\"none\" stroke=\"black\""
                              " stroke-width=\"%g\" stroke-dasharray=\"%s\">\n",
                           THIN_MM, CENTRE_DASHES) >= 0;
    ok = ok && std::fprintf(f, "<path class=\"axes\" d=\"M %.3f %.3f H %.3f M %.3f %.3f V %.3f\"/>\n",
                            CX_MM - reach, CY_MM, CX_MM + reach, CX_MM, CY_MM - reach, CY_MM + reach) >= 0;
    ok = ok && std::fprintf(f, "<circle class=\"bolt-circle\" cx=\"%.3f\" cy=\"%.3f\" r=\"%.3f\"/>\n</g>\n",
                            v->px(0.0), v->py(0.0), r->bcd * geometry::HALF * v->s) >= 0;
    ok = ok && std::fprintf(f, "<g fill=\"none\" stroke=\"black\">\n"
                               "<circle class=\"recommended-stock\" cx=\"%.3f\" cy=\"%.3f\" r=\"%.3f\""
                               " stroke-width=\"%g\"/>\n",
                            v->px(0.0), v->py(0.0), r->rec_stock * geometry::HALF * v->s, THICK_MM) >= 0;
    ok = ok && std::fprintf(f, "<circle class=\"minimum-stock\" cx=\"%.3f\" cy=\"%.3f\" r=\"%.3f\""
                               " stroke-width=\"%g\" stroke-dasharray=\"%s\"/>\n</g>\n",
                            v->px(0.0), v->py(0.0), r->min_stock * geometry::HALF * v->s, THIN_MM, HIDDEN_DASHES) >= 0;
    return ok;
}

// Every hole: its circle, red when it overlaps another, its centre mark
// along the page's axes and its number beyond its edge, away from the
// centre.
bool holes(std::FILE* f, const geometry::layout* r, const view* v, const overlap_marks* m)
{
    bool ok = std::fprintf(f, "<g class=\"holes\" fill=\"none\" stroke=\"black\" stroke-width=\"%g\">\n",
                           THICK_MM) >= 0;
    for (int i = 0; ok && i < r->nholes; i++) {
        double x;
        double y;
        v->at(r->x[i], r->y[i], &x, &y);
        if (m->hole[i])
            ok = std::fprintf(f, "<circle class=\"hole overlap\" data-index=\"%d\" cx=\"%.3f\" cy=\"%.3f\""
                                 " r=\"%.3f\" stroke=\"%s\" stroke-width=\"%g\"/>\n",
                              i, x, y, r->d[i] * geometry::HALF * v->s, OVERLAP_COLOUR, OVERLAP_MM) >= 0;
        else
            ok = std::fprintf(f, "<circle class=\"hole\" data-index=\"%d\" cx=\"%.3f\" cy=\"%.3f\" r=\"%.3f\"/>\n",
                              i, x, y, r->d[i] * geometry::HALF * v->s) >= 0;
    }
    ok = ok && std::fprintf(f, "</g>\n<g class=\"centre-marks\" fill=\"none\" stroke=\"black\""
                               " stroke-width=\"%g\">\n", FINE_MM) >= 0;
    for (int i = 0; ok && i < r->nholes; i++) {
        const double arm = r->d[i] * geometry::HALF * v->s + MARK_OVERHANG_MM;
        double x;
        double y;
        v->at(r->x[i], r->y[i], &x, &y);
        ok = std::fprintf(f, "<path d=\"M %.3f %.3f H %.3f M %.3f %.3f V %.3f\"/>\n",
                          x - arm, y, x + arm, x, y - arm, y + arm) >= 0;
    }
    ok = ok && std::fprintf(f, "</g>\n<g class=\"hole-numbers\" font-family=\"sans-serif\" font-size=\"%g\""
                               " text-anchor=\"middle\" dominant-baseline=\"central\">\n", TEXT_MM) >= 0;
    for (int i = 0; ok && i < r->nholes; i++) {
        double nx;
        double ny;
        number_place(r, i, LABEL_GAP_MM / v->s, &nx, &ny);
        double x;
        double y;
        v->at(nx, ny, &x, &y);
        ok = std::fprintf(f, "<text x=\"%.3f\" y=\"%.3f\">%d</text>\n", x, y, i) >= 0;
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

// The title block: what the report says of the whole part, the least web
// between neighbours, the work frame, and a warning when holes overlap.
bool title_block(std::FILE* f, const geometry::layout* r, const part::frame* work, const overlap_marks* m)
{
    struct row { std::string label, value; };
    row rows[MAX_ROWS];
    int n = 0;
    rows[n++] = {"Holes", std::to_string(r->nholes)};
    rows[n++] = {"Bolt circle diameter", fixed4(r->bcd)};
    rows[n++] = {"Hole-to-hole spacing", fixed4(r->spacing)};
    const int w = part::least_web(r);
    if (w < 0)
        rows[n++] = {"Least web", "none, one hole"};
    else
        rows[n++] = {"Least web, holes " + std::to_string(w) + " and " + std::to_string(part::next_hole(r, w)),
                     fixed4(part::web_after(r, w))};
    rows[n++] = {"Stock diameter, minimum", fixed4(r->min_stock)};
    rows[n++] = {"Stock diameter, recommended", fixed4(r->rec_stock)};
    rows[n++] = {"Bolt circle centre", fixed4(work->cx) + ", " + fixed4(work->cy)};
    rows[n++] = {"Start angle, degrees", fixed4(work->angle_deg)};

    // the heading, the rows, the warning, the note on units
    const int lines = n + (m->any ? 1 : 0) + 1;
    const double h = TITLE_PAD_MM + TITLE_TEXT_MM + lines * TITLE_PITCH_MM + TITLE_DESCENT_MM + TITLE_PAD_MM;
    const double x0 = TITLE_X_MM + TITLE_PAD_MM;
    const double x1 = TITLE_X_MM + TITLE_W_MM - TITLE_PAD_MM;     // values end here
    double y = TITLE_BOTTOM_MM - h + TITLE_PAD_MM + TITLE_TEXT_MM;
    bool ok = std::fprintf(f,
        "<g class=\"title-block\" font-family=\"sans-serif\" font-size=\"%g\">\n"
        "<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" fill=\"none\" stroke=\"black\""
        " stroke-width=\"%g\"/>\n"
        "<text x=\"%g\" y=\"%g\" font-size=\"%g\" font-weight=\"bold\">BOLT CIRCLE LAYOUT</text>\n",
        TEXT_MM, TITLE_X_MM, TITLE_BOTTOM_MM - h, TITLE_W_MM, h, THICK_MM,
        x0, y, TITLE_TEXT_MM) >= 0;
    for (int k = 0; k < n; k++) {
        y += TITLE_PITCH_MM;
        ok = ok && std::fprintf(f, "<text x=\"%g\" y=\"%g\">%s</text>"
                                   "<text x=\"%g\" y=\"%g\" text-anchor=\"end\">%s</text>\n",
                                x0, y, rows[k].label.c_str(), x1, y, rows[k].value.c_str()) >= 0;
    }
    if (m->any) {
        y += TITLE_PITCH_MM;
        ok = ok && std::fprintf(f, "<text class=\"overlap-note\" x=\"%g\" y=\"%g\" fill=\"%s\""
                                   " font-weight=\"bold\">HOLES OVERLAP</text>\n", x0, y, OVERLAP_COLOUR) >= 0;
    }
    y += TITLE_PITCH_MM;
    return ok && std::fprintf(f, "<text x=\"%g\" y=\"%g\" font-style=\"italic\">"
                                 "Lengths in the unit of the data file</text>\n</g>\n", x0, y) >= 0;
}
// clang-format on

}  // namespace

bool write_svg(std::FILE* out, const geometry::layout* r, const part::frame* work,
               const std::vector<geometry::hole_pair>& pairs)
{
    const overlap_marks m = mark_overlaps(pairs);
    const double e = part_extent(r);
    const view v = {{0.0, 0.0, work->angle_deg}, e > 0.0 ? FIT_MM / e : 1.0};
    return head(out)
        && circles(out, r, &v, e * v.s)
        && holes(out, r, &v, &m)
        && axes(out)
        && title_block(out, r, work, &m)
        && std::fprintf(out, "</svg>\n") >= 0;
}

}  // namespace draw
