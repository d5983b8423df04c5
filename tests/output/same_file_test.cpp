// Two names of one file, or of none yet.
#include <filesystem>

#include <gtest/gtest.h>

#include "output/output.h"
#include "support.h"

namespace {

using support::write_file;

// Gives the test a temp folder of its own, where the relative names in the rows are looked up.
class SameFile : public support::TempDirTest {};

TEST_F(SameFile, NamesOfOneFile)
{
    // new.svg and sub/ZOLT.OUT are deliberately never made: the rows that use them cover a pair
    // with one file missing and a pair with both missing.
    write_file("ZOLT.OUT", "report");
    write_file("other.svg", "drawing");
    std::filesystem::create_hard_link("ZOLT.OUT", "twin.svg");
    std::filesystem::create_symlink("ZOLT.OUT", "link.svg");
    // Has to exist for "sub/../ZOLT.OUT" to lead anywhere, since the system looks up sub before it
    // goes back by "..".
    std::filesystem::create_directory("sub");
    // clang-format off
    const struct { const char* a; const char* b; bool same; const char* why; } rows[] = {
        {"ZOLT.OUT", "ZOLT.OUT", true, "one name twice"},
        {"ZOLT.OUT", "./ZOLT.OUT", true, "the same path, written otherwise"},
        {"ZOLT.OUT", "sub/../ZOLT.OUT", true, "through a folder and back"},
        {"ZOLT.OUT", "twin.svg", true, "a hard link is the same file"},
        {"ZOLT.OUT", "link.svg", true, "a symbolic link leads to it"},
        {"new.svg", "./new.svg", true, "neither exists: the paths decide"},
        {"ZOLT.OUT", "other.svg", false, "two files"},
        {"ZOLT.OUT", "new.svg", false, "the output does not exist yet"},
        {"sub/ZOLT.OUT", "ZOLT.OUT", false, "same name, other folder"},
    };
    // clang-format on
    for (const auto& row : rows)
        EXPECT_EQ(output::same_file(row.a, row.b), row.same) << row.a << " and " << row.b << ": " << row.why;
}

}  // namespace
