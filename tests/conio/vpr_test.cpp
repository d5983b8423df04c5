/*
 * Checks the text vpr writes: an optional label, the number in grouped or engineering form, and
 * whatever follows it in the conversion text. Rows hold a Value, a tagged record that shown copies
 * into a variable of the matching type, since vpr receives an address and has to learn the type
 * from the conversion text. check compares the captured output with the row, and three tests run
 * it over worked examples, edge cases and refused texts. The last test builds its long expected
 * texts at run time.
 */
#include "conio/conio.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "support.h"

using namespace conio;

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NAN_ = std::numeric_limits<double>::quiet_NaN();
// The literal rounds to the least positive double, 2^-1074. Its decimal exponent is -324, and
// scaling by 10^324 in one step would pass the largest double, about 1.8e308.
constexpr double SMALLEST_SUBNORMAL = 4.9406564584124654e-324;

// A value of one of the library's types, written as a test writes it.
struct Value {
    // Selects the variable that shown creates. It is never handed to vpr, so outside the error
    // rows it has to match the type that conv names.
    std::int8_t type;      // the type code the variable has
    // Kept as a double for both real types; the narrowing to float happens in shown.
    double real;           // for CF_FLOAT and CF_DOUBLE
    // long long is wide enough for the highest unsigned long, 4294967295, as well as the lowest
    // long, -2147483648.
    long long whole;       // for the integer types and CF_CHAR, stored by its low bits
    const char* text;      // for CF_STRING
};

// The helpers fill the members by position, so reordering the fields of Value would silently
// change what they mean; the members a type does not use are 0 or null.
Value dbl(double v) { return {CF_DOUBLE, v, 0, nullptr}; }
// Takes a double so that rows can be written alike: flt(1.1) becomes the float 1.1f, about
// 1.100000024, only when shown stores it.
Value flt(double v) { return {CF_FLOAT, v, 0, nullptr}; }
// The caller chooses the integer type, and the value may lie outside its range: num(CF_BYTE, 200)
// is stored as -56.
Value num(std::int8_t type, long long v) { return {type, 0, v, nullptr}; }
// Only the pointer is kept, so the characters must outlive the Value. String literals do.
Value str(const char* s) { return {CF_STRING, 0, 0, s}; }

// What vpr writes for the value in a variable of its own type.
std::string shown(const char* label, const Value& v, const char* conv)
{
    // Takes an untyped address, so one lambda serves each of the variable types below. The
    // variable need only live until it returns, because the result is a std::string of its own.
    const auto run = [&](const void* p) {
        return support::capture_stdout([&] { vpr(label, p, conv); });
    };
    // Conversion to unsigned is defined modulo 2^64, so the casts below just cut off low bits. For
    // -1234 the low 16 bits are 65536 - 1234 = 64302, which read as an int16_t are -1234 again.
    const auto bits = static_cast<unsigned long long>(v.whole);
    // clang-format off
    switch (v.type) {
    // The braces give each case a scope of its own, so the name x can be used again with another
    // type.
    case CF_CHAR:   { const char x = static_cast<char>(bits); return run(&x); }
    // A string is passed as the address of its characters, not as the address of the pointer.
    case CF_STRING: return run(v.text);
    case CF_BYTE:   { const auto x = static_cast<std::int8_t>(bits); return run(&x); }
    case CF_UBYTE:  { const auto x = static_cast<std::uint8_t>(bits); return run(&x); }
    // The variable has exactly the 16 bits that "d" stands for here, not the size of the
    // platform's int.
    case CF_INT:    { const auto x = static_cast<std::int16_t>(bits); return run(&x); }
    case CF_UINT:   { const auto x = static_cast<std::uint16_t>(bits); return run(&x); }
    case CF_LONG:   { const auto x = static_cast<std::int32_t>(bits); return run(&x); }
    case CF_ULONG:  { const auto x = static_cast<std::uint32_t>(bits); return run(&x); }
    // This rounding is what the float rows depend on: 1.1f needs one decimal as a float, while the
    // same number held in a double needs nine.
    case CF_FLOAT:  { const auto x = static_cast<float>(v.real); return run(&x); }
    // CF_DOUBLE uses the member itself, which lives as long as the caller's Value, so no copy is
    // needed.
    default:        return run(&v.real);
    }
    // clang-format on
}

