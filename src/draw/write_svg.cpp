#include <string>

#include "draw/sheet.h"

namespace draw {

namespace {

constexpr const char* INK = "black";
constexpr const char* ANCHOR[] = {"start", "middle", "end"};   // by enum class align

// Returns text with the characters XML gives a meaning escaped.
std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// The stroke of pen p, as attributes.
bool stroke(std::FILE* f, pen p)
{
    const pen_style& s = PENS[static_cast<int>(p)];
    if (p == pen::fill)
        return std::fprintf(f, " fill=\"%s\" stroke=\"none\"", INK) >= 0;
    return std::fprintf(f, " fill=\"none\" stroke=\"%s\" stroke-width=\"%g\"", s.red ? OVERLAP_COLOUR : INK,
                        s.width)
        >= 0
        && (s.dashes == nullptr || std::fprintf(f, " stroke-dasharray=\"%s\"", s.dashes) >= 0);
}

bool class_of(std::FILE* f, const char* cls, int index)
{
    return (cls == nullptr || std::fprintf(f, " class=\"%s\"", cls) >= 0)
        && (index < 0 || std::fprintf(f, " data-index=\"%d\"", index) >= 0);
}

bool text(std::FILE* f, const sheet_text* t)
{
    bool ok = std::fputs("<text", f) >= 0 && class_of(f, t->cls, t->index)
        && std::fprintf(f, " x=\"%.3f\" y=\"%.3f\" font-size=\"%g\"", t->x, t->y, t->size) >= 0;
    if (t->a != align::start)
        ok = ok && std::fprintf(f, " text-anchor=\"%s\"", ANCHOR[static_cast<int>(t->a)]) >= 0;
    if (t->bold)
        ok = ok && std::fputs(" font-weight=\"bold\"", f) >= 0;
    if (t->red)
        ok = ok && std::fprintf(f, " fill=\"%s\"", OVERLAP_COLOUR) >= 0;
    // held to the width it was laid out for, whatever font stands in
    if (text_exact(t->text.c_str()))
        ok = ok && std::fprintf(f, " textLength=\"%.3f\" lengthAdjust=\"spacingAndGlyphs\"", t->w) >= 0;
    return ok && std::fprintf(f, ">%s</text>\n", escaped(t->text).c_str()) >= 0;
}

// Every element of the layer l, in the order of the sheet's lists.
bool group(std::FILE* f, const sheet* s, layer l)
{
    bool ok = std::fprintf(f, "<g class=\"%s\">\n", LAYER_CLASS[static_cast<int>(l)]) >= 0;
    for (const sheet_circle& c : s->circles)
        if (c.l == l)
            ok = ok && std::fputs("<circle", f) >= 0 && class_of(f, c.cls, c.hole)
                && std::fprintf(f, " cx=\"%.3f\" cy=\"%.3f\" r=\"%.3f\"", c.x, c.y, c.r) >= 0 && stroke(f, c.p)
                && std::fputs("/>\n", f) >= 0;
    for (const sheet_line& n : s->lines)
        if (n.l == l)
            ok = ok && std::fputs("<line", f) >= 0 && class_of(f, n.cls, n.hole)
                && std::fprintf(f, " x1=\"%.3f\" y1=\"%.3f\" x2=\"%.3f\" y2=\"%.3f\"", n.x0, n.y0, n.x1, n.y1) >= 0
                && stroke(f, n.p) && std::fputs("/>\n", f) >= 0;
    for (const sheet_fill& p : s->fills) {
        if (p.l != l)
            continue;
        ok = ok && std::fputs("<polygon", f) >= 0 && class_of(f, p.cls, -1) && std::fputs(" points=\"", f) >= 0;
        for (int k = 0; k < p.n; k++)
            ok = ok && std::fprintf(f, "%s%.3f,%.3f", k > 0 ? " " : "", p.x[k], p.y[k]) >= 0;
        ok = ok && std::fprintf(f, "\" fill=\"%s\"/>\n", p.red ? OVERLAP_COLOUR : INK) >= 0;
    }
    for (const sheet_text& t : s->texts)
        if (t.l == l)
            ok = ok && text(f, &t);
    return ok && std::fputs("</g>\n", f) >= 0;
}

}  // namespace

// The page states its paper for print, so that a browser prints it on that
// size without a margin, at 1:1; a sheet of two pages prints as two.
bool write_svg(std::FILE* out, const sheet* s)
{
    // a sheet of two pages is one drawing of both, the second below the first
    const double high = s->paper.h * s->pages;
    bool ok = std::fprintf(out,
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\""
                           " width=\"%gmm\" height=\"%gmm\" viewBox=\"0 0 %g %g\" font-family=\"%s\">\n"
                           "<title>%s</title>\n"
                           "<style>@page { size: %gmm %gmm; margin: 0 }</style>\n"
                           "<rect width=\"%g\" height=\"%g\" fill=\"white\"/>\n",
                           s->paper.w, high, s->paper.w, high, SVG_FONTS, escaped(s->title).c_str(),
                           s->paper.w, s->paper.h, s->paper.w, high)
        >= 0;
    for (int l = 0; l < static_cast<int>(layer::NLAYERS); l++)
        ok = ok && group(out, s, static_cast<layer>(l));
    return ok && std::fputs("</svg>\n", out) >= 0;
}

}  // namespace draw
