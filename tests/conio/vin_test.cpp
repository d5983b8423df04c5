/*
 * Drives vin with answers fed through stdin and checks the prompt it writes, the value left in the
 * variable and the input left unread. The steps go in a fixed order: feed_stdin, a variable with a
 * known starting value, vin inside capture_stdout, then unread_input, which empties the stream.
 * Numeric and character types share one table whose type code selects the C++ variable type, while
 * strings, refused conversion texts and consecutive calls have tests of their own. Since stdin is
 * shared between the tests, each one calls end_stdin when it has finished.
 */
#include "conio/conio.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "support.h"

using namespace conio;
using namespace std::string_literals;

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
// The trailing underscore keeps the name clear of the NAN macro from the C math header.
constexpr double NAN_ = std::numeric_limits<double>::quiet_NaN();
// No row expects 99 to be stored, so a variable that vin fails to write shows up as a mismatch.
// The value also fits the narrowest type tested, a signed byte.
constexpr int START = 99;                         // a variable's value before vin
constexpr const char* NEXT_LINE = "next line\n";  // must be left unread
// 39 characters and the terminating NUL, which is why the long answers below are expected back as
// substr(0, 39).
constexpr std::size_t TEXT_ROOM = 40;             // a string variable's size

// The row's input, followed by NEXT_LINE when the row's line is complete;
// a line cut by end of input stands alone.
std::string with_next_line(const std::string& line)
{
    // "7\n" becomes "7\nnext line\n", but "7" stays as it is: appending to an unfinished line
    // would turn the answer into "7next line" and lose the end-of-input case. The empty check
    // comes first because back() on an empty string is undefined.
    return !line.empty() && line.back() == '\n' ? line + NEXT_LINE : line;
}

// Gives what vin must leave behind for a row, taking the row's own line and not the extended one.
std::string expected_unread(const std::string& line)
{
    // This condition has to stay the same as the one in with_next_line, or the rows would expect
    // input that was never fed.
    return !line.empty() && line.back() == '\n' ? NEXT_LINE : "";
}

// Reads stdin to its end, so it has to run after vin and can report the remainder only once per
// feed. Reading too much shows as a missing part of NEXT_LINE, reading too little as leftovers in
// front of it.
std::string unread_input()
{
    std::string s;
    // ch is an int so that EOF stays distinct from a character with the value 255.
    for (int ch = std::getc(stdin); ch != EOF; ch = std::getc(stdin))
        s += static_cast<char>(ch);
    return s;
}

// type and conv have to agree by cf's letter rules, because type picks the variable and conv tells
// vin what to store there. The row "lf cm" is therefore CF_CHAR: its 'c' outranks the 'f'. stored
// is a double since that holds each tested 32-bit integer and float exactly, so one column serves
// the whole table.
struct AskCase {
    std::int8_t type;   // the variable's type
    const char* conv;
    double def;
    const char* units;
    const char* line;   // what is typed
    const char* prompt; // the whole console text, label "N"
    double stored;      // the variable afterwards
    const char* reason;
};

// 39 blanks and a 7: the 7 is the 40th character, beyond the answer; one blank less, within it
const std::string SEVEN_40TH = std::string(39, ' ') + "7\n";
// Both strings must be defined ahead of ASK_CASES and live as long as it does: the table keeps
// only their c_str() pointers, and initialisation within a source file follows the order of
// definition.
const std::string SEVEN_39TH = std::string(38, ' ') + "7\n";

