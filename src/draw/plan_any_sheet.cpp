#include "draw/draw.h"

namespace draw {

plan_outcome plan_any_sheet(const drawing* d, const options* o, sheet* out)
{
    const plan_outcome got = plan_sheet(d, o, out);
    if (got.what == planned::ok || !d->fan)
        return got;
    drawing packed = *d;
    packed.fan = false;
    const plan_outcome again = plan_sheet(&packed, o, out);
    return again.what == planned::ok ? again : got;
}

}  // namespace draw
