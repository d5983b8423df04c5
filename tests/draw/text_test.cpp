// The sheet's words: what a text may hold, how wide it is, how a scale
// reads, the paper sizes.
#include <string>

#include <gtest/gtest.h>

#include "draw/draw.h"

namespace {

// One text and what plain_text makes of it. The strings are std::string so that a row can be built
// by repetition: 199 W's and a two-byte Ø are 201 bytes, and a cut at 200 would leave half a
// character, hence 199 W's are wanted.
struct PlainCase {
    std::string text;
    std::string want;
    const char* why;
};

// clang-format off
const PlainCase PLAIN_CASES[] = {
    {"PUMP COVER", "PUMP COVER", "plain ASCII"},
    {"  \t FLANGE 12 \r", "FLANGE 12", "blanks and controls at either end go"},
    {"A\tB\nC", "A B C", "a control inside is a blank"},
    {"\xc3\x98 50 \xe2\x80\x93 rev C", "\xc3\x98 50 \xe2\x80\x93 rev C", "UTF-8 stays: \xc3\x98 and an en dash"},
    {"caf\xe9", "caf?", "a Latin-1 byte is no UTF-8"},
    {"\xc0\xaf", "??", "an overlong form is two bad bytes"},
    {"\xed\xa0\x80x", "???x", "a surrogate is not a character"},
    {"\xef\xbf\xbe", "?", "U+FFFE is no character of XML"},
    {"\xc2\x85x", "x", "a C1 control is a blank too, trimmed at the start"},
    {"\xe2\x82", "??", "a character cut short"},
    {std::string(300, 'W'), std::string(200, 'W'), "at most 200 bytes"},
    {std::string(199, 'W') + "\xc3\x98", std::string(199, 'W'), "and whole characters: the 200th byte would split \xc3\x98"},
    {"   ", "", "blank"},
};
// clang-format on

TEST(PlainText, ValidTrimmedBounded)
{
    // The text goes in through c_str(), so a row with a NUL byte inside would be tested only up to
    // that byte.
    for (const PlainCase& c : PLAIN_CASES)
        EXPECT_EQ(draw::plain_text(c.text.c_str()), c.want) << c.why;
}

// Each wanted width is the sum of the advances times the size over 1000, written as a sum so it
// can be checked by hand: "0.5312" is 5 * 556 + 278 = 3058, times 3.5 / 1000 = 10.703 mm at size
// 3.5. The tolerance of 1e-12 allows for rounding in a different order of operations, not for a
// different advance.
TEST(TextWidth, LiberationSansByHand)
{
    // thousandths of the em: digits 556, '.' 278, '-' 333; 'W' 944; Ø 778
    // clang-format off
    const struct { const char* text; double size; bool bold; double want; const char* why; } rows[] = {
        {"0.5312", 3.5, false, (5 * 556 + 278) * 3.5 / 1000, "a diameter"},
        {"-26.4461", 2.95, false, (6 * 556 + 278 + 333) * 2.95 / 1000, "a coordinate in the small type"},
        {"W", 10.0, true, 9.44, "bold W"},
        {"b", 10.0, true, 6.11, "bold is wider than regular's 5.56 here"},
        {"\u00d8", 1.0, false, 0.778, "the diameter sign"},
        {"\u4e2d", 1.0, false, 1.0, "a character of no known width: 1 em"},
        {"", 3.5, false, 0.0, "nothing"},
    };
    // clang-format on
    for (const auto& row : rows)
        EXPECT_NEAR(draw::text_width(row.text, row.size, row.bold), row.want, 1e-12) << row.why;
    // The accepted text mixes digits, points and blanks with the signs ×, Ø and °, so none of
    // these may make a text inexact.
    EXPECT_TRUE(draw::text_exact("5\u00d7 \u00d80.5312 359.9999\u00b0"));
    EXPECT_FALSE(draw::text_exact("caf\u00e9"));
}

// With a unit the two terms are printed as a pair; without one they are divided and given as
// millimetres per unit, so {1, 5} reads 1 / 5 = 0.2 mm/unit.
TEST(RatioText, AsTheTitleBlockStatesIt)
{
    // clang-format off
    const struct { draw::ratio q; draw::unit u; const char* want; } rows[] = {
        {{2.0, 1.0}, draw::unit::in, "2:1"},
        {{1.0, 1.0}, draw::unit::mm, "1:1"},
        {{1.0, 10.0}, draw::unit::mm, "1:10"},
        {{1.0, 2e6}, draw::unit::in, "1:2e+06"},
        {{50.0, 1.0}, draw::unit::none, "50 mm/unit"},
        {{1.0, 5.0}, draw::unit::none, "0.2 mm/unit"},
    };
    // clang-format on
    for (const auto& row : rows)
        EXPECT_EQ(draw::ratio_text(row.q, row.u), row.want);
}

// One number as text and the form it takes under a standard, a unit and a kind. All three matter:
// "0.5000" becomes "0.5" as an ASME millimetre length but stays "0.5000" as an angle on an ASME
// inch sheet.
struct FormCase {
    // Four decimals, or a word such as "none", which must pass through unchanged.
    const char* fixed;
    draw::standard c;
    draw::unit u;
    // False for an angle. Under ISO that makes no difference to the trimming (360.0000 gives 360);
    // under ASME inches it keeps the zero before the point.
    bool length;
    const char* want;
    const char* why;
};

// clang-format off
const FormCase FORM_CASES[] = {
    {"11.0000", draw::standard::iso, draw::unit::mm, true, "11", "ISO: the zeros after the point go, and the point"},
    {"0.5000", draw::standard::iso, draw::unit::mm, true, "0.5", "the zero before the point stays"},
    {"100.0000", draw::standard::iso, draw::unit::mm, true, "100", "zeros before the point are digits"},
    {"100.0500", draw::standard::iso, draw::unit::mm, true, "100.05", "a zero inside the decimals stays"},
    {"-0.0000", draw::standard::iso, draw::unit::none, true, "0", "a zero has no sign"},
    {"-0.2374", draw::standard::iso, draw::unit::in, true, "-0.2374", "nothing to trim, inches or not"},
    {"360.0000", draw::standard::iso, draw::unit::mm, false, "360", "an angle too"},
    {"0.5312", draw::standard::asme, draw::unit::in, true, ".5312", "ASME inches: no zero before the point"},
    {"-0.2374", draw::standard::asme, draw::unit::in, true, "-.2374", "after the sign"},
    {"0.0000", draw::standard::asme, draw::unit::in, true, ".0000", "a zero, four places"},
    {"-0.0000", draw::standard::asme, draw::unit::in, true, ".0000", "without a sign"},
    {"1.5450", draw::standard::asme, draw::unit::in, true, "1.5450", "the four places stay"},
    {"10.2500", draw::standard::asme, draw::unit::in, true, "10.2500", "a 0 that is a digit of ten stays"},
    {"47.6370", draw::standard::asme, draw::unit::in, false, "47.6370", "an angle keeps its places"},
    {"0.5000", draw::standard::asme, draw::unit::in, false, "0.5000", "and its zero before the point"},
    {"12.5000", draw::standard::asme, draw::unit::mm, true, "12.5", "ASME millimetres: trailing zeros go, as under ISO"},
    {"0.5000", draw::standard::asme, draw::unit::mm, true, "0.5", "and the zero before the point stays"},
    {"none", draw::standard::asme, draw::unit::in, true, "none", "a web that is no number"},
};
// clang-format on

TEST(NumberForm, OnlyZerosGo)
{
    // The message leads with the input, since reasons such as "after the sign" mean little without
    // it.
    for (const FormCase& c : FORM_CASES)
        EXPECT_EQ(draw::number_form(c.fixed, c.c, c.u, c.length), c.want) << c.fixed << ": " << c.why;
}

// The width is the longer side, so w comes out greater than h for both A4 and letter.
TEST(PaperDims, LandscapeInMillimetres)
{
    // The ISO sizes are whole millimetres, which a double holds exactly, so plain equality will
    // do.
    EXPECT_EQ(draw::paper_dims(draw::paper::a4).w, 297.0);
    EXPECT_EQ(draw::paper_dims(draw::paper::a4).h, 210.0);
    EXPECT_EQ(draw::paper_dims(draw::paper::a3).w, 420.0);
    // the US sizes in inches, 25.4 mm each
    EXPECT_DOUBLE_EQ(draw::paper_dims(draw::paper::letter).w, 279.4);
    // 8.5 * 25.4 = 215.9. Neither 25.4 nor the product is exact in binary, so the US sizes are
    // compared to within a few units in the last place.
    EXPECT_DOUBLE_EQ(draw::paper_dims(draw::paper::letter).h, 215.9);
    EXPECT_DOUBLE_EQ(draw::paper_dims(draw::paper::tabloid).w, 431.8);
    // The flag marks a size defined in inches; w and h are millimetres all the same.
    EXPECT_TRUE(draw::paper_dims(draw::paper::tabloid).inch);
    EXPECT_FALSE(draw::paper_dims(draw::paper::a3).inch);
}

}  // namespace
