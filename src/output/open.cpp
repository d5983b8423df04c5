#include <cassert>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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
constexpr const char* STDOUT_FD_NAME = "1";         // /proc/self/fd/1, /dev/fd/1
constexpr const char* WRITE_MODE = "w";
constexpr unsigned char UTF8_TAIL_MASK = 0xc0;      // a UTF-8 continuation byte is 10xxxxxx
constexpr unsigned char UTF8_TAIL = 0x80;

// What a name leads to once its symbolic links are followed.
enum class target {
    regular,    // a regular file: replaced through a scratch file
    missing,    // nothing yet: made through a scratch file
    other,      // a device, a FIFO, a socket, a folder, a descriptor's link: opened in place
    foreign,    // a link that another user planted in a shared folder: not followed
    failure,    // errno tells
};

// Returns the part of path up to and including its last '/'; empty for a
// name in the current folder.
std::string folder_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Returns the last component of path, to look up in its folder; "." for a
// path that ends in '/', which names the folder itself.
std::string base_of(const std::string& path)
{
    const std::string base = path.substr(folder_of(path).size());
    return base.empty() ? std::string(CURRENT_FOLDER) : base;
}

// Returns true when the folder held at fd is /proc's: a link there
// (/proc/self/fd/1, and so /dev/stdout and /dev/fd/1) stands for an open
// descriptor or a process, which its text ("pipe:[12345]", a file that may
// since have been renamed) does not name: the kernel's to follow.
bool in_proc(int fd)
{
    struct statfs fs = {};
    return fstatfs(fd, &fs) == 0 && static_cast<long>(fs.f_type) == PROC_MAGIC;
}

// Returns true when the process may follow the link of status st in the
// folder held at fd as the kernel's protection of shared folders would let
// it, whether or not that protection is on: a link in a sticky folder that
// every user may write is followed only when its owner is the folder's or
// the follower. Otherwise the owner of /tmp/out could send root's output
// anywhere.
bool may_follow(int fd, const struct stat* st)
{
    struct stat dir = {};
    if (fstat(fd, &dir) != 0)
        return false;
    const bool shared = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
    return !shared || st->st_uid == geteuid() || st->st_uid == dir.st_uid;
}

// Reads the link name in the folder held at fd into *text. Returns false
// with errno set.
bool read_link(int fd, const std::string& name, std::string* text)
{
    char buf[LINK_BYTES];
    const ssize_t n = readlinkat(fd, name.c_str(), buf, sizeof buf);
    if (n < 0)
        return false;
    if (static_cast<std::size_t>(n) >= sizeof buf) {
        errno = ENAMETOOLONG;
        return false;
    }
    text->assign(buf, static_cast<std::size_t>(n));
    return true;
}

