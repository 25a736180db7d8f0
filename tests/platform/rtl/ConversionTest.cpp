/*
 * Checks the text-to-number conversions, trimming, case changes, comparisons, and the assertion
 * and abort exceptions. A failed conversion raises EConvertError with a fixed message that quotes
 * the input, while the Def variants return their default instead. The decimal separator is a
 * global that the test changes and then restores.
 */
#include "platform/rtl/SysUtils.h"
#include <gtest/gtest.h>

namespace {

// Leading blanks and a sign are allowed. "$" and "0x" mean hexadecimal, read as 32 bits, so
// "$FFFFFFFF" is -1. The accepted range is exactly that of a 32-bit signed integer.
TEST(StrToInt, ValidTexts) {
    const struct {
        const char* Text;
        Integer Value;
    } Cases[] = {
        {"123", 123},
        {" -45", -45},
        {"+7", 7},
        {"$FF", 255},
        {"0x1A", 26},
        {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"007", 7},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(StrToInt(C.Text), C.Value) << C.Text;
    EXPECT_EQ(StrToInt64("-9000000000"), Int64(-9000000000));
}

// "2147483648" is one past the maximum and "$1FFFFFFFF" needs 33 bits, so both fail. Trailing
// letters, an inner blank, a fraction or a doubled sign also fail.
TEST(StrToInt, InvalidTextsRaiseConvertError) {
    for (const char* Text : {"", " ", "abc", "12a", "1.5", "2147483648", "-2147483649", "$",
                             "$1FFFFFFFF", "--1", "1 2"}) {
        try {
            StrToInt(Text);
            ADD_FAILURE() << "accepted \"" << Text << "\"";
        } catch (const EConvertError& E) {
            EXPECT_EQ(E.Message(), String("'") + Text + "' is not a valid integer value");
        }
    }
    EXPECT_EQ(StrToIntDef("x", 9), 9);
    EXPECT_EQ(StrToIntDef("12", 9), 12);
    EXPECT_THROW(StrToInt64("99999999999999999999"), EConvertError);
}

// Blanks on either side are allowed, and so is a missing integer or fraction part. An exponent too
// small to represent gives 0, not an error.
TEST(StrToFloat, ValidTexts) {
    const struct {
        const char* Text;
        Extended Value;
    } Cases[] = {
        {"1.5", 1.5L}, {" -2.5e3 ", -2500}, {"1E-3", 0.001L}, {".5", 0.5L},
        {"5.", 5},     {"+10", 10},         {"0", 0},         {"1e-5000", 0},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(StrToFloat(C.Text), C.Value) << C.Text;
    // 0.1 has no exact binary value, so this holds only if the text is read straight into Extended
    // rather than through a double.
    EXPECT_EQ(StrToFloat("0.1"), 0.1L); // read at full extended precision
}

TEST(StrToFloat, InvalidTextsRaiseConvertError) {
    // "1e99999" overflows and is rejected, unlike the underflowing "1e-5000" above. A lone "." and
    // the words "inf" and "nan" are not numbers here.
    for (const char* Text : {"", "abc", "1,5", "1.5x", "e5", "1e", "inf", "nan", "1e99999", "."}) {
        try {
            StrToFloat(Text);
            ADD_FAILURE() << "accepted \"" << Text << "\"";
        } catch (const EConvertError& E) {
            EXPECT_EQ(E.Message(), String("'") + Text + "' is not a valid floating point value");
        }
    }
    EXPECT_EQ(StrToFloatDef("x", 2.5), 2.5L);
}

// With ',' set as the separator, a '.' is no longer accepted. The old separator is put back before
// the checks.
TEST(StrToFloat, FollowsTheDecimalSeparator) {
    char Old = DecimalSeparator;
    DecimalSeparator = ',';
    Extended V = 0;
    bool Comma = TryStrToFloat("1,25", V);
    bool Point = TryStrToFloat("1.25", V);
    DecimalSeparator = Old;
    EXPECT_TRUE(Comma);
    EXPECT_FALSE(Point);
}

TEST(Text, TrimAndCase) {
    EXPECT_EQ(Trim(" \t ab c \r\n"), "ab c");
    EXPECT_EQ(TrimLeft("  ab "), "ab ");
    EXPECT_EQ(TrimRight("  ab "), "  ab");
    EXPECT_EQ(Trim("   "), "");
    // UpperCase and LowerCase change only ASCII letters, while the Ansi variants also map letters
    // above 127.
    EXPECT_EQ(UpperCase("abc\xE9"), "ABC\xE9"); // ASCII only
    EXPECT_EQ(LowerCase("ABC\xC9"), "abc\xC9");
    // Windows-1252 letters: e-acute, y-umlaut, s-caron, oe; sharp s and the division sign stay.
    EXPECT_EQ(AnsiUpperCase("abc\xE9\xFF\x9A\x9C\xDF\xF7"), "ABC\xC9\x9F\x8A\x8C\xDF\xF7");
    EXPECT_EQ(AnsiLowerCase("ABC\xC9\x9F\x8A\xD7"), "abc\xE9\xFF\x9A\xD7");
    EXPECT_LT(CompareText("abc", "ABD"), 0);
    EXPECT_GT(CompareText("abcd", "ABC"), 0);
    EXPECT_EQ(CompareText("Opera", "OPERA"), 0);
    EXPECT_TRUE(SameText("clNavy", "CLNAVY"));
    EXPECT_LT(CompareStr("ABC", "abc"), 0);
    EXPECT_EQ(QuotedStr("it's"), "'it''s'");
    EXPECT_EQ(IntToStr(-12), "-12");
    EXPECT_EQ(IntToStr(Int64(9000000000)), "9000000000");
}

TEST(Assertions, CarryTextUnitAndLine) {
    Assert(true, "never raised");
    // Line is set to the line of the Assert call two lines below, because the message must name
    // the file and that line.
    int Line = __LINE__ + 2;
    try {
        Assert(1 + 1 == 3, "Sum is wrong");
        ADD_FAILURE() << "no assertion";
    } catch (const EAssertionFailed& E) {
        EXPECT_EQ(E.Message(),
                  "Sum is wrong (ConversionTest.cpp, line " + std::to_string(Line) + ")");
    }
    try {
        Assert(false);
    } catch (const EAssertionFailed& E) {
        EXPECT_EQ(E.Message().rfind("Assertion failed (ConversionTest.cpp, line ", 0), 0u);
    }
}

TEST(Exceptions, AbortAndFileErrors) {
    EXPECT_THROW(Abort(), EAbort);
    EInOutError E("File not found", 2);
    EXPECT_EQ(E.ErrorCode, 2);
}

} // namespace
