// Files read and written whole, texts cut into lines, folder trees copied
// and listed.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "support.h"

namespace support {

// Moves whole files and folder trees between disk and strings, so that tests can compare them as
// plain text. Files are opened in binary both ways, which keeps line ends as they are. A missing
// source is no error: reading or describing it gives an empty text, and copying it does nothing.
std::string read_file(const std::filesystem::path& p)
{
    // With an error code the check returns false instead of throwing; a folder or a missing path
    // then reads like an empty file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec))
        return "";
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::filesystem::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final newline adds no empty line: "a\n\nb\n" gives "a", "" and "b".
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

void copy_tree(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (!std::filesystem::exists(from))
        return;
    // Links are copied as links, and files already in the target are replaced; without that option
    // the copy would throw on them.
    const auto as_it_is = std::filesystem::copy_options::recursive
        | std::filesystem::copy_options::copy_symlinks
        | std::filesystem::copy_options::overwrite_existing;
    std::filesystem::copy(from, to, as_it_is);
}

std::string describe_tree(const std::filesystem::path& root)
{
    std::vector<std::string> rows;
    if (!std::filesystem::exists(std::filesystem::symlink_status(root)))
        return "";
    for (auto it = std::filesystem::recursive_directory_iterator(root);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
        const std::filesystem::path rel = it->path().lexically_relative(root);
        const auto st = it->symlink_status();
        // The status is the link's own, so a link is listed by its target and never entered.
        if (std::filesystem::is_symlink(st)) {
            rows.push_back(rel.string() + " -> " + std::filesystem::read_symlink(it->path()).string() + "\n");
            it.disable_recursion_pending();
        } else if (std::filesystem::is_directory(st)) {
            rows.push_back(rel.string() + "/\n");
        } else {
            // The end mark shows where contents stop, even without a final newline.
            rows.push_back(rel.string() + ":\n" + read_file(it->path()) + "<end of " + rel.string() + ">\n");
        }
    }
    // Directory iteration has no set order; sorting makes equal trees give equal texts.
    std::sort(rows.begin(), rows.end());
    std::string text;
    for (const std::string& r : rows)
        text += r;
    return text;
}

}  // namespace support