// clang-format off
const AskCase ASK_CASES[] = {
    {CF_CHAR,   "c",  65,   "", "x\n",    "N [A] ? ",       'x', "the first character"},
    {CF_CHAR,   "c",  65,   "", " y\n",   "N [A] ? ",       ' ', "even a blank"},
    {CF_CHAR,   "c",  65,   "", "\n",     "N [A] ? ",       'A', "an empty line keeps the default"},
    {CF_CHAR,   "c",  321,  "", "\n",     "N [A] ? ",       'A', "321 has the low 8 bits of 65"},
    {CF_CHAR,   "c",  65,   "", "\r\n",   "N [A] ? ",       'A', "the CR of CR LF is no answer"},
    {CF_CHAR,   "c",  65,   "", "",       "N [A] ? ",       'A', "end of input"},
    {CF_CHAR,   "lf cm", 65, "", "z\n",   "N [vpr ERROR\n] ? ", 'z', "a char whose text vpr refuses still asks"},
    {CF_BYTE,   "hd", -2.9, "", "\n",     "N [-2] ? ",      -2,  "truncated toward zero"},
    {CF_BYTE,   "hd", 0,    "", "200\n",  "N [0] ? ",       -56, "low 8 bits of 200, signed"},
    {CF_BYTE,   "hd", 0,    "", "-5\n",   "N [0] ? ",       -5,  "a negative byte"},
    {CF_BYTE,   "hd", 7,    "", "abc\n",  "N [7] ? ",       7,   "letters keep the default"},
    {CF_UBYTE,  "hu", 300,  "", "\n",     "N [44] ? ",      44,  "300 is shown and stored as 44"},
    {CF_UBYTE,  "hu", 300,  "", "255\n",  "N [44] ? ",      255, "the highest byte"},
    {CF_UBYTE,  "hu", 0,    "", "256\n",  "N [0] ? ",       0,   "256 wraps to 0"},
    {CF_UBYTE,  "hu", 0,    "", "-1\n",   "N [0] ? ",       255, "a minus sign, as scanf's %u allows"},
    {CF_INT,    "d",  7.9,  "", "\n",     "N [7] ? ",       7,   "7.9 truncated"},
    {CF_INT,    "d",  -2.9, "", "\n",     "N [-2] ? ",      -2,  "-2.9 truncated toward zero"},
    {CF_INT,    "d",  0,    "", "12abc\n", "N [0] ? ",      12,  "the scan stops at the letters"},
    {CF_INT,    "d",  0,    "", "   42\n", "N [0] ? ",      42,  "leading blanks skipped"},
    {CF_INT,    "d",  0,    "", "\t+42\n", "N [0] ? ",      42,  "a tab and a plus sign"},
    {CF_INT,    "d",  0,    "", "70000\n", "N [0] ? ",      4464, "70000 - 65536"},
    {CF_INT,    "d",  0,    "", "-32769\n", "N [0] ? ",     32767, "-32769 + 65536"},
    {CF_INT,    "d",  12345, "", "12,345\n", "N [12,345] ? ", 12, "typed back as shown, the scan stops at the comma"},
    {CF_INT,    "d",  5,    "", "9223372036854775807\n", "N [5] ? ", -1, "INT64_MAX, low 16 bits"},
    {CF_INT,    "d",  5,    "", "9223372036854775808\n", "N [5] ? ", 5,  "beyond 64 bits: no value"},
    {CF_INT,    "d",  5,    "", "-9223372036854775808\n", "N [5] ? ", 0, "INT64_MIN, low 16 bits"},
    {CF_INT,    "d",  5,    "", "-\n",    "N [5] ? ",       5,   "a sign without digits"},
    {CF_INT,    "d",  5,    "", "0x1A\n", "N [5] ? ",       0,   "decimal only: 0, then x stops the scan"},
    {CF_INT,    "d",  5,    "", "7",      "N [5] ? ",       7,   "a last line without its line feed"},
    {CF_INT,    "d",  5,    "holes", "\n", "N [5 holes] ? ", 5,  "units after one blank, none before the bracket"},
    {CF_UINT,   "u",  -1,   "", "\n",     "N [65,535] ? ",  65535, "-1 as a 16-bit unsigned, grouped"},
    {CF_UINT,   "u",  0,    "", "-1\n",   "N [0] ? ",       65535, "a typed -1"},
    {CF_UINT,   "u",  0,    "", "65536\n", "N [0] ? ",      0,   "65536 wraps to 0"},
    {CF_LONG,   "ld", 1234567, "", "\n",  "N [1,234,567] ? ", 1234567, "a grouped default"},
    {CF_LONG,   "ld", 0,    "", "-2147483649\n", "N [0] ? ", 2147483647, "one below the lowest long wraps"},
    {CF_LONG,   "ld", 3,    "", "99999999999999999999\n", "N [3] ? ", 3, "out of 64-bit range: no value"},
    {CF_LONG,   "ld", 4294967297.0, "", "\n", "N [1] ? ",   1,   "2^32 + 1, low 32 bits"},
    {CF_ULONG,  "lu", 4294967296.0, "", "\n", "N [0] ? ",   0,   "2^32, low 32 bits"},
    {CF_ULONG,  "lu", 0,    "", "4294967295\n", "N [0] ? ", 4294967295.0, "the highest unsigned long"},
    // defaults beyond 64 bits saturate before the low bits are taken; NaN is 0
    {CF_INT,    "d",  1e300, "", "\n",    "N [-1] ? ",      -1,  "INT64_MAX, low 16 bits"},
    {CF_UINT,   "u",  1e300, "", "\n",    "N [65,535] ? ",  65535, "INT64_MAX, low 16 bits"},
    {CF_ULONG,  "lu", 1e300, "", "\n",    "N [4,294,967,295] ? ", 4294967295.0, "INT64_MAX, low 32 bits"},
    {CF_LONG,   "ld", -1e300, "", "\n",   "N [0] ? ",       0,   "INT64_MIN, low 32 bits"},
    {CF_UBYTE,  "hu", INF,  "", "\n",     "N [255] ? ",     255, "infinity saturates high"},
    {CF_UBYTE,  "hu", -INF, "", "\n",     "N [0] ? ",       0,   "minus infinity saturates low"},
    {CF_INT,    "d",  NAN_, "", "\n",     "N [0] ? ",       0,   "NaN gives 0"},
    {CF_LONG,   "ld", 9223372036854775808.0, "", "\n", "N [-1] ? ", -1, "exactly 2^63: saturated"},
    {CF_LONG,   "ld", 9223372036854774784.0, "", "\n", "N [-1,024] ? ", -1024, "2^63 - 1024 is in range: its own low bits"},
    {CF_LONG,   "ld", -9223372036854775808.0, "", "\n", "N [0] ? ", 0, "-2^63 is in range"},
    // reals
    {CF_DOUBLE, "lf", 0.1,  "", "0.25\r\n", "N [0.1] ? ",   0.25, "CR LF"},
    {CF_DOUBLE, "lf", 0.1,  "", "  -2.5e-3xyz\n", "N [0.1] ? ", -0.0025, "blanks, sign, exponent, trailing letters"},
    {CF_DOUBLE, "lf", 0.1,  "", "inf\n",  "N [0.1] ? ",     0.1, "infinity is no answer"},
    {CF_DOUBLE, "lf", 0.1,  "", "-infinity\n", "N [0.1] ? ", 0.1, "nor minus infinity"},
    {CF_DOUBLE, "lf", 0.1,  "", "nan\n",  "N [0.1] ? ",     0.1, "NaN is no answer"},
    {CF_DOUBLE, "lf", 0.1,  "", "1e999\n", "N [0.1] ? ",    0.1, "too large for a double"},
    {CF_DOUBLE, "lf", 0.1,  "", "0x\n",   "N [0.1] ? ",     0.1, "a hex prefix without digits does not scan"},
    {CF_DOUBLE, "lf", 0.1,  "", "0x1p3\n", "N [0.1] ? ",    8,   "a hex real scans as the scan rules read it"},
    {CF_DOUBLE, "lf", 0.1,  "mm", "\n",   "N [0.1 mm] ? ",  0.1, "units inside the bracket"},
    {CF_DOUBLE, "le", 12345, "", "12.345 E3\n", "N [12.345 E3] ? ", 12.345, "the engineering form typed back stops at the blank"},
    {CF_DOUBLE, "lf", 1234567.5, "", "1,234,567.5\n", "N [1,234,567.5] ? ", 1, "a grouped default typed back"},
    {CF_DOUBLE, "lf", 5,    "", SEVEN_40TH.c_str(), "N [5] ? ", 5, "the 40th character is beyond the answer"},
    {CF_DOUBLE, "lf", 5,    "", SEVEN_39TH.c_str(), "N [5] ? ", 7, "the 39th is within it"},
    {CF_FLOAT,  "f",  0.1,  "", "\n",     "N [0.1] ? ",     0.1F, "the float nearest 0.1"},
    {CF_FLOAT,  "f",  0.1,  "", "2.5\n",  "N [0.1] ? ",     2.5F, "a typed float"},
    {CF_FLOAT,  "f",  0.1,  "", "3.4e38\n", "N [0.1] ? ",   3.4e38F, "close to the highest float"},
    {CF_FLOAT,  "f",  0.1,  "", "1e39\n", "N [0.1] ? ",     0.1F, "finite as a double, too large for a float"},
    {CF_FLOAT,  "f",  0.1,  "", "inf\n",  "N [0.1] ? ",     0.1F, "infinity is no answer"},
    {CF_FLOAT,  "f",  0.1,  "", "nan\n",  "N [0.1] ? ",     0.1F, "NaN is no answer"},
    {CF_FLOAT,  "e",  12345, "", "\n",    "N [12.345 E3] ? ", 12345, "a float default in engineering form"},
};
// clang-format on

