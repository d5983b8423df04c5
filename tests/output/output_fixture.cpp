/*
 * Runs the programs under test and says what each run should give. Rows of a table describe the
 * programs; start and run turn a row and an output name into a command line and default input, and
 * the expectation helpers build the messages and reference bytes to compare with. Other helpers
 * prepare the surroundings: preloaded shims, another user's identity, device nodes and a refilled
 * test folder. The sample case's golden files supply both the inputs and zolt's expected text.
 */
#include "output_fixture.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace outputtest {

namespace {

namespace fs = std::filesystem;

const fs::path SAMPLE_CASE = fs::path(ZOLT_GOLDEN_DIR) / "sample_defaults";

// Puts the inputs of p into folder.
void write_inputs(const program& p, const fs::path& folder)
{
    if (p.reads_data)
        support::write_file(folder / "ZOLT.DAT", support::read_file(SAMPLE_CASE / "before" / "ZOLT.DAT"));
    else
        support::write_file(folder / "ZOLT.OUT", support::read_file(SAMPLE_CASE / "after" / "ZOLT.OUT"));
}

}  // namespace

// The row order matters: zolt() takes the first row and companions() copies the rest, so zolt must
// stay at the front. A null progname is what marks a row as zolt.
const std::vector<program>& programs()
{
    static const std::vector<program> rows = {
        {"zolt", ZOLT_BIN, nullptr, "ZOLT.OUT", true, {}},
        {"draw_svg", ZOLT_DRAW_BIN, "zolt-draw", "part.svg", false, {"--units", "in"}},
        {"draw_dxf", ZOLT_DRAW_BIN, "zolt-draw", "part.dxf", false, {"--units", "in"}},
        {"gcode", ZOLT_GCODE_BIN, "zolt-gcode", "part.ngc", false, {"--units", "in", "--depth", "0.5", "--feed", "4", "--spindle", "2500"}},
        {"fit", ZOLT_FIT_BIN, "zolt-fit", "ring.json", true, {"--spacing", "0.1", "--web"}},
    };
    return rows;
}

// For zolt the name is dropped and only the row's own arguments are passed, so a caller cannot
// redirect its output this way.
std::vector<std::string> args_for(const program& p, const std::string& name)
{
    std::vector<std::string> args = p.args;
    if (!is_zolt(p)) {
        args.push_back("-o");
        args.push_back(name);
        // a name without the ending (-, /dev/stdout) writes what the row's does
        if (std::strcmp(p.label, "draw_svg") == 0)
            args.insert(args.end(), {"--format", "svg"});
        if (std::strcmp(p.label, "draw_dxf") == 0)
            args.insert(args.end(), {"--format", "dxf"});
        if (std::strcmp(p.label, "fit") == 0)
            args.insert(args.end(), {"--format", "json"});
    }
    return args;
}

const program& zolt()
{
    return programs().front();
}

bool is_zolt(const program& p)
{
    return p.progname == nullptr;    // it speaks its own words, not "PROG: ..."
}

const std::vector<program>& companions()
{
    static const std::vector<program> rows(programs().begin() + 1, programs().end());
    return rows;
}

// Made once for each label and then kept for the life of the process. The returned reference stays
// good as more labels are added, since a std::map never moves its elements.
const std::string& reference(const program& p)
{
    static std::map<std::string, std::string> made;
    const auto it = made.find(p.label);
    if (it != made.end())
        return it->second;
    std::string bytes;
    if (is_zolt(p)) {
        bytes = support::read_file(SAMPLE_CASE / "after" / "ZOLT.OUT");
    } else {
        const fs::path folder = support::make_temp_dir();
        // The run uses a relative output name, so the process moves into the temporary folder. It
        // moves back before the result is judged, so that the throw below does not leave later
        // tests in the wrong folder.
        const fs::path back = fs::current_path();
        write_inputs(p, folder);
        fs::current_path(folder);
        const outcome r = run(p, p.output);
        fs::current_path(back);
        if (!exited(r, 0) || !r.err.empty())
            throw std::runtime_error(std::string(p.label) + ": the plain run failed: " + r.err);
        bytes = support::read_file(folder / p.output);
        fs::remove_all(folder);
    }
    return made[p.label] = bytes;
}

