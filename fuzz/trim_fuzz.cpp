// trim on arbitrary text: the result is the text with exactly its leading
// and trailing white space removed, in place.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/data.h"
#include "fuzz_support.h"

namespace {

bool is_white(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(bytes), size);
    text.resize(std::strlen(text.c_str()));     // as a C string, up to a NUL
    // what trimming must leave, found from both ends
    std::size_t b = 0, e = text.size();
    while (b < e && is_white(static_cast<unsigned char>(text[b])))
        b++;
    while (e > b && is_white(static_cast<unsigned char>(text[e - 1])))
        e--;
    const std::string expected = text.substr(b, e - b);

    std::string buf = text;
    char* p = buf.data();
    if (data::trim(p) != p || expected != p)
        std::abort();
    return 0;
}
