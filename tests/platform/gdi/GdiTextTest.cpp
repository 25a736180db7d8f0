// Text placement, measuring, fonts and private fonts (Liberation faces installed).
#include "tests/platform/gdi/GdiSurface.h"
#include <QFile>
#include <QFontInfo>
#include <cstring>
#include <gtest/gtest.h>

namespace {

constexpr COLORREF White = 0xFFFFFF, Red = 0x0000FF;

// Each test gets a 200 by 120 surface with a -20 Arial font and a red opaque background, so Ink
// reports the whole text cell rather than just the glyphs. Ext and TM hold the cell of "Hxg",
// whose ascender and descender reach the full height.
struct TTextFixture : ::testing::Test {
    TSurface S{200, 120};
    HFONT Font = CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    TSize Ext;
    TEXTMETRIC TM;
    void SetUp() override {
        SelectObject(S.DC, Font);
        SetBkMode(S.DC, OPAQUE);
        SetBkColor(S.DC, Red); // the opaque cell shows where the text was placed
        ASSERT_TRUE(GetTextExtentPoint32(S.DC, "Hxg", 3, &Ext));
        ASSERT_TRUE(GetTextMetrics(S.DC, &TM));
    }
    void TearDown() override {
        // The font is deselected first, because deleting a selected object only takes effect once
        // it is deselected.
        SelectObject(S.DC, GetStockObject(SYSTEM_FONT));
        DeleteObject(Font);
    }
};

TEST_F(TTextFixture, MetricsAndExtentsAgree) {
    EXPECT_EQ(Ext.cy, TM.tmHeight);
    EXPECT_EQ(TM.tmHeight, TM.tmAscent + TM.tmDescent);
    EXPECT_EQ(TM.tmHeight - TM.tmInternalLeading, 20); // character height of a -20 font
    EXPECT_GT(Ext.cx, 20);
    TSize Empty;
    // An empty string measures zero wide.
    GetTextExtentPoint32(S.DC, "", 0, &Empty);
    EXPECT_EQ(Empty.cx, 0);
    // A positive height asks for the cell height instead.
    HFONT Cell = CreateFont(30, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    SelectObject(S.DC, Cell);
    TEXTMETRIC CM;
    GetTextMetrics(S.DC, &CM);
    EXPECT_NEAR(CM.tmHeight, 30, 1);
    SelectObject(S.DC, Font);
    DeleteObject(Cell);
}

// Each alignment places the cell against a different reference point. Centre puts the point
// mid-cell, so a cell 41 wide starts at 100 - 20 = 80. Baseline puts the ascent above Y and the
// descent below it.
TEST_F(TTextFixture, AlignmentReferencePoints) {
    const int X = 100, Y = 60;
    struct Case {
        UINT Align;
        TRect Cell;
    } Cases[] = {
        {TA_LEFT | TA_TOP, Rect(X, Y, X + Ext.cx, Y + Ext.cy)},
        {TA_RIGHT | TA_TOP, Rect(X - Ext.cx, Y, X, Y + Ext.cy)},
        {TA_CENTER | TA_TOP, Rect(X - Ext.cx / 2, Y, X - Ext.cx / 2 + Ext.cx, Y + Ext.cy)},
        {TA_LEFT | TA_BOTTOM, Rect(X, Y - Ext.cy, X + Ext.cx, Y)},
        {TA_LEFT | TA_BASELINE, Rect(X, Y - TM.tmAscent, X + Ext.cx, Y + TM.tmDescent)},
        {TA_RIGHT | TA_BASELINE, Rect(X - Ext.cx, Y - TM.tmAscent, X, Y + TM.tmDescent)},
    };
    for (const Case& C : Cases) {
        // The surface is cleared for each case, because ink from the previous alignment would
        // widen the box.
        S.Image.fill(Qt::white);
        SetTextAlign(S.DC, C.Align);
        ASSERT_TRUE(TextOut(S.DC, X, Y, "Hxg", 3));
        EXPECT_EQ(S.Ink(), C.Cell) << "align " << C.Align;
    }
}

TEST_F(TTextFixture, TransparentBackgroundDrawsOnlyTheLetters) {
    SetBkMode(S.DC, TRANSPARENT);
    SetTextColor(S.DC, 0x000000);
    TextOut(S.DC, 10, 10, "Hxg", 3);
    TRect Ink = S.Ink();
    // TRANSPARENT suppresses the red background cell, yet the glyphs must still fall inside the
    // measured cell and be more than 12 pixels tall.
    EXPECT_EQ(S.Count(Red), 0);
    EXPECT_GE(Ink.Left, 10);
    EXPECT_GE(Ink.Top, 10);
    EXPECT_LE(Ink.Right, 10 + Ext.cx);
    EXPECT_LE(Ink.Bottom, 10 + Ext.cy);
    EXPECT_GT(Ink.Bottom - Ink.Top, 12);
}

TEST_F(TTextFixture, CharacterExtraWidensEveryCharacter) {
    EXPECT_EQ(SetTextCharacterExtra(S.DC, 4), 0);
    TSize Wide;
    GetTextExtentPoint32(S.DC, "Hxg", 3, &Wide);
    // The extra space is added to each of the three characters, so the extent grows by 3 * 4 = 12.
    // The setter returned the previous value, 0.
    EXPECT_EQ(Wide.cx, Ext.cx + 3 * 4);
    EXPECT_EQ(GetTextCharacterExtra(S.DC), 4);
    TextOut(S.DC, 10, 10, "Hxg", 3);
    EXPECT_EQ(S.Ink(), Rect(10, 10, 10 + Wide.cx, 10 + Wide.cy));
}

TEST_F(TTextFixture, EscapementTurnsTextAboutTheReferencePoint) {
    // Escapement and orientation are in tenths of a degree, so 900 turns the text 90 degrees to
    // read upwards, and the cell's width and height swap on screen.
    HFONT Up = CreateFont(-20, 0, 900, 900, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    SelectObject(S.DC, Up);
    TextOut(S.DC, 50, 100, "Hxg", 3);
    // Reading upwards: the cell lies to the right of the point and above it.
    TRect Ink = S.Ink();
    EXPECT_NEAR(Ink.Left, 50, 1);
    EXPECT_NEAR(Ink.Right, 50 + Ext.cy, 1);
    EXPECT_NEAR(Ink.Bottom, 100, 1);
    EXPECT_NEAR(Ink.Top, 100 - Ext.cx, 1);
    SelectObject(S.DC, Font);
    DeleteObject(Up);
}

TEST_F(TTextFixture, UpdateCurrentPositionAndOpaqueRectangle) {
    SetTextAlign(S.DC, TA_UPDATECP);
    MoveToEx(S.DC, 20, 5, nullptr);
    // With TA_UPDATECP the coordinates given to TextOut are ignored. The text starts at the
    // current position (20, 5), which then advances by the extent's width.
    TextOut(S.DC, 0, 0, "Hxg", 3);
    TPoint P;
    GetCurrentPositionEx(S.DC, &P);
    EXPECT_EQ(P, Point(20 + Ext.cx, 5));
    EXPECT_EQ(S.Ink(), Rect(20, 5, 20 + Ext.cx, 5 + Ext.cy));
    SetTextAlign(S.DC, TA_LEFT);
    S.Image.fill(Qt::white);
    SetBkMode(S.DC, TRANSPARENT);
    TRect R = Rect(5, 50, 150, 100);
    // ETO_OPAQUE fills R with the background colour even in TRANSPARENT mode and with an empty
    // string, so the ink is exactly R.
    ExtTextOut(S.DC, 10, 60, ETO_OPAQUE, &R, "", 0, nullptr);
    EXPECT_EQ(S.Ink(), R);
}

// Windows face names resolve to Liberation families, the match ignores case, and an unknown face
// falls back to Liberation Sans. The bold weight and the italic flag carry over to the QFont.
TEST(GdiFonts, WindowsFaceNamesUseTheLiberationFaces) {
    struct Case {
        const char* Face;
        const char* Family;
    } Cases[] = {
        {"Arial", "Liberation Sans"},         {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},   {"MS Sans Serif", "Liberation Sans"},
        {"Tahoma", "Liberation Sans"},        {"Verdana", "Liberation Sans"},
        {"arial", "Liberation Sans"},         {"No Such Face 123", "Liberation Sans"},
    };
    for (const Case& C : Cases) {
        HFONT F = CreateFont(-12, 0, 0, 0, FW_BOLD, 1, 0, 0, 0, 0, 0, 0, 0, C.Face);
        QFont Q = GdiQFont(F);
        EXPECT_EQ(QFontInfo(Q).family().toStdString(), C.Family) << C.Face;
        EXPECT_TRUE(Q.bold());
        EXPECT_TRUE(Q.italic());
        LOGFONT LF;
        ASSERT_EQ(GetObject(F, sizeof(LF), &LF), Integer(sizeof(LOGFONT)));
        EXPECT_STREQ(LF.lfFaceName, C.Face); // the font keeps the name it was asked for
        DeleteObject(F);
    }
}

// Fonts added from memory answer to their own family name and to the aliases DS-Digital and
// Elektra. Elektra moves to DSEG14 Classic once that face is added, while DS-Digital stays with
// DSEG7, and removing both brings back the fallback.
TEST(GdiFonts, PrivateFontsFromMemoryAnswerToTheirFaceNames) {
    auto Load = [](const char* File) {
        QFile F(QString("/usr/share/fonts/truetype/dseg/") + File);
        EXPECT_TRUE(F.open(QIODevice::ReadOnly)) << "fonts-dseg is required: " << File;
        return F.readAll();
    };
    auto FamilyOf = [](const char* Face) {
        HFONT F = CreateFont(-12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, Face);
        std::string Family = GdiQFont(F).family().toStdString();
        DeleteObject(F);
        return Family;
    };
    EXPECT_EQ(FamilyOf("Elektra"), "Liberation Sans"); // not registered yet
    QByteArray Seven = Load("DSEG7Classic-Regular.ttf");
    DWORD Count = 0;
    HANDLE H7 = AddFontMemResourceEx(Seven.constData(), DWORD(Seven.size()), nullptr, &Count);
    ASSERT_NE(H7, nullptr);
    // Count reports one face added from this data.
    EXPECT_EQ(Count, 1u);
    EXPECT_EQ(FamilyOf("DS-Digital"), "DSEG7 Classic");
    EXPECT_EQ(FamilyOf("Elektra"), "DSEG7 Classic"); // the only segment face there is
    EXPECT_EQ(FamilyOf("DSEG7 Classic"), "DSEG7 Classic");
    QByteArray Fourteen = Load("DSEG14Classic-Regular.ttf");
    HANDLE H14 = AddFontMemResourceEx(Fourteen.constData(), DWORD(Fourteen.size()), nullptr, &Count);
    ASSERT_NE(H14, nullptr);
    EXPECT_EQ(FamilyOf("Elektra"), "DSEG14 Classic");
    EXPECT_EQ(FamilyOf("DS-Digital"), "DSEG7 Classic");
    // Text in it can be measured and drawn.
    TSurface S(100, 40);
    HFONT F = CreateFont(-20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "DS-Digital");
    SelectObject(S.DC, F);
    SetBkMode(S.DC, TRANSPARENT);
    TextOut(S.DC, 2, 2, "88", 2);
    // Count(0) counts black pixels, the default text colour, so more than 20 shows that glyphs
    // were drawn in the private face.
    EXPECT_GT(S.Count(0), 20);
    SelectObject(S.DC, GetStockObject(SYSTEM_FONT));
    DeleteObject(F);
    EXPECT_TRUE(RemoveFontMemResourceEx(H14));
    EXPECT_TRUE(RemoveFontMemResourceEx(H7));
    // Removing H7 a second time fails because that handle is already gone.
    EXPECT_FALSE(RemoveFontMemResourceEx(H7));
    EXPECT_EQ(FamilyOf("Elektra"), "Liberation Sans");
    // Data that is no font is refused.
    const char Junk[] = "not a font at all";
    // Data that does not parse as a font gives a null handle and sets Count to 0; a null pointer
    // is refused as well.
    EXPECT_EQ(AddFontMemResourceEx(Junk, sizeof(Junk), nullptr, &Count), nullptr);
    EXPECT_EQ(Count, 0u);
    EXPECT_EQ(AddFontMemResourceEx(nullptr, 10, nullptr, &Count), nullptr);
}

// Fonts made again and again from one description share their resolved form, but each
// handle stays its own: deleting one leaves the other whole, and a font that differs in any
// part of its description is not mistaken for another.
TEST(GdiFonts, EqualFontsAreSeparateHandles) {
    // Only weight, italic and escapement vary, so each font made here differs from the plain one
    // in at most one field.
    auto Make = [](Integer Weight, DWORD Italic, Integer Escapement = 0) {
        return CreateFont(-20, 0, Escapement, 0, Weight, Italic, 0, 0, 0, 0, 0, 0, 0, "Arial");
    };
    auto Width = [](HDC DC, HFONT F) {
        SelectObject(DC, F);
        TSize Sz;
        GetTextExtentPoint32(DC, "mmmm", 4, &Sz);
        return Sz.cx;
    };
    TSurface S(200, 60);
    HFONT A = Make(FW_NORMAL, 0), B = Make(FW_NORMAL, 0);
    ASSERT_NE(A, nullptr);
    // Equal descriptions still give distinct handles.
    EXPECT_NE(A, B);
    const Integer Plain = Width(S.DC, A);
    // A is deselected before deletion, so it is freed at once and the second DeleteObject fails.
    SelectObject(S.DC, GetStockObject(SYSTEM_FONT));
    EXPECT_TRUE(DeleteObject(A));
    EXPECT_FALSE(DeleteObject(A));
    // B keeps its measured width after A is gone, so deleting A did not free anything B relies on.
    EXPECT_EQ(Width(S.DC, B), Plain);
    SetBkMode(S.DC, TRANSPARENT);
    TextOut(S.DC, 2, 2, "mmmm", 4);
    EXPECT_GT(S.Count(0), 50);

    HFONT Bold = Make(FW_BOLD, 0), Again = Make(FW_NORMAL, 0), Turned = Make(FW_NORMAL, 0, 900);
    EXPECT_GT(Width(S.DC, Bold), Plain);
    // A fresh font equal to A measures just as A did, while the bold one is wider.
    EXPECT_EQ(Width(S.DC, Again), Plain);
    LOGFONT LF;
    GetObject(Turned, sizeof(LF), &LF);
    // Escapement is part of the description, so Turned keeps 900 and Again keeps 0 instead of one
    // reusing the other.
    EXPECT_EQ(LF.lfEscapement, 900);
    GetObject(Again, sizeof(LF), &LF);
    EXPECT_EQ(LF.lfEscapement, 0);
    SelectObject(S.DC, GetStockObject(SYSTEM_FONT));
    for (HFONT F : {B, Bold, Again, Turned}) EXPECT_TRUE(DeleteObject(F));
}

TEST(GdiFonts, Windows1252TextReachesTheFont) {
    // GdiToUnicode reads bytes as code page 1252: 0x80 and 0x93 map to characters outside Latin-1,
    // while 0xE9 maps to U+00E9.
    EXPECT_EQ(GdiToUnicode("\x80\x93\xE9", 3), QString::fromUtf8("\u20AC\u201C\u00E9"));
    // A null pointer yields a null QString whatever the length.
    EXPECT_EQ(GdiToUnicode(nullptr, 5), QString());
}

} // namespace
