// The writers of the file to cut: nothing but the closed outlines, full
// size, which laser, plasma and waterjet software take as they are.
#include <cstdio>

#include "draw/sheet.h"

namespace draw {

namespace {

constexpr const char* CUT_LAYER = "CUT";
constexpr const char* CUT_ACADVER = "AC1009";       // release 12, as the DXF of the part
constexpr int CUT_COLOUR = 7;                   // white on black, black on white
constexpr double CUT_STROKE_MM = 0.1;               // a hairline, for software that shows strokes

// One group of the DXF: its code on a line, its value on the next.
bool cut_group(std::FILE* f, int code, const char* value)
{
    return std::fprintf(f, "%3d\n%s\n", code, value) >= 0;
}

bool cut_number(std::FILE* f, int code, int value)
{
    return std::fprintf(f, "%3d\n%6d\n", code, value) >= 0;
}

// A point: x, y and z 0, with the report's four decimals; radii five, the
// exact half of a diameter.
bool cut_point(std::FILE* f, int code, double x, double y)
{
    return std::fprintf(f, "%3d\n%.4f\n%3d\n%.4f\n%3d\n%.4f\n", code, x, code + CODE_Y - CODE_X, y,
                        code + CODE_Z - CODE_X, 0.0)
        >= 0;
}

}  // namespace

bool write_cut_dxf(std::FILE* out, const cut_plan* p)
{
    const double r = p->stock * geometry::HALF;
    bool ok = cut_group(out, CODE_ENTITY, "SECTION") && cut_group(out, CODE_NAME, "HEADER")
        && cut_group(out, CODE_VARIABLE, "$ACADVER") && cut_group(out, CODE_TEXT, CUT_ACADVER)
        && cut_group(out, CODE_VARIABLE, "$INSUNITS")
        && cut_number(out, CODE_FLAGS, p->units == unit::in ? DXF_INSUNITS_IN : DXF_INSUNITS_MM)
        && cut_group(out, CODE_VARIABLE, "$EXTMIN") && cut_point(out, CODE_X, p->cx - r, p->cy - r)
        && cut_group(out, CODE_VARIABLE, "$EXTMAX") && cut_point(out, CODE_X, p->cx + r, p->cy + r)
        && cut_group(out, CODE_ENTITY, "ENDSEC");
    // the one linetype and the one layer
    ok = ok && cut_group(out, CODE_ENTITY, "SECTION") && cut_group(out, CODE_NAME, "TABLES")
        && cut_group(out, CODE_ENTITY, "TABLE") && cut_group(out, CODE_NAME, "LTYPE") && cut_number(out, CODE_FLAGS, 1)
        && cut_group(out, CODE_ENTITY, "LTYPE") && cut_group(out, CODE_NAME, "CONTINUOUS") && cut_number(out, CODE_FLAGS, 0)
        && cut_group(out, CODE_DESCRIPTION, "Solid line") && cut_number(out, CODE_ALIGN, ALIGN_A)
        && cut_number(out, CODE_DASHES, 0) && cut_group(out, CODE_RADIUS, "0.0") && cut_group(out, CODE_ENTITY, "ENDTAB")
        && cut_group(out, CODE_ENTITY, "TABLE") && cut_group(out, CODE_NAME, "LAYER") && cut_number(out, CODE_FLAGS, 1)
        && cut_group(out, CODE_ENTITY, "LAYER") && cut_group(out, CODE_NAME, CUT_LAYER) && cut_number(out, CODE_FLAGS, 0)
        && cut_number(out, CODE_COLOUR, CUT_COLOUR) && cut_group(out, CODE_LTYPE, "CONTINUOUS")
        && cut_group(out, CODE_ENTITY, "ENDTAB") && cut_group(out, CODE_ENTITY, "ENDSEC");
    // the outlines
    ok = ok && cut_group(out, CODE_ENTITY, "SECTION") && cut_group(out, CODE_NAME, "ENTITIES");
    for (const cut_circle& c : p->circles)
        ok = ok && cut_group(out, CODE_ENTITY, "CIRCLE") && cut_group(out, CODE_LAYER, CUT_LAYER)
            && cut_point(out, CODE_X, c.x, c.y) && std::fprintf(out, "%3d\n%.5f\n", CODE_RADIUS, c.d * geometry::HALF) >= 0;
    return ok && cut_group(out, CODE_ENTITY, "ENDSEC") && cut_group(out, CODE_ENTITY, "EOF");
}

bool write_cut_svg(std::FILE* out, const cut_plan* p)
{
    // the viewBox in the report's unit, y up as the part has it: the SVG's y is -y
    const double r = p->stock * geometry::HALF;
    const char* u = p->units == unit::in ? "in" : "mm";
    const double stroke = p->units == unit::in ? CUT_STROKE_MM / MM_PER_IN : CUT_STROKE_MM;
    bool ok = std::fprintf(out,
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.4f%s\" height=\"%.4f%s\" "
                           "viewBox=\"%.4f %.4f %.4f %.4f\">\n"
                           "<g fill=\"none\" stroke=\"#000000\" stroke-width=\"%.6f\">\n",
                           p->stock, u, p->stock, u, p->cx - r, -p->cy - r, p->stock, p->stock, stroke)
        >= 0;
    for (const cut_circle& c : p->circles)
        ok = ok && std::fprintf(out, "<circle cx=\"%.4f\" cy=\"%.4f\" r=\"%.5f\"/>\n", c.x, c.y == 0.0 ? 0.0 : -c.y, c.d * geometry::HALF) >= 0;
    return ok && std::fprintf(out, "</g>\n</svg>\n") >= 0;
}

}  // namespace draw
