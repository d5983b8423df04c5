#include "draw/sheet.h"

namespace draw {

// The report's y points up, the paper's down.
void view_at(const part_view* v, double x, double y, double* px, double* py)
{
    double wx;
    double wy;
    part::to_work(&v->turn, x, y, &wx, &wy);
    *px = wx * v->s;
    *py = -wy * v->s;
}

}  // namespace draw
