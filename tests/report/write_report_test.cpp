/*
 * Checks report::write_report against known text and against report::read_report as its inverse.
 * The layouts come from geometry::place or from reading a golden report; the fixture writes one to
 * written.out and returns the bytes, which are compared as they are or read again as a layout. A
 * report keeps four decimals, so a placed layout comes back as its rounded figures, while a golden
 * report must come back byte for byte.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "data/data.h"
#include "geometry/geometry.h"
#include "report/report.h"
#include "support.h"

namespace {

using support::read_file;
using support::write_file;

class WriteReport : public support::TempDirTest {
protected:
    // Writes p as a report and returns its bytes.
    std::string written(const geometry::layout* p) const
    {
        std::FILE* f = std::fopen("written.out", "w");
        EXPECT_NE(f, nullptr);
        EXPECT_TRUE(report::write_report(f, p));
        // Closed before the file is read, as the text may still sit in the stream's buffer.
        std::fclose(f);
        return read_file("written.out");
    }
};

TEST_F(WriteReport, ThreeHolesWorkedExample)
{
    data::ring holes = {3, {10.0, 20.0, 10.0}};
    const geometry::layout p = geometry::place(&holes, 100.0);
    EXPECT_EQ(written(&p), reporttest::EXAMPLE);
}

// zolt writes what the table holds, a negative diameter too; the reader
// refuses a hole no drill can make.
constexpr const char* REFUSED_CASE = "diameters_zero_and_negative";

// Returns the exit status a golden case expects.
int status_of(const std::filesystem::path& golden_case)
{
    // A status that is missing or is not a number gives -1, so the case counts as failed and its
    // report is passed over.
    std::FILE* f = std::fopen((golden_case / "status").c_str(), "r");
    int status = -1;
    if (f != nullptr) {
        if (std::fscanf(f, "%d", &status) != 1)
            status = -1;
        std::fclose(f);
    }
    return status;
}

TEST_F(WriteReport, EveryGoldenReportReadsAndWritesBackAsItWas)
{
    int seen = 0;
    for (const auto& c : std::filesystem::directory_iterator(ZOLT_GOLDEN_DIR)) {
        // only the runs that wrote their report; a failed one keeps whatever was there
        const std::filesystem::path out = c.path() / "after" / "ZOLT.OUT";
        // symlink_status does not follow links, so a link in the report's place is no regular file
        // and is skipped.
        if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(out)) || status_of(c.path()) != 0)
            continue;
        static geometry::layout r;
        if (c.path().filename() == REFUSED_CASE) {
            EXPECT_NE(report::read_report(out.c_str(), &r).status, report::read::ok) << out;
            continue;
        }
        ASSERT_EQ(report::read_report(out.c_str(), &r).status, report::read::ok) << out;
        const std::string back = written(&r);
        std::FILE* f = std::fopen(out.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        std::string bytes;
        // ch is an int so that EOF stays apart from a byte of 0xFF.
        for (int ch; (ch = std::fgetc(f)) != EOF;)
            bytes += static_cast<char>(ch);
        std::fclose(f);
        EXPECT_EQ(back, bytes) << out;
        seen++;
    }
    // An empty directory, or one where no case qualifies, would otherwise pass without a single
    // comparison.
    EXPECT_GT(seen, 0) << "no golden report found in " << ZOLT_GOLDEN_DIR;
}

TEST_F(WriteReport, ALayoutWrittenAndReadIsItsFiguresRounded)
{
    data::ring holes = {5, {0.5312, 0.25, 0.6875, 0.125, 0.5312}};
    const geometry::layout p = geometry::place(&holes, 2.5);
    // Called for the file it leaves behind, which is read just below; the returned bytes are not
    // needed.
    written(&p);
    static geometry::layout r;
    ASSERT_EQ(report::read_report("written.out", &r).status, report::read::ok);
    // each figure comes back as its four decimals read by strtod
    const auto rounded = [](double v) {
        // A figure of 1.23456 becomes "1.2346" and then the double nearest to that, the same steps
        // a figure takes through the file, so the comparisons can be exact.
        char t[64];
        std::snprintf(t, sizeof t, "%.4f", v);
        return std::strtod(t, nullptr);
    };
    EXPECT_EQ(r.nholes, p.nholes);
    EXPECT_EQ(r.bcd, rounded(p.bcd));
    EXPECT_EQ(r.spacing, rounded(p.spacing));
    EXPECT_EQ(r.min_stock, rounded(p.min_stock));
    EXPECT_EQ(r.rec_stock, rounded(p.rec_stock));
    for (int i = 0; i < p.nholes; i++) {
        EXPECT_EQ(r.d[i], rounded(p.d[i])) << "hole " << i;
        EXPECT_EQ(r.x[i], rounded(p.x[i])) << "hole " << i;
        EXPECT_EQ(r.y[i], rounded(p.y[i])) << "hole " << i;
        EXPECT_EQ(r.angle_deg[i], rounded(p.angle_deg[i])) << "hole " << i;
    }
}

TEST_F(WriteReport, AFailedWriteIsReported)
{
    // a stream open for reading takes no writes
    write_file("read-only.out", "");
    std::FILE* f = std::fopen("read-only.out", "r");
    ASSERT_NE(f, nullptr);
    data::ring holes = {1, {1.0}};
    const geometry::layout p = geometry::place(&holes, 10.0);
    // The return value is what tells a caller that the characters did not get out, so it must be
    // false here.
    EXPECT_FALSE(report::write_report(f, &p));
    std::fclose(f);
}

}  // namespace
