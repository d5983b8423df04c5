// What the pieces of the program's writer share; only src/gcode uses it.
#pragma once

#include <cstdio>
#include <string>

#include "gcode/gcode.h"
#include "text/text.h"

namespace gcode {

constexpr std::size_t MAX_LINE = 79;    // characters before the line end
constexpr const char* SPOT_DWELL_S = "0.5";     // G82 P, G4 P: seconds at the bottom of a spot
constexpr const char* SPOT_DWELL_MS = "500";    // fanuc's G82 P: the same in milliseconds

// The program being written: one of the plan's programs, the tools
// nth_tool(p, first) to nth_tool(p, last - 1).
struct writer {
    std::FILE* f;
    const options* o;
    const plan* p;
    int decimals;       // after the point, in every length and feed
    int first, last;
    int program;        // which program of a set of nprograms, from 0
    int nprograms;
};

// Returns the k-th tool of p in the order the program uses them: the spot
// drill, when there is one, then the drills.
inline const tool* nth_tool(const plan* p, int k)
{
    if (!p->has_spot)
        return &p->tools[k];
    return k == 0 ? &p->tools[p->ntools - 1] : &p->tools[k - 1];
}

// Returns v as w's program writes it, with w's decimals and never a minus
// before a zero; v is one that the options or the plan have checked.
std::string word(const writer* w, double v);

// Writes "M0" and text on its block, as w's control shows it to the
// operator: "(MSG, text)" on linuxcnc, a comment elsewhere.
void stop(const writer* w, const std::string& text);

// Writes text as a comment line, "(text)", in the characters w's control
// takes in a comment: upper case for fanuc.
void comment(const writer* w, const std::string& text);

// Writes head and " N" for each of the n holes as comments, carried over to
// lines that begin with more so that no line is longer than MAX_LINE.
void hole_list(const writer* w, const std::string& head, const std::string& more, const int* holes, int n);

// Writes the comments that open the program: what is drilled, on what
// circle, with which tools.
void header(const writer* w, const geometry::layout* r);

// Writes the change to tool t and its start: the spindle and the coolant
// stopped, the retract and the length offset cancelled, an optional stop,
// the tool fitted, the spindle started and waited for, the coolant, and
// the move above its first hole at the clearance plane with its length
// offset on. first: the first tool of the program, which on grbl the user
// fits and sets Z0 on before the run.
void change_tool(const writer* w, const tool* t, bool first);

// Writes the holes of tool t as canned cycles, from above its first hole
// back to the clearance plane.
void cycle_holes(const writer* w, const tool* t);

// Writes the holes of tool t as the moves a canned cycle would make, for a
// control that has none: the same path, from above its first hole back to
// the clearance plane.
void move_holes(const writer* w, const tool* t);

// Writes the program's end: the spindle and the coolant stopped, the
// retract and the length offset cancelled, the park, the end of the
// program.
void end_program(const writer* w);

// Writes the stop that asks the user to stop the spindle, when it is turned
// by hand; nothing otherwise.
void stop_by_hand(const writer* w);

}  // namespace gcode