struct Outcome {
    // Includes error lines that vpr prints in the middle of a prompt, as in "N [vpr ERROR\n] ? ".
    std::string console;
    // The variable widened to double, so that one Outcome type fits each instantiation of asked.
    double stored;
    std::string unread;
};

// Runs one row with a variable of type T, which must be the type that the row's conv names. The
// checks are left to the caller; only the observed results are returned.
template <class T>
Outcome asked(const AskCase& c)
{
    // The input has to be in place before vin runs, since vin reads it during the call.
    support::feed_stdin(with_next_line(c.line));
    T var = static_cast<T>(START);
    // Prompt and answer belong to the same call, so the capture surrounds vin alone and the
    // variable is read only afterwards.
    const std::string console = support::capture_stdout([&] { vin("N", &var, c.conv, c.def, c.units); });
    // Widening a float keeps its exact value, which is why the float rows expect 0.1F and not 0.1:
    // the float nearest 0.1 is a different number once both are doubles.
    return {console, static_cast<double>(var), unread_input()};
}

// Turns the type code known at run time into a template argument known at compile time. A new
// numeric type code needs a case here, or its rows would fall to the default and run with a
// double.
Outcome asked_any(const AskCase& c)
{
    // clang-format off
    switch (c.type) {
    case CF_CHAR:   return asked<char>(c);
    // The signed byte makes a typed 200 come back as 200 - 256 = -56.
    case CF_BYTE:   return asked<std::int8_t>(c);
    // Here 300 keeps its low 8 bits, 300 - 256 = 44, both in the prompt and in the variable.
    case CF_UBYTE:  return asked<std::uint8_t>(c);
    // "d" means 16 bits here whatever the size of the platform's int, so the variable has to be an
    // int16_t: 70000 is stored as 70000 - 65536 = 4464.
    case CF_INT:    return asked<std::int16_t>(c);
    case CF_UINT:   return asked<std::uint16_t>(c);
    // "ld" means 32 bits here, while a platform's long may have 64; int32_t keeps the wrap-around
    // results the same everywhere.
    case CF_LONG:   return asked<std::int32_t>(c);
    case CF_ULONG:  return asked<std::uint32_t>(c);
    case CF_FLOAT:  return asked<float>(c);
    // Takes the CF_DOUBLE rows. Strings have no row in the table, because they need a character
    // buffer and not a single variable.
    default:        return asked<double>(c);
    }
    // clang-format on
}

}  // namespace