// Fills in the input only when the caller set none: zolt gets the sample's answers, the others an
// empty input. An input that is set, even to an empty string, is kept.
child start(const program& p, const std::string& name, const run_options& o)
{
    run_options given = o;
    if (!given.input)
        given.input = is_zolt(p) ? support::read_file(SAMPLE_CASE / "answers.txt") : "";
    return support::start(p.bin, args_for(p, name), given);
}

outcome run(const program& p, const std::string& name, const run_options& o)
{
    return finish(start(p, name, o), "", o.drain);
}

std::vector<std::string> shim(const std::string& setting)
{
    return shim_at(ZOLT_OUTPUT_SHIM, setting);
}

std::vector<std::string> shim_at(const std::string& path, const std::string& setting)
{
    // AddressSanitizer stops a program at startup when another library is loaded ahead of its
    // runtime, as a preloaded shim is; the extra option turns that check off.
    return {"LD_PRELOAD=" + path, faults_to_the_program("verify_asan_link_order=0"), setting};
}

// Copies the program and the shim into a folder that other users may enter, since the build folder
// may be closed to them. copy.bin points into the string bin, so bin must stay unchanged for as
// long as copy is used.
foreign_kit::foreign_kit(const program& p) : dir(support::make_temp_dir()), copy(p)
{
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    bin = (dir / fs::path(p.bin).filename()).string();
    shim_path = (dir / fs::path(ZOLT_OUTPUT_SHIM).filename()).string();
    fs::copy_file(p.bin, bin);
    fs::copy_file(ZOLT_OUTPUT_SHIM, shim_path);
    copy.bin = bin.c_str();
}

foreign_kit::~foreign_kit()
{
    // The error code overload keeps a failed removal from throwing out of a destructor.
    std::error_code ec;
    fs::remove_all(dir, ec);
}

std::vector<std::string> foreign_kit::shim(const std::string& setting) const
{
    return shim_at(shim_path, setting);
}

// Tries the change of user in a child, so that the test process keeps its own identity. The
// child's exit status carries the answer: 1 for no change of user, 2 for the kit, 3 for the
// folder, 0 when all can be reached. why is written only on failure.
bool foreign_kit::reachable(const std::function<bool()>& become, const fs::path& folder, std::string* why) const
{
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (!become())
            _exit(1);
        if (access(bin.c_str(), X_OK) != 0 || access(shim_path.c_str(), R_OK) != 0)
            _exit(2);
        _exit(access(folder.c_str(), X_OK) == 0 ? 0 : 3);
    }
    int w = 0;
    while (waitpid(pid, &w, 0) < 0)
        if (errno != EINTR)
            throw std::runtime_error("waitpid failed");
    // A child ended by a signal counts as one that could not become the other user.
    const int got = WIFEXITED(w) ? WEXITSTATUS(w) : 1;
    if (got == 1)
        *why = "cannot become the other user";
    else if (got == 2)
        *why = "the other user cannot reach " + dir.string() + " under the temp folder";
    else if (got == 3)
        *why = "the other user cannot reach the test's folder " + folder.string();
    return got == 0;
}

// Joins the settings with colons, the caller's environment before extra. With
// ASAN_OPTIONS=detect_leaks=0 and extra "a=1" the result ends in
// "handle_sigfpe=0:detect_leaks=0:a=1".
std::string faults_to_the_program(const std::string& extra)
{
    std::string asan = "ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0";
    if (const char* given = std::getenv("ASAN_OPTIONS"))
        asan = asan + ":" + given;
    return extra.empty() ? asan : asan + ":" + extra;
}

bool sanitized()
{
#if defined(__SANITIZE_ADDRESS__)
    // GCC defines this macro, while Clang answers through __has_feature. The inner test stands on
    // its own line because a preprocessor without __has_feature could not parse it.
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

bool nobody_ids(uid_t* uid, gid_t* gid)
{
    const struct passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr)
        return false;
    *uid = nobody->pw_uid;
    *gid = nobody->pw_gid;
    return true;
}

