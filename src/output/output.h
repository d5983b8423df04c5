// The one way the programs write a file: an output replaces what it is given
// only once all of it is written, so that a run that ends early, fails or is
// stopped by a signal leaves the earlier file as it was. Depends on nothing
// else of the program.
//
// A regular file, or a name that does not exist yet, is written to a
// scratch file .NAME.XXXXXX beside it and renamed over it when whole, and
// the folder is synced so that the new name outlives a power cut. Links are
// followed (and stay links), but not one that another user planted in a
// sticky folder open to all, such as /tmp. The new file keeps the
// permission bits and, as far as the process may give them, the owner and
// group of the one it replaces; where the group cannot be kept its bits are
// cleared. Anything else (a device, a FIFO, a link into /proc/self/fd) is
// written in place, and "-", or standard output reached by name
// (/dev/stdout, /dev/fd/1), is standard output.
#pragma once

#include <csignal>
#include <cstddef>
#include <cstdio>
#include <string>

namespace output {

constexpr const char* STDOUT_NAME = "-";            // "-o -": standard output

// The reason given for a link that open refuses to follow.
constexpr const char* FOREIGN_LINK = "a link in a shared folder that this user does not own";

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
    int folder = -1;                // path's folder, held (O_PATH) from open to the end: the scratch
                                    // file is made, renamed and removed there, and it is synced; -1 for none
    bool foreign_link = false;      // open refused a link planted by another user: errno is EACCES
    struct sigaction before[NSIG] = {};  // by signal number, the dispositions to put back at the end
};

// Makes sure descriptors 0, 1 and 2 are open, on /dev/null where they were
// closed, so that no file the program opens takes the place of standard
// output, and ignores SIGXFSZ for the rest of the run, so that a write
// beyond the file-size limit, to any stream, fails and is told instead of
// ending the program. Call it first thing in main. Returns false, with
// errno set, when a descriptor could not be opened; prints nothing.
bool guard_std_fds();

// Opens name for writing into *o, where the program used to create it; a
// name that cannot be replaced (a folder, a file that may not be written, a
// folder that takes no new file or that another's sticky bit guards, a link
// that another user planted in a sticky folder open to all) is refused
// here, before the program asks or computes anything. From now to the end
// of the output, every signal whose default would end the process and that
// may be caught removes the scratch file first and then ends the process as
// it would have (one ignored, or handled by the program itself, when the
// output opens stays as it was), and SIGXFSZ is ignored, so that a write
// beyond the file-size limit fails instead. Returns false with errno set;
// prints nothing.
bool open(const char* name, file* o);

// Ends *o as written: flushes it, syncs and closes a scratch file, renames
// it over the file it replaces, then syncs the folder. Returns false, with
// errno set to the first failure and the scratch file removed, when any
// step fails (a write the stream had already failed included); the old
// file then stays as it was, unless only the folder's sync failed, after
// the rename. Prints nothing.
bool commit(file* o);

// Ends *o unwritten: closes it and removes the scratch file, so that the
// earlier file stays as it was. Keeps errno, so that the failure that led
// here can still be told. Does nothing for an output already ended or never
// opened.
void abort(file* o);

// Returns the reason to give for a failure of *o with errno err: the
// system's text, or FOREIGN_LINK.
const char* reason(const file* o, int err);

// Returns true when a and b name the same file: one file under two names
// when both exist (links followed, hard links alike), or the same path once
// made absolute and normal.
bool same_file(const char* a, const char* b);

// Makes an allocation by new that fails end the run at once: line and then
// tail (either may be null) written on stream, the scratch file of an open
// output removed, status 1. Both texts must live to the end of the run.
void on_no_memory(std::FILE* stream, const char* line, const char* tail);

// Flushes standard output and standard error, the last writes of a run.
// Returns false when anything written to either of them was lost, with
// errno set to the cause (EIO when no longer known) and *on_stdout telling
// whether standard output was the one; prints nothing.
bool end_streams(bool* on_stdout);

}  // namespace output
