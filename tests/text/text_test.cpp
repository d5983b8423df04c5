// The ways a failure is said: lines under the program's name, names shown
// on one line, a file and line, and text printed into a string.
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "support.h"
#include "text/text.h"

namespace {

constexpr const char* PROG = "zolt-try";

TEST(Say, UnderTheProgramsName)
{
    EXPECT_EQ(support::capture_stderr([] { text::warn(PROG, "hole %d is %s", 3, "small"); }),
              "zolt-try: warning: hole 3 is small\n");
    EXPECT_EQ(support::capture_stderr([] { EXPECT_FALSE(text::fail(PROG, "no hole to drill")); }),
              "zolt-try: no hole to drill\n");
}

TEST(Shown, OneLineWhateverTheNameHolds)
{
    // clang-format off
    const struct { const char* name; const char* shown; const char* why; } rows[] = {
        {"plain", "plain", "as it is"},
        {"", "", "nothing"},
        {"a\nb\tc\rd", "a\\nb\\tc\\rd", "the usual escapes"},
        {"\x01\x1f\x7f", "\\x01\\x1f\\x7f", "other control characters in hex"},
        {"\x1b[31mred", "\\x1b[31mred", "an escape sequence is not live"},
        {"pi\xc3\xa8" "ce", "pi\xc3\xa8" "ce", "UTF-8 as it is"},
        {"'\\\"", "'\\\"", "quotes and backslashes as they are"},
    };
    // clang-format on
    for (const auto& row : rows)
        EXPECT_EQ(text::shown(row.name), row.shown) << row.why;
}

TEST(At, NameShownThenLine)
{
    EXPECT_EQ(text::at("ZOLT.OUT", 7), "ZOLT.OUT:7");
    EXPECT_EQ(text::at("a\nb", 12), "a\\nb:12") << "the name on one line";
}

TEST(Format, WholeTextHoweverLong)
{
    const std::string wide(1000, 'x');      // longer than any buffer a caller might guess
    // clang-format off
    const struct { std::string got; std::string want; const char* why; } rows[] = {
        {text::format("%s", ""), "", "nothing to print"},
        {text::format("hole %d of %.4f", 3, 12.5), "hole 3 of 12.5000", "numbers as printf prints them"},
        {text::format("%s!", wide.c_str()), wide + "!", "a thousand characters and one, none cut"},
        {text::format("%0*d", 500, 7), std::string(499, '0') + "7", "a width given as an argument"},
        {text::format("%ld", LONG_MIN), std::to_string(LONG_MIN), "the widest integer"},
    };
    // clang-format on
    for (const auto& row : rows)
        EXPECT_EQ(row.got, row.want) << row.why;
}

}  // namespace
