// cf and vpr on arbitrary conversion texts with arbitrary values of the type
// the text classifies as: cf reports an unusable text by its line, and vpr
// prints either the value's line or exactly its error line.
//
// Input: a flag byte (bit 0: a label; bit 1: the conversion "lf" whatever
// text follows), the conversion text up to a NUL, then the value's bytes (a
// text for "s"). With "lf" a finite value must read back from its text.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "conio/conio.h"
#include "fuzz_support.h"

namespace {

constexpr std::size_t CONV_MAX = 48;    // longer conversion texts add nothing

// Runs f and returns what it wrote on standard output.
template <typename F>
std::string output_of(F f)
{
    std::fflush(stdout);
    if (ftruncate(fileno(stdout), 0) != 0)
        std::abort();
    std::rewind(stdout);
    f();
    std::fflush(stdout);
    std::rewind(stdout);
    return rest_of(stdout);
}

// The text of a double printed with "lf", commas dropped, reads back as the
// value to within 1e-9, or to within rounding for values too large for that.
void check_reads_back(const std::string& text, const char* slot)
{
    double v;
    std::memcpy(&v, slot, sizeof v);
    if (!std::isfinite(v))
        return;
    std::string digits;
    for (char ch : text)
        if (ch != ',')
            digits += ch;
    char* end = nullptr;
    const double back = std::strtod(digits.c_str(), &end);
    if (*end != '\0' || std::fabs(back - v) > 1e-9 + std::fabs(v) * 1e-15)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (std::freopen((scratch_dir() + "/stdout").c_str(), "w+", stdout) == nullptr)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    if (size < 1)
        return 0;
    const char* label = (bytes[0] & 1) != 0 ? "x" : "";
    const char* p = reinterpret_cast<const char*>(bytes + 1);
    const std::size_t len = strnlen(p, size - 1);
    const bool lf = (bytes[0] & 2) != 0;
    const std::string conv = lf ? "lf" : std::string(p, len < CONV_MAX ? len : CONV_MAX);
    const std::size_t value_at = len + 1 < size - 1 ? len + 2 : size;
    std::string value(reinterpret_cast<const char*>(bytes) + value_at, size - value_at);
    value.resize(value.size() < 16 ? 16 : value.size());        // room for any type, and a NUL
    value.push_back('\0');
    alignas(8) char slot[16];
    std::memcpy(slot, value.data(), sizeof slot);

    std::int8_t code = 0;
    const std::string said = output_of([&] { code = conio::cf(conv.c_str()); });
    if (code != -3 && code != -1 && (code < conio::CF_CHAR || code > conio::CF_DOUBLE))
        std::abort();
    if ((code < 0) != (said == "cf ERROR\n") || (code >= 0 && !said.empty()))
        std::abort();

    const void* at = code == conio::CF_STRING ? static_cast<const void*>(value.c_str()) : slot;
    const std::string out = output_of([&] { conio::vpr(label, at, conv.c_str()); });
    if (code < 0) {
        if (out != "cf ERROR\nvpr ERROR\n")
            std::abort();
    } else if (out != "vpr ERROR\n") {
        if (*label != '\0' && out.rfind("x = ", 0) != 0)
            std::abort();
        if (lf)
            check_reads_back(out.substr(std::strlen(label) == 0 ? 0 : 4), slot);
    } else if (lf) {
        std::abort();               // "lf" is always usable
    }
    return 0;
}
