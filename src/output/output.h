// The one way the programs write a file: an output replaces what it is given
// only once all of it is written, so that a run that ends early, fails or is
// stopped by a signal leaves the earlier file as it was. Depends on nothing
// else of the program.
//
// A regular file, or a name that does not exist yet, is written to a
// scratch file .NAME.XXXXXX beside it and renamed over it when whole: links
// are followed (and stay links), and the new file keeps the permission bits
// and, under root, the owner and group of the one it replaces. Anything else
// (a device, a FIFO, a link into /proc/self/fd) is written in place, and "-"
// is standard output.
#pragma once

#include <csignal>
#include <cstddef>
#include <cstdio>
#include <string>

namespace output {

constexpr const char* STDOUT_NAME = "-";            // "-o -": standard output

// The signals an output watches: those that end a process unless caught,
// and SIGXFSZ, ignored while it is written.
constexpr std::size_t WATCHED_SIGNALS = 13;

// Where the bytes of an output go.
enum class way {
    replace,            // a scratch file, renamed over path by commit
    in_place,           // the name itself, opened for writing
    standard_output,    // stdout, flushed by commit and left open
};

// An output being written, from open to commit or abort.
struct file {
    const char* name = nullptr;     // as the user gave it: messages name this
    way how = way::replace;
    std::string path;               // the file the scratch file replaces: name with its links followed
    std::FILE* f = nullptr;         // the stream to write; null before open and after the end
    struct sigaction before[WATCHED_SIGNALS] = {};  // the dispositions to put back at the end
};

// Makes sure descriptors 0, 1 and 2 are open, on /dev/null where they were
// closed, so that no file the program opens takes the place of standard
// output. Call it first thing in main. Returns false, with errno set, when
// one of them could not be opened; prints nothing.
bool guard_std_fds();

// Opens name for writing into *o, where the program used to create it; a
// name that cannot be replaced (a folder, a file that may not be written, a
// folder that takes no new file or that another's sticky bit guards) is
// refused here, before the program asks or computes anything. From now to
// the end of the output, a signal that would end the process removes the
// scratch file first (one ignored, or handled by the program itself, when
// the output opens stays as it was), and SIGXFSZ is ignored, so that a
// write beyond the file-size limit fails instead. Returns false with errno set; prints nothing.
bool open(const char* name, file* o);

// Ends *o as written: flushes it, syncs and closes a scratch file and then
// renames it over the file it replaces. Returns false, with errno set to the
// first failure and the scratch file removed, when any step fails (a write
// the stream had already failed included); prints nothing.
bool commit(file* o);

// Ends *o unwritten: closes it and removes the scratch file, so that the
// earlier file stays as it was. Keeps errno, so that the failure that led
// here can still be told. Does nothing for an output already ended or never
// opened.
void abort(file* o);

}  // namespace output