// printed is the whole output, including a newline or an error line, so blanks and padding in a
// row count. With an empty label the output starts directly with the number.
struct VprCase {
    const char* label;
    Value value;
    const char* conv;
    const char* printed;
    const char* reason;
};

// clang-format off
const VprCase WORKED_CASES[] = {
    {"x", dbl(0.1),          "lf",       "x = 0.1",       "precision 1, format %.1lf"},
    {"",  dbl(0.000012),     "lf",       "0.000012",      "precision 6"},
    {"",  dbl(1234567.5),    "lf",       "1,234,567.5",   "grouping point at the '.'"},
    {"",  dbl(123456.789),   "lf",       "123,456.789",   "precision 3"},
    {"",  num(CF_INT, 12345), "d",       "12,345",        "grouping point after the last digit"},
    {"",  num(CF_INT, -1234), "d",       "-1,234",        "the sign gets no comma"},
    {"",  num(CF_LONG, 1234567), "ld",   "1,234,567",     "a long"},
    {"",  dbl(12345),        "le",       "12.345 E3",     "e = 4, then m = 12.345 at e = 3"},
    {"",  dbl(-12345),       "le",       "-12.345 E3",    "the mantissa takes the sign"},
    {"",  dbl(0.0000123),    "le",       "12.3 E-6",      "e = -5, then -6"},
    {"",  dbl(100000),       "le",       "100 E3",        "precision 0, no '.'"},
    {"",  dbl(4e-10),        "le",       "400 E-12",      "e = -10, -11, -12"},
    {"",  dbl(1e20),         "lg",       "100 E18",       "g chose exponent notation"},
    {"",  dbl(1500),         "lf metre", "1.5 E3 metre",  "the unit's 'e' brings the engineering form"},
    {"",  dbl(2.5),          "lf mm",    "2.5 mm",        "the rest follows the number"},
    {"",  dbl(1.5),          "%8.2lf",   "    1.50",      "the conversion text is the format"},
    {"",  dbl(7),            "lf\n",     "7\n",           "the newline comes from the rest; none is added"},
    {"",  num(CF_UBYTE, 200), "hu",      "200",           "never grouped"},
    {"",  num(CF_BYTE, 200), "hd",       "-56",           "the byte is signed"},
};
// clang-format on

