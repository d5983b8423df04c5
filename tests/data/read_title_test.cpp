// The part's title from the data file beside the report.
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "data/data.h"
#include "support.h"

namespace {

using support::write_file;

using namespace std::string_literals;

class ReadTitle : public support::TempDirTest {};

// The title expected from one data file; an empty title stands for none found.
struct TitleCase {
    // A std::string so that a NUL can stand inside: the s suffix keeps the bytes behind it, where
    // a plain literal would be cut at "A".
    std::string data;       // ZOLT.DAT's bytes
    const char* title;
    const char* why;
};

// clang-format off
const TitleCase TITLE_CASES[] = {
    {"PUMP HOUSING COVER\nsecond line\nSTARTOFDATA\n0.5\n", "PUMP HOUSING COVER", "the first line"},
    {"\n   \n\t\n  FLANGE 12  \nSTARTOFDATA\n", "FLANGE 12", "blank lines before it; blanks trimmed"},
    {"FLANGE 12\r\nSTARTOFDATA\r\n", "FLANGE 12", "CR LF"},
    {"STARTOFDATA\n0.5\nENDOFDATA\nNOTES\n", "", "no free text before the marker"},
    {"\n  STARTOFDATA  \nTITLE AFTER\n", "", "the marker first, whatever blanks are around it"},
    {"ring STARTOFDATA here\n0.5\n", "", "a line that holds the marker is the marker"},
    {"A\0B\nSTARTOFDATA\n"s, "A", "a NUL ends a line's text"},
    {std::string(1, '\0') + "hidden\nSHOWN\n", "SHOWN", "a line whose text is empty before its NUL is blank"},
    {"\x1a" "TITLE\n", "", "a byte 26 ends the file"},
    {"TITLE", "TITLE", "a last line without a line end"},
    {"", "", "an empty file"},
    {std::string(70000, ' ') + "LATE\n", "", "nothing within the first 64 KiB"},
    {std::string(65000, '\n') + "IN TIME\n", "IN TIME", "within the first 64 KiB"},
};
// clang-format on

TEST_F(ReadTitle, FirstLineOfTheFreeText)
{
    for (const TitleCase& c : TITLE_CASES) {
        write_file("ZOLT.DAT", c.data);
        // The argument is the report's name, and no such report is written here: read_title takes
        // the folder from it and reads ZOLT.DAT there.
        EXPECT_EQ(data::read_title("ZOLT.OUT").text, c.title) << c.why;
    }
}

TEST_F(ReadTitle, TheDataFileBesideTheReport)
{
    std::filesystem::create_directories("flange/deep");
    write_file("flange/ZOLT.DAT", "FLANGE\nSTARTOFDATA\n");
    write_file("ZOLT.DAT", "HERE\nSTARTOFDATA\n");
    EXPECT_EQ(data::read_title("flange/ZOLT.OUT").text, "FLANGE");
    // flange/ZOLT.DAT and the one in the current directory both exist by now, so the empty title
    // shows that neither the parent folder nor the current one is tried instead.
    EXPECT_EQ(data::read_title("flange/deep/r.out").text, "") << "no data file in that folder";
    EXPECT_EQ(data::read_title("r.out").text, "HERE") << "any report's name";
    EXPECT_EQ(data::read_title("./r.out").text, "HERE");
}

// An entry of the right name that is no regular file gives an empty title, the same as a missing
// one.
TEST_F(ReadTitle, OnlyARegularFileIsRead)
{
    // a folder, and a FIFO that nobody writes: opening it to read would wait
    // for ever
    std::filesystem::create_directories("folder/ZOLT.DAT");
    EXPECT_EQ(data::read_title("folder/ZOLT.OUT").text, "");
    std::filesystem::create_directories("fifo");
    ASSERT_EQ(mkfifo("fifo/ZOLT.DAT", 0600), 0);
    // A read_title that opened the FIFO would hang the test here instead of failing it.
    EXPECT_EQ(data::read_title("fifo/ZOLT.OUT").text, "");
    std::filesystem::create_directories("link");
    write_file("target.dat", "LINKED\n");
    // A relative target is resolved from the link's own folder, so ../target.dat is the file
    // written just above.
    std::filesystem::create_symlink("../target.dat", "link/ZOLT.DAT");
    EXPECT_EQ(data::read_title("link/ZOLT.OUT").text, "LINKED") << "a link to a file is that file";
}

}  // namespace
