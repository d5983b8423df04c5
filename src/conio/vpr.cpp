#include "conio/conio.h"
#include "conio/letters.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace conio {

namespace {

// clang-format off
constexpr const char* FLAGS        = "-+ #0";
constexpr const char* DIGITS       = "0123456789";
constexpr const char* SIZE_LETTERS = "hlLqjzt";
constexpr std::size_t FIELD_DIGITS_MAX = 4;     // widths and precisions up to 9999
constexpr int         ENG_STEP  = 3;            // engineering exponents are multiples of 3
constexpr double      TEN       = 10.0;
constexpr double      TOP_POW10 = 1e308;        // largest power of ten a double holds
constexpr int         TOP_EXP10 = 308;          // its exponent
constexpr std::size_t GROUP     = 3;            // digits between commas
// clang-format on

// What a printf format asks of its arguments.
struct Conversion {
    int count = 0;            // conversions besides "%%"; an unfinished one counts
    std::string flags;        // of the last conversion
    bool precision = false;   // whether it has a ".precision"
    bool wide = false;        // whether any width or precision is beyond FIELD_DIGITS_MAX digits
    std::string size;         // its size letters ("", "h", "hh", "l", ...)
    char letter = '\0';       // its conversion letter; '\0' when the format ends first
    std::size_t lead = 0;     // characters printed ahead of it
    std::size_t tail = 0;     // characters printed after it
};

// Reads fmt as printf would, without printing.
Conversion read_format(const char* fmt)
{
    Conversion c;
    std::size_t literal = 0;  // characters printed since the last conversion
    const char* p = fmt;
    while (*p != '\0') {
        if (*p != '%' || p[1] == '%') {       // a plain character or "%%": one printed
            p += *p == '%' ? 2 : 1;
            ++literal;
            continue;
        }
        ++c.count;
        c.lead = literal;
        literal = 0;
        ++p;
        const std::size_t nf = std::strspn(p, FLAGS);
        c.flags.assign(p, nf);
        p += nf;
        std::size_t nd = std::strspn(p, DIGITS);   // width
        c.wide = c.wide || nd > FIELD_DIGITS_MAX;
        p += nd;
        c.precision = *p == '.';
        if (c.precision) {
            nd = std::strspn(++p, DIGITS);
            c.wide = c.wide || nd > FIELD_DIGITS_MAX;
            p += nd;
        }
        const std::size_t ns = std::strspn(p, SIZE_LETTERS);
        c.size.assign(p, ns);
        p += ns;
        c.letter = *p;                            // '*', '$', 'n', 'p' ... are refused by fits
        if (*p != '\0')
            ++p;
    }
    c.tail = literal;
    return c;
}

bool one_of(char k, const char* letters)
{
    return k != '\0' && std::strchr(letters, k) != nullptr;
}

// Whether printf may be handed the value of type code, fetched as
// first_printing fetches it, for the format read into c: exactly one
// conversion, one that takes that very type, and only flags, precision and
// sizes that the C library defines for its letter.
bool fits(const Conversion& c, std::int8_t code)
{
    if (c.count != 1 || c.wide)
        return false;
    const char k = c.letter;
    const std::string& z = c.size;
    const bool small = z.empty() || z == "h" || z == "hh";
    if (c.flags.find('#') != std::string::npos && !one_of(k, "oxXeEfFgGaA"))
        return false;
    if (c.flags.find('0') != std::string::npos && one_of(k, "cs"))
        return false;
    if (c.precision && k == 'c')
        return false;
    // clang-format off
    switch (code) {
    case CF_CHAR:
    case CF_BYTE:
    case CF_UBYTE:
    case CF_INT:    return (k == 'c' && z.empty()) || (one_of(k, "diouxX") && small);   // int
    case CF_UINT:   return one_of(k, "diouxX") && small;                                 // unsigned
    case CF_LONG:
    case CF_ULONG:  return one_of(k, "diouxX") && z == "l";                              // (unsigned) long
    case CF_FLOAT:
    case CF_DOUBLE: return one_of(k, "eEfFgGaA") && (z.empty() || z == "l");             // double
    case CF_STRING: return k == 's' && z.empty();
    default:        return false;
    }
    // clang-format on
}

template <class T>
T fetched(const void* value)
{
    T v;
    std::memcpy(&v, value, sizeof v);
    return v;
}

// Measures, then prints, so the text is never cut short.
template <class... T>
std::string printed(const char* fmt, T... args)
{
    const int n = std::snprintf(nullptr, 0, fmt, args...);
    std::string s(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    std::snprintf(s.data(), s.size() + 1, fmt, args...);
    return s;
}

// The value behind the address, fetched at its type's width and handed on
// as the type printf expects for it; fmt has passed fits for code.
std::string first_printing(const char* fmt, const void* value, std::int8_t code)
{
    // clang-format off
    switch (code) {
    case CF_CHAR:
    case CF_BYTE:   return printed(fmt, int{fetched<std::int8_t>(value)});
    case CF_UBYTE:  return printed(fmt, int{fetched<std::uint8_t>(value)});
    case CF_INT:    return printed(fmt, int{fetched<std::int16_t>(value)});
    case CF_UINT:   return printed(fmt, unsigned{fetched<std::uint16_t>(value)});
    case CF_LONG:   return printed(fmt, long{fetched<std::int32_t>(value)});
    case CF_ULONG:  return printed(fmt, static_cast<unsigned long>(fetched<std::uint32_t>(value)));
    case CF_FLOAT:  return printed(fmt, double{fetched<float>(value)});
    case CF_DOUBLE: return printed(fmt, fetched<double>(value));
    default:        return printed(fmt, static_cast<const char*>(value));   // CF_STRING
    }
    // clang-format on
}

// The engineering text of v (not zero, finite): a mantissa m with
// 1 <= |m| < 1000, " E", an exponent that is a multiple of 3, then the rest,
// which holds no conversion. With single, m is kept a float at every step.
// Sets *mant_len to the length of the mantissa's text.
std::string engineering(double v, bool single, const char* rest, std::size_t* mant_len)
{
    const auto held = [single](double x) { return single ? double{static_cast<float>(x)} : x; };
    const double a = std::fabs(v);
    auto e = static_cast<std::int16_t>(std::floor(std::log10(a)));
    const double scale = std::pow(TEN, -e);
    // 10^-e overflows below 1e-308: scale up in two steps, each finite
    double m = held(std::isfinite(scale) ? a * scale : a * TOP_POW10 * std::pow(TEN, -e - TOP_EXP10));
    // m is within rounding of [1, 10) here, so the loop runs at most five times
    assert(m > 0 && std::isfinite(m));
    while (e % ENG_STEP != 0 || m < 1) {
        m = held(m * TEN);
        --e;
    }
    m *= v < 0 ? -1 : 1;

    int prec = 0;
    if (single) {
        const float mf = static_cast<float>(m);
        prec = ndec(&mf, "f");
    } else {
        prec = ndec(&m, "lf");
    }
    const std::string fmt = "%." + std::to_string(prec) + (single ? "f" : "lf") + " E%-d" + rest;
    std::string s = printed(fmt.c_str(), m, int{e});
    *mant_len = std::min(s.find(' '), s.size());
    return s;
}

// Puts a ',' between groups of three integer digits of the number text,
// text[begin, end), counted from its '.' or from just after its last digit.
// Places are chosen before any insertion; inserting from the right keeps the
// places to the left where they were.
void group_digits(std::string& text, std::size_t begin, std::size_t end)
{
    const auto digit = [&text](std::size_t i) { return text[i] >= '0' && text[i] <= '9'; };
    std::size_t point = text.find('.', begin);
    if (point >= end) {
        point = end;
        while (point > begin && !digit(point - 1))
            --point;
        if (point == begin)                  // no digit at all ("inf", "nan")
            return;
    }
    for (std::size_t k = GROUP; k < point - begin; k += GROUP)
        if (digit(point - k - 1))
            text.insert(point - k, 1, ',');
}

}  // namespace

// The format is the conversion text when it holds '%', else '%' ahead of it.
// A real without '%' is printed with the fewest decimals that reproduce it.
// Whatever format results must ask for exactly the one value of the type
// the text names, or "vpr ERROR" is all that is printed: "lf cm" names a
// character, "ld s" a string, "hf" a long, "%d%d" two values.
void vpr(const char* label, const void* value, const char* conv)
{
    const std::int8_t code = cf(conv);          // cf prints its own line
    if (code < CF_CHAR || code > CF_DOUBLE) {
        std::puts("vpr ERROR");
        return;
    }
    const bool real = code == CF_FLOAT || code == CF_DOUBLE;
    const bool has_pct = std::strchr(conv, '%') != nullptr;
    const char* letter = real ? std::strpbrk(conv, REAL_LETTERS) : nullptr;  // set for every real
    std::string fmt = has_pct ? "" : "%";
    fmt += conv;
    if (real && !has_pct)   // flags, width, precision and sizes ahead of the letter are dropped
        fmt = "%." + std::to_string(ndec(value, conv)) + (code == CF_DOUBLE ? "l" : "") + letter;
    const Conversion c = read_format(fmt.c_str());
    if (!fits(c, code)) {
        std::puts("vpr ERROR");
        return;
    }
    std::string text = first_printing(fmt.c_str(), value, code);
    // the number text; clamped only should printf ever fail and print nothing
    std::size_t end = text.size() - std::min(c.tail, text.size());
    std::size_t begin = std::min(c.lead, end);

    // an exponent, or just an 'e' in the words around the number; zero,
    // infinity and NaN have no engineering form and keep the first printing
    if (real && std::strpbrk(text.c_str(), "eE") != nullptr) {
        const double v = code == CF_FLOAT ? double{fetched<float>(value)} : fetched<double>(value);
        // the rest joins a format of two conversions of our own: it may print, not consume
        if (read_format(letter + 1).count != 0) {
            std::puts("vpr ERROR");
            return;
        }
        if (v != 0 && std::isfinite(v)) {
            text = engineering(v, code == CF_FLOAT, letter + 1, &end);
            begin = 0;
        }
    }
    if (code > CF_UBYTE)
        group_digits(text, begin, end);

    if (*label != '\0')
        std::printf("%s = ", label);
    const bool add_newline = std::strchr(conv, '\n') != nullptr && std::strchr(text.c_str(), '\n') == nullptr;
    std::printf(add_newline ? "%s\n" : "%s", text.c_str());
}

}  // namespace conio
