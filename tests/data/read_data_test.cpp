/*
 * Checks data::read_data by what it returns and what it leaves in the hole table. A table of input
 * texts goes through one loop: the row's bytes are written to ZOLT.DAT, read back with standard
 * output captured, and the status, line number and values compared with the row. Further tests
 * feed it a device without end, files on both sides of a size limit, a missing file and a
 * directory. The files go by relative names, so the tests count on the fixture for a current
 * directory of their own.
 */
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <gtest/gtest.h>

#include "data/data.h"
#include "support.h"

namespace {

using support::write_file;

using support::capture_stdout;

using data::read;

// One input and what read_data must make of it. The values are compared for ok and too_many alone;
// with another status the loop moves on before it looks at the table.
struct ReadCase {
    // A std::string because some rows hold NUL bytes, which need an explicit length. Their
    // literals are split after \0 and \x1a, since a digit right behind would be taken into the
    // escape: "\07" is one byte, "\0" "7" two.
    std::string file;               // the bytes of ZOLT.DAT
    read status;
    std::vector<double> values;     // the hole table afterwards
    // Counted from 1 over physical lines, blank lines and comments included. A line that is too
    // long gives its number here as well; rows with other statuses expect 0.
    long line;                      // where a value out of range stands
    const char* why;
};

// The text must bring its own line feed, as nothing is put between the copies. An n of 0 gives an
// empty string.
std::string lines_of(int n, const char* text)
{
    std::string s;
    for (int i = 0; i < n; i++)
        s += text;
    return s;
}

const std::string S = "STARTOFDATA\n";
// 1 + 79 characters fill 80 columns, then 17 blanks and "4.5" make 100. A reader that cut lines at
// 80 would find the blanks and 4.5 as a line of their own and take a value from it.
const std::string LONG_COMMENT = ";" + std::string(79, '-') + std::string(17, ' ') + "4.5\n";
const std::string LONG_WORDS = ";" + std::string(79, '-') + "words and 4.5\n";
// 87 characters, of which the first 80 end behind "4762". Cut there, the rest, "sheet 2", would
// count as another data line and add a 0 to the table.
const std::string REMARK = "13.5 ; M12 socket head cap screw, clearance, counterbored 20 deep, per ISO 4762 sheet 2";
constexpr std::size_t MAX_LINE = 1048576;           // characters of a line, its line end not counted

// Returns a data line of n characters: 2.5, a comma and a remark.
std::string padded(std::size_t n)
{
    // "2.5," is 4 characters, so n must be at least 4: below that the unsigned n - 4 wraps to a
    // huge length. For n = 80 the remark is 76 characters.
    return "2.5," + std::string(n - 4, 'x');
}

// clang-format off
const std::vector<ReadCase> READ_CASES = {
    // markers
    {"", read::ok, {}, 0, "an empty file"},
    {"1\n2\n", read::ok, {}, 0, "no start marker: all free text"},
    {"title\n7\nENDOFDATA\n" + S + "1\n", read::ok, {1}, 0, "values and an end marker ahead of the start are free text"},
    {S + "1\n" + S + "2\n", read::ok, {1, 2}, 0, "a second start marker gives no value"},
    {S + "1\nENDOFDATA\n2\n", read::ok, {1}, 0, "the end marker ends the reading"},
    {S + "1\n; the ENDOFDATA\n2\n", read::ok, {1}, 0, "a comment holding the end marker ends the section"},
    {S + "1\n3 STARTOFDATA\n2\n", read::ok, {1, 2}, 0, "a data line holding the start marker gives no value"},
    {S + "x STARTOFDATAENDOFDATA\n1\n", read::ok, {1}, 0, "both markers: the start test comes first"},
    {"startofdata\n1\n" + S + "2\n", read::ok, {2}, 0, "markers are case-sensitive"},
    {"notes\n  STARTOFDATA here\n5\n", read::ok, {5}, 0, "a marker anywhere in the line"},
    {S + "1\n2", read::ok, {1, 2}, 0, "no end marker and no last line feed"},
    // comments and fields
    {S + "\n   \n; 9\n  ;9\n1\n", read::ok, {1}, 0, "blank lines and comments, also indented"},
    {S + ",3.5\n;;,\n", read::ok, {3.5}, 0, "a leading comma is skipped; a leading semicolon is a comment"},
    {S + ",;,\n", read::ok, {0}, 0, "a line of separators only gives 0"},
    {S + "word\n+\n-.\n", read::ok, {0, 0, 0}, 0, "no number: 0 without a message"},
    {S + "2.5\tremark\n3.5;remark\n4.5,remark\n", read::ok, {2.5, 3.5, 4.5}, 0, "tab, semicolon and comma end the field"},
    {S + "6.25 mm drill\n", read::ok, {6.25}, 0, "a space is no separator, the conversion stops there"},
    {S + ", \t5\n", read::ok, {0}, 0, "the first field is the blank between comma and tab"},
    // the number grammar
    {S + "1.5D-1\n1.5d1\n2E2\n2e+2\n", read::ok, {0.15, 15, 200, 200}, 0, "exponent letters e, E, d, D"},
    {S + ".5\n5.\n-3\n+4\n", read::ok, {0.5, 5, -3, 4}, 0, "point first or last, signs"},
    {S + "1e\n1e+\n2ex\n", read::ok, {1, 1, 2}, 0, "an exponent letter without digits is not read"},
    {S + "0x10\ninf\nnan\n1,5\n", read::ok, {0, 0, 0, 1}, 0, "no hexadecimal, no inf or nan, no locale comma"},
    {S + "0.1\n", read::ok, {0.1}, 0, "the correctly rounded double"},
    {S + "1e-400\n4.9e-324\n", read::ok, {0, 4.9e-324}, 0, "underflow reads as its rounded result, silently"},
    // text-file reading
    {S + "1\r\n2\r\nENDOFDATA\r\n3\r\n", read::ok, {1, 2}, 0, "CR LF lines read like LF lines"},
    {S + "1\r2\n", read::ok, {1}, 0, "a lone carriage return stays in the line and stops the number"},
    {S + "1\n2\x1a" "3\n4\n", read::ok, {1, 2}, 0, "byte 26 ends the file"},
    {S + "1\n2\r\x1a", read::ok, {1, 2}, 0, "byte 26 after a carriage return"},
    {S + std::string("5\0" "7\n", 4) + "8\n", read::ok, {5, 8}, 0, "a NUL ends its piece's text only"},
    {S + std::string("\0" "7\n", 3) + "8\n", read::ok, {8}, 0, "a NUL first makes an empty piece"},
    // a long line is one line
    {S + std::string(80, ';') + "\n1\n", read::ok, {1}, 0, "a comment of exactly 80"},
    {S + LONG_COMMENT, read::ok, {}, 0, "a 100-character comment gives no value, whatever its tail"},
    {S + LONG_WORDS, read::ok, {}, 0, "... nor when its tail begins with a word"},
    {S + ";" + std::string(999, '-') + "\n;" + std::string(99999, '-') + "\n", read::ok, {}, 0,
     "comments of 1,000 and 100,000 characters"},
    {S + REMARK + "\n", read::ok, {13.5}, 0, "a data line with a long remark gives its value alone"},
    {S + "2\n;" + std::string(90, '-') + " ENDOFDATA\n3\n", read::ok, {2}, 0, "an end marker beyond column 80 counts"},
    {";" + std::string(90, '-') + " STARTOFDATA\n4\n", read::ok, {4}, 0, "a start marker beyond column 80 counts"},
    {S + padded(79) + "\n" + padded(80) + "\n" + padded(81) + "\n", read::ok, {2.5, 2.5, 2.5}, 0,
     "value lines of 79, 80 and 81 characters"},
    {S + std::string(79, ' ') + "92\n", read::ok, {92}, 0, "81 characters: the value is not cut"},
    {S + std::string(78, ';') + "\r\n7\n", read::ok, {7}, 0, "CR LF ends a line"},
    {S + padded(MAX_LINE) + "\r\n1\n", read::ok, {2.5, 1}, 0, "a line of exactly 1,048,576 characters is read"},
    {S + "1\n" + padded(MAX_LINE + 1) + "\n", read::line_too_long, {}, 3, "one more is refused, with its line"},
    {S + std::string(MAX_LINE + 1, ';'), read::line_too_long, {}, 2, "... also as the last line, without a line end"},
    {S + "1\n" + padded(200), read::ok, {1, 2.5}, 0, "a long last line without a line end"},
    {S + ";" + std::string(200, '-') + "\n1e999\n", read::out_of_range, {}, 3,
     "the range message counts a long line once"},
    {"title\n" + std::string(MAX_LINE + 1, ' ') + "\n" + S + "1\n", read::line_too_long, {}, 2,
     "free text is read too: a long line before the start marker"},
    {S + "1\nENDOFDATA\n" + std::string(MAX_LINE + 1, ' '), read::ok, {1}, 0,
     "after the end marker nothing more is read"},
    // the 100-value limit
    {S + lines_of(100, "1.25\n"), read::ok, std::vector<double>(100, 1.25), 0, "exactly 100 values"},
    {S + lines_of(100, "1.25\n") + "ENDOFDATA\n2\n", read::ok, std::vector<double>(100, 1.25), 0, "a 101st after the end marker is never read"},
    {S + lines_of(100, "1.25\n") + "; note\n\n", read::ok, std::vector<double>(100, 1.25), 0, "comments after the 100th count for nothing"},
    {S + lines_of(100, "1.25\n") + "word\n", read::too_many, std::vector<double>(100, 1.25), 0, "101 values: the first 100 are kept"},
    // values out of range
    {S + "1\n\n1e309\n", read::out_of_range, {1}, 4, "the physical line number"},
    {S + std::string(80, ' ') + "-2D999\n", read::out_of_range, {}, 2, "a long line reports its line"},
};
// clang-format on

class ReadData : public support::TempDirTest {};

TEST_F(ReadData, FixtureTable)
{
    for (const ReadCase& c : READ_CASES) {
        write_file("ZOLT.DAT", c.file);
        data::ring holes;
        // Fills the table with a number that no row expects, so that a slot the reader wrote can
        // be told from one it left alone.
        for (double& d : holes.d)
            d = -99.0;
        data::read_result got = {};
        // The status comes out through the captured reference, as the return value of
        // capture_stdout is the printed text.
        const std::string out = capture_stdout([&] { got = data::read_data("ZOLT.DAT", &holes); });
        EXPECT_EQ(got.status, c.status) << c.why;
        EXPECT_EQ(got.line, c.line) << c.why;
        EXPECT_EQ(out, "") << c.why << ": the reader prints nothing";
        // too_many stays in, because the values before the limit must still be in the table. For
        // the other failures the contents are not laid down here.
        if (got.status != data::read::ok && got.status != data::read::too_many)
            continue;
        // An ASSERT, since the loop below indexes the table by the expected count. A mismatch ends
        // the whole test, the later rows with it.
        ASSERT_EQ(holes.n, static_cast<int>(c.values.size())) << c.why;
        // Compared exactly, without a tolerance: 1.5D-1 has to give the very double that the
        // literal 0.15 gives.
        for (std::size_t i = 0; i < c.values.size(); i++)
            EXPECT_EQ(holes.d[i], c.values[i]) << c.why << ", value " << i;
        // With 100 values the table is full and has no slot behind the last one to look at.
        if (holes.n < data::MAX_HOLES) {
            EXPECT_EQ(holes.d[holes.n], -99.0) << c.why << ": nothing written behind";
        }
    }
}

// Returns how long f took, in seconds, and prints it: a figure to read, not
// to fail on.
double seconds_of(const char* what, const std::function<void()>& f)
{
    // A steady clock does not jump when the time of day is set, so the difference is a true
    // duration.
    const auto start = std::chrono::steady_clock::now();
    f();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("[ measure  ] %s: %.3f s\n", what, took.count());
    return took.count();
}

// Making a device node takes privileges on Linux, so the ASSERT on mknod fails for an ordinary
// user.
TEST_F(ReadData, EndlessOrHugeFilesAreRefused)
{
    // a node of the zero device made here, and 65 MiB of free text
    ASSERT_EQ(mknod("zero", S_IFCHR | 0666, makedev(1, 5)), 0) << std::strerror(errno);
    data::ring holes;
    data::read_result got = {};
    seconds_of("the zero device", [&] { got = data::read_data("zero", &holes); });
    EXPECT_EQ(got.status, read::line_too_long);
    EXPECT_EQ(got.line, 1);

    // 2 + 62 + 1 = 65 bytes a line, so 65 MiB is exactly 1,048,576 of them. No line comes near the
    // length limit, which leaves the size of the file as the reason to refuse it.
    const std::string line = "; " + std::string(62, '-') + "\n";
    std::string big;
    big.reserve(65u << 20);
    while (big.size() < (65u << 20))
        big += line;
    write_file("ZOLT.DAT", big + S + "1\n");
    seconds_of("65 MiB of free text", [&] { got = data::read_data("ZOLT.DAT", &holes); });
    EXPECT_EQ(got.status, read::too_large);

    // 64 MiB exactly is read to its end
    big.resize(64u << 20);
    // Overwrites the last 14 bytes with 14 others, so the size stays at 64 MiB. The line feed in
    // front ends the comment line that resize cut, and the marker gets a line to itself.
    big.replace(big.size() - S.size() - 2, S.size() + 2, "\n" + S + "1");
    write_file("ZOLT.DAT", big);
    got = data::read_data("ZOLT.DAT", &holes);
    EXPECT_EQ(got.status, read::ok);
    // The value is the last byte of the file, so a count of 1 shows that the reading went to the
    // very end.
    EXPECT_EQ(holes.n, 1);
}

TEST_F(ReadData, MissingFileCannotBeOpened)
{
    data::ring holes = {};
    EXPECT_EQ(data::read_data("ZOLT.DAT", &holes).status, data::read::cannot_open);
}

TEST_F(ReadData, DirectoryIsAReadError)
{
    // On Linux a directory can be opened for reading and fails at the first read, hence
    // cannot_read below and not cannot_open.
    std::filesystem::create_directory(dir / "ZOLT.DAT");
    data::ring holes = {};
    EXPECT_EQ(data::read_data("ZOLT.DAT", &holes).status, data::read::cannot_read);
}

}  // namespace
