// Runs of the built programs as a user makes them: in a folder, input on
// standard input, standard output and standard error kept, on pipes read
// alongside the run.
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support.h"

namespace support {

namespace {

constexpr unsigned RUN_LIMIT_S = 120;       // a run that takes longer has hung
constexpr int WAIT_LIMIT_MS = 120000;       // and so has one whose outputs stay open this long
constexpr int CHILD_FDS = 1024;             // descriptors the child closes above 2
constexpr std::size_t CHUNK = 4096;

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

// Returns the name of a NAME=VALUE entry, with its '='.
std::string name_of(const std::string& entry)
{
    return entry.substr(0, entry.find('=') + 1);
}

// Returns this process's environment with the entries of more added, each
// in the place of one of the same name; made before the fork, so that the
// child allocates nothing.
std::vector<std::string> environment_with(const std::vector<std::string>& more)
{
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; e++)
        env.push_back(*e);
    for (const std::string& m : more) {
        std::erase_if(env, [&](const std::string& e) { return name_of(e) == name_of(m); });
        env.push_back(m);
    }
    return env;
}

// In the child: the descriptors, signals and limits a run starts with; then
// the program. Never returns.
[[noreturn]] void become(char** argv, char** envp, const int in[2], const int out[2], const int err[2],
                         const run_options& o)
{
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
    alarm(RUN_LIMIT_S);
    if (!o.dir.empty() && chdir(o.dir.c_str()) != 0)
        _exit(EXIT_CANNOT_PREPARE);
    if (o.prepare && !o.prepare())
        _exit(EXIT_CANNOT_PREPARE);
    execve(argv[0], argv, envp);
    _exit(EXIT_CANNOT_EXEC);
}

}  // namespace

child start(const char* bin, const std::vector<std::string>& args, const run_options& o)
{
    std::vector<std::string> words = {bin};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = environment_with(o.env);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    int in[2];
    int out[2];
    int err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0)
        become(argv.data(), envp.data(), in, out, err, o);
    close(in[0]);
    close(out[1]);
    close(err[1]);
    signal(SIGPIPE, SIG_IGN);   // a child that ends early makes our write fail, not us
    const std::string input = o.input.value_or("");
    if (!input.empty() && write(in[1], input.data(), input.size()) < 0) {
        // a program that has already ended takes no input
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

run_result finish(const child& c, std::string out, int drain)
{
    close(c.to);
    run_result r;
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
    int wstatus = 0;
    while (waitpid(c.pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : KILLED_STATUS + WTERMSIG(wstatus);
    // what the FIFO still holds
    char buf[CHUNK];
    for (ssize_t n; drain >= 0 && (n = read(drain, buf, sizeof buf)) > 0;)
        r.drained.append(buf, static_cast<std::size_t>(n));
    return r;
}

run_result run(const char* bin, const std::vector<std::string>& args, const run_options& o)
{
    return finish(start(bin, args, o), "", o.drain);
}

run_result run_zolt(const std::filesystem::path& dir, const std::string& input, const std::vector<std::string>& args)
{
    run_options o;
    o.input = input;
    o.dir = dir;
    return run(ZOLT_BIN, args, o);
}

std::string status_text(int status)
{
    if (status > KILLED_STATUS)
        return std::string("killed by ") + strsignal(status - KILLED_STATUS);
    return "exit status " + std::to_string(status);
}

}  // namespace support
