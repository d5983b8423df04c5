/*
 * Measures the metal between a centre bore and the largest hole, and words the refusal from that
 * result.
 */
#include "part/part.h"
#include "text/text.h"

namespace part {

bore_check check_bore(const geometry::layout* r, double bore)
{
    const int k = largest_hole(r);
    const double left = (r->bcd - r->d[k] - bore) * geometry::HALF;
    if (left <= 0.0)
        return {bore_fit::meets, k, left};
    // The slack lets rounded figures pass: with bcd 100, hole 10, bore 80 and spacing 5.0001, left
    // is 5, not below 4.9999.
    if (left < r->spacing - ROUNDING)
        return {bore_fit::thin, k, left};
    return {bore_fit::ok, k, left};
}

std::string bore_note(const geometry::layout* r, double bore, const bore_check* c)
{
    if (c->what == bore_fit::meets)
        return text::format("--bore %.4f meets hole %d: it leaves %.4f of metal", bore, c->hole, c->left);
    return text::format("--bore %.4f leaves %.4f of metal to hole %d, less than the spacing %.4f", bore, c->left,
                        c->hole, r->spacing);
}

}  // namespace part
