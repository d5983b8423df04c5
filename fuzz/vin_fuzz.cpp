// vin on arbitrary answer lines for every type code: each call takes
// exactly one line (none on the error path) and leaves the typed value or
// the default in the variable.
//
// Input: one byte choosing the conversion text, eight bytes of default,
// then what stands on standard input.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "conio/conio.h"
#include "fuzz_support.h"

namespace {

const char* const CONVS[] = {"c", "s", "hd", "hu", "d", "u", "ld", "lu", "f", "lf", "le", "x"};
constexpr std::size_t N_CONVS = sizeof CONVS / sizeof CONVS[0];
constexpr std::size_t ANSWER_MAX = 39;      // characters of an answer line kept

std::string input_path;

void feed(const std::string& text)
{
    std::FILE* f = std::fopen(input_path.c_str(), "wb");
    if (f == nullptr || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0)
        std::abort();
    if (std::freopen(input_path.c_str(), "rb", stdin) == nullptr)
        std::abort();
}

// The answer that one line gives: no line end, no carriage return before
// it, at most ANSWER_MAX characters, up to a NUL.
std::string answer_of(const std::string& input)
{
    std::string line = input.substr(0, input.find('\n'));
    if (!line.empty() && line.back() == '\r' && input.find('\n') != std::string::npos)
        line.pop_back();
    line = line.substr(0, ANSWER_MAX);
    return line.substr(0, std::strlen(line.c_str()));
}

// Runs vin on input; checks the line taken; returns the variable's bytes.
std::string prompt(const char* conv, double def, const std::string& input, bool reads)
{
    alignas(8) char var[64] = "kept";
    feed(input);
    conio::vin("label", var, conv, def, "mm");
    const std::size_t nl = input.find('\n');
    const std::string left = !reads ? input : (nl == std::string::npos ? "" : input.substr(nl + 1));
    if (rest_of(stdin) != left)
        std::abort();
    return std::string(var, sizeof var);
}

template <typename T>
T as(const std::string& bytes)
{
    T v;
    std::memcpy(&v, bytes.data(), sizeof v);
    return v;
}

// The value a typed integer answer stores, at the variable's width.
template <typename T>
bool typed_integer(const std::string& answer, T* v)
{
    errno = 0;
    char* end = nullptr;
    const long long n = std::strtoll(answer.c_str(), &end, 10);
    if (end == answer.c_str() || errno == ERANGE)
        return false;
    *v = static_cast<T>(static_cast<unsigned long long>(n));
    return true;
}

template <typename T>
void check_integer(const std::string& var, const std::string& dflt, const std::string& answer)
{
    T typed;
    if (typed_integer(answer, &typed) ? as<T>(var) != typed : as<T>(var) != as<T>(dflt))
        std::abort();
}

template <typename T>
void check_real(const std::string& var, const std::string& dflt, const std::string& answer, const char* scan)
{
    T typed;
    const bool ok = std::sscanf(answer.c_str(), scan, &typed) == 1 && std::isfinite(typed);
    const T got = as<T>(var), want = ok ? typed : as<T>(dflt);
    if (std::memcmp(&got, &want, sizeof got) != 0 && !(std::isnan(got) && std::isnan(want)))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        std::abort();
    input_path = scratch_dir() + "/stdin";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    if (size < 9)
        return 0;
    const char* conv = CONVS[bytes[0] % N_CONVS];
    double def;
    std::memcpy(&def, bytes + 1, sizeof def);
    const std::string input(reinterpret_cast<const char*>(bytes + 9), size - 9);
    const std::string answer = answer_of(input);

    const std::int8_t code = conio::cf(conv);
    const std::string var = prompt(conv, def, input, code >= 0);
    if (code < 0) {
        if (std::strcmp(var.c_str(), "kept") != 0)
            std::abort();
        return 0;
    }
    const std::string dflt = prompt(conv, def, "\n", true);     // the default as stored
    switch (code) {
    case conio::CF_CHAR:
        if (var[0] != (answer.empty() ? dflt[0] : answer[0]))
            std::abort();
        break;
    case conio::CF_STRING:
        if (std::strcmp(var.c_str(), answer.empty() ? "kept" : answer.c_str()) != 0)
            std::abort();
        break;
    case conio::CF_BYTE: check_integer<std::int8_t>(var, dflt, answer); break;
    case conio::CF_UBYTE: check_integer<std::uint8_t>(var, dflt, answer); break;
    case conio::CF_INT: check_integer<std::int16_t>(var, dflt, answer); break;
    case conio::CF_UINT: check_integer<std::uint16_t>(var, dflt, answer); break;
    case conio::CF_LONG: check_integer<std::int32_t>(var, dflt, answer); break;
    case conio::CF_ULONG: check_integer<std::uint32_t>(var, dflt, answer); break;
    case conio::CF_FLOAT: check_real<float>(var, dflt, answer, "%f"); break;
    case conio::CF_DOUBLE: check_real<double>(var, dflt, answer, "%lf"); break;
    default: std::abort();
    }
    return 0;
}
