// zolt-gcode: writes the program that drills the holes of a zolt report.
#include "gcode/gcode.h"

int main(int argc, char** argv)
{
    return gcode::run(argc, argv);
}
