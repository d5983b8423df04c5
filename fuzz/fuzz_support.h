// What the fuzz targets share: libFuzzer's entry points, a scratch folder
// of their own, the program's standard streams captured run by run, and
// reading a stream to its end.
//
// libFuzzer keeps its own standard error: its progress lines, its final
// statistics and the report of a finding reach the terminal as they would
// for any target. Only while one input runs (inside a scratch_run) do
// descriptors 1 and 2 lead to the scratch folder's capture files, and the
// process works in that folder; between runs the process is back where it
// started, so that a corpus folder given relative is read from there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// libFuzzer calls LLVMFuzzerInitialize once, before the first input, where
// a fuzzer defines it (its one-time set-up: a scratch folder, standard
// streams sent to files), and then LLVMFuzzerTestOneInput on every input,
// which returns 0 and aborts on a finding.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size);

// The scratch folder's path; a plain array, so that it outlives every
// destructor and the exit handler that removes the folder can still read it.
inline char scratch_path[4096];

inline void remove_scratch_dir()
{
    std::error_code ec;
    std::filesystem::remove_all(scratch_path, ec);
}

// Returns a folder made for this process under the temp folder, the same one
// on every call; it goes when the process exits. For LLVMFuzzerInitialize.
inline std::string scratch_dir()
{
    if (scratch_path[0] == '\0') {
        const std::string tmpl = (std::filesystem::temp_directory_path() / "zolt-fuzz-XXXXXX").string();
        if (tmpl.size() >= sizeof scratch_path)
            std::abort();
        tmpl.copy(scratch_path, tmpl.size());
        if (mkdtemp(scratch_path) == nullptr)
            std::abort();
        std::atexit(remove_scratch_dir);
    }
    return scratch_path;
}

// The descriptors a scratch_run swaps: where the process started, the
// standard streams as libFuzzer left them, and the two capture files.
struct capture_fds {
    int home = -1;
    int out = -1;
    int err = -1;
    int cap_out = -1;
    int cap_err = -1;
};
inline capture_fds captures;

// The command line libFuzzer reads after LLVMFuzzerInitialize; it must
// outlive the process's flags, so it is kept for good.
inline std::vector<std::string> fuzz_words;
inline std::vector<char*> fuzz_argv;

inline bool starts_with(const char* word, const char* head)
{
    return std::strncmp(word, head, std::strlen(head)) == 0;
}

// Rewrites libFuzzer's command line for targets that step into their scratch
// folder: an artifact written while an input runs (a crash, a timeout) goes
// where the command line meant, relative to the folder the fuzzer started
// in, and the artifacts go there by default as libFuzzer's do. Unless the
// command line says otherwise, libFuzzer is told to keep its own copy of
// standard error (-close_fd_mask=3), so that what it prints during a run
// (the report of a finding) does not land in a capture file.
inline void rewrite_flags(int* argc, char*** argv)
{
    const std::string here = std::filesystem::current_path().string() + "/";
    bool prefix = false, mask = false;
    fuzz_words.assign(*argv, *argv + *argc);
    for (std::size_t i = 1; i < fuzz_words.size(); i++) {
        std::string& w = fuzz_words[i];
        for (const char* flag : {"-artifact_prefix=", "-exact_artifact_path="}) {
            const std::size_t n = std::strlen(flag);
            if (w.compare(0, n, flag) != 0)
                continue;
            prefix = true;
            if (w.size() > n && w[n] != '/')
                w.insert(n, here);
        }
        mask = mask || starts_with(w.c_str(), "-close_fd_mask=");
    }
    if (!prefix)
        fuzz_words.push_back("-artifact_prefix=" + here);
    if (!mask)
        fuzz_words.push_back("-close_fd_mask=3");
    fuzz_argv.clear();
    fuzz_argv.push_back((*argv)[0]);            // libFuzzer wants its own argv[0] back
    for (std::size_t i = 1; i < fuzz_words.size(); i++)
        fuzz_argv.push_back(fuzz_words[i].data());
    fuzz_argv.push_back(nullptr);
    *argc = static_cast<int>(fuzz_argv.size() - 1);
    *argv = fuzz_argv.data();
}

// Sets up the scratch folder and its capture files, and rewrites the command
// line (rewrite_flags). For LLVMFuzzerInitialize of a target that runs its
// inputs in a scratch_run.
inline void fuzz_setup(int* argc, char*** argv)
{
    const std::string dir = scratch_dir();
    captures.home = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    captures.out = dup(STDOUT_FILENO);
    captures.err = dup(STDERR_FILENO);
    const int flags = O_RDWR | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC;
    captures.cap_out = open((dir + "/stdout.txt").c_str(), flags, 0600);
    captures.cap_err = open((dir + "/stderr.txt").c_str(), flags, 0600);
    if (captures.home < 0 || captures.out < 0 || captures.err < 0 || captures.cap_out < 0 || captures.cap_err < 0)
        std::abort();
    rewrite_flags(argc, argv);
}

