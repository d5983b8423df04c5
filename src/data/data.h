// ZOLT.DAT and the hole table it gives: the reader returns the table as a
// value and says how the reading ended; it prints nothing.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace data {

constexpr int MAX_HOLES = 100;                  // capacity of the hole table
constexpr const char* DATA_NAME = "ZOLT.DAT";   // read from the current folder
constexpr std::size_t MAX_LINE = 1048576;       // characters of a line, its line end not counted
constexpr long MAX_BYTES = 64L * 1024 * 1024;   // bytes read before the reading ends
constexpr long BYTES_PER_MIB = 1024L * 1024;
constexpr const char* START_MARK = "STARTOFDATA";   // a line holding it starts the data; free text before
constexpr int CTRL_Z = 26;                      // end-of-file mark of text files

// The hole table: diameters in their order around the circle, in the data
// file's unit; the first n entries are set, n from 0 to MAX_HOLES.
struct ring {
    int n;
    double d[MAX_HOLES];
};

// How a reading ended.
enum class read {
    ok,             // also when no value was found
    cannot_open,
    cannot_read,    // a read error
    out_of_range,   // a value beyond the range of a double, at line
    too_many,       // a data line met with MAX_HOLES values already read
    line_too_long,  // a line of more than 1,048,576 characters, at line
    too_large,      // more than 64 MiB to read before the reading ends
};

struct read_result {
    read status;
    long line;      // the line of out_of_range and line_too_long, from 1; 0 otherwise
};

// Where the values of a data file stand, and its lines when asked for: what
// a program needs to name a value's line or to write the file again in
// another order.
struct file_text {
    long value_line[MAX_HOLES];         // the line of each value, from 1
    bool keep_lines;                    // set by the caller: fill lines, the file read to its end
    std::vector<std::string> lines;     // every line as read, without its line end
};

// Reads the data file name into *holes, and into *text when text is not
// null. On too_many, *holes keeps the first MAX_HOLES values; on the other
// failures its contents are unspecified. With text->keep_lines the lines
// after the end marker are read too, and a failure there fails the reading.
// The file is closed on every path.
read_result read_data(const char* name, ring* holes, file_text* text = nullptr);

// The part's title: the first line that is not blank of the free text of
// the ZOLT.DAT in a report's folder, read as zolt reads it (a carriage
// return before a line feed dropped, a byte 26 ends the file, a NUL ends a
// line's text, blanks trimmed), within the first TITLE_SCAN_BYTES; and
// whether the start marker follows it there, so that the file is zolt's
// data. Only a regular file is opened (a FIFO would wait for ever).
constexpr long TITLE_SCAN_BYTES = 65536;
struct title {
    std::string text;       // empty for none: no such file, no such line, unreadable
    bool before_data;       // the start marker stands after it
    int err;                // 0, or the errno of a regular file that could not be opened or read
};
title read_title(const char* report);

// Returns the name of the data file in the folder of report: "ZOLT.DAT"
// beside "ZOLT.OUT", "flange/ZOLT.DAT" beside "flange/ZOLT.OUT".
std::string data_beside(const char* report);

// Removes leading and trailing white space (space, \t, \n, \v, \f, \r) in
// place and returns s.
char* trim(char* s);

}  // namespace data