// Without root nothing is changed and the answer is true: the process is already an ordinary user.
bool as_nobody()
{
    if (geteuid() != 0)
        return true;
    uid_t uid = 0;
    gid_t gid = 0;
    // The order is needed: setuid comes last, because once root is given up the groups can no
    // longer be changed.
    return nobody_ids(&uid, &gid) && setgroups(0, nullptr) == 0 && setgid(gid) == 0 && setuid(uid) == 0;
}

bool exited(const outcome& r, int status)
{
    return r.status == status;
}

bool killed_by(const outcome& r, int sig)
{
    return r.status == support::KILLED_STATUS + sig;
}

said open_failure(const program& p, const std::string& name, int err)
{
    if (is_zolt(p))
        return {"FAILED TO OPEN OUTPUT FILE: ZOLT.OUT\n\a", ""};
    return {"", std::string(p.progname) + ": cannot write " + name + ": " + std::strerror(err) + "\n"};
}

said write_failure(const program& p, const std::string& name, int err)
{
    if (is_zolt(p)) {
        // the dialogue up to the spacing line, which the report would follow
        const std::string console = support::read_file(SAMPLE_CASE / "console.txt");
        const std::size_t spacing = console.find("For a bcd");
        // Keeps everything through the newline that ends the spacing line. Were the phrase absent,
        // both searches would give npos, npos + 1 wraps to 0, and before would be empty.
        const std::string before = console.substr(0, console.find('\n', spacing) + 1);
        return {before + "FAILED TO WRITE OUTPUT FILE: ZOLT.OUT\n\a", ""};
    }
    const std::string what = name == "-" ? "standard output" : name;
    return {"", std::string(p.progname) + ": cannot write " + what + ": " + std::strerror(err) + "\n"};
}

said success(const program& p)
{
    if (is_zolt(p))
        return {support::read_file(SAMPLE_CASE / "console.txt"), ""};
    return {"", ""};
}

// Sorted because a directory is read in no fixed order, and callers compare whole lists.
std::vector<std::string> names_in(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// For the base "f.txt" the head is ".f.txt.", 7 characters, so a match such as ".f.txt.aB3xYz" has
// exactly 13.
std::vector<std::string> scratch_files(const fs::path& folder, const std::string& base)
{
    // mkstemp's six letters after the name and its point
    const std::string head = "." + base + ".";
    std::vector<std::string> found;
    for (const std::string& n : names_in(folder))
        if (n.starts_with(head) && n.size() == head.size() + 6)
            found.push_back(n);
    return found;
}

unsigned mode_of(const fs::path& p)
{
    struct stat st = {};
    stat(p.c_str(), &st);
    return st.st_mode & 07777;
}

// The umask may take bits from 0666. Making a device node needs privilege, so callers skip their
// test on false.
bool make_char_device(const std::string& name, unsigned major, unsigned minor)
{
    return mknod(name.c_str(), S_IFCHR | 0666, makedev(major, minor)) == 0;
}

void ProgramTest::SetUp()
{
    // The base class goes first, since the inputs are written into dir.
    support::TempDirTest::SetUp();
    write_inputs(p(), dir);
}

void ProgramTest::fresh() const
{
    // An earlier row may have closed the folder, which would stop it from being emptied.
    chmod(dir.c_str(), 0755);
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        std::error_code ec;
        // Opens subfolders so that they can be emptied. nofollow keeps a link's target from being
        // changed, and an error here is ignored because the removal decides.
        fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add | fs::perm_options::nofollow, ec);
        fs::remove_all(e.path());
    }
    write_inputs(p(), dir);
}

void PrintTo(const program& p, std::ostream* os)
{
    *os << p.label;
}

// The label becomes part of the test's name, so labels must be unique and hold only letters,
// digits and underscores.
std::string label_of(const ::testing::TestParamInfo<program>& info)
{
    return info.param.label;
}

}  // namespace outputtest
