#include <cstdio>

#include "report/report.h"

namespace report {

namespace {

constexpr const char* CSV_HEADER = "n,diameter,x,y,angle_deg\r\n";

}  // namespace

bool write_csv(std::FILE* f, const std::vector<csv_hole>& holes)
{
    bool ok = std::fputs(CSV_HEADER, f) >= 0;
    for (const csv_hole& h : holes)
        ok = ok && std::fprintf(f, "%s,%s,%s,%s,%s\r\n", h.n.c_str(), h.d.c_str(), h.x.c_str(), h.y.c_str(), h.angle.c_str()) >= 0;
    return ok;
}

}  // namespace report
