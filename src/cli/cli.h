// The command-line habits that the companions (zolt-fit, zolt-draw,
// zolt-gcode) share: one skeleton of a run (run_tool), one option table
// (-h, --help, --version, -o FILE, --, long options with =VALUE or the next
// word, one operand), each option's default in its row and printed by
// --help from there, a word among an option's choices, a format chosen by
// an output's ending, and the reading of numbers and points given as
// option values. Messages begin with the program's name (text/text.h).
//
// Nothing here keeps state: every routine that speaks is given the name of
// the program it speaks for.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/data.h"
#include "output/output.h"

namespace cli {

constexpr int EXIT_USAGE = 2;               // the command line was wrong; nothing was read
constexpr int MAX_OPTIONS = 48;             // a tool's own options, at most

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
    const char* dflt = nullptr;     // the value it has when not given, "118", as the tool
                                    // reads it and --help prints it; null for none
};

// The options that zolt-draw and zolt-gcode both take, for their tables:
// where the part's origin puts the bolt circle's centre, and how far the
// ring is turned.
constexpr option CENTRE_OPTION = {"--centre", "X,Y", "X,Y, two numbers", false, "0,0"};
constexpr option START_ANGLE_OPTION = {"--start-angle", "an angle in degrees", "a number of degrees", false, "0"};

// The part's own options, the same wherever a tool takes them: its outside
// diameter (the report's recommended stock when not given), a centre bore,
// and its thickness. Each is a length of the report's unit, read by
// part_length.
constexpr const char* PART_LENGTHS = "a length from 0.0001 to 9999.9999";
constexpr double PART_LEAST = 0.0001;           // the report's own four decimals
constexpr double PART_MOST = 9999.9999;
constexpr option STOCK_OPTION = {"--stock", "a diameter", PART_LENGTHS, false};
constexpr option BORE_OPTION = {"--bore", "a diameter", PART_LENGTHS, false};
constexpr option THICKNESS_OPTION = {"--thickness", "a length", PART_LENGTHS, false};

// A tool's command line: its options besides the ones every tool has, and
// its name, version and help.
struct tool {
    const char* progname;       // the first word of every message
    const char* version;
    const char* help;           // printed for -h and --help, each "{NAME}" in it as the
                                // default of the option NAME, "{-o}" as output's and
                                // "{operand}" as input's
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
// -h, --help and --version prints the help (with its defaults) or
// "PROGNAME VERSION" on standard output and returns args::done; on the
// first word it cannot take (an unknown option, an option given twice or
// without its value, a second operand), and then on a required option
// missing, prints one line on standard error and returns args::usage. After "--" every word is an
// operand; "-" alone is one. Judges no value: that is the tool's part.
args parse(const tool* t, int argc, char** argv, command* c);

// Prints "PROGNAME: option 'NAME' takes TAKES, not 'WORD'" for t's option k
// on standard error. Returns false.
bool bad_value(const tool* t, int k, const char* word);

// Returns true when writing output leaves the input alone: output is
// standard output or another file than input. Otherwise prints
// "PROGNAME: output 'OUTPUT' would overwrite INPUT_IS" and returns false.
bool output_apart(const tool* t, const char* output, const char* input);

// Flushes standard output after help or version. Returns false after
// printing "PROGNAME: cannot write standard output: REASON" on standard
// error.
bool flush_stdout(const char* progname);

// Ends a run that would end with status: flushes standard output and
// standard error. Returns status, or 1 when anything written to them was
// lost, after printing "PROGNAME: cannot write standard output: REASON"
// where standard error still takes it and status told no failure yet.
int finish(const char* progname, int status);

// One run of a companion tool, the same for each: keeps the standard
// descriptors open (output::guard_std_fds), reads the command line into a
// fresh Options with parse, and then ends: after a usage error with
// EXIT_USAGE; after help or version with flush_stdout's status; otherwise
// as finish ends 0 when body(const Options*) returns true, or 1 when it
// returns false, having said why. Nothing of the run outlives the call.
template <typename Options, typename Body>
int run_tool(const char* progname, int argc, char** argv, args (*parse)(int, char**, Options*), Body body)
{
    if (!output::guard_std_fds())
        return EXIT_FAILURE;        // no descriptor left to keep the output apart
    Options o;
    const args got = parse(argc, argv, &o);
    if (got == args::usage)
        return EXIT_USAGE;
    if (got == args::done)
        return flush_stdout(progname) ? EXIT_SUCCESS : EXIT_FAILURE;
    return finish(progname, body(static_cast<const Options*>(&o)) ? EXIT_SUCCESS : EXIT_FAILURE);
}

// A word that names a value, in a table of the words an option takes or of
// the endings that choose a format.
template <typename T>
struct named {
    const char* name;
    T value;
};

// Sets *v to the value that word names in table. Returns false, leaving *v
// alone, when it names none.
template <typename T, std::size_t N>
bool choice(const char* word, const named<T> (&table)[N], T* v)
{
    for (const named<T>& e : table)
        if (std::strcmp(word, e.name) == 0) {
            *v = e.value;
            return true;
        }
    return false;
}

// Where an output's ending must stand to choose its format.
enum class ending_after {
    file_name,  // after a character of the file's own name, past its last '/':
                // "dir/.svg" has no ending (zolt-draw)
    any,        // after any character of the name: "dir/.json" ends in .json (zolt-fit)
};

// Returns true when name ends with ending (".svg", lower case) in any case,
// after at least one other character as after says: "a.SVG" ends in ".svg",
// ".svg" alone does not.
bool has_ending(const char* name, const char* ending, ending_after after);

// Sets *v to the value of the first ending in table that name has
// (has_ending). Returns false, leaving *v alone, when it has none.
template <typename T, std::size_t N>
bool format_of(const char* name, const named<T> (&table)[N], ending_after after, T* v)
{
    for (const named<T>& e : table)
        if (has_ending(name, e.name, after)) {
            *v = e.value;
            return true;
        }
    return false;
}

// Reads text, all of it, as a finite decimal number: an optional sign,
// digits with an optional point, an optional exponent. Returns false, and
// leaves *v alone, for anything else (empty, "abc", "1,2", "nan", "inf",
// "0x10", beyond a double).
bool option_number(const char* text, double* v);

// Reads "X,Y" into *x and *y, each an option_number. Returns false, and
// leaves both alone, otherwise.
bool option_point(const char* text, double* x, double* y);

// Reads text as a length of the part, from PART_LEAST to PART_MOST, into
// *v. Returns false, leaving *v alone, otherwise.
bool part_length(const char* text, double* v);

// The part as the part's own options give it; 0 for each one not given.
struct part_size {
    double stock, bore, thickness;
};

// Reads the values of t's options stock, bore and thickness (their places
// in t's table) from c into *p, each a part_length. Returns false after
// saying which is wrong (bad_value).
bool take_part(const tool* t, const command* c, int stock, int bore, int thickness, part_size* p);

// Returns true when writing output leaves the data file beside report
// alone (the ZOLT.DAT of its folder, which gives the part's title): output
// is standard output or another file. Otherwise prints "PROGNAME: output
// 'OUTPUT' would overwrite the data file" and returns false.
bool data_apart(const tool* t, const char* output, const char* report);

// Reads the part's title from the data file beside report as
// data::read_title does; when that file is there but cannot be read,
// prints "PROGNAME: warning: cannot read NAME: REASON" first.
data::title read_title(const char* progname, const char* report);
}  // namespace cli
