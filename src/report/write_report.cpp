/*
 * Writes the report in the exact form read_report accepts, down to the empty lines and the padded
 * hole index, so a change here needs the same change there.
 */
#include <cstdio>

#include "report/labels.h"
#include "report/report.h"

namespace report {

bool write_report(std::FILE* f, const geometry::layout* p)
{
    std::fprintf(f, "%s%.*f\n", BCD_LABEL, DECIMALS, p->bcd);
    std::fprintf(f, "%s%.*f\n\n", SPACING_LABEL, DECIMALS, p->spacing);
    std::fprintf(f, "%s\n\n", HEADER);
    for (int i = 0; i < p->nholes; i++)
        std::fprintf(f, "%2d%s%.*f%s%+.*f%s%+.*f%s%.*f\n", i,
                     FIELD_SEP, DECIMALS, p->d[i], FIELD_SEP, DECIMALS, p->x[i],
                     FIELD_SEP, DECIMALS, p->y[i], FIELD_SEP, DECIMALS, p->angle_deg[i]);
    // The leading newline makes the empty line by which the reader knows the holes have ended.
    std::fprintf(f, "\n%s%.*f\n", MIN_STOCK_LABEL, DECIMALS, p->min_stock);
    std::fprintf(f, "%s%.*f\n", REC_STOCK_LABEL, DECIMALS, p->rec_stock);
    // The stream's error flag stays set, so this one test covers the writes above.
    return std::ferror(f) == 0;
}

}  // namespace report
