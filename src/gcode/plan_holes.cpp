#include "gcode/gcode.h"

namespace gcode {

namespace {

// Returns false after saying so when a figure of hole i, at its work
// coordinates in p, is more than the program can write.
bool fits(const geometry::layout* r, const plan* p, int i)
{
    char t[NUMBER_CAP];
    if (!number_text(r->d[i], t))
        return cli::fail(PROGNAME, "hole %d of diameter %.4f is beyond the program's range, up to %.4f",
                         i, r->d[i], MAX_NUMBER);
    if (!number_text(p->x[i], t) || !number_text(p->y[i], t))
        return cli::fail(PROGNAME, "hole %d at %.4f, %.4f is beyond the program's range, -%.4f to %.4f",
                         i, p->x[i], p->y[i], MAX_NUMBER, MAX_NUMBER);
    return true;
}

// Sorts p->hole[0..n) by diameter, equals in report order.
void sort_by_diameter(const geometry::layout* r, plan* p, int n)
{
    for (int k = 1; k < n; k++) {
        const int h = p->hole[k];
        int j = k;
        for (; j > 0 && r->d[p->hole[j - 1]] > r->d[h]; j--)
            p->hole[j] = p->hole[j - 1];
        p->hole[j] = h;
    }
}

}  // namespace

bool plan_holes(const geometry::layout* r, const options* o, plan* p)
{
    char t[NUMBER_CAP];
    if (!number_text(r->bcd, t))
        return cli::fail(PROGNAME, "bolt circle diameter %.4f is beyond the program's range, up to %.4f",
                         r->bcd, MAX_NUMBER);
    // the holes to drill, at their work coordinates
    int n = 0;
    for (int i = 0; i < r->nholes; i++) {
        if (r->d[i] == 0.0) {
            cli::warn(PROGNAME, "hole %d has diameter 0 and is not drilled", i);
            continue;
        }
        part::to_work(&o->work, r->x[i], r->y[i], &p->x[i], &p->y[i]);
        if (!fits(r, p, i))
            return false;
        p->hole[n++] = i;
    }
    if (n == 0)
        return cli::fail(PROGNAME, "no hole to drill");
    // one tool for each diameter: equal figures of the report print alike
    sort_by_diameter(r, p, n);
    p->ntools = 0;
    for (int k = 0; k < n; k++) {
        if (k == 0 || r->d[p->hole[k]] != r->d[p->hole[k - 1]]) {
            tool* tl = &p->tools[p->ntools++];
            tl->d = r->d[p->hole[k]];
            tl->first = k;
            tl->count = 0;
            tl->number = o->first_tool + p->ntools - 1;
        }
        p->tools[p->ntools - 1].count++;
    }
    const long last = p->tools[p->ntools - 1].number;
    if (last > MAX_TOOL)
        return cli::fail(PROGNAME, "the %d tools, T%ld to T%ld, go beyond T%ld", p->ntools, o->first_tool, last,
                         MAX_TOOL);
    return true;
}

}  // namespace gcode
