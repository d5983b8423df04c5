/*
 * Runs cf over a table of conversion texts and checks two results for each: the type code it
 * returns and what it prints. A negative code must come with the line "cf ERROR", and other codes
 * with no output. Each row carries its own reason, which the failure message repeats, so a new
 * letter rule is covered by adding a row and leaving the loop alone.
 */
#include "conio/conio.h"

#include <string>

#include "support.h"

using namespace conio;

namespace {

// Without a type letter the sum starts at -1, and "hl" gives -1 - 2 + 2 = -1 again.
constexpr int ERR_PLAIN = -1;   // no type letter, or 'h' and 'l' with none
// -1 - 2 = -3: there is more than one negative code, so an error has to be recognised by its sign.
constexpr int ERR_SHORT = -3;   // 'h' alone

struct CfCase {
    const char* text;
    int code;
    const char* reason;
};

// Every cell of the outcome table for texts without 'c' or 's', then the
// texts that show which letters count and which do not.
// clang-format off
const CfCase CF_CASES[] = {
    {"",        ERR_PLAIN, "empty text: no type letter"},
    {"h",       ERR_SHORT, "'h' alone takes two from -1"},
    {"l",       CF_STRING, "'l' alone adds two to -1"},
    {"L",       CF_STRING, "'L' counts as 'l'"},
    {"hl",      ERR_PLAIN, "'h' and 'l' cancel on no type"},
    {"d",       CF_INT,    "d"},
    {"i",       CF_INT,    "i is d"},
    {"hd",      CF_BYTE,   "'h' on d"},
    {"hi",      CF_BYTE,   "'h' on i"},
    {"ld",      CF_LONG,   "'l' on d"},
    {"li",      CF_LONG,   "'l' on i"},
    {"Ld",      CF_LONG,   "'L' on d"},
    {"hld",     CF_INT,    "'h' and 'l' cancel on d"},
    {"u",       CF_UINT,   "u"},
    {"hu",      CF_UBYTE,  "'h' on u"},
    {"lu",      CF_ULONG,  "'l' on u"},
    {"hlu",     CF_UINT,   "'h' and 'l' cancel on u"},
    {"du",      CF_UINT,   "u outranks d"},
    {"f",       CF_FLOAT,  "f"},
    {"e",       CF_FLOAT,  "e"},
    {"E",       CF_FLOAT,  "E"},
    {"F",       CF_FLOAT,  "F"},
    {"g",       CF_FLOAT,  "g"},
    {"G",       CF_FLOAT,  "G"},
    {"hf",      CF_LONG,   "'h' on a real takes two from float"},
    {"lf",      CF_DOUBLE, "'l' on a real adds one"},
    {"Lf",      CF_DOUBLE, "'L' on a real adds one"},
    {"le",      CF_DOUBLE, "le"},
    {"lg",      CF_DOUBLE, "lg"},
    {"hlf",     CF_FLOAT,  "'h' and 'l' cancel on a real"},
    {"uf",      CF_FLOAT,  "a real letter outranks u"},
    {"dg",      CF_FLOAT,  "a real letter outranks d"},
    {"c",       CF_CHAR,   "c"},
    {"s",       CF_STRING, "s"},
    {"sc",      CF_CHAR,   "c outranks s"},
    {"%8.3lf",  CF_DOUBLE, "'%', width and precision play no part"},
    {"%-10s",   CF_STRING, "'-' plays no part"},
    {"lf cm",   CF_CHAR,   "the unit's 'c' outranks every other letter"},
    {"ld s",    CF_STRING, "the unit's 's' outranks d"},
    {"d deg",   CF_FLOAT,  "the unit's 'e' and 'g' outrank d"},
    {"lf in",   CF_DOUBLE, "the unit's 'i' is overruled by f"},
    {"llf",     CF_DOUBLE, "a repeated letter counts once"},
    {"x",       ERR_PLAIN, "x is no type letter"},
    {"o",       ERR_PLAIN, "o is no type letter"},
    {"p",       ERR_PLAIN, "p is no type letter"},
    {"D",       ERR_PLAIN, "upper-case D counts for nothing"},
    {"U",       ERR_PLAIN, "upper-case U counts for nothing"},
    {"H",       ERR_PLAIN, "upper-case H counts for nothing"},
    {"lD",      CF_STRING, "with D ignored, 'l' alone remains"},
    {"%n",      ERR_PLAIN, "n is no type letter"},
};
// clang-format on

}  // namespace

// The code, and the error line exactly when the code is negative.
TEST(Cf, OutcomeTableAndLetterRules)
{
    for (const CfCase& c : CF_CASES) {
        int code = 0;
        // The lambda carries the return value out by reference, since capture_stdout hands back
        // only the printed text.
        const std::string out = support::capture_stdout([&] { code = cf(c.text); });
        // EXPECT_EQ lets the loop go on after a mismatch; the message names the text because a
        // failure's source line is the same for each row.
        EXPECT_EQ(code, c.code) << "text \"" << c.text << "\": " << c.reason;
        // The expected code, not the returned one, selects the expected output, so a wrong code
        // cannot excuse a wrong error line.
        EXPECT_EQ(out, c.code < 0 ? "cf ERROR\n" : "") << "text \"" << c.text << "\": " << c.reason;
    }
}
