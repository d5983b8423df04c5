#include <memory>

#include "draw/draw.h"

namespace draw {

plan_outcome plan_any_sheet(const drawing* d, const options* o, sheet* out)
{
    const plan_outcome got = plan_sheet(d, o, false, out);
    if (got.what == planned::ok)
        return got;
    const plan_outcome ok = {planned::ok, 0.0, 0.0, 0.0, 0.0};
    drawing packed = *d;
    packed.fan = false;
    // the numbers packed about the holes beside the table, or the fan with
    // the table on a page of its own where a fixed scale has not already
    // tried it, whichever is at the larger scale, of equal ones the single
    // page; then the packed numbers on a page of their own
    const bool fit = o->scale.up <= 0.0;
    const bool beside = d->fan && plan_sheet(&packed, o, false, out).what == planned::ok;
    if (!fit)
        return beside ? ok : got;
    std::unique_ptr<sheet> apart = std::make_unique<sheet>();
    if (plan_sheet(d, o, true, apart.get()).what == planned::ok) {
        if (!beside || apart->s > out->s)
            *out = std::move(*apart);
        return ok;
    }
    if (beside || (d->fan && plan_sheet(&packed, o, true, out).what == planned::ok))
        return ok;
    return got;
}

}  // namespace draw
