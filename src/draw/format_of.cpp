#include <cctype>
#include <cstring>

#include "draw/draw.h"

namespace draw {

namespace {

constexpr std::size_t ENDING_LEN = 4;           // ".svg", ".dxf", ".pdf", ".csv"

struct ending {
    const char* text;       // lower case
    file_format format;
};
constexpr ending ENDINGS[] = {
    {".svg", file_format::svg},
    {".dxf", file_format::dxf},
    {".pdf", file_format::pdf},
    {".csv", file_format::csv},
};

// Returns true when the ENDING_LEN characters at p spell the lower-case
// ending in any case.
bool is_ending(const char* p, const char* ending)
{
    for (std::size_t i = 0; i < ENDING_LEN; i++)
        if (std::tolower(static_cast<unsigned char>(p[i])) != ending[i])
            return false;
    return true;
}

}  // namespace

file_format format_of(const char* name)
{
    const char* slash = std::strrchr(name, '/');
    const char* base = slash != nullptr ? slash + 1 : name;
    const std::size_t n = std::strlen(base);
    if (n <= ENDING_LEN)
        return file_format::none;               // ".svg" alone names no drawing
    for (const ending& e : ENDINGS)
        if (is_ending(base + n - ENDING_LEN, e.text))
            return e.format;
    return file_format::none;
}

}  // namespace draw
