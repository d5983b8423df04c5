// Whole runs on inputs too large to keep as golden files: they must end as
// the small ring they hide ends.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <gtest/gtest.h>

#include "support.h"

namespace {

using support::read_file;
using support::write_file;

constexpr std::size_t COMMENT_LINES = 400000;   // some 25 MB of comments
constexpr std::size_t BLANK_LINE = 1 << 20;     // the longest line read: 1 MiB of blanks

class Hostile : public support::TempDirTest {};

const std::filesystem::path EIGHT_HOLES = std::filesystem::path(ZOLT_GOLDEN_DIR) / "eight_holes";

TEST_F(Hostile, MegabytesOfCommentsAroundEightHoles)
{
    std::string dat = "A title\nSTARTOFDATA\n";
    const std::string comment = "; " + std::string(60, '=') + "\n";
    dat.reserve(COMMENT_LINES * comment.size() + BLANK_LINE + 100);
    for (std::size_t i = 0; i < COMMENT_LINES; i++)
        dat += comment;
    dat += std::string(BLANK_LINE, ' ') + "\n";
    for (int i = 0; i < 8; i++)
        dat += "0.5\n";
    write_file("ZOLT.DAT", dat);

    const support::run_result r = support::run_zolt(dir, support::read_file(EIGHT_HOLES / "answers.txt"));
    EXPECT_EQ(r.out, support::read_file(EIGHT_HOLES / "console.txt"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file("ZOLT.OUT"), support::read_file(EIGHT_HOLES / "after" / "ZOLT.OUT"));
}

TEST_F(Hostile, LongLineOfWordsIsOneHole)
{
    // 8,081 characters of a word: one data line, one value of 0
    write_file("ZOLT.DAT", "STARTOFDATA\n" + std::string(8081, 'w') + "\n1\n");
    const support::run_result r = support::run_zolt(dir, "");
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "2 hole diameters read from data file") << r.out;
}

// What each endless or huge data file gives: a device node made here, or
// bytes written here.
struct HugeCase {
    const char* why;
    unsigned dev_minor;     // a node of the memory devices (major 1), or 0 for bytes
    std::size_t bytes;      // free text lines of so many bytes
    const char* console;
};

const HugeCase HUGE_CASES[] = {
    {"the zero device: one endless line", 5, 0, "LINE TOO LONG IN DATA FILE: ZOLT.DAT, LINE 1\n\a"},
    {"65 MiB of free text", 0, 65u << 20, "DATA FILE TOO LARGE: ZOLT.DAT\n\a"},
    {"random bytes: a byte 26 soon ends the file", 9, 0, nullptr},
};

TEST_F(Hostile, EndlessOrHugeDataFilesEndTheRunAtOnce)
{
    for (const HugeCase& c : HUGE_CASES) {
        std::filesystem::remove(dir / "ZOLT.DAT");
        if (c.dev_minor != 0) {
            ASSERT_EQ(mknod("ZOLT.DAT", S_IFCHR | 0666, makedev(1, c.dev_minor)), 0) << c.why;
        } else {
            const std::string line = "; " + std::string(62, '-') + "\n";
            std::string dat;
            dat.reserve(c.bytes + line.size());
            while (dat.size() < c.bytes)
                dat += line;
            write_file("ZOLT.DAT", dat + "STARTOFDATA\n1\n");
        }
        write_file("ZOLT.OUT", "an earlier report\n");
        const auto start = std::chrono::steady_clock::now();
        const support::run_result r = support::run_zolt(dir, "");
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::printf("[ measure  ] %s: %.3f s\n", c.why, took.count());
        if (c.console != nullptr) {
            EXPECT_EQ(r.out, c.console) << c.why;
        }
        EXPECT_EQ(r.status, 1) << c.why;
        EXPECT_EQ(read_file("ZOLT.OUT"), "an earlier report\n") << c.why;
    }
}

TEST_F(Hostile, DataFileLinkedToANullDeviceHoldsNoHoles)
{
    // a node of the null device made here, reached through a link
    ASSERT_EQ(mknod("null", S_IFCHR | 0666, makedev(1, 3)), 0);
    std::filesystem::create_symlink("null", "ZOLT.DAT");
    const support::run_result r = support::run_zolt(dir, "");
    EXPECT_EQ(r.out, "0 hole diameters read from data file\n\nNO HOLE DIAMETERS IN DATA FILE: ZOLT.DAT\n\a");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(std::filesystem::is_symlink("ZOLT.DAT"));
    EXPECT_TRUE(std::filesystem::is_character_file("null"));
    EXPECT_FALSE(std::filesystem::exists("ZOLT.OUT"));
}

TEST_F(Hostile, AnswersOfMegabytesTakeOneLineEach)
{
    // each answer line is read whole and only its first 39 characters count:
    // a spacing of 0.1 (then blanks) and a diameter of 2.999... (37 nines)
    write_file("ZOLT.DAT", "STARTOFDATA\n1\n1\n");
    const std::string input = "0.1" + std::string(1 << 20, ' ') + "9\n" + "2." + std::string(1 << 20, '9') + "\n";
    const support::run_result r = support::run_zolt(dir, input);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("For a bcd = 3.0000, the hole-to-hole spacing will be"), std::string::npos) << r.out;
}

}  // namespace
