// The standard streams of the test process itself: standard output
// captured, standard input fed from a text.
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

#include "support.h"

namespace support {

namespace {

// The file that feed_stdin fills, in a folder that goes when the test
// process ends.
struct stdin_folder {
    std::filesystem::path dir;
    ~stdin_folder()
    {
        std::error_code ec;
        if (!dir.empty())
            std::filesystem::remove_all(dir, ec);
    }
};

stdin_folder stdin_home;

}  // namespace

namespace {

// Runs f with stream, on descriptor fd_no, sent to a file; returns what it
// wrote.
std::string capture(std::FILE* stream, int fd_no, const std::function<void()>& f)
{
    const std::filesystem::path tmp = make_temp_dir();
    const std::filesystem::path file = tmp / "captured";
    std::fflush(stream);
    const int saved = dup(fd_no);
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, fd_no);
    close(fd);
    f();
    std::fflush(stream);
    dup2(saved, fd_no);
    close(saved);
    std::string text = read_file(file);
    std::error_code ec;
    std::filesystem::remove_all(tmp, ec);
    return text;
}

}  // namespace

std::string capture_stdout(const std::function<void()>& f)
{
    return capture(stdout, STDOUT_FILENO, f);
}

std::string capture_stderr(const std::function<void()>& f)
{
    return capture(stderr, STDERR_FILENO, f);
}

void feed_stdin(const std::string& text)
{
    if (stdin_home.dir.empty())
        stdin_home.dir = make_temp_dir();
    const std::filesystem::path file = stdin_home.dir / "stdin";
    write_file(file, text);
    if (std::freopen(file.c_str(), "r", stdin) == nullptr)
        std::abort();
}

void end_stdin()
{
    if (std::freopen("/dev/null", "r", stdin) == nullptr)
        std::abort();
}

}  // namespace support
