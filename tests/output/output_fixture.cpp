#include "output_fixture.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace outputtest {

namespace {

namespace fs = std::filesystem;

constexpr unsigned RUN_LIMIT_S = 60;        // a run that takes longer has hung
constexpr int WAIT_LIMIT_MS = 60000;        // and so has one whose outputs stay open this long
constexpr int CHILD_FDS = 1024;             // descriptors the child closes above 2
constexpr std::size_t CHUNK = 4096;

const fs::path SAMPLE_CASE = fs::path(ZOLT_GOLDEN_DIR) / "sample_defaults";

std::string slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void spill(const fs::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Puts the inputs of p into folder.
void write_inputs(const program& p, const fs::path& folder)
{
    if (p.reads_data)
        spill(folder / "ZOLT.DAT", slurp(SAMPLE_CASE / "before" / "ZOLT.DAT"));
    else
        spill(folder / "ZOLT.OUT", slurp(SAMPLE_CASE / "after" / "ZOLT.OUT"));
}

// Reads what fd has now onto *text. Returns false at its end or on an error.
bool take(int fd, std::string* text)
{
    char buf[CHUNK];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) {
        text->append(buf, static_cast<std::size_t>(n));
        return true;
    }
    return n < 0 && (errno == EINTR || errno == EAGAIN);
}

}  // namespace

const std::vector<program>& programs()
{
    static const std::vector<program> rows = {
        {"zolt", ZOLT_BIN, nullptr, "ZOLT.OUT", true, {}},
        {"draw_svg", ZOLT_DRAW_BIN, "zolt-draw", "part.svg", false, {}},
        {"draw_dxf", ZOLT_DRAW_BIN, "zolt-draw", "part.dxf", false, {}},
        {"gcode", ZOLT_GCODE_BIN, "zolt-gcode", "part.ngc", false, {"--units", "in", "--depth", "0.5", "--feed", "4", "--spindle", "2500"}},
        {"fit", ZOLT_FIT_BIN, "zolt-fit", "ring.json", true, {"--spacing", "0.1", "--web"}},
    };
    return rows;
}

std::vector<std::string> args_for(const program& p, const std::string& name)
{
    std::vector<std::string> args = p.args;
    if (!is_zolt(p)) {
        args.push_back("-o");
        args.push_back(name);
        if (name == "-" && std::strcmp(p.label, "draw_dxf") == 0)
            args.insert(args.end(), {"--format", "dxf"});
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

const std::string& reference(const program& p)
{
    static std::map<std::string, std::string> made;
    const auto it = made.find(p.label);
    if (it != made.end())
        return it->second;
    std::string bytes;
    if (is_zolt(p)) {
        bytes = slurp(SAMPLE_CASE / "after" / "ZOLT.OUT");
    } else {
        const fs::path folder = support::make_temp_dir();
        const fs::path back = fs::current_path();
        write_inputs(p, folder);
        fs::current_path(folder);
        const outcome r = run(p, p.output);
        fs::current_path(back);
        if (!exited(r, 0) || !r.err.empty())
            throw std::runtime_error(std::string(p.label) + ": the plain run failed: " + r.err);
        bytes = slurp(folder / p.output);
        fs::remove_all(folder);
    }
    return made[p.label] = bytes;
}

child start(const program& p, const std::string& name, const run_options& o)
{
    std::vector<std::string> words = {p.bin};
    const std::vector<std::string> args = args_for(p, name);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    int in[2];
    int out[2];
    int err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        for (int fd = STDERR_FILENO + 1; fd < CHILD_FDS; fd++)
            close(fd);
        // the signals as a shell would leave them, whatever the test's own
        for (int sig = 1; sig < NSIG; sig++)
            signal(sig, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        const struct rlimit no_core = {0, 0};
        setrlimit(RLIMIT_CORE, &no_core);       // SIGQUIT and SIGXCPU leave no core in the folder
        for (const std::string& e : o.env)
            putenv(const_cast<char*>(e.c_str()));
        alarm(RUN_LIMIT_S);
        if (o.prepare && !o.prepare())
            _exit(EXIT_CANNOT_PREPARE);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    signal(SIGPIPE, SIG_IGN);   // a child that ends early makes our write fail, not us
    const std::string input = o.input ? *o.input : is_zolt(p) ? slurp(SAMPLE_CASE / "answers.txt")
                                                              : "";
    if (!input.empty() && write(in[1], input.data(), input.size()) < 0) {
        // a program that has already ended takes no answers
    }
    return {pid, in[1], out[0], err[0]};
}

bool read_until(const child& c, const std::string& text, std::string* out)
{
    while (!out->ends_with(text)) {
        const std::size_t before = out->size();
        if (!take(c.from, out) && out->size() == before)
            return false;
    }
    return true;
}

bool wait_stopped(const child& c)
{
    siginfo_t info = {};
    // looked at first, so that an end stays for finish to take
    while (waitid(P_PID, static_cast<id_t>(c.pid), &info, WEXITED | WSTOPPED | WNOWAIT) != 0)
        if (errno != EINTR)
            return false;
    if (info.si_code != CLD_STOPPED)
        return false;
    waitid(P_PID, static_cast<id_t>(c.pid), &info, WSTOPPED);
    return true;
}

outcome finish(const child& c, std::string out, int drain)
{
    close(c.to);
    outcome r;
    r.out = std::move(out);
    struct pollfd fds[3] = {{c.from, POLLIN, 0}, {c.errors, POLLIN, 0}, {drain, POLLIN, 0}};
    std::string* into[3] = {&r.out, &r.err, &r.drained};
    if (drain >= 0)
        fcntl(drain, F_SETFL, fcntl(drain, F_GETFL) | O_NONBLOCK);
    // a FIFO with no writer yet reads as ended: it is read until the run
    // has ended, then emptied
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        const int n = poll(fds, 3, WAIT_LIMIT_MS);
        if (n == 0) {
            kill(c.pid, SIGKILL);
            ADD_FAILURE() << "the run hung";
            break;
        }
        for (int k = 0; k < 3; k++)
            if (fds[k].fd >= 0 && fds[k].revents != 0 && !take(fds[k].fd, into[k]))
                fds[k].fd = -1;     // ended, or closed by the test
    }
    close(c.from);
    close(c.errors);
    while (waitpid(c.pid, &r.wstatus, 0) < 0 && errno == EINTR) {
    }
    // what the FIFO still holds
    char buf[CHUNK];
    for (ssize_t n; drain >= 0 && (n = read(drain, buf, sizeof buf)) > 0;)
        r.drained.append(buf, static_cast<std::size_t>(n));
    return r;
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
    std::string asan = "ASAN_OPTIONS=verify_asan_link_order=0";
    if (const char* given = std::getenv("ASAN_OPTIONS"))
        asan = asan + ":" + given;
    return {"LD_PRELOAD=" + path, asan, setting};
}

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
    std::error_code ec;
    fs::remove_all(dir, ec);
}

std::vector<std::string> foreign_kit::shim(const std::string& setting) const
{
    return shim_at(shim_path, setting);
}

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
    const int got = WIFEXITED(w) ? WEXITSTATUS(w) : 1;
    if (got == 1)
        *why = "cannot become the other user";
    else if (got == 2)
        *why = "the other user cannot reach " + dir.string() + " under the temp folder";
    else if (got == 3)
        *why = "the other user cannot reach the test's folder " + folder.string();
    return got == 0;
}

