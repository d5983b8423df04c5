// What a program zolt-gcode writes must make a machine do, whoever reads
// it: a table of jobs, each with the command line that asks for it and
// what follows from it by hand (the tools, their depths, speeds and feeds),
// and a check of the machine's steps, as an interpreter reports them,
// against it. rs274_test.cpp reads linuxcnc and fanuc programs with
// LinuxCNC's rs274; grbl_test.cpp reads grbl programs with a reader that
// knows no canned cycle.
#pragma once

#include <string>
#include <vector>

#include "support.h"

namespace drilling {

enum class control {
    linuxcnc,
    fanuc,
    grbl,
};
enum class coolant {
    off,
    flood,
    mist,
};

// A drill of the shop's tools file, and what the program must take from it;
// 0 where the row gives nothing.
struct shop_tool {
    double d;
    long number, h, rpm;
    double feed, peck;
};

// One job: the report and what is asked of the program.
struct job {
    const char* why = "";
    std::string report;                 // the bytes of the report
    bool mm = true;
    control ctl = control::linuxcnc;
    double depth = 5.0;                 // 0: through
    double through = 0.0;
    double point_deg = 118.0;
    double feed = 100.0;                // 0: per revolution
    double feed_per_rev = 0.0;
    long rpm = 1200;                    // 0: from the surface speed, or by hand
    double surface_speed = 0.0;         // 0 with rpm 0: by hand
    long max_rpm = 99999;
    int wcs = 54;
    coolant cool = coolant::off;
    double retract = 2.0, clearance = 25.0;
    double peck = 0.0;
    double spot_depth = 0.0;
    long spot_tool = 0;                 // 0: the one after the drills
    long first_tool = 1;
    double cx = 0.0, cy = 0.0, angle_deg = 0.0;     // the work frame
    std::string report_name = "ZOLT.OUT";
    double spin_up = -1.0;              // seconds; below 0: the control's own default
    bool peck_all = false;
    bool chip_break = false;
    std::vector<shop_tool> shop;        // --tools tools.csv with these rows; none: no file
};

// The text of j's tools file, for --tools tools.csv; empty for none.
std::string tools_csv(const job& j);

// The seconds j's program waits after each spindle start.
double spin_up_of(const job& j);

// The command line that asks for j, after the report and -o.
std::vector<std::string> args_of(const job& j);

// Writes j's report (and its tools file) in the current folder and runs
// the built zolt-gcode for it with -o output, then args_of(j), then more.
support::run_result run_job(const job& j, const char* output, const std::vector<std::string>& more = {});

// The jobs every reader runs, for the control c.
std::vector<job> jobs(control c);

// One step of the machine, as an interpreter shows it, in the work frame
// and the program's unit.
struct step {
    enum class kind { traverse,
                      feed,
                      change,
                      stop,
                      dwell,
                      end } what = kind::traverse;
    double x = 0, y = 0, z = 0;     // where a move ends
    double machine_z = 0;           // the same in machine coordinates; linuxcnc and fanuc only
    long tool = 0;                  // the tool in the spindle; change: the new one
    double offset = 0;              // the length offset in force
    int wcs = 0;                    // the work offset in force, 54 to 59
    double s = 0;                   // spindle speed
    bool cw = false, ccw = false;   // turning
    bool flood = false, mist = false;
    double f = 0;                   // feed rate
    double seconds = 0;             // dwell
    double machine_x = 0, machine_y = 0;    // where a move ends in machine coordinates; linuxcnc and fanuc
    std::string note;               // stop: the comment before it
    std::string line;               // what the interpreter said, for messages
};

// The length of tool n in the tool table rs274 reads, in the program's unit.
double tool_length(const job& j, long n);

// Checks the steps of j's program against what j asks, as ADD_FAILURE
// lines that name the job; lengths: whether the interpreter knows the tool
// lengths and the machine's Z (rs274 does; a reader of grbl's has none).
void check_steps(const job& j, const std::vector<step>& steps, bool lengths);

// Checks the text of j's program: its first and last lines, line lengths,
// numbers, and for fanuc the characters of its comments.
void check_text(const job& j, const std::string& program);

}  // namespace drilling
