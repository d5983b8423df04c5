#include <cassert>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/capability.h>
#include <sys/syscall.h>
#endif

#include "output/output.h"
#include "output/scratch.h"

namespace output {

namespace {

constexpr int MAX_LINKS = 40;                       // links followed before ELOOP, as the kernel does
constexpr std::size_t LINK_BYTES = 4096;            // one link's target, with its 0
constexpr mode_t PERMISSION_BITS = 0777;
constexpr mode_t NEW_FILE_MODE = 0666;              // before the umask, as fopen creates
constexpr const char* SCRATCH_MARK = ".";           // hides .ZOLT.OUT.XXXXXX from ls
constexpr const char* SCRATCH_TAIL = ".XXXXXX";     // mkstemp's letters
constexpr const char* CURRENT_FOLDER = ".";
constexpr long PROC_MAGIC = 0x9fa0;                 // statfs's f_type of /proc
constexpr const char* WRITE_MODE = "w";

// What a name leads to once its symbolic links are followed.
enum class target {
    regular,    // a regular file: replaced through a scratch file
    missing,    // nothing yet: made through a scratch file
    other,      // a device, a FIFO, a socket, a folder, a descriptor's link: opened in place
    failure,    // errno tells
};

// Returns the part of path up to and including its last '/'; empty for a
// name in the current folder.
std::string folder_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Returns true when the link path lies in /proc: /proc/self/fd/1 (and so
// /dev/stdout and /dev/fd/1) stands for an open descriptor, which its text
// ("pipe:[12345]", a file that may since have been renamed) does not name.
bool is_proc_link(const std::string& path)
{
    const std::string folder = folder_of(path);
    struct statfs fs = {};
    return statfs(folder.empty() ? CURRENT_FOLDER : folder.c_str(), &fs) == 0
        && static_cast<long>(fs.f_type) == PROC_MAGIC;
}

// Follows name through its symbolic links, one hop at a time, a relative
// link from its own folder. Sets *path to the first name that is no link
// (or to name, for a descriptor's link) and *st to its status.
target follow_links(const char* name, std::string* path, struct stat* st)
{
    *path = name;
    if (path->empty()) {
        errno = ENOENT;                 // as open("") says
        return target::failure;
    }
    for (int hops = 0; hops <= MAX_LINKS; hops++) {
        if (lstat(path->c_str(), st) != 0)
            return errno == ENOENT ? target::missing : target::failure;
        if (S_ISREG(st->st_mode))
            return target::regular;
        if (!S_ISLNK(st->st_mode) || is_proc_link(*path))
            return target::other;
        char text[LINK_BYTES];
        const ssize_t n = readlink(path->c_str(), text, sizeof text);
        if (n < 0)
            return target::failure;
        if (static_cast<std::size_t>(n) >= sizeof text) {
            errno = ENAMETOOLONG;
            return target::failure;
        }
        text[n] = '\0';
        *path = text[0] == '/' ? std::string(text) : folder_of(*path) + text;
    }
    errno = ELOOP;
    return target::failure;
}

// Returns true when the process may remove another's file from a sticky
// folder: it holds CAP_FOWNER, as root does.
bool may_pass_sticky()
{
#ifdef __linux__
    __user_cap_header_struct head = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct caps[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &head, caps) == 0)
        return (caps[CAP_TO_INDEX(CAP_FOWNER)].effective & CAP_TO_MASK(CAP_FOWNER)) != 0;
#endif
    return geteuid() == 0;
}

// Returns true when the regular file path, of status st, may be written and
// renamed over; otherwise false with errno set as the write or the rename
// would have set it.
bool may_replace(const std::string& path, const struct stat* st)
{
    // a file that may not be written is not replaced either
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    close(fd);
    // a sticky folder (/tmp) lets only the file's owner, the folder's, or
    // root remove it, and a rename over it removes it
    const std::string folder = folder_of(path);
    struct stat dir = {};
    if (stat(folder.empty() ? CURRENT_FOLDER : folder.c_str(), &dir) != 0)
        return false;
    const uid_t me = geteuid();
    if ((dir.st_mode & S_ISVTX) != 0 && st->st_uid != me && dir.st_uid != me && !may_pass_sticky()) {
        errno = EPERM;
        return false;
    }
    return true;
}

// Returns the mode a first file gets: 0666 less the umask.
mode_t new_file_mode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return NEW_FILE_MODE & ~mask;
}

// Opens a name that is no regular file as it is, for writing, as fopen
// would, but makes nothing that is not there. A device or a FIFO takes no
// harm from O_TRUNC; a folder fails here.
std::FILE* open_in_place(const char* name)
{
    const int fd = ::open(name, O_WRONLY | O_TRUNC | O_NOCTTY);
    if (fd < 0)
        return nullptr;
    std::FILE* f = fdopen(fd, WRITE_MODE);
    if (f == nullptr) {
        const int err = errno;
        close(fd);
        errno = err;
    }
    return f;
}

// Gives the scratch file the owner and group of the file it replaces, as
// far as the process may: root both, anyone else a group of their own.
void keep_owner(int fd, const struct stat* old)
{
    if (fchown(fd, old->st_uid, old->st_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), old->st_gid) != 0) {
        // neither is ours to give: the file stays the process's own
    }
}

// Makes the scratch file for o->path: beside it, named after it, with mode
// and, when old is not null, the owner and group of the file it replaces.
// Returns its stream, or null with errno set and no scratch file left. Call
// with the signals watched.
std::FILE* open_scratch(const file* o, mode_t mode, const struct stat* old)
{
    const std::string folder = folder_of(o->path);
    const std::string tmpl = folder + SCRATCH_MARK + o->path.substr(folder.size()) + SCRATCH_TAIL;
    const sigset_t held = hold_signals();
    const int fd = make_scratch(tmpl);
    release_signals(&held);
    if (fd < 0)
        return nullptr;
    if (old != nullptr)
        keep_owner(fd, old);
    // after fchown, which may clear bits; mkstemp gives 0600
    std::FILE* f = fchmod(fd, mode) == 0 ? fdopen(fd, WRITE_MODE) : nullptr;
    if (f == nullptr) {
        const int err = errno;
        close(fd);
        const sigset_t again = hold_signals();
        end_scratch(nullptr);
        release_signals(&again);
        errno = err;
    }
    return f;
}

}  // namespace

bool open(const char* name, file* o)
{
    assert(o->f == nullptr);    // one output at a time, each ended before the next
    o->name = name;
    o->path.clear();
    o->f = nullptr;
    const sigset_t held = hold_signals();
    watch_signals(o);
    release_signals(&held);

    if (std::strcmp(name, STDOUT_NAME) == 0) {
        o->how = way::standard_output;
        o->f = stdout;
        return true;
    }
    struct stat st = {};
    switch (follow_links(name, &o->path, &st)) {
    case target::regular:
        o->how = way::replace;
        if (may_replace(o->path, &st))
            o->f = open_scratch(o, st.st_mode & PERMISSION_BITS, &st);
        break;
    case target::missing:
        o->how = way::replace;
        o->f = open_scratch(o, new_file_mode(), nullptr);
        break;
    case target::other:
        o->how = way::in_place;
        o->f = open_in_place(name);
        break;
    case target::failure:
        break;
    }
    if (o->f != nullptr)
        return true;
    const int err = errno;
    const sigset_t again = hold_signals();
    unwatch_signals(o);
    release_signals(&again);
    errno = err;
    return false;
}

}  // namespace output
