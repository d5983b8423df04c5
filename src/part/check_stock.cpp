/*
 * Grades an outside diameter against the report's two stock lines and words the outcome; the edge
 * distance is worked out for the note and does not decide the grade.
 */
#include "part/part.h"
#include "text/text.h"

namespace part {

stock_check check_stock(const geometry::layout* r, double stock)
{
    const int k = largest_hole(r);
    const double edge = (stock - r->bcd - r->d[k]) * geometry::HALF;
    if (stock < r->min_stock)
        return {stock_fit::too_small, k, edge};
    if (stock < r->rec_stock)
        return {stock_fit::thin, k, edge};
    return {stock_fit::ok, k, edge};
}

std::string stock_note(const geometry::layout* r, double stock, const stock_check* c)
{
    // The sign is turned so that a breakout reads as a length: stock 108, bcd 100 and hole 10 give
    // edge -1, printed as 1.0000.
    if (c->what == stock_fit::too_small)
        return text::format("--stock %.4f is below the theoretical minimum stock %.4f: hole %d breaks out by %.4f",
                            stock, r->min_stock, c->hole, -c->edge);
    return text::format("--stock %.4f is below the recommended stock %.4f: the least edge distance is %.4f, at hole %d",
                        stock, r->rec_stock, c->edge, c->hole);
}

}  // namespace part