// Returns the whole of a capture file.
inline std::string captured(int fd)
{
    struct stat st;
    if (fstat(fd, &st) != 0)
        std::abort();
    std::string text(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = pread(fd, text.data() + got, text.size() - got, static_cast<off_t>(got));
        if (n <= 0)
            std::abort();
        got += static_cast<std::size_t>(n);
    }
    return text;
}

// One input's run: in the scratch folder, with standard output and standard
// error on fresh capture files; out() and err() tell what each took so far.
// On leaving, the streams and the folder are what they were.
class scratch_run {
public:
    scratch_run()
    {
        std::fflush(stdout);
        std::fflush(stderr);
        if (ftruncate(captures.cap_out, 0) != 0 || ftruncate(captures.cap_err, 0) != 0
            || dup2(captures.cap_out, STDOUT_FILENO) < 0 || dup2(captures.cap_err, STDERR_FILENO) < 0
            || chdir(scratch_path) != 0)
            std::abort();
    }
    ~scratch_run()
    {
        std::fflush(stdout);
        std::fflush(stderr);
        if (dup2(captures.out, STDOUT_FILENO) < 0 || dup2(captures.err, STDERR_FILENO) < 0
            || fchdir(captures.home) != 0)
            std::abort();
    }
    scratch_run(const scratch_run&) = delete;
    scratch_run& operator=(const scratch_run&) = delete;

    std::string out() const
    {
        std::fflush(stdout);
        return captured(captures.cap_out);
    }
    std::string err() const
    {
        std::fflush(stderr);
        return captured(captures.cap_err);
    }
};

// Splits a whole run's input: the bytes up to the first NUL NUL are the
// command line, words cut at each NUL, into *words; returns where the file
// that follows begins (size when there is none).
inline std::size_t command_line(const std::uint8_t* bytes, std::size_t size, std::vector<std::string>* words)
{
    words->assign(1, "");
    for (std::size_t i = 0; i < size; i++) {
        if (bytes[i] == '\0' && i + 1 < size && bytes[i + 1] == '\0')
            return i + 2;
        if (bytes[i] == '\0')
            words->emplace_back();
        else
            words->back() += static_cast<char>(bytes[i]);
    }
    return size;
}

// Returns the words of a command line cut at each NUL or line feed, as
// many as fit with the program's name in max_words, each a string of its
// own so that the sanitizer sees its end.
inline std::vector<std::string> words_of(const std::uint8_t* bytes, std::size_t size, std::size_t max_words)
{
    std::vector<std::string> words;
    std::string w;
    for (std::size_t i = 0; i < size && words.size() + 1 < max_words; i++) {
        const char c = static_cast<char>(bytes[i]);
        if (c == '\0' || c == '\n') {
            words.push_back(w);
            w.clear();
        } else {
            w += c;
        }
    }
    if (!w.empty() && words.size() + 1 < max_words)
        words.push_back(w);
    return words;
}

// Returns argv as main gets it: progname, the words, a null.
inline std::vector<char*> argv_of(const char* progname, std::vector<std::string>* words)
{
    std::vector<char*> argv = {const_cast<char*>(progname)};
    for (std::string& w : *words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    return argv;
}

// Writes n bytes as the file name, whole.
inline void write_whole(const char* name, const void* bytes, std::size_t n)
{
    std::FILE* f = std::fopen(name, "wb");
    if (f == nullptr || std::fwrite(bytes, 1, n, f) != n || std::fclose(f) != 0)
        std::abort();
}

// Returns true when err is whole lines of progname's, every one a warning
// ("PROG: warning: ...") but, when refused, the last, which is not.
inline bool well_said(const std::string& err, const char* progname, bool refused)
{
    const std::string head = std::string(progname) + ": ";
    const std::string warning = head + "warning: ";
    int refusals = 0;
    for (std::size_t at = 0; at < err.size();) {
        const std::size_t end = err.find('\n', at);
        if (end == std::string::npos || err.compare(at, head.size(), head) != 0)
            return false;
        if (err.compare(at, warning.size(), warning) != 0) {
            if (!refused || end + 1 != err.size())
                return false;
            refusals++;
        }
        at = end + 1;
    }
    return refusals == (refused ? 1 : 0);
}

// Returns what is left to read in f.
inline std::string rest_of(std::FILE* f)
{
    std::string text;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        text.append(buf, n);
    return text;
}
