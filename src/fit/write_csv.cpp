/*
 * Turns a layout into CSV rows, numbered from 0 in layout order, with every figure passed through
 * shortest so that it reads back as the same double.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "fit/fit.h"
#include "report/report.h"

namespace fit {

bool write_csv(std::FILE* f, const geometry::layout* p)
{
    std::vector<report::csv_hole> holes;
    char d[NUMBER_ROOM], x[NUMBER_ROOM], y[NUMBER_ROOM], a[NUMBER_ROOM];
    for (int i = 0; i < p->nholes; i++) {
        shortest(p->d[i], d);
        shortest(p->x[i], x);
        shortest(p->y[i], y);
        shortest(p->angle_deg[i], a);
        holes.push_back({std::to_string(i), d, x, y, a});
    }
    return report::write_csv(f, holes, nullptr);
}

}  // namespace fit
