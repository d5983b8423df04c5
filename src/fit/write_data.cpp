/*
 * Copies a data file's lines, rearranging those that hold values and leaving the others in place.
 */
#include <cstdio>

#include "fit/fit.h"

namespace fit {

bool write_data(std::FILE* f, const data::file_text* text, int n, const int* order)
{
    int next = 0;       // values written so far
    for (std::size_t i = 0; i < text->lines.size(); i++) {
        const long line = static_cast<long>(i) + 1;
        const std::string* s = &text->lines[i];
        if (next < n && text->value_line[next] == line)
            s = &text->lines[static_cast<std::size_t>(text->value_line[order[next++]] - 1)];
        std::fwrite(s->data(), 1, s->size(), f);
        std::fputc('\n', f);
    }
    return std::ferror(f) == 0;
}

}  // namespace fit
