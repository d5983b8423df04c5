// The DXF writer: a finished plan in the groups of release 12, in ASCII,
// which every CAD program reads.
#include <cstdint>
#include <iterator>
#include <string>

#include "draw/sheet.h"

namespace draw {

namespace {

constexpr const char* ACADVER = "AC1009";   // release 12: entities every CAD program reads
constexpr int FLAGS_NONE = 0;
constexpr int MAX_LTYPE_DASHES = 6;

struct linetype {
    const char* name;
    const char* look;
    int dashes;
    double length;                          // of the whole pattern, before $LTSCALE
    double dash[MAX_LTYPE_DASHES];                // drawn when positive, a gap when negative
};
// By enum class dxf_line_type, after of_layer.
// clang-format off
const linetype LINETYPES[] = {
    {"CONTINUOUS", "Solid line", 0, 0.0, {}},
    {"CENTER", "Center ____ _ ____ _ ____", 4, 2.0, {1.25, -0.25, 0.25, -0.25}},
    {"PHANTOM", "Phantom ______  __  __  ______", 6, 2.5, {1.25, -0.25, 0.25, -0.25, 0.25, -0.25}},
};
// clang-format on

struct layer_def {
    const char* name;
    int colour;                             // 7 white on black, black on white; 1 red;
                                            // 3 green; 5 blue
    const char* ltype;
};
// By enum class dxf_layer.
// clang-format off
const layer_def LAYERS[] = {
    {"HOLES", 7, "CONTINUOUS"},
    {"OVERLAP", 1, "CONTINUOUS"},
    {"NUMBERS", 7, "CONTINUOUS"},
    {"CENTER", 3, "CENTER"},
    {"STOCK", 5, "CONTINUOUS"},
    {"TITLE", 7, "CONTINUOUS"},
    {"TABLE", 7, "CONTINUOUS"},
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

bool header(std::FILE* f, const dxf_plan* p)
{
    const unit u = p->units;
    bool ok = text(f, CODE_ENTITY, "SECTION") && text(f, CODE_NAME, "HEADER")
        && text(f, CODE_VARIABLE, "$ACADVER") && text(f, CODE_TEXT, ACADVER);
    // a later release's variable, which readers of release 12 pass over
    if (u != unit::none)
        ok = ok && text(f, CODE_VARIABLE, "$INSUNITS") && integer(f, CODE_FLAGS, u == unit::in ? DXF_INSUNITS_IN : DXF_INSUNITS_MM);
    return ok && text(f, CODE_VARIABLE, "$EXTMIN") && point(f, CODE_X, p->lo_x, p->lo_y)
        && text(f, CODE_VARIABLE, "$EXTMAX") && point(f, CODE_X, p->hi_x, p->hi_y)
        && text(f, CODE_VARIABLE, "$LTSCALE") && real(f, CODE_RADIUS, p->ltscale)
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

// One entity of the plan: a circle of its diameter, a POINT for one of no
// size, so that it still shows; a line; a TEXT, left on its baseline when
// it has no alignment.
bool entity(std::FILE* f, const dxf_entity* e)
{
    const char* layer_name = LAYERS[static_cast<int>(e->layer)].name;
    const char* ltype = e->ltype == dxf_line_type::of_layer ? nullptr : LINETYPES[static_cast<int>(e->ltype) - 1].name;
    if (e->kind == dxf_kind::circle)
        return text(f, CODE_ENTITY, e->size > 0.0 ? "CIRCLE" : "POINT") && text(f, CODE_LAYER, layer_name)
            && (ltype == nullptr || text(f, CODE_LTYPE, ltype)) && point(f, CODE_X, e->x0, e->y0)
            && (e->size > 0.0 ? radius(f, e->size * geometry::HALF) : true);
    if (e->kind == dxf_kind::line)
        return text(f, CODE_ENTITY, "LINE") && text(f, CODE_LAYER, layer_name) && text(f, CODE_LTYPE, ltype)
            && point(f, CODE_X, e->x0, e->y0) && point(f, CODE_X2, e->x1, e->y1);
    return text(f, CODE_ENTITY, "TEXT") && text(f, CODE_LAYER, layer_name) && point(f, CODE_X, e->x0, e->y0)
        && real(f, CODE_RADIUS, e->size) && text(f, CODE_TEXT, dxf_words(e->words).c_str())
        && (e->halign == 0 || integer(f, CODE_ALIGN, e->halign))
        && (e->halign == 0 && e->valign == 0 ? true : point(f, CODE_X2, e->x0, e->y0))
        && (e->valign == 0 || integer(f, CODE_DASHES, e->valign));
}

}  // namespace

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

bool write_dxf(std::FILE* out, const dxf_plan* p)
{
    bool ok = header(out, p) && tables(out) && text(out, CODE_ENTITY, "SECTION") && text(out, CODE_NAME, "ENTITIES");
    for (const dxf_entity& e : p->entities)
        ok = ok && entity(out, &e);
    return ok && text(out, CODE_ENTITY, "ENDSEC") && text(out, CODE_ENTITY, "EOF");
}

}  // namespace draw
