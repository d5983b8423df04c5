// Whole runs on inputs too large to keep as golden files: they must end as
// the small ring they hide ends.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support.h"

namespace {

constexpr std::size_t COMMENT_LINES = 400000;   // some 25 MB of comments
constexpr std::size_t BLANK_LINE = 8 << 20;     // one line of 8 MiB blanks

class Hostile : public support::TempDirTest {};

const std::filesystem::path EIGHT_HOLES = std::filesystem::path(ZOLT_GOLDEN_DIR) / "eight_holes";

TEST_F(Hostile, MegabytesOfCommentsAroundEightHoles)
{
    std::string dat = "A title\nSTARTOFDATA\n";
    const std::string comment = "; " + std::string(60, '=') + "\n";
    dat.reserve(COMMENT_LINES * comment.size() + BLANK_LINE + 100);
    for (std::size_t i = 0; i < COMMENT_LINES; i++)
        dat += comment;
    dat += std::string(BLANK_LINE, ' ') + "\n";      // 100,000 pieces, every one empty
    for (int i = 0; i < 8; i++)
        dat += "0.5\n";
    write_file("ZOLT.DAT", dat);

    const runner::run_result r = runner::run_zolt(dir, runner::read_bytes(EIGHT_HOLES / "answers.txt"));
    EXPECT_EQ(r.console, runner::read_bytes(EIGHT_HOLES / "console.txt"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file("ZOLT.OUT"), runner::read_bytes(EIGHT_HOLES / "after" / "ZOLT.OUT"));
}

TEST_F(Hostile, LongLineOfWordsIsTooManyValues)
{
    // 8,081 characters: 101 pieces of 80 and more, each a data line of value 0
    write_file("ZOLT.DAT", "STARTOFDATA\n" + std::string(8081, 'w') + "\n");
    const runner::run_result r = runner::run_zolt(dir, "");
    EXPECT_EQ(r.console, "More than maximum (100) reals in data file\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "ZOLT.OUT"));
}

TEST_F(Hostile, AnswersOfMegabytesTakeOneLineEach)
{
    // each answer line is read whole and only its first 39 characters count:
    // a spacing of 0.1 (then blanks) and a diameter of 2.999... (37 nines)
    write_file("ZOLT.DAT", "STARTOFDATA\n1\n1\n");
    const std::string input = "0.1" + std::string(1 << 20, ' ') + "9\n" + "2." + std::string(1 << 20, '9') + "\n";
    const runner::run_result r = runner::run_zolt(dir, input);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.console.find("For a bcd = 3.0000, the hole-to-hole spacing will be"), std::string::npos) << r.console;
}

}  // namespace