// The spacing prompt of a run: label, default in its display form, the tail.
TEST(Vin, WorkedExample)
{
    // clang-format off
    struct Row { const char* line; double stored; const char* reason; };
    // The first two rows differ in the input: "" is end of input at once, "\n" is a complete but
    // empty line. Both must leave the default.
    const Row rows[] = {
        {"",        0.1,  "end of input keeps the default"},
        {"\n",      0.1,  "an empty answer keeps the default"},
        {"0.25\n",  0.25, "a typed value"},
        {"abc\n",   0.1,  "letters keep the default"},
        {"1,250\n", 1,    "the scan stops at the comma"},
        {"1e3\n",   1000, "an exponent"},
    };
    // clang-format on
    for (const Row& r : rows) {
        support::feed_stdin(with_next_line(r.line));
        // Reset for each row, so a value stored by the previous answer cannot pass for this one's.
        double spacing = START;
        const std::string console = support::capture_stdout(
            [&] { vin("Desired hole-to-hole spacing", &spacing, "lf", 0.1, ""); });
        // The prompt is the same for each answer, because it is written from the default before
        // the answer is read.
        EXPECT_EQ(console, "Desired hole-to-hole spacing [0.1] ? ") << "answer \"" << r.line << '"';
        // An exact comparison works here: the default is passed on as the same double, and the
        // typed numbers read as the same doubles as the literals in the rows.
        EXPECT_EQ(spacing, r.stored) << "answer \"" << r.line << "\": " << r.reason;
        EXPECT_EQ(unread_input(), expected_unread(r.line)) << "answer \"" << r.line << '"';
    }
    // Needed once after the last row, as each feed_stdin in the loop supplies a row's whole input.
    support::end_stdin();
}

