#include <cstdio>

#include "fit/fit.h"

namespace fit {

bool write_csv(std::FILE* f, const geometry::layout* p)
{
    std::fputs("n,diameter,x,y,angle_deg\r\n", f);
    char d[NUMBER_ROOM], x[NUMBER_ROOM], y[NUMBER_ROOM], a[NUMBER_ROOM];
    for (int i = 0; i < p->nholes; i++) {
        shortest(p->d[i], d);
        shortest(p->x[i], x);
        shortest(p->y[i], y);
        shortest(p->angle_deg[i], a);
        std::fprintf(f, "%d,%s,%s,%s,%s\r\n", i, d, x, y, a);
    }
    return std::ferror(f) == 0;
}

}  // namespace fit
