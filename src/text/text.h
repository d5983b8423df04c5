// How the programs say things: a line under the program's name on standard
// error, a file name shown on one line, a file and line for a message about
// a file's text, and text printed into a string.
//
// Nothing here keeps state: every routine that speaks is given the name of
// the program it speaks for.
#pragma once

#include <string>

namespace text {

// Prints "PROGNAME: " and the message, one line, on standard error. Returns
// false, so that a routine that answers yes or no can return it.
[[gnu::format(printf, 2, 3)]]
bool fail(const char* progname, const char* fmt, ...);

// Prints "PROGNAME: warning: " and the message, one line, on standard error.
[[gnu::format(printf, 2, 3)]]
void warn(const char* progname, const char* fmt, ...);

// Returns name as a message shows it, on one line: a control character
// written as \n, \t, \r or \xHH; all else, UTF-8 included, as it is.
std::string shown(const char* name);

// Returns "NAME:LINE", the name shown, for a message about line `line` of
// the file name: "ZOLT.OUT:7".
std::string at(const char* name, long line);

// Returns the text that printf would print for fmt and what follows it,
// however long: measured first, then printed.
[[gnu::format(printf, 1, 2)]]
std::string format(const char* fmt, ...);

}  // namespace text
