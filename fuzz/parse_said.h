// What a program's reading of its command line may print, for the fuzzers
// of zolt-draw's, zolt-gcode's and zolt-solid's.
#pragma once

#include <cstdlib>
#include <string>

#include "cli/cli.h"

// Aborts unless what parse_args printed fits what it returned: for a usage
// error one line of progname's on standard error and nothing on standard
// output; for the help or the version whole lines on standard output,
// starting "usage: PROG " or "PROG ", and nothing on standard error; for a
// run nothing at all. Returns whether the command line is to be run.
inline bool parse_said(cli::args got, const char* progname, const std::string& out, const std::string& err)
{
    const std::string head = std::string(progname) + ": ";
    const std::string named = std::string(progname) + " ";
    const bool whole = !out.empty() && out.back() == '\n';
    if (got == cli::args::usage) {
        if (!out.empty() || err.rfind(head, 0) != 0 || err.find('\n') != err.size() - 1)
            std::abort();
        return false;
    }
    if (got == cli::args::done) {
        if (!err.empty() || !whole || (out.rfind("usage: " + named, 0) != 0 && out.rfind(named, 0) != 0))
            std::abort();
        return false;
    }
    if (got != cli::args::run || !out.empty() || !err.empty())
        std::abort();
    return true;
}
