// What open, commit, abort and the out-of-memory handler share and nobody
// else needs: the scratch file that the signal handler removes, and the
// signals it watches.
#pragma once

#include <csignal>
#include <cstddef>
#include <string>

#include "output/output.h"

namespace output {

// Blocks the watched signals until release_signals, so that none of them
// finds the scratch file's name or the handlers half made. Returns the mask
// to put back.
sigset_t hold_signals();
void release_signals(const sigset_t* old);

// Hands each signal that would end the process, and that may be caught, to
// the handler that removes the scratch file and then ends the process by
// that signal, and ignores SIGXFSZ; a signal ignored or handled by the
// program now stays so. Keeps the dispositions it replaces in o->before.
// Call with the signals held.
void watch_signals(file* o);

// Puts back the dispositions that watch_signals kept in o->before. Call with
// the signals held.
void unwatch_signals(file* o);

// Makes the scratch file from tmpl (ending in XXXXXX, its own name from
// byte base on) with mkstemp, in the folder held at folder, and makes it
// the one the handler removes. Returns its descriptor, or -1 with errno
// set (EAGAIN when the folder of tmpl's path is no longer the one held).
// Call with the signals held.
int make_scratch(int folder, const std::string& tmpl, std::size_t base);

// Ends the scratch file: renames it over name, in the folder it lies in,
// or removes it when name is null or the rename fails. Returns whether it
// was renamed; errno tells why a rename failed. Call with the signals held.
bool end_scratch(const char* name);

// Removes the scratch file, if there is one, with async-signal-safe calls
// only: for a run that ends at once.
void drop_scratch();

}  // namespace output
