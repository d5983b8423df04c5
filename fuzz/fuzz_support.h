// What the fuzz targets share: libFuzzer's entry points, a scratch folder
// of their own, reading a stream to its end, and what a captured stream took.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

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

// Works in the scratch folder, with standard output and standard error on
// files there ("w+"), so that said() can tell what each run printed. For
// LLVMFuzzerInitialize.
inline void capture_std_streams()
{
    std::filesystem::current_path(scratch_dir());
    if (std::freopen("stdout.txt", "w+", stdout) == nullptr || std::freopen("stderr.txt", "w+", stderr) == nullptr)
        std::abort();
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

// Returns what f took since it was last rewound, and rewinds it again; for
// a standard stream reopened "w+" on a scratch file.
inline std::string said(std::FILE* f)
{
    std::fflush(f);
    const long n = std::ftell(f);
    std::rewind(f);
    std::string text = rest_of(f);
    std::rewind(f);
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return text;
}
