#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>

#include "draw/sheet.h"

// Fontconfig, under cairo and Pango, keeps what it has read of the fonts
// for the life of the process; cairo's subsetter of a CFF font (Noto Sans
// CJK's) keeps 768 bytes of each document it finishes. Cairo's own frames
// do not unwind, so its leaks are told apart by its library alone: a leak
// checker is told not to count them.
#define ZOLT_LEAK_SUPPRESSIONS \
    "leak:libfontconfig.so\n"  \
    "leak:libcairo.so\n"
#include "zolt_leak_check.h"

namespace draw {

namespace {

constexpr double PT_PER_MM = 72.0 / MM_PER_IN;     // PDF's unit, the point
constexpr int MAX_PDF_DASHES = 8;
constexpr double FULL_TURN_RAD = 2.0 * std::numbers::pi;
constexpr double SAME_WIDTH_MM = 0.001;     // a font this close to the width laid out is not stretched
constexpr const char* UNKERNED = "kern 0, liga 0";     // OpenType features off: each glyph its own advance

// What the PDF's catalog gains: print at actual size, which PDF 1.6 added
// (cairo writes 1.5 and has no say in the catalog).
constexpr const char* PRINT_AS_IS = " /ViewerPreferences << /PrintScaling /None >> /Version /1.6";
constexpr int OFFSET_DIGITS = 10;           // an offset in a cross-reference entry
constexpr std::size_t XREF_ENTRY = 20;      // bytes of one entry, its end of line included
constexpr std::size_t XREF_IN_USE = 17;     // where an entry says 'n', in use, or 'f', free

// Where cairo's bytes go: the whole document, so that its catalog can be
// amended before it is written.
struct sink {
    std::string bytes;
};

cairo_status_t put(void* closure, const unsigned char* data, unsigned int n)
{
    static_cast<sink*>(closure)->bytes.append(reinterpret_cast<const char*>(data), n);
    return CAIRO_STATUS_SUCCESS;
}

void use_pen(cairo_t* c, pen p)
{
    const pen_style& s = PENS[static_cast<int>(p)];
    cairo_set_source_rgb(c, s.red ? RED_R : 0.0, 0.0, 0.0);
    cairo_set_line_width(c, s.width);
    double dash[MAX_PDF_DASHES];
    int n = 0;
    for (const char* q = s.dashes; q != nullptr && *q != '\0' && n < MAX_PDF_DASHES;) {
        char* end;
        dash[n++] = std::strtod(q, &end);
        q = end;
    }
    cairo_set_dash(c, dash, n, 0.0);
}

// The text t, its start, middle or end where the sheet puts it, shaped by
// Pango in the sheet's font, and where that has no glyph in a font that
// has, right to left where the script goes so. A text of the widths that
// text_width knows is set glyph by glyph at those widths, unkerned, as the
// layout measured it, and held as wide as it was laid out; any other text
// is shaped in full and at most as wide, so that it stays in its room.
void show(cairo_t* c, PangoLayout* text, PangoFontDescription* font, PangoAttrList* unkerned, const sheet_text* t)
{
    const bool exact = text_exact(t->text.c_str());
    pango_font_description_set_weight(font, t->bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(font, t->size * PANGO_SCALE);
    pango_layout_set_font_description(text, font);
    pango_layout_set_attributes(text, exact ? unkerned : nullptr);
    pango_layout_set_text(text, t->text.c_str(), -1);
    pango_cairo_update_layout(c, text);
    PangoLayoutLine* line = pango_layout_get_line_readonly(text, 0);
    if (line == nullptr)
        return;
    PangoRectangle logical;
    pango_layout_line_get_extents(line, nullptr, &logical);
    const double advance = static_cast<double>(logical.width) / PANGO_SCALE;
    const bool hold = advance > 0.0 && (exact ? std::fabs(advance - t->w) > SAME_WIDTH_MM : advance > t->w + SAME_WIDTH_MM);
    const double w = hold ? t->w : advance;
    const double x = t->a == align::start ? t->x : t->a == align::middle ? t->x - w * geometry::HALF
                                                                         : t->x - w;
    cairo_save(c);
    cairo_set_source_rgb(c, t->red ? RED_R : 0.0, 0.0, 0.0);
    cairo_translate(c, x, t->y);
    if (hold)
        cairo_scale(c, t->w / advance, 1.0);
    cairo_move_to(c, -static_cast<double>(logical.x) / PANGO_SCALE, 0.0);
    pango_cairo_show_layout_line(c, pango_layout_get_line_readonly(text, 0));
    cairo_restore(c);
}

// Returns true when y falls on the page from top, of height h.
bool on_page(double y, double top, double h)
{
    return y >= top && y < top + h;
}

// Draws the elements of layer l of s whose place falls on the page from
// top down.
void draw_layer(cairo_t* c, PangoLayout* text, PangoFontDescription* font, PangoAttrList* unkerned, const sheet* s,
                layer l, double top)
{
    const double h = s->paper.h;
    for (const sheet_circle& e : s->circles) {
        if (e.l != l || !on_page(e.y, top, h))
            continue;
        use_pen(c, e.p);
        cairo_new_path(c);
        cairo_arc(c, e.x, e.y, e.r, 0.0, FULL_TURN_RAD);
        if (e.p == pen::fill)
            cairo_fill(c);
        else
            cairo_stroke(c);
    }
    for (const sheet_line& e : s->lines) {
        if (e.l != l || !on_page(std::min(e.y0, e.y1), top, h))
            continue;
        use_pen(c, e.p);
        cairo_move_to(c, e.x0, e.y0);
        cairo_line_to(c, e.x1, e.y1);
        cairo_stroke(c);
    }
    for (const sheet_fill& e : s->fills) {
        if (e.l != l || !on_page(e.y[0], top, h))
            continue;
        cairo_set_source_rgb(c, e.red ? RED_R : 0.0, 0.0, 0.0);
        cairo_move_to(c, e.x[0], e.y[0]);
        for (int k = 1; k < e.n; k++)
            cairo_line_to(c, e.x[k], e.y[k]);
        cairo_close_path(c);
        cairo_fill(c);
    }
    for (const sheet_text& e : s->texts)
        if (e.l == l && on_page(e.y, top, h))
            show(c, text, font, unkerned, &e);
}

// The sheet drawn on c, its texts through a Pango context of their own,
// unhinted so that a text is as wide as its font's own widths make it.
void draw_sheet(cairo_t* c, const sheet* s)
{
    PangoFontMap* fonts = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(fonts);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
    // a text runs left to right, its runs of Hebrew or Arabic right to
    // left within it, as the SVG's texts do in a browser
    pango_context_set_base_dir(context, PANGO_DIRECTION_LTR);
    PangoLayout* text = pango_layout_new(context);
    pango_layout_set_auto_dir(text, FALSE);
    pango_layout_set_single_paragraph_mode(text, TRUE);     // a line or paragraph separator is a glyph
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family_static(font, FONT_FAMILY);
    PangoAttrList* unkerned = pango_attr_list_new();
    pango_attr_list_insert(unkerned, pango_attr_font_features_new(UNKERNED));
    // each page of the sheet, the paper's height below the one before
    for (int page = 0; page < s->pages; page++) {
        const double top = page * s->paper.h;
        if (page > 0)
            cairo_show_page(c);
        cairo_save(c);
        cairo_translate(c, 0.0, -top);
        cairo_set_source_rgb(c, 1.0, 1.0, 1.0);
        cairo_paint(c);
        for (int l = 0; l < static_cast<int>(layer::NLAYERS); l++)
            draw_layer(c, text, font, unkerned, s, static_cast<layer>(l), top);
        cairo_restore(c);
    }
    pango_attr_list_unref(unkerned);
    pango_font_description_free(font);
    g_object_unref(text);
    g_object_unref(context);
    g_object_unref(fonts);
}

// Returns the number that stands at pdf[at], after blanks; npos for none.
std::size_t number_at(const std::string& pdf, std::size_t at)
{
    while (at < pdf.size() && (pdf[at] == ' ' || pdf[at] == '\r' || pdf[at] == '\n'))
        at++;
    std::size_t v = 0;
    const std::size_t first = at;
    for (; at < pdf.size() && pdf[at] >= '0' && pdf[at] <= '9'; at++) {
        if (v > (std::string::npos - 9) / 10)
            return std::string::npos;
        v = v * 10 + static_cast<std::size_t>(pdf[at] - '0');
    }
    return at > first ? v : std::string::npos;
}

// Returns where the dictionary that opens at pdf[at] ("<<") closes, just
// past its ">>"; npos when it does not. Strings are stepped over whole.
std::size_t dictionary_end(const std::string& pdf, std::size_t at)
{
    int depth = 0;
    int parens = 0;
    for (std::size_t i = at; i < pdf.size(); i++) {
        const char ch = pdf[i];
        if (parens > 0) {
            if (ch == '\\')
                i++;
            else
                parens += ch == '(' ? 1 : ch == ')' ? -1
                                                    : 0;
        } else if (ch == '(') {
            parens = 1;
        } else if (pdf.compare(i, 2, "<<") == 0) {
            depth++;
            i++;
        } else if (pdf.compare(i, 2, ">>") == 0) {
            i++;
            if (--depth == 0)
                return i + 1;
        } else if (ch == '<') {
            i = pdf.find('>', i);       // a hex string
            if (i == std::string::npos)
                return i;
        }
    }
    return std::string::npos;
}

// The end of a PDF as cairo writes it: its last cross-reference section,
// the trailer's dictionary, the catalog's object number and dictionary.
struct pdf_end {
    std::size_t xref;
    std::string trailer;
    std::size_t root;
    std::string catalog;
};

// Reads into *e the end of pdf, a document with one cross-reference table
// of one subsection and no update yet. Returns false when pdf is of
// another form: a cross-reference stream, an update already appended.
bool read_end(const std::string& pdf, pdf_end* e)
{
    // the trailer: the last section's offset, and its dictionary
    const std::size_t start = pdf.rfind("startxref");
    e->xref = start == std::string::npos ? start : number_at(pdf, start + std::strlen("startxref"));
    if (e->xref == std::string::npos || pdf.compare(e->xref, std::strlen("xref"), "xref") != 0)
        return false;
    const std::size_t trailer = pdf.find("trailer", e->xref);
    const std::size_t open = trailer == std::string::npos ? trailer : pdf.find("<<", trailer);
    const std::size_t close = open == std::string::npos ? open : dictionary_end(pdf, open);
    if (close == std::string::npos || close > start)
        return false;
    e->trailer = pdf.substr(open, close - open);
    const std::size_t root_key = e->trailer.find("/Root");
    e->root = root_key == std::string::npos ? root_key : number_at(e->trailer, root_key + std::strlen("/Root"));
    if (e->root == std::string::npos || e->trailer.find("/Prev") != std::string::npos)
        return false;
    // the catalog, by its entry in the section's subsection
    const std::size_t line = pdf.find('\n', e->xref);
    const std::size_t first = line == std::string::npos ? line : number_at(pdf, line);
    const std::size_t count = first == std::string::npos ? first : number_at(pdf, pdf.find(' ', line + 1));
    const std::size_t entries = count == std::string::npos ? count : pdf.find('\n', line + 1);
    if (entries == std::string::npos || e->root < first || e->root - first >= count)
        return false;
    const std::size_t entry = entries + 1 + (e->root - first) * XREF_ENTRY;
    const std::size_t at = entry + XREF_ENTRY > trailer ? std::string::npos : number_at(pdf, entry);
    const std::string object = std::to_string(e->root).append(" 0 obj");
    if (at == std::string::npos || pdf[entry + XREF_IN_USE] != 'n' || pdf.compare(at, object.size(), object) != 0)
        return false;
    const std::size_t cat_open = pdf.find("<<", at);
    const std::size_t cat_close = cat_open == std::string::npos ? cat_open : dictionary_end(pdf, cat_open);
    if (cat_close == std::string::npos || cat_close > e->xref)
        return false;
    e->catalog = pdf.substr(cat_open, cat_close - cat_open);
    return e->catalog.find("/Type /Catalog") != std::string::npos;
}

// Appends to the PDF that cairo wrote an update of its catalog that asks a
// viewer to print at actual size: the catalog again with PRINT_AS_IS, a
// cross-reference section for it alone and a trailer that leads back to
// cairo's. Leaves a document of a form read_end does not know as it is,
// and one whose catalog says already how to print or which version it is.
void print_at_actual_size(std::string* pdf)
{
    pdf_end e;
    if (!read_end(*pdf, &e) || e.catalog.find("/ViewerPreferences") != std::string::npos
        || e.catalog.find("/Version") != std::string::npos)
        return;
    const std::size_t before_close = e.catalog.size() - std::strlen(">>");
    e.catalog.insert(before_close, std::string(PRINT_AS_IS).append(" "));
    e.trailer.insert(e.trailer.size() - std::strlen(">>"), std::string("/Prev ").append(std::to_string(e.xref)).append(" "));
    if (pdf->back() != '\n')
        *pdf += '\n';
    const std::size_t object = pdf->size();
    *pdf += std::to_string(e.root).append(" 0 obj\n").append(e.catalog).append("\nendobj\n");
    const std::size_t section = pdf->size();
    char offset[OFFSET_DIGITS + 1];
    std::snprintf(offset, sizeof offset, "%010zu", object);
    *pdf += std::string("xref\n").append(std::to_string(e.root)).append(" 1\n").append(offset).append(" 00000 n \n");
    *pdf += std::string("trailer\n").append(e.trailer).append("\nstartxref\n").append(std::to_string(section));
    *pdf += "\n%%EOF\n";
}

}  // namespace

bool write_pdf(std::FILE* out, const sheet* s)
{
    sink to;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(put, &to, s->paper.w * PT_PER_MM,
                                                                   s->paper.h * PT_PER_MM);
    // no date: the same sheet gives the same bytes
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, s->title.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, PROGNAME);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, "");
    cairo_t* c = cairo_create(surface);
    cairo_scale(c, PT_PER_MM, PT_PER_MM);
    cairo_set_line_cap(c, CAIRO_LINE_CAP_BUTT);
    draw_sheet(c, s);
    const cairo_status_t drawn = cairo_status(c);
    cairo_destroy(c);
    cairo_surface_finish(surface);
    const cairo_status_t status = drawn == CAIRO_STATUS_SUCCESS ? cairo_surface_status(surface) : drawn;
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        errno = ENOMEM;     // nothing is written before the end: cairo's failure is of memory
        return false;
    }
    print_at_actual_size(&to.bytes);
    // a write of the stream's buffer that fails may still take these bytes
    // whole into it: the stream's error says so, and errno why
    errno = 0;
    if (std::fwrite(to.bytes.data(), 1, to.bytes.size(), out) == to.bytes.size() && !std::ferror(out))
        return true;
    if (errno == 0)
        errno = EIO;
    return false;
}

}  // namespace draw