// Every type code: the prompt shown, the value stored, one line consumed.
TEST(Vin, EveryTypeCode)
{
    for (const AskCase& c : ASK_CASES) {
        const Outcome o = asked_any(c);
        // conv is wrapped in a std::string because two C strings cannot be joined with +.
        const std::string row = "conv \"" + std::string(c.conv) + "\", answer \"" + c.line + "\": " + c.reason;
        // Compares the entire output, so an extra blank, a missing unit or an unexpected error
        // line fails the row even when the stored value is right.
        EXPECT_EQ(o.console, c.prompt) << row;
        EXPECT_EQ(o.stored, c.stored) << row;
        // Checked even for rejected answers such as "abc\n": the line has to be consumed although
        // the default is kept.
        EXPECT_EQ(o.unread, expected_unread(c.line)) << row;
    }
    support::end_stdin();
}

// A string is its own default; the units are never shown.
TEST(Vin, Strings)
{
    // The 60 characters are all different, so a cut at the wrong place or a piece stored twice
    // changes the result visibly.
    const std::string l60 = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWX";
    // Five times the size of the variable: the rest of such a line must be thrown away too, or the
    // next call would take it as its answer.
    const std::string l200(200, 'w');
    // clang-format off
    struct Row { std::string line; const char* units; std::string stored; const char* reason; };
    // line is a std::string, unlike in AskCase, because one row contains a NUL. Its s suffix keeps
    // all six characters of "ab\0cd\n", where a plain C string would end after "ab".
    const Row rows[] = {
        {"\n",                   "",   "abc",             "an empty line keeps the text"},
        {"",                     "",   "abc",             "end of input keeps the text"},
        {"xyz\n",                "mm", "xyz",             "the units are not shown"},
        {"   \n",                "",   "   ",             "blanks replace the text"},
        {"hello world\n",        "",   "hello world",     "blanks inside are kept"},
        {"x\r\n",                "",   "x",               "the CR of CR LF is not kept"},
        {"a\rb\n",               "",   "a\rb",            "a CR inside the line is"},
        {"x\r",                  "",   "x\r",             "a CR at the end of input, with no LF after it, is"},
        {l60 + "\n",             "",   l60.substr(0, 39), "a 60-character line: its first 39"},
        {l200 + "\n",            "",   l200.substr(0, 39), "a line of several pieces"},
        {l60.substr(0, 39) + "\r\n", "", l60.substr(0, 39), "39 characters, then CR LF"},
        {l60.substr(0, 38) + "\r\n", "", l60.substr(0, 38), "38 characters: the CR would be the 39th"},
        {l60.substr(0, 40) + "\n", "", l60.substr(0, 39), "40 characters"},
        {"ab\0cd\n"s,            "",   "ab",              "a NUL ends the text but not the line"},
    };
    // clang-format on
    for (const Row& r : rows) {
        support::feed_stdin(with_next_line(r.line));
        // Set anew for each row, since the text is the default as well as the target: the prompt
        // expects "abc" each time.
        char text[TEXT_ROOM] = "abc";
        // The array is passed without & because it already converts to the address of its first
        // character. The numeric default 0 has no part in the result.
        const std::string console =
            support::capture_stdout([&] { vin("Name", text, "s", 0, r.units); });
        EXPECT_EQ(console, "Name [abc] ? ") << r.reason;
        // The conversion stops at the first NUL, so characters behind it are not compared.
        EXPECT_EQ(std::string(text), r.stored) << r.reason;
        // For the long rows this shows that the part beyond 39 characters was consumed and not
        // left for the next call.
        EXPECT_EQ(unread_input(), expected_unread(r.line)) << r.reason;
    }
    support::end_stdin();
}

