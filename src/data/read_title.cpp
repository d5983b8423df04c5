#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/data.h"

namespace data {

namespace {

// Reads the next line of f into *line as zolt reads text: without its line
// feed or the carriage return before it, up to a NUL. Counts the bytes in
// *taken and stops at TITLE_SCAN_BYTES. Returns false when the file has
// ended (a byte 26 ends it) or failed before a line, or the bytes are spent.
bool next_line(std::FILE* f, long* taken, std::string* line)
{
    line->clear();
    bool nul = false;
    bool any = false;
    for (int c; (c = std::getc(f)) != EOF && c != CTRL_Z;) {
        if (++*taken > TITLE_SCAN_BYTES)
            return false;
        any = true;
        if (c == '\n') {
            if (!line->empty() && line->back() == '\r' && !nul)
                line->pop_back();
            return true;
        }
        nul = nul || c == '\0';
        if (!nul)
            *line += static_cast<char>(c);
    }
    return any && !std::ferror(f);
}

}  // namespace

std::string data_beside(const char* report)
{
    const char* slash = std::strrchr(report, '/');
    std::string name(report, slash != nullptr ? static_cast<std::size_t>(slash - report + 1) : 0);
    return name + DATA_NAME;
}

title read_title(const char* report)
{
    const std::string name = data_beside(report);
    // a folder, a FIFO or a device is no data file: it is not even opened
    struct stat st;
    if (stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {"", false, 0};
    std::FILE* f = std::fopen(name.c_str(), "r");
    if (f == nullptr)
        return {"", false, errno};
    title t = {"", false, 0};
    std::string line;
    long taken = 0;
    while (next_line(f, &taken, &line)) {
        const char* text = trim(line.data());
        if (std::strstr(text, START_MARK) != nullptr) {
            t.before_data = !t.text.empty();
            break;
        }
        if (t.text.empty() && text[0] != '\0')
            t.text = text;      // and on, to see whether data follow it
    }
    if (std::ferror(f))
        t = {"", false, errno != 0 ? errno : EIO};     // what was read may be cut short: not the title
    std::fclose(f);
    return t;
}

}  // namespace data
