/*
 * Runs the program at ZOLT_BIN as a child process and gives tests the helpers to set up and
 * compare the folders it works in. A run ties the child's three standard streams to files in a
 * temporary folder, waits for the child to end, and only then reads the output back. Because the
 * streams are files and not pipes, neither side can block on a full buffer however much is
 * printed. A listing turns a whole tree into one string, so two trees can be compared with a plain
 * string comparison.
 */
#include "run_zolt.h"

#include "support.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace runner {

namespace {

constexpr unsigned RUN_LIMIT_S = 120;   // a run that takes longer has hung

}  // namespace

std::string read_bytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_bytes(const std::filesystem::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

run_result run_zolt(const std::filesystem::path& dir, const std::string& input,
                    const std::vector<std::string>& args)
{
    const std::filesystem::path io = support::make_temp_dir();
    write_bytes(io / "stdin", input);
    const std::string in_path = (io / "stdin").string();
    const std::string out_path = (io / "stdout").string();
    const std::string err_path = (io / "stderr").string();

    // The pointers in argv point into these strings, so argv_text must be complete before they are
    // taken and must not change or go away before execv. The program's own path comes first, as
    // argv[0].
    std::vector<std::string> argv_text = {ZOLT_BIN};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argv_text)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        // The three files are opened before chdir, so a relative path would still be resolved from
        // the parent's folder.
        const int in = open(in_path.c_str(), O_RDONLY);
        const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // _exit runs no exit handlers and does not flush the stdio buffers copied from the parent,
        // which would otherwise be written twice.
        if (in < 0 || out < 0 || err < 0 || chdir(dir.c_str()) != 0)
            _exit(127);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        // A pending alarm survives execv. Unless the program handles SIGALRM, a hung run is killed
        // by it and reported as 128 + 14 = 142 on Linux.
        alarm(RUN_LIMIT_S);
        // By now the working folder is dir, so a relative ZOLT_BIN would be looked up there. execv
        // returns only when it fails, and the run then ends with 127.
        execv(argv[0], argv.data());
        _exit(127);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    run_result r;
    r.console = read_bytes(out_path);
    r.errors = read_bytes(err_path);
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    // The error_code form does not throw when the folder cannot be removed, so a failed cleanup
    // does not lose the result.
    std::error_code ec;
    std::filesystem::remove_all(io, ec);
    return r;
}

void copy_tree(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // A missing source is no error: nothing is copied and the target stays as it was.
    if (!std::filesystem::exists(from))
        return;
    std::filesystem::copy(from, to,
                          std::filesystem::copy_options::recursive |
                          std::filesystem::copy_options::copy_symlinks |
                          std::filesystem::copy_options::overwrite_existing);
}

std::string describe_tree(const std::filesystem::path& root)
{
    std::vector<std::string> rows;
    // A missing root gives the same empty text as an empty folder.
    if (!std::filesystem::exists(std::filesystem::symlink_status(root)))
        return "";
    for (auto it = std::filesystem::recursive_directory_iterator(root);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
        const std::filesystem::path rel = it->path().lexically_relative(root);
        const auto st = it->symlink_status();
        // Links are tested on the entry's own status, so a link is listed by its target text and
        // never by the bytes behind it.
        if (std::filesystem::is_symlink(st)) {
            rows.push_back(rel.string() + " -> " + std::filesystem::read_symlink(it->path()).string() + "\n");
            it.disable_recursion_pending();
        } else if (std::filesystem::is_directory(st)) {
            rows.push_back(rel.string() + "/\n");
        } else {
            // The end marker shows exactly where the bytes stop: a file "a" holding "x" gives
            // "a:", then "x<end of a>", while a final line feed would put the marker on a line of
            // its own.
            rows.push_back(rel.string() + ":\n" + read_bytes(it->path()) + "<end of " + rel.string() + ">\n");
        }
    }
    // Directory iteration has no fixed order, so without the sort two equal trees could give
    // different listings.
    std::sort(rows.begin(), rows.end());
    std::string text;
    for (const std::string& r : rows)
        text += r;
    return text;
}

}  // namespace runner
