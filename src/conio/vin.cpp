#include "conio/conio.h"
#include "conio/letters.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace conio {

namespace {

// clang-format off
constexpr std::size_t ANSWER_MAX = 39;    // characters of a line that make the answer
constexpr std::size_t PIECE_SIZE = 64;    // bytes fgets reads at a time, NUL included
constexpr char        UNWRITTEN  = '\x7f';  // fills a piece before fgets; any byte but NUL
constexpr int         DECIMAL    = 10;    // base of a typed integer
constexpr double      INT64_END  = 9223372036854775808.0;  // 2^63, just past INT64_MAX
// clang-format on

template <class T>
void put(void* var, T v)
{
    std::memcpy(var, &v, sizeof v);
}

// The number of bytes fgets stored in piece: the place of the NUL it wrote
// after them, the last NUL there, as the bytes past it are still UNWRITTEN.
// Unlike strlen it counts NUL bytes that were read.
std::size_t piece_length(const char* piece, std::size_t size)
{
    std::size_t n = size - 1;
    while (n > 0 && piece[n] != '\0')
        --n;
    return n;
}

// Reads one line of standard input and returns its first ANSWER_MAX
// characters without the line end (LF, or CR LF). The rest of a longer line
// is read and dropped; end of input ends a line, and gives "" when nothing
// is left.
std::string read_answer()
{
    std::string head;          // the line's first ANSWER_MAX + 1 characters: room for its CR
    std::size_t total = 0;     // the line's length, LF not counted
    char last = '\0';          // its last character ahead of the LF
    char piece[PIECE_SIZE];
    bool ended = false;
    while (!ended) {
        std::memset(piece, UNWRITTEN, sizeof piece);
        if (std::fgets(piece, sizeof piece, stdin) == nullptr)
            break;
        std::size_t n = piece_length(piece, sizeof piece);
        if (n > 0 && piece[n - 1] == '\n') {
            --n;
            ended = true;
        }
        if (n == 0)
            continue;
        head.append(piece, std::min(n, ANSWER_MAX + 1 - head.size()));
        total += n;
        last = piece[n - 1];
    }
    if (ended && last == '\r' && total == head.size())   // the CR of a CR LF, kept whole in head
        head.pop_back();
    if (head.size() > ANSWER_MAX)
        head.resize(ANSWER_MAX);
    return head;
}

// The default truncated toward zero as a 64-bit integer. Beyond that range
// it saturates to the nearer end and NaN gives 0, so that no conversion of a
// double to an integer ever leaves its range: 1e300 gives INT64_MAX, whose
// low 16 bits make -1 in a CF_INT and 65535 in a CF_UINT.
std::int64_t whole(double def)
{
    if (std::isnan(def))
        return 0;
    if (def >= INT64_END)
        return std::numeric_limits<std::int64_t>::max();
    if (def < -INT64_END)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(def);
}

// Stores the low 8, 16 or 32 bits of n, two's complement, at the width of
// the integer type code.
void put_low_bits(void* var, std::int8_t code, std::int64_t n)
{
    const auto bits = static_cast<std::uint64_t>(n);
    if (code <= CF_UBYTE)              // CF_CHAR, CF_BYTE, CF_UBYTE
        put(var, static_cast<std::uint8_t>(bits));
    else if (code <= CF_UINT)          // CF_INT, CF_UINT
        put(var, static_cast<std::uint16_t>(bits));
    else                               // CF_LONG, CF_ULONG
        put(var, static_cast<std::uint32_t>(bits));
}

void put_default(void* var, std::int8_t code, double def)
{
    if (code == CF_DOUBLE)
        put(var, def);
    else if (code == CF_FLOAT)
        put(var, static_cast<float>(def));
    else
        put_low_bits(var, code, whole(def));
}

// Stores the value the answer begins with and returns whether there was
// one: a character, a decimal integer of 64 bits (its low bits stored, as
// for a default), or a finite real. Leading white space is skipped but for
// a character; whatever follows the value is ignored.
bool put_answer(void* var, std::int8_t code, const char* conv, const char* answer)
{
    if (code == CF_CHAR) {
        if (*answer == '\0')
            return false;
        put(var, *answer);
        return true;
    }
    if (code == CF_FLOAT || code == CF_DOUBLE) {
        // "%f" or "%lf" (the conversion's own letter), as the scan rules
        // read it: "0x" is no number. A value no double or float holds
        // ("1e999", "1e39" for a float) reads as infinity and, like "inf"
        // and "nan", counts as no answer.
        const std::string scan = std::string(code == CF_DOUBLE ? "%l" : "%") + *std::strpbrk(conv, REAL_LETTERS);
        if (code == CF_FLOAT) {
            float f = 0.0F;
            if (std::sscanf(answer, scan.c_str(), &f) != 1 || !std::isfinite(f))
                return false;
            put(var, f);
        } else {
            double d = 0.0;
            if (std::sscanf(answer, scan.c_str(), &d) != 1 || !std::isfinite(d))
                return false;
            put(var, d);
        }
        return true;
    }
    errno = 0;
    char* end = nullptr;
    const long long n = std::strtoll(answer, &end, DECIMAL);
    if (end == answer || errno == ERANGE)
        return false;
    put_low_bits(var, code, n);
    return true;
}

}  // namespace

// Reads exactly one line per call, and none after "VIN ERROR".
void vin(const char* label, void* var, const char* conv, double def, const char* units)
{
    std::printf("%s [", label);
    const std::int8_t code = cf(conv);          // cf prints its own line
    if (code < CF_CHAR || code > CF_DOUBLE) {
        std::puts("VIN ERROR");
        return;
    }

    if (code == CF_STRING) {                    // the text itself is the default
        char* text = static_cast<char*>(var);
        std::printf("%s] ? ", text);
        std::fflush(stdout);
        const std::string answer = read_answer();
        if (answer[0] != '\0')            // empty, or a NUL typed first
            std::strcpy(text, answer.c_str());  // at most ANSWER_MAX characters and the NUL
        return;
    }

    alignas(double) unsigned char shown[sizeof(double)];   // the default at the variable's type
    put_default(shown, code, def);
    vpr("", shown, conv);
    if (*units != '\0')
        std::printf(" %s] ? ", units);
    else
        std::printf("] ? ");
    std::fflush(stdout);

    const std::string answer = read_answer();
    if (!put_answer(var, code, conv, answer.c_str()))
        put_default(var, code, def);
}

}  // namespace conio
