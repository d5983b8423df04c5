/*
 * Boxes a text from its anchor, width and size.
 */
#include "draw/sheet.h"

namespace draw {

box text_box(const sheet_text* t)
{
    const double x0 = t->a == align::start ? t->x : t->a == align::middle ? t->x - t->w * geometry::HALF
                                                                          : t->x - t->w;
    // Paper y points down, so the ascent is subtracted.
    return {x0, t->y - ASCENT * t->size, x0 + t->w, t->y + DESCENT * t->size};
}

}  // namespace draw
