// zolt-solid: makes the part that a zolt report describes as a solid, in a
// STEP file or an STL mesh.
#include "solid/solid.h"

int main(int argc, char** argv)
{
    return solid::run(argc, argv);
}
