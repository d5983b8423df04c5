/*
 * Turns the stock and bore checks into one refusal and one warning, then says them; a stock
 * refusal ends the judging before the bore is looked at.
 */
#include "part/part.h"
#include "text/text.h"

namespace part {

std::string judge_size(const geometry::layout* r, double stock, double bore, std::string* warning)
{
    warning->clear();
    if (stock > 0.0) {
        const stock_check s = check_stock(r, stock);
        if (s.what == stock_fit::too_small)
            return stock_note(r, stock, &s);
        // A thin stock does not end the judging, so a warning and a bore refusal may come back
        // together.
        if (s.what == stock_fit::thin)
            *warning = stock_note(r, stock, &s);
    }
    if (bore > 0.0) {
        const bore_check b = check_bore(r, bore);
        if (b.what != bore_fit::ok)
            return bore_note(r, bore, &b);
    }
    return "";
}

bool size_said(const char* progname, const geometry::layout* r, double stock, double bore)
{
    std::string warning;
    const std::string refusal = judge_size(r, stock, bore, &warning);
    if (!warning.empty())
        text::warn(progname, "%s", warning.c_str());
    // The short circuit keeps text::fail from running when nothing was refused.
    return refusal.empty() || text::fail(progname, "%s", refusal.c_str());
}

}  // namespace part
