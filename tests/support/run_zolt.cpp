// A run of the built zolt (ZOLT_BIN) the way a user runs it: its own
// folder, answers on standard input, the console kept.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support.h"

namespace runner {

namespace {

// Counted in seconds, as alarm() takes it.
constexpr unsigned RUN_LIMIT_S = 120;   // a run that takes longer has hung

}  // namespace

// The child's streams are files rather than pipes, so the parent can simply wait and then read
// them, however much was written.
run_result run_zolt(const std::filesystem::path& dir, const std::string& input,
                    const std::vector<std::string>& args)
{
    const std::filesystem::path io = support::make_temp_dir();
    write_bytes(io / "stdin", input);
    const std::string in_path = (io / "stdin").string();
    const std::string out_path = (io / "stdout").string();
    const std::string err_path = (io / "stderr").string();

    std::vector<std::string> argv_text = {ZOLT_BIN};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    // These pointers point into the strings of argv_text, which must not change or go away before
    // the exec; execv needs the closing null.
    std::vector<char*> argv;
    for (std::string& a : argv_text)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        // Opened before the chdir, while the parent's current folder still holds. A relative
        // ZOLT_BIN, by contrast, is looked up from dir.
        const int in = open(in_path.c_str(), O_RDONLY);
        const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0 || chdir(dir.c_str()) != 0)
            _exit(127);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        // A pending alarm outlives the exec, so SIGALRM ends a hung run unless the program handles
        // it.
        alarm(RUN_LIMIT_S);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    run_result r;
    r.console = read_bytes(out_path);
    r.errors = read_bytes(err_path);
    // A run ended by signal 11 gives 139, as a shell reports it.
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    std::error_code ec;
    std::filesystem::remove_all(io, ec);
    return r;
}

}  // namespace runner
