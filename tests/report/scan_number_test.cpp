/*
 * Holds report::scan_number to the form of a report's numbers: an optional sign, digits, a point
 * and exactly four decimals. The table gives the scanner each text as a range from its first
 * character to its end, and compares the status, the value and the place where the scan stopped.
 * Three further tests cover what the table does not show: the sign of a zero, an end that falls
 * inside the text, and a value too large for a double.
 */
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "report/report.h"

namespace {

using report::scan_number;

// value and used are compared only for ok; the other rows carry 0 there.
struct ScanCase {
    const char* text;
    report::scan status;
    double value;           // when scan::ok
    std::size_t used;       // characters taken, when scan::ok
    const char* why;
};

// clang-format off
const ScanCase SCAN_CASES[] = {
    {"100.0000", report::scan::ok, 100.0, 8, "the bolt circle as \"%.4lf\" writes it"},
    {"+50.0000", report::scan::ok, 50.0, 8, "a coordinate as \"%+.4lf\" writes it"},
    {"-26.4461", report::scan::ok, -26.4461, 8, "a negative coordinate"},
    {"0.0001", report::scan::ok, 0.0001, 6, "the smallest step of four decimals"},
    {"007.5000", report::scan::ok, 7.5, 8, "leading zeros are digits"},
    {"91.3300, +1", report::scan::ok, 91.33, 7, "the scan stops at the end of the number"},
    {"302.6600 mm", report::scan::ok, 302.66, 8, "text after the number is the caller's to judge"},
    {"100.00", report::scan::bad, 0, 0, "two decimals are not the report's form"},
    {"100.00000", report::scan::bad, 0, 0, "nor five"},
    {"100", report::scan::bad, 0, 0, "no point"},
    {"100.", report::scan::bad, 0, 0, "a point without decimals"},
    {".5000", report::scan::bad, 0, 0, "no digit ahead of the point"},
    {"1.0000e3", report::scan::ok, 1.0, 6, "no exponent: the number ends at the e"},
    {"1e3", report::scan::bad, 0, 0, "an exponent alone"},
    {"0x1A.0000", report::scan::bad, 0, 0, "no hexadecimal"},
    {" 5.0000", report::scan::bad, 0, 0, "no leading blank"},
    {"+-5.0000", report::scan::bad, 0, 0, "one sign at most"},
    {"+", report::scan::bad, 0, 0, "a lone sign"},
    {"", report::scan::bad, 0, 0, "nothing"},
    {"1,5000", report::scan::bad, 0, 0, "no decimal comma"},
    {"abc", report::scan::bad, 0, 0, "a word"},
    {"infinity", report::scan::bad, 0, 0, "only the words printf writes"},
    {"inf", report::scan::infinite, 0, 0, "printf's infinity"},
    {"-inf", report::scan::infinite, 0, 0, "with a sign"},
    {"nan", report::scan::infinite, 0, 0, "printf's not-a-number"},
    {"-nan", report::scan::infinite, 0, 0, "glibc's negative not-a-number"},
    {"NaN", report::scan::infinite, 0, 0, "in any case"},
    {"INF, 1", report::scan::infinite, 0, 0, "followed by more of the line"},
};
// clang-format on

TEST(ScanNumber, ReportForms)
{
    for (const ScanCase& c : SCAN_CASES) {
        const char* end = c.text + std::strlen(c.text);
        const char* stop = nullptr;
        double v = -1.0;
        const report::scan got = scan_number(c.text, end, &stop, &v);
        EXPECT_EQ(got, c.status) << "text \"" << c.text << "\": " << c.why;
        // stop is just behind the last decimal: "91.3300, +1" gives 91.33 and stops 7 characters
        // in, at the comma, where a caller can go on.
        if (c.status == report::scan::ok) {
            EXPECT_EQ(v, c.value) << "text \"" << c.text << "\": " << c.why;
            EXPECT_EQ(stop, c.text + c.used) << "text \"" << c.text << "\": " << c.why;
        } else {
            // This holds for infinite too: "inf" is recognised, yet stop is back at its first
            // letter.
            EXPECT_EQ(stop, c.text) << "text \"" << c.text << "\": nothing is taken";
        }
    }
}

TEST(ScanNumber, NegativeZeroKeepsItsSign)
{
    const char text[] = "-0.0000";
    const char* stop = nullptr;
    double v = 1.0;
    ASSERT_EQ(scan_number(text, text + 7, &stop, &v), report::scan::ok);
    EXPECT_EQ(v, 0.0);
    // The comparison above passes for +0.0 as well, so the sign needs a check of its own.
    EXPECT_TRUE(std::signbit(v));
}

TEST(ScanNumber, ReadsNoFurtherThanEnd)
{
    // the end cuts the decimals short: the bytes behind it are not looked at
    const char text[] = "12.3456";
    const char* stop = nullptr;
    double v = 0.0;
    // Five characters leave "12.34", with two decimals, which is bad although the array goes on
    // with "56".
    EXPECT_EQ(scan_number(text, text + 5, &stop, &v), report::scan::bad);
    EXPECT_EQ(scan_number(text, text + 3, &stop, &v), report::scan::bad);   // "12."
    // Two literals, because "\05" in a single one would be read as one octal escape. The 8
    // characters scanned below then take in the NUL and the 5 behind it.
    const char nul[] = "1.0000\0"
                       "5";
    EXPECT_EQ(scan_number(nul, nul + 8, &stop, &v), report::scan::ok) << "a NUL ends the number, not the text";
    EXPECT_EQ(stop, nul + 6);
}

TEST(ScanNumber, BeyondADoubleIsNotFinite)
{
    // 1 and 400 zeros: the form is right, the value overflows
    const std::string text = "1" + std::string(400, '0') + ".0000";
    // The largest double is about 1.8e308, so 1e400 has no finite value. The scan must say
    // infinite and not bad, as the digits and the four decimals are in order.
    const char* stop = nullptr;
    double v = 0.0;
    EXPECT_EQ(scan_number(text.data(), text.data() + text.size(), &stop, &v), report::scan::infinite);
}

}  // namespace