// An unusable text reads nothing: the next call gets the line.
TEST(Vin, ErrorPathReadsNoLine)
{
    // cf gives these texts -1, -3 and -1, so both negative codes are covered.
    const char* texts[] = {"x", "h", "hl"};
    for (const char* conv : texts) {
        // Two lines, so that the second call has an answer and something remains to show it took
        // only one.
        support::feed_stdin("7\n8\n");
        // 3 differs from the default 5 and from the typed 7, so the checks can tell an untouched
        // variable from either kind of store.
        std::int16_t n = 3;
        std::string console = support::capture_stdout([&] { vin("Count", &n, conv, 5, "holes"); });
        // The label and the opening bracket are out before the text is refused. The default, the
        // units "holes" and the question mark must not follow.
        EXPECT_EQ(console, "Count [cf ERROR\nVIN ERROR\n") << "conv \"" << conv << '"';
        EXPECT_EQ(n, 3) << "conv \"" << conv << "\": the variable is unchanged";

        // The same variable and the same stdin are used again without a new feed: this call can
        // get 7 only if the refused one left the first line alone.
        console = support::capture_stdout([&] { vin("Count", &n, "d", 5, ""); });
        EXPECT_EQ(console, "Count [5] ? ");
        EXPECT_EQ(n, 7) << "conv \"" << conv << "\": the next call reads the first line";
        EXPECT_EQ(unread_input(), "8\n") << "conv \"" << conv << '"';
    }
    support::end_stdin();
}

// Two prompts on two lines: each takes its own.
TEST(Vin, OneLinePerCall)
{
    // Both answers are fed before the first call. If that call left its line feed behind, the
    // second would see an empty line and keep its default 0.
    support::feed_stdin("1.5\n2.5\n");
    double a = 0;
    float b = 0;
    // One capture around both calls also checks that no newline is written between the prompts.
    const std::string console = support::capture_stdout([&] {
        vin("A", &a, "lf", 0, "");
        vin("B", &b, "f", 0, "");
    });
    EXPECT_EQ(console, "A [0] ? B [0] ? ");
    EXPECT_EQ(a, 1.5);
    EXPECT_EQ(b, 2.5F);
    // Nothing may remain: two calls have consumed exactly the two lines.
    EXPECT_EQ(unread_input(), "");
    support::end_stdin();
}
