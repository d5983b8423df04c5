// The run driver's own pieces: the screen set-up and the report file.
#pragma once

#include <csignal>
#include <cstddef>
#include <cstdio>
#include <string>

namespace app {

// Prepares a terminal for the run: yellow text on green, the screen cleared,
// the cursor home. Writes nothing when standard output is not a terminal.
void setup_screen();

// A regular report is written to a scratch file beside the file it replaces
// and renamed over it only once it is whole, so that a run that ends without
// its report leaves the earlier one as it was.
constexpr std::size_t SCRATCH_BYTES = 4096;     // the scratch file's path, with its 0

// The scratch file's path while it exists; scratch_live is 1 exactly then.
// The signal handler reads both.
extern char scratch_name[SCRATCH_BYTES];
extern volatile std::sig_atomic_t scratch_live;

// The path of the file the scratch file will replace: the report's name with
// every symbolic link followed.
extern std::string report_path;

// Opens the report name for writing, where the run used to create it. When
// name is, or leads through symbolic links to, a regular file or to nothing,
// creates the scratch file .NAME.XXXXXX beside that file, with the replaced
// file's permission bits or, for a first report, 0666 less the umask, and
// from then on removes it on SIGHUP, SIGINT, SIGQUIT and SIGTERM before the
// signal ends the process. Anything else (a device, a FIFO) is opened in
// place and truncated, as a plain fopen would. Returns the stream, or null
// with errno set when the report cannot be written there (a folder, a file
// that may not be written, a folder that takes no new file); prints nothing.
std::FILE* open_report(const char* name);

// Flushes, syncs and closes the stream that open_report gave, then renames
// the scratch file over report_path. Returns false, with the scratch file
// removed and the earlier report untouched, when any of these fails; prints
// nothing. Sets the stream to null in either case.
bool save_report(std::FILE** f);

// Closes a report that will not be saved and removes its scratch file, so
// that the earlier report stays as it was. Does nothing when *f is null and
// no scratch file exists.
void drop_report(std::FILE** f);

}  // namespace app
