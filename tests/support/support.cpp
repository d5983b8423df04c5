/*
 * Gives tests a folder of their own and control of the process's standard streams. The fixture
 * makes a temporary folder, works in it and removes it after the test. Capturing points a
 * descriptor at a temporary file while a function runs, then restores it and returns the file's
 * bytes. Fed input goes through one file, kept for the whole process and rewritten by each call.
 */
#include "support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace support {

namespace {

std::string slurp(const std::filesystem::path& p)
{
    // Binary keeps the bytes as they are; a file that can't be opened reads as empty.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Empty until the first feed_stdin().
std::filesystem::path stdin_file;

}  // namespace

std::filesystem::path make_temp_dir()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "zolt-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs a buffer it may change.
    if (mkdtemp(tmpl.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    return tmpl;
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // "a\n\nb\n" gives "a", "" and "b": a final line feed starts no further line.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

void TempDirTest::SetUp()
{
    old_cwd = std::filesystem::current_path();
    dir = make_temp_dir();
    std::filesystem::current_path(dir);
}

void TempDirTest::TearDown()
{
    // Leave the folder before it is removed.
    std::filesystem::current_path(old_cwd);
    std::error_code ec;
    // A test may have taken permissions away from its folder; without them its entries couldn't be
    // removed.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(dir, ec);
}

void TempDirTest::write_file(const std::string& name, const std::string& bytes) const
{
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDirTest::read_file(const std::string& name) const
{
    return slurp(dir / name);
}

namespace {

// Runs f with the stream stream, on descriptor fd, sent to a file; returns
// what it wrote.
std::string capture(std::FILE* stream, int fd_no, const std::function<void()>& f)
{
    const std::filesystem::path tmp = make_temp_dir();
    const std::filesystem::path file = tmp / "captured";
    // Text already buffered belongs to the old destination, so it must go out before the switch.
    std::fflush(stream);
    const int saved = dup(fd_no);
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, fd_no);
    close(fd);
    f();
    // Flushed while the descriptor still leads to the file, or the end of f's output would miss
    // the capture.
    std::fflush(stream);
    dup2(saved, fd_no);
    close(saved);
    std::string text = slurp(file);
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
    if (stdin_file.empty())
        stdin_file = make_temp_dir() / "stdin";
    {
        // The block closes the file, and so flushes it, before stdin opens it.
        std::ofstream out(stdin_file, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    if (std::freopen(stdin_file.c_str(), "r", stdin) == nullptr)
        std::abort();
}

void end_stdin()
{
    if (std::freopen("/dev/null", "r", stdin) == nullptr)
        std::abort();
}

}  // namespace support
