/*
 * Checks number formatting: FormatFloat with picture strings, FloatToStr in the general format at
 * fifteen significant digits, and FloatToStrF. Separators come from global settings, which one
 * test changes and restores. Table-driven tests report the picture and value of any failing case.
 */
#include "platform/rtl/SysUtils.h"
#include <gtest/gtest.h>
#include <limits>

namespace {

struct TPictureCase {
    const char* Picture;
    double Value;
    const char* Expected;
};

// Rounding works on the stored binary value, so 2.675, stored just below, gives 2.67. A picture
// may have positive, negative and zero sections. A value that rounds to zero uses the zero
// section, and an empty negative section falls back to the first with a minus sign. "E+" always
// prints the exponent sign, while "E-" prints only a minus.
const TPictureCase PictureCases[] = {
    // the default value format of charts
    {"#,##0.###", 1234.5, "1,234.5"},
    {"#,##0.###", 0, "0"},
    {"#,##0.###", -1234567.8125, "-1,234,567.813"},
    {"#,##0.###", 0.0005, "0.001"},
    {"#,##0.###", 0.0004, "0"},
    {"#,##0", 999.5, "1,000"},
    {"#,##0", 1234567, "1,234,567"},
    // rounding half away from zero on the value's decimal digits
    {"0", 2.5, "3"},
    {"0", 3.5, "4"},
    {"0", -2.5, "-3"},
    {"0.00", 0.125, "0.13"},
    {"0.00", 2.675, "2.67"}, // 2.67499999999999982...
    {"0.00", 1.255, "1.25"}, // 1.25499999999999989...
    {"0.0", 0.15, "0.1"},    // 0.149999999999999994...
    // '0' forces a digit, '#' shows one only when significant
    {"000", 7, "007"},
    {"#.##", 0.5, ".5"},
    {"#", 0, ""},
    {"0.0#", 1, "1.0"},
    {"0.0#", 1.25, "1.25"},
    {"#.##", 1, "1"},
    {"#,##0", 123456789012345678.0, "123,456,789,012,345,680"},
    {"0.00", 1e20, "1E20"}, // more integer digits than the value holds: general format
    {"0.00", -1e300, "-1E300"},
    // literals and the percent format of charts
    {"##0.## %", 45.678, "45.68 %"},
    {"'Total: '#,##0", 1500, "Total: 1,500"},
    {"\"x\"0", 5, "x5"},
    {"#,##0 'pts'", 1234, "1,234 pts"},
    {"'a;b'0", 5, "a;b5"},
    // sections: positive;negative;zero
    {"0.00;(0.00)", -5, "(5.00)"},
    {"0.00;(0.00)", 5, "5.00"},
    {"0.00;(0.00);'zero'", 0, "zero"},
    {"0.00;(0.00);'zero'", 0.001, "zero"},
    {"0.00;(0.00);'zero'", -0.001, "zero"},
    {"0.00;;'Z'", -1.5, "-1.50"},
    {"0;(0)", -0.3, "0"},
    {"0.0", -0.01, "0.0"},
    // scientific notation
    {"0.00E+00", 1234.5, "1.23E+03"},
    {"0.00E+00", 0.00012345, "1.23E-04"},
    {"0.00E-00", 1234.5, "1.23E03"},
    {"0.00E-00", 0.00012345, "1.23E-04"},
    {"0.0e+00", 12345, "1.2e+04"},
    {"0.###E+0", 0, "0E+0"},
    {"0.00E+00", 9.996, "1.00E+01"},
    {"00.0E+0", 1234.5, "12.3E+2"},
    // an empty picture is the general format
    {"", 1.5, "1.5"},
};

TEST(FormatFloat, Pictures) {
    for (const TPictureCase& C : PictureCases)
        EXPECT_EQ(FormatFloat(C.Picture, C.Value), C.Expected)
            << "picture \"" << C.Picture << "\" value " << C.Value;
}

// NaN and the infinities ignore the picture and print as words.
TEST(FormatFloat, NonFiniteValues) {
    EXPECT_EQ(FormatFloat("0.00", std::numeric_limits<double>::quiet_NaN()), "NAN");
    EXPECT_EQ(FormatFloat("0.00", std::numeric_limits<double>::infinity()), "INF");
    EXPECT_EQ(FormatFloat("0.00", -std::numeric_limits<double>::infinity()), "-INF");
}

// With ',' as the decimal separator and '.' for thousands, the grouping comes out swapped. The
// separators are restored before the checks.
TEST(FormatFloat, UsesTheSeparatorSettings) {
    char OldDecimal = DecimalSeparator, OldThousand = ThousandSeparator;
    DecimalSeparator = ',';
    ThousandSeparator = '.';
    String R = FormatFloat("#,##0.###", 1234.5);
    String F = FloatToStr(0.25);
    DecimalSeparator = OldDecimal;
    ThousandSeparator = OldThousand;
    EXPECT_EQ(R, "1.234,5");
    EXPECT_EQ(F, "0,25");
}

struct TFloatCase {
    double Value;
    const char* Expected;
};

// 0.1 + 0.2 is stored as 0.30000000000000004, which rounds to 0.3 at fifteen digits.
TEST(FloatToStr, GeneralFormatWith15Digits) {
    const TFloatCase Cases[] = {
        {0, "0"},
        {1.5, "1.5"},
        {-2, "-2"},
        {100, "100"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {999999999999999, "999999999999999"},
        // fifteen digits or more before the point switch to scientific notation
        {1e15, "1E15"},
        {9999999999999999.0, "1E16"},
        {1.5e20, "1.5E20"},
        {123456789012345678.0, "1.23456789012346E17"},
        {1e100, "1E100"},
        // so do values below 0.0001
        {0.0001, "0.0001"},
        {0.00012, "0.00012"},
        {0.00001, "1E-5"},
        {1.25e-7, "1.25E-7"},
        {-1.5e-10, "-1.5E-10"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
    };
    for (const TFloatCase& C : Cases)
        EXPECT_EQ(FloatToStr(C.Value), C.Expected) << C.Value;
}

TEST(FloatToStrF, Formats) {
    // ffFixed rounds -0.001 to "0.00" with no minus sign. For ffExponent, the last argument is the
    // minimum exponent digit count. ffCurrency shows a negative value in parentheses.
    EXPECT_EQ(FloatToStrF(1234.5678, ffFixed, 15, 2), "1234.57");
    EXPECT_EQ(FloatToStrF(-0.001, ffFixed, 15, 2), "0.00");
    EXPECT_EQ(FloatToStrF(1234.5678, ffNumber, 15, 2), "1,234.57");
    EXPECT_EQ(FloatToStrF(12345, ffExponent, 5, 3), "1.2345E+004");
    EXPECT_EQ(FloatToStrF(0.5, ffExponent, 3, 0), "5.00E-1");
    EXPECT_EQ(FloatToStrF(-3.5, ffCurrency, 15, 2), "($3.50)");
    EXPECT_EQ(FloatToStrF(3.5, ffCurrency, 15, 2), "$3.50");
    EXPECT_EQ(FloatToStrF(1234.5, ffGeneral, 3, 0), "1.23E3");
}

} // namespace
