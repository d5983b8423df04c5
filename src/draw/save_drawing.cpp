/*
 * Writes a drawing to a named output in the chosen format: SVG and PDF come from the laid-out
 * sheet, DXF and CSV from the drawing itself.
 */
#include "cli/write_output.h"
#include "draw/sheet.h"

namespace draw {

bool save_drawing(const char* name, file_format format, const drawing* d, const sheet* s)
{
    return cli::write_output(PROGNAME, name, [&](std::FILE* f) {
        switch (format) {
        case file_format::svg:
            return write_svg(f, s);
        case file_format::pdf:
            return write_pdf(f, s);
        case file_format::dxf:
            return write_dxf(f, d);
        case file_format::csv:
        case file_format::none:
            break;
        }
        // Reached by csv and none alike.
        return write_csv(f, d);
    });
}

}  // namespace draw
