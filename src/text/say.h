// What fail and warn share; for this folder only.
#pragma once

#include <cstdarg>

namespace text {

// Prints "PROGNAME: ", head, the message of fmt and ap, and a line end, on
// standard error.
void say(const char* progname, const char* head, const char* fmt, va_list ap);

}  // namespace text
