#include <iterator>

#include "draw/draw.h"

namespace draw {

namespace {

constexpr const char* ACADVER = "AC1009";   // release 12: entities every CAD program reads
constexpr double LTYPE_REPEATS = 40.0;      // the part's half-size over the linetype scale
constexpr int FLAGS_NONE = 0;
constexpr int ALIGN_A = 65;                 // the one alignment a linetype may have
constexpr int MAX_DASHES = 4;

// Sizes that scale with the part, over its extent (the radius that holds
// it), close to what the SVG page gives them.
constexpr double NUMBER_HEIGHT = 0.04;      // a hole's number
constexpr double NUMBER_GAP = 0.05;         // from a hole's edge to the middle of its number
constexpr double MARK_OVERHANG = 0.02;      // a centre mark's arms beyond its hole
constexpr double AXIS_OVERHANG = 0.06;      // the centre lines beyond the part
constexpr double EXTENTS = 1.1;             // the drawing's extents, numbers and centre lines included
constexpr int ALIGN_CENTRE = 1;             // TEXT: centred on its alignment point
constexpr int ALIGN_MIDDLE = 2;             // and halfway up

// Group codes.
constexpr int CODE_ENTITY = 0;
constexpr int CODE_TEXT = 1;             // also a TEXT's words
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
constexpr int CODE_FLAGS = 70;
constexpr int CODE_ALIGN = 72;              // also a TEXT's horizontal alignment
constexpr int CODE_DASHES = 73;             // also a TEXT's vertical alignment

struct linetype {
    const char* name;
    const char* look;
    int dashes;
    double length;                          // of the whole pattern, before $LTSCALE
    double dash[MAX_DASHES];                // drawn when positive, a gap when negative
};
const linetype LINETYPES[] = {
    {"CONTINUOUS", "Solid line", 0, 0.0, {}},
    {"CENTER", "Center ____ _ ____ _ ____", 4, 2.0, {1.25, -0.25, 0.25, -0.25}},
    {"HIDDEN", "Hidden __ __ __ __", 2, 0.375, {0.25, -0.125}},
};

struct layer {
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
constexpr const char* CONTINUOUS = "CONTINUOUS";
const layer LAYERS[] = {
    {LAYER_HOLES, 7, CONTINUOUS},
    {LAYER_OVERLAP, 1, CONTINUOUS},
    {LAYER_NUMBERS, 7, CONTINUOUS},
    {LAYER_CENTER, 3, "CENTER"},
    {LAYER_STOCK, 5, CONTINUOUS},
};

// How the entities are placed: the work frame, and the part's extent that
// sizes numbers and marks.
struct placing {
    const part::frame* work;
    double e;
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

bool header(std::FILE* f, const placing* p)
{
    const double e = p->e * EXTENTS;
    const double ltscale = p->e > 0.0 ? p->e / LTYPE_REPEATS : 1.0;
    double cx;
    double cy;
    part::to_work(p->work, 0.0, 0.0, &cx, &cy);
    return text(f, CODE_ENTITY, "SECTION") && text(f, CODE_NAME, "HEADER")
        && text(f, CODE_VARIABLE, "$ACADVER") && text(f, CODE_TEXT, ACADVER)
        && text(f, CODE_VARIABLE, "$EXTMIN") && point(f, CODE_X, cx - e, cy - e)
        && text(f, CODE_VARIABLE, "$EXTMAX") && point(f, CODE_X, cx + e, cy + e)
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
    for (const layer& l : LAYERS)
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

// Hole i's number, centred on its place.
bool number(std::FILE* f, const geometry::layout* r, const placing* p, int i)
{
    double nx;
    double ny;
    number_place(r, i, p->e * NUMBER_GAP, &nx, &ny);
    double x;
    double y;
    part::to_work(p->work, nx, ny, &x, &y);
    char words[sizeof "-2147483648"];
    std::snprintf(words, sizeof words, "%d", i);
    return text(f, CODE_ENTITY, "TEXT") && text(f, CODE_LAYER, LAYER_NUMBERS)
        && point(f, CODE_X, x, y) && real(f, CODE_RADIUS, p->e > 0.0 ? p->e * NUMBER_HEIGHT : 1.0)
        && text(f, CODE_TEXT, words) && integer(f, CODE_ALIGN, ALIGN_CENTRE)
        && point(f, CODE_X2, x, y) && integer(f, CODE_DASHES, ALIGN_MIDDLE);
}

// Every hole, on HOLES or, when it overlaps another, on OVERLAP; its
// number; its centre mark, solid, along the work axes.
bool holes(std::FILE* f, const geometry::layout* r, const placing* p, const overlap_marks* m)
{
    bool ok = true;
    for (int i = 0; i < r->nholes; i++) {
        double x;
        double y;
        part::to_work(p->work, r->x[i], r->y[i], &x, &y);
        const double arm = r->d[i] * geometry::HALF + p->e * MARK_OVERHANG;
        ok = ok && circle(f, m->hole[i] ? LAYER_OVERLAP : LAYER_HOLES, nullptr, x, y, r->d[i])
            && number(f, r, p, i)
            && line(f, LAYER_CENTER, CONTINUOUS, x - arm, y, x + arm, y)
            && line(f, LAYER_CENTER, CONTINUOUS, x, y - arm, x, y + arm);
    }
    return ok;
}

bool entities(std::FILE* f, const geometry::layout* r, const placing* p, const overlap_marks* m)
{
    double cx;
    double cy;
    part::to_work(p->work, 0.0, 0.0, &cx, &cy);
    const double reach = p->e * (1.0 + AXIS_OVERHANG);
    return text(f, CODE_ENTITY, "SECTION") && text(f, CODE_NAME, "ENTITIES")
        && holes(f, r, p, m)
        && line(f, LAYER_CENTER, "CENTER", cx - reach, cy, cx + reach, cy)
        && line(f, LAYER_CENTER, "CENTER", cx, cy - reach, cx, cy + reach)
        && circle(f, LAYER_CENTER, nullptr, cx, cy, r->bcd)
        && circle(f, LAYER_STOCK, nullptr, cx, cy, r->rec_stock)
        && circle(f, LAYER_STOCK, "HIDDEN", cx, cy, r->min_stock)
        && text(f, CODE_ENTITY, "ENDSEC");
}

}  // namespace

bool write_dxf(std::FILE* out, const geometry::layout* r, const part::frame* work,
               const std::vector<geometry::hole_pair>& pairs)
{
    const placing p = {work, part_extent(r)};
    const overlap_marks m = mark_overlaps(pairs);
    return header(out, &p) && tables(out) && entities(out, r, &p, &m) && text(out, CODE_ENTITY, "EOF");
}

}  // namespace draw
