#include "draw/draw.h"

namespace draw {

namespace {

// RFC 4180: a header row, one record per line, each line ended by CR LF.
// No field holds a comma, a quote or a line end, so none is quoted.
constexpr const char* HEADER = "n,diameter,x,y,angle_deg\r\n";

}  // namespace

bool write_csv(std::FILE* out, const drawing* d)
{
    bool ok = std::fputs(HEADER, out) >= 0;
    for (int i = 0; ok && i < d->r->nholes; i++) {
        const hole_row row = hole_row_of(d->r, &d->work, i);
        ok = std::fprintf(out, "%s,%s,%s,%s,%s\r\n", row.n.c_str(), row.d.c_str(), row.x.c_str(), row.y.c_str(),
                          row.angle.c_str())
            >= 0;
    }
    return ok;
}

}  // namespace draw
