// The companions' way of writing their one output: through the output
// module, with the message every one of them gives when it fails.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/cli.h"
#include "output/output.h"
#include "text/text.h"

namespace cli {

// Writes the file name ("-" for standard output) with write(stream), which
// returns false when a write failed, so that it replaces what name was only
// once all of it is written. Returns false after printing
// "PROGNAME: cannot write NAME: REASON" on standard error, NAME as given
// ("standard output" for "-").
template <typename Write>
bool write_output(const char* progname, const char* name, Write write)
{
    output::file o;
    bool ok = output::open(name, &o);
    if (ok) {
        errno = 0;                  // a failed write leaves its cause here
        ok = write(o.f);
        if (!ok)
            output::abort(&o);      // keeps errno
        ok = ok && output::commit(&o);
    }
    if (!ok) {
        const int err = errno != 0 ? errno : EIO;
        const std::string what = std::strcmp(name, output::STDOUT_NAME) == 0 ? "standard output" : text::shown(name);
        text::fail(progname, "cannot write %s: %s", what.c_str(), output::reason(&o, err));
    }
    return ok;
}

}  // namespace cli
