// The command-line habits that zolt-draw and zolt-gcode share: one option
// skeleton (-h, --help, --version, -o FILE, --, long options with =VALUE or
// the next word, one operand), the reading of numbers and points given as
// option values, and messages that begin with the program's name.
//
// Nothing here keeps state: every routine that speaks is given the name of
// the program it speaks for.
#pragma once

#include <string>

#include "data/data.h"

namespace cli {

constexpr const char* STDOUT_NAME = "-";    // "-o -": standard output
constexpr int EXIT_USAGE = 2;               // the command line was wrong; nothing was read
constexpr int MAX_OPTIONS = 32;             // a tool's own options, at most

// What a command line asks for.
enum class args {
    run,        // go on: the words are read
    done,       // help or version printed on standard output: end with status 0
    usage,      // a usage error printed on standard error: end with EXIT_USAGE
};

// One option of a tool. A name that begins with "--" is a long option: its
// value is the text after "name=" or else the next word, whatever that word
// begins with.
struct option {
    const char* name;       // "--depth"
    const char* needs;      // what its value is, "a length", when it is missing;
                            // null for a flag, which takes no value and may be
                            // given more than once
    const char* takes;      // what its value may be, "a length from ...", when it is wrong
    bool required;
};

// The options that zolt-draw and zolt-gcode both take, for their tables:
// where the part's origin puts the bolt circle's centre, and how far the
// ring is turned.
constexpr option CENTRE_OPTION = {"--centre", "X,Y", "X,Y, two numbers", false};
constexpr option START_ANGLE_OPTION = {"--start-angle", "an angle in degrees", "a number of degrees", false};

// A tool's command line: its options besides the ones every tool has, and
// its name, version and help.
struct tool {
    const char* progname;       // the first word of every message
    const char* version;
    const char* help;           // printed whole for -h and --help
    const option* options;
    int noptions;               // at most MAX_OPTIONS
    const char* input;          // the operand when none is given
    const char* input_is;       // what the operand is, "the report", for messages
    const char* output;         // -o's file when -o is not given
};

// The words of a command line, sorted by what they are.
struct command {
    const char* operand;                // the one operand, or the tool's input
    const char* output;                 // -o's file, or the tool's output
    const char* value[MAX_OPTIONS];     // option k's value, a flag's own name when it
                                        // is given; null when it is not
};

// Reads argv, left to right, as t's command line into *c. On the first of
// -h, --help and --version prints the help or "PROGNAME VERSION" on standard
// output and returns args::done; on the first word it cannot take (an
// unknown option, an option given twice or without its value, a second
// operand), and then on a required option missing, prints one line on
// standard error and returns args::usage. After "--" every word is an
// operand; "-" alone is one. Judges no value: that is the tool's part.
args parse(const tool* t, int argc, char** argv, command* c);

// Prints "PROGNAME: option 'NAME' takes TAKES, not 'TEXT'" for t's option k
// on standard error. Returns false.
bool bad_value(const tool* t, int k, const char* text);

// Returns true when writing output leaves the input alone: output is
// standard output or another file than input. Otherwise prints
// "PROGNAME: output 'OUTPUT' would overwrite INPUT_IS" and returns false.
bool output_apart(const tool* t, const char* output, const char* input);

// Flushes standard output after help or version. Returns false after
// printing "PROGNAME: cannot write standard output: REASON" on standard
// error.
bool flush_stdout(const char* progname);

// Prints "PROGNAME: warning: " and the message, one line, on standard error.
[[gnu::format(printf, 2, 3)]]
void warn(const char* progname, const char* fmt, ...);

// Prints "PROGNAME: " and the message, one line, on standard error. Returns
// false, so that a routine that answers yes or no can return it.
[[gnu::format(printf, 2, 3)]]
bool fail(const char* progname, const char* fmt, ...);

// Returns word as a message shows it, on one line: a control character
// written as \n, \t, \r or \xHH; all else, UTF-8 included, as it is.
std::string shown(const char* word);

// Reads text, all of it, as a finite decimal number: an optional sign,
// digits with an optional point, an optional exponent. Returns false, and
// leaves *v alone, for anything else (empty, "abc", "1,2", "nan", "inf",
// "0x10", beyond a double).
bool option_number(const char* text, double* v);

// Reads "X,Y" into *x and *y, each an option_number. Returns false, and
// leaves both alone, otherwise.
bool option_point(const char* text, double* x, double* y);

// Returns true when writing output leaves the data file beside report
// alone (the ZOLT.DAT of its folder, which gives the part's title): output
// is standard output or another file. Otherwise prints "PROGNAME: output
// 'OUTPUT' would overwrite the data file" and returns false.
bool data_apart(const tool* t, const char* output, const char* report);

// Reads the part's title from the data file beside report as
// data::read_title does; when that file is there but cannot be read,
// prints "PROGNAME: warning: cannot read NAME: REASON" first.
data::title read_title(const char* progname, const char* report);

// Ends a run that would end with status: flushes standard output and
// standard error. Returns status, or 1 when anything written to them was
// lost, after printing "PROGNAME: cannot write standard output: REASON"
// where standard error still takes it and status told no failure yet.
int finish(const char* progname, int status);

}  // namespace cli
