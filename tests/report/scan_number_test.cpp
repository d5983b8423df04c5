#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "report/report.h"

namespace {

using report::scan_number;

struct ScanCase {
    const char* text;
    std::int8_t status;
    double value;           // when NUM_OK
    std::size_t used;       // characters taken, when NUM_OK
    const char* why;
};

const ScanCase SCAN_CASES[] = {
    {"100.0000", report::NUM_OK, 100.0, 8, "the bolt circle as \"%.4lf\" writes it"},
    {"+50.0000", report::NUM_OK, 50.0, 8, "a coordinate as \"%+.4lf\" writes it"},
    {"-26.4461", report::NUM_OK, -26.4461, 8, "a negative coordinate"},
    {"0.0001", report::NUM_OK, 0.0001, 6, "the smallest step of four decimals"},
    {"007.5000", report::NUM_OK, 7.5, 8, "leading zeros are digits"},
    {"91.3300, +1", report::NUM_OK, 91.33, 7, "the scan stops at the end of the number"},
    {"302.6600 mm", report::NUM_OK, 302.66, 8, "text after the number is the caller's to judge"},
    {"100.00", report::NUM_BAD, 0, 0, "two decimals are not the report's form"},
    {"100.00000", report::NUM_BAD, 0, 0, "nor five"},
    {"100", report::NUM_BAD, 0, 0, "no point"},
    {"100.", report::NUM_BAD, 0, 0, "a point without decimals"},
    {".5000", report::NUM_BAD, 0, 0, "no digit ahead of the point"},
    {"1.0000e3", report::NUM_OK, 1.0, 6, "no exponent: the number ends at the e"},
    {"1e3", report::NUM_BAD, 0, 0, "an exponent alone"},
    {"0x1A.0000", report::NUM_BAD, 0, 0, "no hexadecimal"},
    {" 5.0000", report::NUM_BAD, 0, 0, "no leading blank"},
    {"+-5.0000", report::NUM_BAD, 0, 0, "one sign at most"},
    {"+", report::NUM_BAD, 0, 0, "a lone sign"},
    {"", report::NUM_BAD, 0, 0, "nothing"},
    {"1,5000", report::NUM_BAD, 0, 0, "no decimal comma"},
    {"abc", report::NUM_BAD, 0, 0, "a word"},
    {"infinity", report::NUM_BAD, 0, 0, "only the words printf writes"},
    {"inf", report::NUM_INFINITE, 0, 0, "printf's infinity"},
    {"-inf", report::NUM_INFINITE, 0, 0, "with a sign"},
    {"nan", report::NUM_INFINITE, 0, 0, "printf's not-a-number"},
    {"-nan", report::NUM_INFINITE, 0, 0, "glibc's negative not-a-number"},
    {"NaN", report::NUM_INFINITE, 0, 0, "in any case"},
    {"INF, 1", report::NUM_INFINITE, 0, 0, "followed by more of the line"},
};

TEST(ScanNumber, ReportForms)
{
    for (const ScanCase& c : SCAN_CASES) {
        const char* end = c.text + std::strlen(c.text);
        const char* stop = nullptr;
        double v = -1.0;
        const std::int8_t got = scan_number(c.text, end, &stop, &v);
        EXPECT_EQ(got, c.status) << "text \"" << c.text << "\": " << c.why;
        if (c.status == report::NUM_OK) {
            EXPECT_EQ(v, c.value) << "text \"" << c.text << "\": " << c.why;
            EXPECT_EQ(stop, c.text + c.used) << "text \"" << c.text << "\": " << c.why;
        } else {
            EXPECT_EQ(stop, c.text) << "text \"" << c.text << "\": nothing is taken";
        }
    }
}

TEST(ScanNumber, NegativeZeroKeepsItsSign)
{
    const char text[] = "-0.0000";
    const char* stop = nullptr;
    double v = 1.0;
    ASSERT_EQ(scan_number(text, text + 7, &stop, &v), report::NUM_OK);
    EXPECT_EQ(v, 0.0);
    EXPECT_TRUE(std::signbit(v));
}

TEST(ScanNumber, ReadsNoFurtherThanEnd)
{
    // the end cuts the decimals short: the bytes behind it are not looked at
    const char text[] = "12.3456";
    const char* stop = nullptr;
    double v = 0.0;
    EXPECT_EQ(scan_number(text, text + 5, &stop, &v), report::NUM_BAD);
    EXPECT_EQ(scan_number(text, text + 3, &stop, &v), report::NUM_BAD);   // "12."
    const char nul[] = "1.0000\0"
                       "5";
    EXPECT_EQ(scan_number(nul, nul + 8, &stop, &v), report::NUM_OK) << "a NUL ends the number, not the text";
    EXPECT_EQ(stop, nul + 6);
}

TEST(ScanNumber, BeyondADoubleIsNotFinite)
{
    // 1 and 400 zeros: the form is right, the value overflows
    const std::string text = "1" + std::string(400, '0') + ".0000";
    const char* stop = nullptr;
    double v = 0.0;
    EXPECT_EQ(scan_number(text.data(), text.data() + text.size(), &stop, &v), report::NUM_INFINITE);
}

}  // namespace