// clang-format off
const VprCase EDGE_CASES[] = {
    // label and newline
    {"",  dbl(0.5),          "lf",       "0.5",           "empty label: no '=' part, no newline"},
    {"Spacing", num(CF_INT, 5), "d",     "Spacing = 5",   "label, blank, '=', blank"},
    {"",  dbl(0.1),          "8.3lf",    "0.1",           "without '%' width and precision are dropped"},
    {"",  dbl(0.1),          "*lf",      "0.1",           "without '%' a '*' is dropped too: it never reaches printf"},
    {"",  flt(1.5),          "hlf",      "1.5",           "a float; %hlf is never printed with, %.1f is"},
    {"",  dbl(0.1),          "\nlf",     "0.1\n",         "a newline before the letter is dropped, then added at the end"},
    {"",  num(CF_INT, 5),    "d\n",      "5\n",           "an integer's own newline is not doubled"},
    // grouping
    {"",  num(CF_INT, 999),  "d",        "999",           "three digits: no comma"},
    {"",  num(CF_INT, 1000), "d",        "1,000",         "four digits: one comma"},
    {"",  num(CF_INT, -999), "d",        "-999",          "three digits and a sign: no comma"},
    {"",  num(CF_INT, 1234), "%+d",      "+1,234",        "a plus sign gets no comma"},
    {"",  num(CF_INT, 123),  "%+d",      "+123",          "a plus sign and three digits"},
    {"",  dbl(999.5),        "lf",       "999.5",         "three integer digits of a real"},
    {"",  dbl(-1000.25),     "lf",       "-1,000.25",     "four integer digits of a negative real"},
    {"",  num(CF_INT, 12345), "%8d",     "   12,345",     "width blanks stay; the comma makes 9 of 8"},
    {"",  num(CF_INT, 1234), "%-8d",     "1,234    ",     "left-justified: the trailing blanks stay"},
    {"",  dbl(1234.5),       "%8.2lf",   " 1,234.50",     "width and precision of a real kept"},
    {"",  num(CF_INT, 1234), "%08d",     "00,001,234",    "zero padding counts as digits"},
    {"",  num(CF_INT, 12345), "d m2",    "12,345 m2",     "a unit's digits are outside the number text"},
    {"",  num(CF_INT, 1234), "No. %d",   "No. 1,234",     "the '.' ahead of the '%' is not the grouping point"},
    {"",  num(CF_UINT, 65535), "u",      "65,535",        "an unsigned 16-bit value"},
    {"",  num(CF_LONG, -2147483648LL), "ld", "-2,147,483,648", "the lowest long"},
    {"",  num(CF_ULONG, 4294967295LL), "lu", "4,294,967,295",  "the highest unsigned long"},
    {"",  num(CF_BYTE, 100), "hd",       "100",           "bytes are never grouped"},
    {"",  num(CF_CHAR, 'A'), "c",        "A",             "a character"},
    {"",  num(CF_CHAR, '7'), "%3c|",     "  7|",          "a character with a width"},
    {"",  str("abc"),        "s",        "abc",           "a string"},
    {"",  str("abc"),        "%-6s|",    "abc   |",      "a string with a width"},
    {"",  str("1234567"),    "s",        "1234567",       "strings are never grouped"},
    {"",  num(CF_INT, 255),  "%x d",     "ff d",          "any int conversion letter"},
    {"",  dbl(0.1),          "%.1lf 50%%", "0.1 50%",     "%% after the conversion prints one %"},
    // engineering form
    {"",  dbl(12345),        "%12.3le",  "12.345 E3",     "the caller's width and precision play no part"},
    {"",  dbl(12345),        "lE",       "12.345 E3",     "upper-case E from either letter"},
    {"",  dbl(12345),        "%le%%",    "12.345 E3%",    "%% in the rest of the engineering form"},
    {"",  dbl(1e300),        "le",       "1 E300",        "the exponent is never grouped"},
    {"",  dbl(1e-300),       "le",       "1 E-300",       "a negative exponent"},
    {"",  dbl(0.5),          "lf ea",    "500 E-3 ea",    "an 'e' in the unit only"},
    {"",  dbl(1234.5),       "lg",       "1,234.5",       "g without exponent: fixed, grouped"},
    {"",  flt(12345),        "e",        "12.345 E3",     "a float"},
    {"",  flt(1.1),          "e",        "1.1 E0",        "the float mantissa 1.1f needs one decimal"},
    {"",  dbl(1.100000023841858), "le",  "1.100000024 E0", "the same number as a double needs nine"},
    {"",  dbl(0),            "le",       "0e+00",         "zero keeps its first printing"},
    {"",  dbl(0),            "lf metre", "0 metre",       "zero with an 'e' in the unit"},
    {"",  dbl(SMALLEST_SUBNORMAL), "le", "4.940656458 E-324", "10^324 overflows; scaled in two steps"},
    {"",  dbl(1e-310),       "le",       "100 E-312",     "a subnormal whose exponent is no multiple of 3"},
    {"",  dbl(INF),          "lf",       "inf",           "infinity"},
    {"",  dbl(-INF),         "le",       "-inf",          "e, but no exponent in the text"},
    {"",  dbl(INF),          "lf metre", "inf metre",     "infinity with an 'e' in the unit"},
    {"",  dbl(NAN_),         "lf",       "nan",           "NaN"},
    {"",  dbl(NAN_),         "le",       "nan",           "NaN with e"},
    {"",  flt(INF),          "f metre",  "inf metre",     "a float infinity"},
};
// clang-format on