// Holds the folder name of the folder held at at; follows a last link only
// when follow. Returns the descriptor, or -1 with errno set.
int hold_folder(int at, const char* name, bool follow)
{
    return openat(at, name, O_PATH | O_DIRECTORY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
}

// Puts next in the place of *fd, closing the one it held. Returns false,
// with errno set, when next is no descriptor.
bool move_to(int* fd, int next)
{
    if (next < 0)
        return false;
    close(*fd);
    *fd = next;
    return true;
}

// Adds the components of path to the walk of follow_folders, the first to
// be taken last.
void push_components(const std::string& path, std::vector<std::string>* walk)
{
    std::size_t end = path.size();
    while (end > 0) {
        const std::size_t slash = path.rfind('/', end - 1);
        const std::size_t from = slash == std::string::npos ? 0 : slash + 1;
        if (end > from)
            walk->push_back(path.substr(from, end - from));
        if (slash == std::string::npos)
            break;
        end = slash;
    }
}

// Returns the folder above folder, a path with no link in it that is empty
// or ends in '/'; by its text, which is safe only because no link is left.
std::string parent_of(const std::string& folder)
{
    if (folder.empty() || folder == "../" || folder.ends_with("/../"))
        return folder + "../";
    if (folder == "/")
        return folder;
    const std::size_t slash = folder.rfind('/', folder.size() - 2);
    return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

// Walks the folders of path one component at a time, each held open
// before the next is looked up in it, following each link among them as
// the kernel would, but checked as may_follow checks the last one, so that
// a link that another user planted in a shared folder leads nowhere
// wherever it stands (/tmp/d/passwd, /tmp/d a link to /etc), and a folder
// swapped for a link meanwhile leads nowhere either. Sets *folder to path's
// folder with no link left in it, empty or ending in '/', *fd to that
// folder, held, and counts the links in *hops. Returns false with errno
// set, and *foreign when a link was refused.
bool follow_folders(const std::string& path, int* hops, std::string* folder, int* fd, bool* foreign)
{
    std::vector<std::string> walk;
    push_components(folder_of(path), &walk);
    std::string done = path[0] == '/' ? "/" : "";
    *fd = hold_folder(AT_FDCWD, done.empty() ? CURRENT_FOLDER : "/", true);
    bool ok = *fd >= 0;
    while (ok && !walk.empty()) {
        const std::string c = walk.back();
        walk.pop_back();
        struct stat st = {};
        if (c == "." || c == "..") {
            ok = c == "." || move_to(fd, hold_folder(*fd, "..", true));
            done = c == "." ? done : parent_of(done);
        } else if (fstatat(*fd, c.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = false;
        } else if (!S_ISLNK(st.st_mode) || in_proc(*fd)) {
            ok = move_to(fd, hold_folder(*fd, c.c_str(), S_ISLNK(st.st_mode)));
            done += c + "/";
        } else if (!may_follow(*fd, &st)) {
            *foreign = true;
            errno = EACCES;             // as the kernel refuses such a link
            ok = false;
        } else {
            std::string text;
            errno = ELOOP;
            ok = ++*hops <= MAX_LINKS && read_link(*fd, c, &text);
            if (ok && text[0] == '/') {
                ok = move_to(fd, hold_folder(AT_FDCWD, "/", true));
                done.assign(1, '/');        // not = "/": g++ 12 -O3 warns of a false overlap there
            }
            push_components(text, &walk);
        }
    }
    if (ok) {
        *folder = done;
        return true;
    }
    const int err = errno;
    if (*fd >= 0)
        close(*fd);
    *fd = -1;
    errno = err;
    return false;
}

// Follows name through its symbolic links, one hop at a time, a relative
// link from its own folder, and the links among the folders on the way.
// Sets *path to the first name that is no link (or to a descriptor's link),
// no link left among its folders, *folder to its folder, held, and *st to
// its status. Leaves *folder at -1 on failure.
target follow_links(const char* name, std::string* path, int* folder, struct stat* st)
{
    *path = name;
    if (path->empty()) {
        errno = ENOENT;                 // as open("") says
        return target::failure;
    }
    for (int hops = 0; hops <= MAX_LINKS; hops++) {
        std::string done;
        bool foreign = false;
        if (!follow_folders(*path, &hops, &done, folder, &foreign))
            return foreign ? target::foreign : target::failure;
        const std::string base = base_of(*path);
        *path = done + path->substr(folder_of(*path).size());
        if (fstatat(*folder, base.c_str(), st, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT ? target::missing : target::failure;
        if (S_ISREG(st->st_mode))
            return target::regular;
        if (!S_ISLNK(st->st_mode) || in_proc(*folder))
            return target::other;
        const bool foreign_link = !may_follow(*folder, st);
        std::string text;
        const bool read = !foreign_link && read_link(*folder, base, &text);
        const int err = foreign_link ? EACCES : errno;  // EACCES: as the kernel refuses such a link
        close(*folder);
        *folder = -1;
        errno = err;
        if (!read)
            return foreign_link ? target::foreign : target::failure;
        *path = text[0] == '/' ? text : done + text;
    }
    errno = ELOOP;
    return target::failure;
}

// Returns true when path, a descriptor's link in the folder held at fd, is
// standard output's own (/proc/self/fd/1, /dev/fd/1, where /dev/stdout
// leads): written as "-" is, at standard output's place and with its
// flags, not opened again from the start of the file, which would empty a
// log that 1>> appends to.
bool is_stdout(int fd, const std::string& path)
{
    struct stat there = {};
    struct stat out = {};
    return base_of(path) == STDOUT_FD_NAME && in_proc(fd) && fstatat(fd, STDOUT_FD_NAME, &there, 0) == 0
        && fstat(STDOUT_FILENO, &out) == 0 && there.st_dev == out.st_dev && there.st_ino == out.st_ino;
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

// Returns true when the regular file path, of status st, in the folder held
// at fd, may be written and renamed over; otherwise false with errno set as
// the write or the rename would have set it.
bool may_replace(int fd, const std::string& path, const struct stat* st)
{
    // a file that may not be written is not replaced either; one that has
    // become a link since it was looked at is not followed
    const int file = openat(fd, base_of(path).c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (file < 0)
        return false;
    close(file);
    // a sticky folder (/tmp) lets only the file's owner, the folder's, or
    // root remove it, and a rename over it removes it
    struct stat dir = {};
    if (fstat(fd, &dir) != 0)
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

// Opens path, which is no regular file, in the folder held at fd, as it
// is, for writing, as fopen would, but makes nothing that is not there and
// follows no link but a descriptor's. A device or a FIFO takes no harm from
// O_TRUNC; a folder fails here.
std::FILE* open_in_place(int fd, const std::string& path)
{
    const int nofollow = in_proc(fd) ? 0 : O_NOFOLLOW;
    const int file = openat(fd, base_of(path).c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC | nofollow);
    if (file < 0)
        return nullptr;
    std::FILE* f = fdopen(file, WRITE_MODE);
    if (f == nullptr) {
        const int err = errno;
        close(file);
        errno = err;
    }
    return f;
}

// Gives the scratch file the owner and group of the file it replaces, as
// far as the process may: root both, anyone else a group of their own.
// Returns the mode to give it: mode, less the group's bits when the group
// could not be kept, so that no other group gains what the old one had.
mode_t keep_owner(int fd, const struct stat* old, mode_t mode)
{
    if (fchown(fd, old->st_uid, old->st_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), old->st_gid) != 0) {
        // neither is ours to give: the file stays the process's own
    }
    struct stat now = {};
    if (fstat(fd, &now) != 0 || now.st_gid != old->st_gid)
        return mode & ~static_cast<mode_t>(S_IRWXG);
    return mode;
}

// Returns the name of the scratch file for path, in the folder held at fd:
// .NAME.XXXXXX beside it, NAME cut (never inside a UTF-8 character) where
// the whole would pass the folder's limit on a name, so that every name the
// folder takes can be written.
std::string scratch_template(int fd, const std::string& path)
{
    const std::string folder = folder_of(path);
    std::string base = path.substr(folder.size());
    long most = fpathconf(fd, _PC_NAME_MAX);
    if (most <= 0)
        most = NAME_MAX;
    const std::size_t room = static_cast<std::size_t>(most) - std::strlen(SCRATCH_MARK) - std::strlen(SCRATCH_TAIL);
    if (base.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(base[cut]) & UTF8_TAIL_MASK) == UTF8_TAIL)
            cut--;
        base.resize(cut);
    }
    return folder + SCRATCH_MARK + base + SCRATCH_TAIL;
}

// Makes the scratch file for o->path in the folder o->folder holds:
// beside it, named after it, with mode and, when old is not null, the owner
// and group of the file it replaces. Returns its stream, or null with errno
// set and no scratch file left. Call with the signals watched.
std::FILE* open_scratch(file* o, mode_t mode, const struct stat* old)
{
    const sigset_t held = hold_signals();
    const int fd = make_scratch(o->folder, scratch_template(o->folder, o->path), folder_of(o->path).size());
    release_signals(&held);
    if (fd >= 0 && old != nullptr)
        mode = keep_owner(fd, old, mode);
    // after fchown, which may clear bits; mkstemp gives 0600
    std::FILE* f = fd >= 0 && fchmod(fd, mode) == 0 ? fdopen(fd, WRITE_MODE) : nullptr;
    if (f == nullptr) {
        const int err = errno;
        if (fd >= 0)
            close(fd);
        const sigset_t again = hold_signals();
        if (fd >= 0)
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
    o->folder = -1;
    o->foreign_link = false;
    const sigset_t held = hold_signals();
    watch_signals(o);
    release_signals(&held);

    if (std::strcmp(name, STDOUT_NAME) == 0) {
        o->how = way::standard_output;
        o->f = stdout;
        return true;
    }
    struct stat st = {};
    switch (follow_links(name, &o->path, &o->folder, &st)) {
    case target::regular:
        o->how = way::replace;
        if (may_replace(o->folder, o->path, &st))
            o->f = open_scratch(o, st.st_mode & PERMISSION_BITS, &st);
        break;
    case target::missing:
        o->how = way::replace;
        o->f = open_scratch(o, new_file_mode(), nullptr);
        break;
    case target::other:
        o->how = is_stdout(o->folder, o->path) ? way::standard_output : way::in_place;
        o->f = o->how == way::standard_output ? stdout : open_in_place(o->folder, o->path);
        close(o->folder);           // written in place: no folder to rename in
        o->folder = -1;
        break;
    case target::foreign:
        o->foreign_link = true;
        break;
    case target::failure:
        break;
    }
    if (o->f != nullptr)
        return true;
    const int err = errno;
    if (o->folder >= 0)
        close(o->folder);
    o->folder = -1;
    const sigset_t again = hold_signals();
    unwatch_signals(o);
    release_signals(&again);
    errno = err;
    return false;
}

}  // namespace output
