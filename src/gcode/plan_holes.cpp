#include "gcode/gcode.h"

namespace gcode {

namespace {

// Returns false after saying so when a figure of hole i, at its work
// coordinates in p, is more than the program can write.
bool fits(const geometry::layout* r, const plan* p, int i)
{
    char t[NUMBER_CAP];
    if (!number_text(r->d[i], t)) {
        std::fprintf(stderr, "%s: hole %d of diameter %.4f is beyond the program's range, up to %.4f\n",
                     PROGNAME, i, r->d[i], MAX_NUMBER);
        return false;
    }
    if (!number_text(p->x[i], t) || !number_text(p->y[i], t)) {
        std::fprintf(stderr, "%s: hole %d at %.4f, %.4f is beyond the program's range, -%.4f to %.4f\n",
                     PROGNAME, i, p->x[i], p->y[i], MAX_NUMBER, MAX_NUMBER);
        return false;
    }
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

std::int8_t plan_holes(const geometry::layout* r, const options* o, plan* p)
{
    char t[NUMBER_CAP];
    if (!number_text(r->bcd, t)) {
        std::fprintf(stderr, "%s: bolt circle diameter %.4f is beyond the program's range, up to %.4f\n",
                     PROGNAME, r->bcd, MAX_NUMBER);
        return GCODE_FAIL;
    }
    // the holes to drill, at their work coordinates
    int n = 0;
    for (int i = 0; i < r->nholes; i++) {
        if (r->d[i] == 0.0) {
            std::fprintf(stderr, "%s: warning: hole %d has diameter 0 and is not drilled\n", PROGNAME, i);
            continue;
        }
        report::to_work(&o->work, r->x[i], r->y[i], &p->x[i], &p->y[i]);
        if (!fits(r, p, i))
            return GCODE_FAIL;
        p->hole[n++] = i;
    }
    if (n == 0) {
        std::fprintf(stderr, "%s: no hole to drill\n", PROGNAME);
        return GCODE_FAIL;
    }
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
    if (last > MAX_TOOL) {
        std::fprintf(stderr, "%s: the %d tools, T%ld to T%ld, go beyond T%ld\n",
                     PROGNAME, p->ntools, o->first_tool, last, MAX_TOOL);
        return GCODE_FAIL;
    }
    return GCODE_OK;
}

}  // namespace gcode