// Texts whose type code and format disagree: nothing is printed but the
// error lines, not even the label.
// clang-format off
const VprCase ERROR_CASES[] = {
    {"x", dbl(1.5),          "lf cm",    "vpr ERROR\n",             "a character with an f conversion"},
    {"x", dbl(1.5),          "hf",       "vpr ERROR\n",             "a long with an f conversion"},
    {"x", str("abc"),        "l",        "vpr ERROR\n",             "a string with no conversion letter"},
    {"x", str("abc"),        "ld s",     "vpr ERROR\n",             "a string with an ld conversion"},
    {"x", num(CF_INT, 1),    "%d%d",     "vpr ERROR\n",             "a second conversion"},
    {"x", num(CF_INT, 1),    "%*d",      "vpr ERROR\n",             "a '*' width takes an argument"},
    {"x", num(CF_INT, 1),    "%d%n",     "vpr ERROR\n",             "%n never reaches printf"},
    {"x", num(CF_INT, 1),    "%d l",     "vpr ERROR\n",             "a long with a plain d conversion"},
    {"x", num(CF_INT, 1),    "%hld",     "vpr ERROR\n",             "no printf size is hl"},
    {"x", num(CF_INT, 1),    "%lc",      "vpr ERROR\n",             "a wide character is no char"},
    {"x", num(CF_INT, 1),    "%#d",      "vpr ERROR\n",             "'#' is not defined for d"},
    {"x", num(CF_CHAR, 'a'), "%.2c",     "vpr ERROR\n",             "no precision for c"},
    {"x", dbl(1.5),          "%Lf",      "vpr ERROR\n",             "a long double conversion"},
    {"x", dbl(1.5),          "lf 50%",   "vpr ERROR\n",             "with a '%' the text is the format: a lone '%' ends it"},
    {"x", dbl(1.5),          "e = %lf",  "vpr ERROR\n",             "the rest after the first 'e' holds a conversion"},
    {"x", num(CF_INT, 1),    "%99999d",  "vpr ERROR\n",             "a width of more than four digits"},
    {"x", dbl(1.5),          "x",        "cf ERROR\nvpr ERROR\n",   "no type letter"},
    {"x", dbl(1.5),          "h",        "cf ERROR\nvpr ERROR\n",   "'h' alone"},
    {"x", dbl(1.5),          "%n",       "cf ERROR\nvpr ERROR\n",   "no type letter in %n"},
};
// clang-format on

void check(const VprCase& c)
{
    // The three tables share this line, so a failure is traced to its row through the conversion
    // text and the reason, not through the source line.
    EXPECT_EQ(shown(c.label, c.value, c.conv), c.printed)
        << "conv \"" << c.conv << "\": " << c.reason;
}

}  // namespace

// The engineering rows follow one rule: the exponent goes down to a multiple of 3 while the
// mantissa grows. 12345 is 1.2345 at e = 4, then 12.345 at e = 3; 0.0000123 is 1.23 at e = -5,
// then 12.3 at e = -6. Going down for negative exponents too keeps the mantissa at 1 or above.
TEST(Vpr, WorkedExamples)
{
    for (const VprCase& c : WORKED_CASES)
        check(c);
}

// Commas are inserted after padding, so they widen the field: "%-8d" turns 1234 into four digits
// and four blanks, and the comma makes that nine characters. With "%08d" the padding zeros are
// digits as well, so 00001234 becomes 00,001,234.
TEST(Vpr, EdgeCases)
{
    for (const VprCase& c : EDGE_CASES)
        check(c);
}

// Each row has the label "x", so a label written before the refusal would show up in front of the
// error line. Two error lines appear when cf itself finds no type; one appears when it finds a
// type that the format does not suit.
TEST(Vpr, DisagreeingTextsPrintOnlyErrorLines)
{
    for (const VprCase& c : ERROR_CASES)
        check(c);
}

// A text far past the original 39 characters comes out whole: fixed
// notation of 1e300 against the C library's own digits.
TEST(Vpr, LongTextsAreNotCut)
{
    const double v = 1e300;
    // Room for the 301 digits and the terminating NUL.
    char digits[400];
    const int n = std::snprintf(digits, sizeof digits, "%.0f", v);
    // Stops the test here if the length is different, because the loop below uses n as the number
    // of valid characters in digits.
    ASSERT_EQ(n, 301);
    std::string expected;
    for (int i = 0; i < n; ++i) {
        // A comma goes in front of a digit when a multiple of three digits remains. With n = 301
        // the first comes at i = 1, where 300 remain, so the leading group is one digit and 100
        // commas follow in all. The test for i > 0 prevents a leading comma when the length is
        // itself a multiple of three.
        if (i > 0 && (n - i) % 3 == 0)
            expected += ',';
        expected += digits[i];
    }
    // "lf" has no '%', so vpr has to choose the precision itself; for 1e300 that is 0, which
    // matches the "%.0f" used for the expected digits.
    EXPECT_EQ(shown("", dbl(v), "lf"), expected);

    // Named so that the characters behind c_str() stay valid during the call below and can serve
    // as the expected text too.
    const std::string sixty(60, 'q');
    EXPECT_EQ(shown("", str(sixty.c_str()), "s"), sixty) << "a 60-character string";
}
