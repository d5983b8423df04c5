#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "draw/sheet.h"

// Fontconfig, under cairo, keeps what it has read of the fonts for the life
// of the process: a leak checker is told not to count it.
#define ZOLT_LEAK_SUPPRESSIONS "leak:libfontconfig.so\n"
#include "zolt_leak_check.h"

namespace draw {

namespace {

constexpr double PT_PER_MM = 72.0 / MM_PER_IN;     // PDF's unit, the point
constexpr int MAX_PDF_DASHES = 8;
constexpr double FULL_TURN_RAD = 2.0 * std::numbers::pi;
constexpr double SAME_WIDTH_MM = 0.001;     // a font this close to the width laid out is not stretched

// Where cairo's bytes go, and the cause of the first write that failed:
// cairo keeps only that one failed, and calls that come after it may leave
// another errno.
struct sink {
    std::FILE* f;
    int err;
};

// Hands cairo's bytes to the file; a short write ends the document.
cairo_status_t put(void* closure, const unsigned char* data, unsigned int n)
{
    sink* to = static_cast<sink*>(closure);
    // a write of the stream's buffer that fails may still take these bytes
    // whole into it: the stream's error says so, and errno why
    errno = 0;
    if (std::fwrite(data, 1, n, to->f) == n && !std::ferror(to->f))
        return CAIRO_STATUS_SUCCESS;
    if (to->err == 0)
        to->err = errno != 0 ? errno : EIO;
    return CAIRO_STATUS_WRITE_ERROR;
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

// The text t, its start, middle or end where the sheet puts it and, when
// every character's width is known, as wide as it was laid out.
void show(cairo_t* c, const sheet_text* t)
{
    cairo_select_font_face(c, FONT_FAMILY, CAIRO_FONT_SLANT_NORMAL,
                           t->bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(c, t->size);
    cairo_set_source_rgb(c, t->red ? RED_R : 0.0, 0.0, 0.0);
    cairo_text_extents_t e;
    cairo_text_extents(c, t->text.c_str(), &e);
    const bool hold = text_exact(t->text.c_str()) && e.x_advance > 0.0
        && std::fabs(e.x_advance - t->w) > SAME_WIDTH_MM;
    const double w = hold ? t->w : e.x_advance;
    const double x = t->a == align::start ? t->x : t->a == align::middle ? t->x - w * geometry::HALF
                                                                         : t->x - w;
    cairo_save(c);
    cairo_translate(c, x, t->y);
    if (hold)
        cairo_scale(c, t->w / e.x_advance, 1.0);
    cairo_move_to(c, 0.0, 0.0);
    cairo_show_text(c, t->text.c_str());
    cairo_restore(c);
}

// Returns true when y falls on the page from top, of height h.
bool on_page(double y, double top, double h)
{
    return y >= top && y < top + h;
}

// Draws the elements of layer l of s whose place falls on the page from
// top down.
void draw_layer(cairo_t* c, const sheet* s, layer l, double top)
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
            show(c, &e);
}

}  // namespace

bool write_pdf(std::FILE* out, const sheet* s)
{
    sink to = {out, 0};
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(put, &to, s->paper.w * PT_PER_MM,
                                                                   s->paper.h * PT_PER_MM);
    // no date: the same sheet gives the same bytes
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, s->title.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, PROGNAME);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, "");
    cairo_t* c = cairo_create(surface);
    cairo_scale(c, PT_PER_MM, PT_PER_MM);
    cairo_set_line_cap(c, CAIRO_LINE_CAP_BUTT);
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
            draw_layer(c, s, static_cast<layer>(l), top);
        cairo_restore(c);
    }
    const cairo_status_t drawn = cairo_status(c);
    cairo_destroy(c);
    cairo_surface_finish(surface);
    const cairo_status_t status = drawn == CAIRO_STATUS_SUCCESS ? cairo_surface_status(surface) : drawn;
    cairo_surface_destroy(surface);
    // a write that failed while the surface was finished may not show in its status
    if (status == CAIRO_STATUS_SUCCESS && to.err == 0)
        return true;
    // the write's own cause; else cairo's, which is mostly memory
    errno = to.err != 0 ? to.err : status == CAIRO_STATUS_WRITE_ERROR ? EIO
                                                                      : ENOMEM;
    return false;
}

}  // namespace draw
