/*
 * Checks the colour name table in both directions, the text form of colours without a name, and
 * how ColorToRGB turns system colours into plain RGB values. Each named case must pass through
 * IdentToColor, ColorToIdent, StringToColor and ColorToString and come back unchanged. The numeric
 * tests show which spellings StringToColor takes and which it rejects with EConvertError.
 */
#include "platform/graphics/Colors.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

TEST(Colors, NamesAndValuesRoundTrip) {
    struct {
        const char* Name;
        TColor Value;
    } cases[] = {
        {"clBlack", 0x000000},       {"clMaroon", 0x000080},   {"clNavy", 0x800000},
        {"clRed", 0x0000FF},         {"clBlue", 0xFF0000},     {"clSilver", 0xC0C0C0},
        {"clWhite", 0xFFFFFF},       {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6},
        {"clCream", 0xF0FBFF},       {"clMedGray", 0xA4A0A0},  {"clNone", 0x1FFFFFFF},
        {"clDefault", 0x20000000},   {"clBtnFace", static_cast<TColor>(0x8000000F)},
        {"clWindowText", static_cast<TColor>(0x80000008)},
        {"clHighlight", static_cast<TColor>(0x8000000D)},
    };
    for (const auto& c : cases) {
        Integer v = 0;
        ASSERT_TRUE(IdentToColor(c.Name, v)) << c.Name;
        EXPECT_EQ(v, c.Value) << c.Name;
        String name;
        ASSERT_TRUE(ColorToIdent(c.Value, name)) << c.Name;
        EXPECT_EQ(name, c.Name);
        EXPECT_EQ(StringToColor(c.Name), c.Value);
        EXPECT_EQ(ColorToString(c.Value), c.Name);
    }
    // Names are found in any letter case; the grey aliases answer with the primary name.
    EXPECT_EQ(StringToColor("CLRED"), clRed);
    EXPECT_EQ(ColorToString(clLtGray), "clSilver");
    EXPECT_EQ(ColorToString(clDkGray), "clGray");
}

TEST(Colors, NumbersAsText) {
    // A colour with no name prints as "$" and eight hex digits, including the high byte, as the
    // system index 0x80000099 below shows.
    EXPECT_EQ(ColorToString(0x123456), "$00123456");
    EXPECT_EQ(ColorToString(static_cast<TColor>(0x80000099)), "$80000099");
    EXPECT_EQ(StringToColor("$00123456"), 0x123456);
    EXPECT_EQ(StringToColor("0xFF"), 0xFF);
    // Decimal text is read too: 65280 is 0xFF00, the green byte of a blue-green-red value, which
    // is clLime.
    EXPECT_EQ(StringToColor("65280"), clLime);
    // A signed decimal is taken as 32 bits: 0xFF00000F is 4278190095, and 4278190095 - 4294967296
    // gives -16777201.
    EXPECT_EQ(StringToColor("-16777201"), static_cast<TColor>(0xFF00000F));
    // Each is rejected: no text, an unknown name, trailing characters, a prefix without digits,
    // and a number too big for 32 bits.
    for (const char* bad : {"", "clNoSuchColour", "12x", "$", "99999999999"})
        EXPECT_THROW(StringToColor(bad), EConvertError) << bad;
}

TEST(Colors, SystemColoursResolveFromTheFixedTable) {
    EXPECT_EQ(ColorToRGB(clWindow), 0xFFFFFF);
    EXPECT_EQ(ColorToRGB(clWindowText), 0x000000);
    EXPECT_EQ(ColorToRGB(clBtnHighlight), 0xFFFFFF);
    EXPECT_EQ(ColorToRGB(clBtnShadow), 0x808080);
    // clBtnFace is 0x8000000F, so its low byte selects entry 15 of the table.
    EXPECT_EQ(ColorToRGB(clBtnFace), GetSysColorValue(15));
    // Only the low byte indexes; an index past the table gives black.
    EXPECT_EQ(ColorToRGB(static_cast<TColor>(0xFF000005)), 0xFFFFFF);
    EXPECT_EQ(ColorToRGB(static_cast<TColor>(0x800000FF)), 0);
    // Plain and special values pass unchanged.
    EXPECT_EQ(ColorToRGB(0x123456), 0x123456);
    EXPECT_EQ(ColorToRGB(clNone), clNone);
    EXPECT_EQ(ColorToRGB(clDefault), clDefault);
}
