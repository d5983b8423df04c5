#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/data.h"
#include "support.h"

namespace {

using support::capture_stdout;

struct ReadCase {
    std::string file;               // the bytes of ZOLT.DAT
    int status;
    std::vector<double> values;     // the hole table afterwards
    const char* console;
    const char* why;
};

std::string lines_of(int n, const char* text)
{
    std::string s;
    for (int i = 0; i < n; i++)
        s += text;
    return s;
}

const std::string S = "STARTOFDATA\n";
const std::string LONG_COMMENT = ";" + std::string(79, '-') + std::string(17, ' ') + "4.5\n";
const std::string LONG_WORDS = ";" + std::string(79, '-') + "words and 4.5\n";

const std::vector<ReadCase> READ_CASES = {
    // markers
    {"", 0, {}, "", "an empty file"},
    {"1\n2\n", 0, {}, "", "no start marker: all free text"},
    {"title\n7\nENDOFDATA\n" + S + "1\n", 0, {1}, "", "values and an end marker ahead of the start are free text"},
    {S + "1\n" + S + "2\n", 0, {1, 2}, "", "a second start marker gives no value"},
    {S + "1\nENDOFDATA\n2\n", 0, {1}, "", "the end marker ends the reading"},
    {S + "1\n; the ENDOFDATA\n2\n", 0, {1}, "", "a comment holding the end marker ends the section"},
    {S + "1\n3 STARTOFDATA\n2\n", 0, {1, 2}, "", "a data line holding the start marker gives no value"},
    {S + "x STARTOFDATAENDOFDATA\n1\n", 0, {1}, "", "both markers: the start test comes first"},
    {"startofdata\n1\n" + S + "2\n", 0, {2}, "", "markers are case-sensitive"},
    {"notes\n  STARTOFDATA here\n5\n", 0, {5}, "", "a marker anywhere in the line"},
    {S + "1\n2", 0, {1, 2}, "", "no end marker and no last line feed"},
    // comments and fields
    {S + "\n   \n; 9\n  ;9\n1\n", 0, {1}, "", "blank lines and comments, also indented"},
    {S + ",3.5\n;;,\n", 0, {3.5}, "", "a leading comma is skipped; a leading semicolon is a comment"},
    {S + ",;,\n", 0, {0}, "", "a line of separators only gives 0"},
    {S + "word\n+\n-.\n", 0, {0, 0, 0}, "", "no number: 0 without a message"},
    {S + "2.5\tremark\n3.5;remark\n4.5,remark\n", 0, {2.5, 3.5, 4.5}, "", "tab, semicolon and comma end the field"},
    {S + "6.25 mm drill\n", 0, {6.25}, "", "a space is no separator, the conversion stops there"},
    {S + ", \t5\n", 0, {0}, "", "the first field is the blank between comma and tab"},
    // the number grammar
    {S + "1.5D-1\n1.5d1\n2E2\n2e+2\n", 0, {0.15, 15, 200, 200}, "", "exponent letters e, E, d, D"},
    {S + ".5\n5.\n-3\n+4\n", 0, {0.5, 5, -3, 4}, "", "point first or last, signs"},
    {S + "1e\n1e+\n2ex\n", 0, {1, 1, 2}, "", "an exponent letter without digits is not read"},
    {S + "0x10\ninf\nnan\n1,5\n", 0, {0, 0, 0, 1}, "", "no hexadecimal, no inf or nan, no locale comma"},
    {S + "0.1\n", 0, {0.1}, "", "the correctly rounded double"},
    {S + "1e-400\n4.9e-324\n", 0, {0, 4.9e-324}, "", "underflow reads as its rounded result, silently"},
    // text-file reading
    {S + "1\r\n2\r\nENDOFDATA\r\n3\r\n", 0, {1, 2}, "", "CR LF lines read like LF lines"},
    {S + "1\r2\n", 0, {1}, "", "a lone carriage return stays in the line and stops the number"},
    // clang-format off
    {S + "1\n2\x1a" "3\n4\n", 0, {1, 2}, "", "byte 26 ends the file"},
    {S + "1\n2\r\x1a", 0, {1, 2}, "", "byte 26 after a carriage return"},
    {S + std::string("5\0" "7\n", 4) + "8\n", 0, {5, 8}, "", "a NUL ends its piece's text only"},
    {S + std::string("\0" "7\n", 3) + "8\n", 0, {8}, "", "a NUL first makes an empty piece"},
    // clang-format on
    // pieces of long lines
    {S + std::string(80, ';') + "\n1\n", 0, {1}, "", "a line of exactly 80: the line feed alone is the second piece"},
    {S + LONG_COMMENT, 0, {4.5}, "", "a 100-character comment gives a value from its last 20"},
    {S + LONG_WORDS, 0, {0}, "", "... or 0 when those begin with a word"},
    {S + std::string(78, ' ') + "92\n", 0, {92}, "", "80 characters: cut after the 80th, not inside"},
    {S + std::string(79, ' ') + "92\n", 0, {9, 2}, "", "81 characters: the 81st starts a piece of its own"},
    {S + std::string(78, ';') + "\r\n7\n", 0, {7}, "", "CR LF counts as one character of the piece"},
    // the 100-value limit
    {S + lines_of(100, "1.25\n"), 0, std::vector<double>(100, 1.25), "", "exactly 100 values"},
    {S + lines_of(100, "1.25\n") + "ENDOFDATA\n2\n", 0, std::vector<double>(100, 1.25), "", "a 101st after the end marker is never read"},
    {S + lines_of(100, "1.25\n") + "; note\n\n", 0, std::vector<double>(100, 1.25), "", "comments after the 100th count for nothing"},
    {S + lines_of(100, "1.25\n") + "word\n", 1, std::vector<double>(100, 1.25), "More than maximum (100) reals in data file\n", "101 values: no bell"},
    // values out of range
    {S + "1\n\n1e309\n", 1, {1}, "VALUE OUT OF RANGE IN DATA FILE: ZOLT.DAT, LINE 4\n\a", "the physical line number"},
    {S + std::string(80, ';') + "-2D999\n", 1, {}, "VALUE OUT OF RANGE IN DATA FILE: ZOLT.DAT, LINE 2\n\a", "a piece of a long line reports its line"},
};

class ReadData : public support::TempDirTest {};

TEST_F(ReadData, FixtureTable)
{
    for (const ReadCase& c : READ_CASES) {
        write_file("ZOLT.DAT", c.file);
        data::nholes = 0;
        for (double& d : data::holedia)
            d = -99.0;
        std::int8_t status = -1;
        const std::string out = capture_stdout([&] { status = data::read_data(); });
        EXPECT_EQ(status, c.status) << c.why;
        EXPECT_EQ(out, c.console) << c.why;
        ASSERT_EQ(data::nholes, static_cast<int>(c.values.size())) << c.why;
        for (std::size_t i = 0; i < c.values.size(); i++)
            EXPECT_EQ(data::holedia[i], c.values[i]) << c.why << ", value " << i;
        if (data::nholes < data::MAX_HOLES) {
            EXPECT_EQ(data::holedia[data::nholes], -99.0) << c.why << ": nothing written behind";
        }
        // only the too-many failure leaves the file for the run's close
        EXPECT_EQ(data::datafile != nullptr, c.status == 1 && c.console[0] == 'M') << c.why;
        if (data::datafile != nullptr) {
            std::fclose(data::datafile);
            data::datafile = nullptr;
        }
    }
}

TEST_F(ReadData, MissingFileLeavesTableAlone)
{
    data::nholes = 3;
    std::int8_t status = -1;
    const std::string out = capture_stdout([&] { status = data::read_data(); });
    EXPECT_EQ(status, data::READ_FAIL);
    EXPECT_EQ(out, "FAILED TO OPEN DATA FILE: ZOLT.DAT\n\a");
    EXPECT_EQ(data::nholes, 3);
    EXPECT_EQ(data::datafile, nullptr);
}

TEST_F(ReadData, DirectoryIsAReadError)
{
    std::filesystem::create_directory(dir / "ZOLT.DAT");
    std::int8_t status = -1;
    const std::string out = capture_stdout([&] { status = data::read_data(); });
    EXPECT_EQ(status, data::READ_FAIL);
    EXPECT_EQ(out, "FAILED TO READ DATA FILE: ZOLT.DAT\n\a");
    EXPECT_EQ(data::datafile, nullptr);
}

}  // namespace
