// zolt-gcode: writes the program that drills the holes of a zolt report.
#include <cstdio>

#include "gcode/gcode.h"
#include "output/output.h"

int main(int argc, char** argv)
{
    output::on_no_memory(stderr, gcode::PROGNAME, ": out of memory\n");
    return gcode::run(argc, argv);
}
