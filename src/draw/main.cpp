// zolt-draw: draws the part that a zolt report describes: a workshop sheet
// as SVG or PDF, the part full size as DXF, its hole table as CSV.
#include "draw/draw.h"

int main(int argc, char** argv)
{
    return draw::run(argc, argv);
}