std::string status_text(int wstatus)
{
    if (WIFEXITED(wstatus))
        return "exit status " + std::to_string(WEXITSTATUS(wstatus));
    if (WIFSIGNALED(wstatus))
        return std::string("killed by ") + strsignal(WTERMSIG(wstatus));
    return "wait status " + std::to_string(wstatus);
}

bool exited(const outcome& r, int status)
{
    return WIFEXITED(r.wstatus) && WEXITSTATUS(r.wstatus) == status;
}

bool killed_by(const outcome& r, int sig)
{
    return WIFSIGNALED(r.wstatus) && WTERMSIG(r.wstatus) == sig;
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
        const std::string console = slurp(SAMPLE_CASE / "console.txt");
        const std::size_t spacing = console.find("For a bcd");
        const std::string before = console.substr(0, console.find('\n', spacing) + 1);
        return {before + "FAILED TO WRITE OUTPUT FILE: ZOLT.OUT\n\a", ""};
    }
    const std::string what = name == "-" ? "standard output" : name;
    return {"", std::string(p.progname) + ": cannot write " + what + ": " + std::strerror(err) + "\n"};
}

said success(const program& p)
{
    if (is_zolt(p))
        return {slurp(SAMPLE_CASE / "console.txt"), ""};
    return {"", ""};
}

std::vector<std::string> names_in(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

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

bool make_char_device(const std::string& name, unsigned major, unsigned minor)
{
    return mknod(name.c_str(), S_IFCHR | 0666, makedev(major, minor)) == 0;
}

void ProgramTest::SetUp()
{
    support::TempDirTest::SetUp();
    write_inputs(p(), dir);
}

void ProgramTest::fresh() const
{
    chmod(dir.c_str(), 0755);
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        std::error_code ec;
        fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add | fs::perm_options::nofollow, ec);
        fs::remove_all(e.path());
    }
    write_inputs(p(), dir);
}

void PrintTo(const program& p, std::ostream* os)
{
    *os << p.label;
}

std::string contents(const fs::path& name)
{
    std::error_code ec;
    return fs::is_regular_file(name, ec) ? slurp(name) : std::string();
}

std::string label_of(const ::testing::TestParamInfo<program>& info)
{
    return info.param.label;
}

}  // namespace outputtest
