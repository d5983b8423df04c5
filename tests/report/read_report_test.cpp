/*
 * Writes report texts to disk, good and spoiled, reads them with report::read_report and compares
 * the layout or the refusal. Many of the texts are EXAMPLE with a line or two changed, so a
 * refusal can be tied to its line number. A refused read gives a result that goes, with the file's
 * name, to report::read_message for its wording. The layouts are static and keep what the last
 * read left in them, so the tests that look at figures clear them first.
 */
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "report/report.h"
#include "support.h"

namespace {

using support::write_file;

using reporttest::EXAMPLE;

class ReadReport : public support::TempDirTest {};

std::string crlf(const std::string& text)
{
    // Each "\n" gets a "\r" ahead of it, so the text passed in must have plain line feeds, or its
    // carriage returns would be doubled.
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

TEST_F(ReadReport, TakesTheExampleAsWritten)
{
    // the same report with "\n" and with "\r\n" line ends
    // clang-format off
    const struct { std::string text; const char* why; } rows[] = {
        {EXAMPLE, "line feeds"},
        {crlf(EXAMPLE), "carriage returns and line feeds"},
    };
    // clang-format on
    for (const auto& row : rows) {
        write_file("ZOLT.OUT", row.text);
        static geometry::layout r;
        // Without this the second row would find the first row's figures still in r, and a read
        // that set nothing would match.
        r = {};
        ASSERT_EQ(report::read_report("ZOLT.OUT", &r).status, report::read::ok) << row.why;
        EXPECT_EQ(r.bcd, 100.0) << row.why;
        EXPECT_EQ(r.spacing, 91.33) << row.why;
        ASSERT_EQ(r.nholes, 3) << row.why;
        // clang-format off
        const struct { double d, x, y, angle_deg; } want[] = {
            {10.0, 50.0, 0.0, 0.0},
            {20.0, -26.4461, 42.4335, 121.9326},
            {10.0, -22.0242, -44.888, 243.8652},
        };
        // clang-format on
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(r.d[i], want[i].d) << row.why << ", hole " << i;
            EXPECT_EQ(r.x[i], want[i].x) << row.why << ", hole " << i;
            EXPECT_EQ(r.y[i], want[i].y) << row.why << ", hole " << i;
            EXPECT_EQ(r.angle_deg[i], want[i].angle_deg) << row.why << ", hole " << i;
        }
        EXPECT_EQ(r.min_stock, 120.0) << row.why;
        EXPECT_EQ(r.rec_stock, 302.66) << row.why;
    }
}

TEST_F(ReadReport, TakesAHundredHoles)
{
    write_file("ZOLT.OUT", reporttest::report_of(100));
    static geometry::layout r;
    r = {};
    ASSERT_EQ(report::read_report("ZOLT.OUT", &r).status, report::read::ok);
    ASSERT_EQ(r.nholes, 100);
    // hole 99: diameter 1 + 99 % 5 = 5, x = 99 - 50 = 49, y = 693 % 23 - 11 = 3 - 11 = -8
    EXPECT_EQ(r.d[99], 5.0);
    EXPECT_EQ(r.x[99], 49.0);
    EXPECT_EQ(r.y[99], -8.0);
    // 3.6 * 99 is written as "356.4000", so whatever the product lost in its last bits is gone,
    // and the reader gives the double nearest to 356.4.
    EXPECT_EQ(r.angle_deg[99], 356.4);
}

TEST_F(ReadReport, NegativeZeroAndNegativeSpacing)
{
    // a residue at 180 degrees is written "-0.0000"; a crowded ring has a
    // negative spacing; neither is a diameter
    std::string text = reporttest::with_line(EXAMPLE, 2, "Hole-to-hole spacing = -3.2500");
    text = reporttest::with_line(text, 6, " 0, 10.0000, +50.0000, -0.0000, 0.0000");
    write_file("ZOLT.OUT", text);
    static geometry::layout r;
    r = {};
    ASSERT_EQ(report::read_report("ZOLT.OUT", &r).status, report::read::ok);
    EXPECT_EQ(r.spacing, -3.25);
    // -0.0 == 0.0 is true, so only the sign bit shows that the minus was kept.
    EXPECT_TRUE(std::signbit(r.y[0]));
}

TEST_F(ReadReport, ZeroDiametersAreTaken)
{
    // a word on a data line of ZOLT.DAT gives a hole of diameter 0
    write_file("ZOLT.OUT", reporttest::with_line(EXAMPLE, 7, " 1, 0.0000, -26.4461, +42.4335, 121.9326"));
    static geometry::layout r;
    r = {};
    ASSERT_EQ(report::read_report("ZOLT.OUT", &r).status, report::read::ok);
    EXPECT_EQ(r.d[1], 0.0);
}

TEST_F(ReadReport, RefusalSaysWhereAndWhyAndPrintsNothing)
{
    // clang-format off
    const struct { std::string text; long line; const char* note; const char* why; } rows[] = {
        {"", 1, "unexpected end of file", "an empty file"},
        {reporttest::with_line(EXAMPLE, 7, " 1, 20.0000, -26.4461, +42.4335"), 7, "expected 5 numbers",
         "a hole line short of a number"},
        {reporttest::with_line(EXAMPLE, 1, "Bolt circle diameter = 100.0000x"), 1,
         "unexpected text after the bolt circle diameter", "a figure with more after it"},
        {EXAMPLE + "more\n", 12, "unexpected text after the report", "a line after the last"},
    };
    // clang-format on
    for (const auto& row : rows) {
        write_file("ZOLT.OUT", row.text);
        static geometry::layout r;
        report::read_result got;
        // The reader has to hand its reason back in the result and leave stderr to its caller. The
        // lambda fills got, so the checks below look at this same read.
        EXPECT_EQ(support::capture_stderr([&] { got = report::read_report("ZOLT.OUT", &r); }), "") << row.why;
        EXPECT_EQ(got.status, report::read::bad_text) << row.why;
        EXPECT_EQ(got.line, row.line) << row.why;
        EXPECT_EQ(got.note, row.note) << row.why;
        EXPECT_EQ(report::read_message("ZOLT.OUT", &got), "ZOLT.OUT:" + std::to_string(row.line) + ": " + row.note)
            << row.why;
    }
}

TEST_F(ReadReport, MessageShowsTheNameOnOneLine)
{
    const char* hostile = "a\n\x1b[2Jb";       // a line end and an escape sequence
    // The line end and the escape character must come out as visible text, while printable
    // characters, "[2J" among them, stay. Otherwise the name would break the message in two or act
    // on the terminal.
    const std::string shown = "a\\n\\x1b[2Jb";
    static geometry::layout r;
    // Read before the file is made, so that opening it fails. Once write_file has made it empty,
    // the same name opens and the text is at fault instead.
    const report::read_result missing = report::read_report(hostile, &r);
    ASSERT_EQ(missing.status, report::read::cannot_open);
    EXPECT_EQ(report::read_message(hostile, &missing), "cannot open " + shown + ": " + std::strerror(ENOENT));
    write_file(hostile, "");
    const report::read_result empty = report::read_report(hostile, &r);
    ASSERT_EQ(empty.status, report::read::bad_text);
    EXPECT_EQ(report::read_message(hostile, &empty), shown + ":1: unexpected end of file");
}

}  // namespace
