// zolt-draw: draws the part that a zolt report describes: a workshop sheet
// as SVG or PDF, the part full size as DXF, its hole table as CSV.
#include <cstdio>

#include "draw/draw.h"
#include "output/output.h"

int main(int argc, char** argv)
{
    output::on_no_memory(stderr, draw::PROGNAME, ": out of memory\n");
    return draw::run(argc, argv);
}
