// zolt-solid: makes the part that a zolt report describes as a solid, in a
// STEP file or an STL mesh.
#include <cstdio>

#include "output/output.h"
#include "solid/solid.h"

int main(int argc, char** argv)
{
    output::on_no_memory(stderr, solid::PROGNAME, ": out of memory\n");
    return solid::run(argc, argv);
}
