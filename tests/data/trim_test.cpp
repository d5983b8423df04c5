/*
 * Runs data::trim over a table of strings, checking that it works in place and strips six
 * white-space characters from both ends.
 */
#include <string>

#include <gtest/gtest.h>

#include "data/data.h"

namespace {

struct TrimCase {
    const char* in;
    const char* out;
    const char* why;
};

const TrimCase TRIM_CASES[] = {
    {"", "", "empty stays empty"},
    {" \t \t ", "", "white space only becomes empty"},
    {"  a b  ", "a b", "an inner space is kept"},
    {"\n\v\f\r 12.5\r\n", "12.5", "all six white-space characters go"},
    {"x", "x", "a single character"},
    // clang-format off
    {"\xa0" "5\xa0", "\xa0" "5\xa0", "a byte of 128 or more is no white space"},
    {"\x1c" "7", "\x1c" "7", "control characters beside the six stay"},
    // clang-format on
};

TEST(Trim, RemovesExactlyTheSixWhiteSpaceCharacters)
{
    for (const TrimCase& c : TRIM_CASES) {
        std::string buf = c.in;
        char* p = buf.data();
        // The result must start at p itself, so text behind leading blanks has to move to the
        // front of the buffer, which is therefore a fresh copy for each row.
        EXPECT_EQ(data::trim(p), p) << c.why;
        EXPECT_STREQ(p, c.out) << c.why;
    }
}

}  // namespace
