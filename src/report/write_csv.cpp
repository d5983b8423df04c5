/*
 * Writes the hole table as CSV from fields already formatted as text, putting the unit, when there
 * is one, into the names of the length columns.
 */
#include <cstdio>

#include "report/report.h"

namespace report {

namespace {

constexpr const char* CSV_HEADER = "n,diameter,x,y,angle_deg\r\n";
constexpr const char* CSV_HEADER_IN = "n,diameter_%s,x_%s,y_%s,angle_deg\r\n";   // a unit's name in each %s

}  // namespace

bool write_csv(std::FILE* f, const std::vector<csv_hole>& holes, const char* unit)
{
    bool ok = unit == nullptr ? std::fputs(CSV_HEADER, f) >= 0 : std::fprintf(f, CSV_HEADER_IN, unit, unit, unit) >= 0;
    // Once a write fails ok stays false, and the && skips the remaining records.
    for (const csv_hole& h : holes)
        ok = ok && std::fprintf(f, "%s,%s,%s,%s,%s\r\n", h.n.c_str(), h.d.c_str(), h.x.c_str(), h.y.c_str(), h.angle.c_str()) >= 0;
    return ok;
}

}  // namespace report
