// What the fuzz targets share: a scratch folder of their own and reading a
// stream to its end.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// Returns a folder made for this process under the temp folder, the same one
// on every call.
inline const std::string& scratch_dir()
{
    static const std::string dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zolt-fuzz-XXXXXX").string();
        if (mkdtemp(tmpl.data()) == nullptr)
            std::abort();
        return tmpl;
    }();
    return dir;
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
