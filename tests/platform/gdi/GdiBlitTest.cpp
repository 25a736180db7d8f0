// Block transfers between DCs and blending.
#include "tests/platform/gdi/GdiSurface.h"
#include <gtest/gtest.h>

namespace {

// COLORREF keeps red in the low byte and blue in the high one, so these two read the same in
// either order; the tests compare what At returns against them, and untouched pixels of a new
// surface are expected to read White.
constexpr COLORREF White = 0xFFFFFF, Black = 0;

// A source with a distinct colour in every pixel.
struct TPattern : TSurface {
    // Pixel (x, y) gets red 10x, green 10y and blue 100, so every pixel of the small sources used
    // here has its own colour and a misplaced pixel cannot match by chance.
    TPattern(int W, int H, QImage::Format F = QImage::Format_RGB32) : TSurface(W, H, F) {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) Image.setPixel(x, y, qRgb(10 * x, 10 * y, 100));
    }
    // Gives the COLORREF the constructor stores at (X, Y), so expectations can name a source pixel
    // instead of a colour; for example ColorOf(6, 7) is RGB(60, 70, 100).
    static COLORREF ColorOf(int X, int Y) { return RGB(Byte(10 * X), Byte(10 * Y), 100); }
};

class GdiBlit : public ::testing::TestWithParam<QImage::Format> {};

// The name generator gives the instances readable names instead of index numbers.
INSTANTIATE_TEST_SUITE_P(Formats, GdiBlit,
                         ::testing::Values(QImage::Format_RGB32, QImage::Format_BGR888),
                         [](const auto& Info) {
                             // Any value other than RGB32 is named BGR888, so a third format added
                             // to Values needs its own name here, because gtest rejects two
                             // instances with the same name.
                             return Info.param == QImage::Format_RGB32 ? std::string("RGB32")
                                                                       : std::string("BGR888");
                         });

TEST_P(GdiBlit, BitBltCopiesAndClips) {
    TPattern Src(8, 8, GetParam());
    TSurface Dst(20, 20, GetParam());
    HRGN Clip = CreateRectRgn(0, 0, 12, 20);
    SelectClipRgn(Dst.DC, Clip);
    // The 8 x 8 copy covers x 5..12 and y 6..13, but the clip ends before column 12. Pixel (11,
    // 13) therefore comes from source (6, 7), while (12, 13) would come from source (7, 7) and
    // must stay white.
    ASSERT_TRUE(BitBlt(Dst.DC, 5, 6, 8, 8, Src.DC, 0, 0, SRCCOPY));
    EXPECT_EQ(Dst.At(5, 6), TPattern::ColorOf(0, 0));
    EXPECT_EQ(Dst.At(11, 13), TPattern::ColorOf(6, 7));
    EXPECT_EQ(Dst.At(12, 13), White); // clipped
    EXPECT_EQ(Dst.At(4, 6), White);
    DeleteObject(Clip);
}

// Stretching 4 x 3 to 8 x 6 doubles each source pixel, so destination (x, y) reads source (x / 2,
// y / 2). A negative width counts leftward from X, so {8, 0, -8, 6} still covers columns 0..7,
// with column 0 taking source column 3.
TEST_P(GdiBlit, StretchBltMirrorsWithNegativeExtents) {
    TPattern Src(4, 3, GetParam());
    struct Case {
        Integer X, Y, W, H;
        bool MirrorX, MirrorY;
    } Cases[] = {
        {0, 0, 8, 6, false, false},
        // A mirrored rectangle covers the same pixels as its normalised form.
        {8, 0, -8, 6, true, false},   // right to left
        {0, 6, 8, -6, false, true},   // a rectangle with its top below its bottom
        {8, 6, -8, -6, true, true},   // both
    };
    for (const Case& C : Cases) {
        TSurface Dst(10, 10, GetParam());
        ASSERT_TRUE(StretchBlt(Dst.DC, C.X, C.Y, C.W, C.H, Src.DC, 0, 0, 4, 3, SRCCOPY));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) {
                int SX = x / 2, SY = y / 2;
                if (C.MirrorX) SX = 3 - SX;
                if (C.MirrorY) SY = 2 - SY;
                ASSERT_EQ(Dst.At(x, y), TPattern::ColorOf(SX, SY))
                    << "case " << C.X << "," << C.Y << "," << C.W << "," << C.H << " at " << x << "," << y;
            }
        // Column 8 and row 6 lie just past the normalised 8 x 6 rectangle in every case, so a
        // mirrored rectangle must not reach one pixel beyond it.
        EXPECT_EQ(Dst.At(8, 0), White);
        EXPECT_EQ(Dst.At(0, 6), White);
    }
}

TEST_P(GdiBlit, HugeStretchDrawsItsVisiblePart) {
    TSurface Src(2, 1, GetParam());
    Src.Image.setPixel(0, 0, qRgb(255, 0, 0));
    Src.Image.setPixel(1, 0, qRgb(0, 0, 255));
    TSurface Dst(20, 5, GetParam());
    // Two source pixels over two million destination pixels, the middle at x = 10.
    ASSERT_TRUE(StretchBlt(Dst.DC, -999990, 0, 2000000, 5, Src.DC, 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(Dst.At(9, 2), RGB(255, 0, 0));
    EXPECT_EQ(Dst.At(10, 2), RGB(0, 0, 255));
    EXPECT_EQ(Dst.At(0, 4), RGB(255, 0, 0));
}

TEST_P(GdiBlit, StretchBltShrinksByPickingPixels) {
    TPattern Src(8, 8, GetParam());
    TSurface Dst(4, 4, GetParam());
    // Halving picks source column and row 2x + 1 for each destination pixel. Destination (0, 0)
    // therefore gets source (1, 1) = RGB(10, 10, 100). A mixed value would match no ColorOf,
    // because neighbouring pattern colours differ.
    ASSERT_TRUE(StretchBlt(Dst.DC, 0, 0, 4, 4, Src.DC, 0, 0, 8, 8, SRCCOPY));
    // Every pixel comes from the source, none is mixed.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(Dst.At(x, y), TPattern::ColorOf(2 * x + 1, 2 * y + 1));
}

TEST_P(GdiBlit, RasterOperations) {
    // Destination D = 0x5555AA everywhere, source S = 0x0F33CC, brush P = 0x3C3C3C.
    const uint32_t S0 = 0x0F33CC, D0 = 0x5555AA, P0 = 0x3C3C3C;
    struct Case {
        const char* Name;
        DWORD Rop;
        uint32_t Expected;
    } Cases[] = {
        {"SRCCOPY", SRCCOPY, S0},           {"SRCPAINT", SRCPAINT, S0 | D0},
        {"SRCAND", SRCAND, S0 & D0},        {"SRCINVERT", SRCINVERT, S0 ^ D0},
        {"SRCERASE", SRCERASE, S0 & ~D0},   {"NOTSRCCOPY", NOTSRCCOPY, ~S0},
        {"NOTSRCERASE", NOTSRCERASE, ~(S0 | D0)}, {"MERGECOPY", MERGECOPY, P0 & S0},
        {"MERGEPAINT", MERGEPAINT, ~S0 | D0}, {"PATCOPY", PATCOPY, P0},
        {"PATPAINT", PATPAINT, P0 | ~S0 | D0}, {"PATINVERT", PATINVERT, P0 ^ D0},
        {"DSTINVERT", DSTINVERT, ~D0},      {"BLACKNESS", BLACKNESS, 0},
        {"WHITENESS", WHITENESS, 0xFFFFFF},
    };
    for (const Case& C : Cases) {
        // Each case gets fresh surfaces, so no operation sees the result of the one before.
        TSurface Src(4, 4, GetParam()), Dst(4, 4, GetParam());
        Src.Image.fill(QColor(GetRValue(S0), GetGValue(S0), GetBValue(S0)));
        Dst.Image.fill(QColor(GetRValue(D0), GetGValue(D0), GetBValue(D0)));
        HBRUSH B = CreateSolidBrush(P0);
        SelectObject(Dst.DC, B);
        ASSERT_TRUE(BitBlt(Dst.DC, 0, 0, 4, 4, Src.DC, 0, 0, C.Rop)) << C.Name;
        EXPECT_EQ(Dst.At(1, 1), C.Expected & 0xFFFFFF) << C.Name;
        // The stock brush is selected back before the case's brush is deleted, so the brush is
        // never deleted while it is still selected into the DC.
        SelectObject(Dst.DC, GetStockObject(WHITE_BRUSH));
        DeleteObject(B);
    }
}

TEST_P(GdiBlit, PatternBrushesTileFromTheDeviceOrigin) {
    // A 2 x 2 checker: colour pictures keep their colours, one-bit ones take the text and
    // background colours.
    QImage Checker(2, 2, QImage::Format_RGB32);
    Checker.setPixel(0, 0, qRgb(255, 0, 0));
    Checker.setPixel(1, 1, qRgb(255, 0, 0));
    Checker.setPixel(1, 0, qRgb(0, 255, 0));
    Checker.setPixel(0, 1, qRgb(0, 255, 0));
    // The conversion only supplies a one-bit image of the right size. The explicit colour table
    // and pixel indices below fix index 0 at the even cells, whatever the threshold produced.
    QImage Mono = Checker.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    Mono.setColor(0, qRgb(0, 0, 0));
    Mono.setColor(1, qRgb(255, 255, 255));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) Mono.setPixel(x, y, (x + y) % 2);
    struct Case {
        QImage* Pattern;
        COLORREF Even, Odd;
    } Cases[] = {{&Checker, RGB(255, 0, 0), RGB(0, 255, 0)}, {&Mono, 0x0000FF, 0xFF0000}};
    for (const Case& C : Cases) {
        TSurface S(12, 12, GetParam());
        HBITMAP Bm = CreateImageBitmap(C.Pattern);
        HBRUSH B = CreatePatternBrush(Bm);
        ASSERT_NE(B, nullptr);
        SetTextColor(S.DC, 0x0000FF);
        SetBkColor(S.DC, 0xFF0000);
        TRect R = Rect(3, 3, 11, 11);
        FillRect(S.DC, &R, B);
        // The tiles line up with device (0, 0), not with the rectangle's corner. So (4, 4) has an
        // even x + y and gets the even colour, and (3, 4), though it is the rectangle's first
        // column, gets the odd colour.
        EXPECT_EQ(S.At(4, 4), C.Even);
        EXPECT_EQ(S.At(5, 4), C.Odd);
        EXPECT_EQ(S.At(3, 4), C.Odd);
        EXPECT_EQ(S.At(2, 2), White);
        DeleteObject(B);
        DeleteObject(Bm);
    }
}

TEST_P(GdiBlit, PatBltWithHatchAndInversion) {
    TSurface S(16, 16, GetParam());
    QImage Before = S.Pixels().copy();
    // The inversion covers 2..11 on each axis. White becomes black inside it, and (12, 12), just
    // outside, keeps its white.
    ASSERT_TRUE(PatBlt(S.DC, 2, 2, 10, 10, DSTINVERT));
    EXPECT_TRUE(S.Is(2, 2, Black));
    EXPECT_TRUE(S.Is(12, 12, White));
    // Starting at (12, 12) with negative extents covers the same 2..11 span, so the second
    // inversion must restore every pixel exactly.
    ASSERT_TRUE(PatBlt(S.DC, 12, 12, -10, -10, DSTINVERT)); // the same rectangle, given backwards
    EXPECT_EQ(S.Pixels(), Before);
    HBRUSH H = CreateHatchBrush(HS_VERTICAL, Black);
    SelectObject(S.DC, H);
    // With a transparent background, the gaps between hatch lines keep the destination's white.
    // Only the hatch lines are drawn.
    SetBkMode(S.DC, TRANSPARENT);
    ASSERT_TRUE(PatBlt(S.DC, 3, 0, 13, 4, PATCOPY));
    EXPECT_TRUE(S.Is(8, 1, Black));
    EXPECT_TRUE(S.Is(9, 1, White));
    // SRCCOPY reads a source, which PatBlt does not have, so the call must fail instead of
    // drawing.
    EXPECT_FALSE(PatBlt(S.DC, 0, 0, 4, 4, SRCCOPY)); // needs a source
    SelectObject(S.DC, GetStockObject(WHITE_BRUSH));
    DeleteObject(H);
}

TEST_P(GdiBlit, AlphaBlendWithConstantAlpha) {
    TSurface Src(4, 4, GetParam()), Dst(8, 8, GetParam());
    Src.Image.fill(QColor(200, 100, 0));
    Dst.Image.fill(QColor(0, 100, 200));
    BLENDFUNCTION BF{AC_SRC_OVER, 0, 64, 0};
    ASSERT_TRUE(AlphaBlend(Dst.DC, 2, 2, 4, 4, Src.DC, 0, 0, 4, 4, BF));
    // 64/255 of the source over the rest of the destination, rounded.
    EXPECT_EQ(Dst.At(3, 3), RGB(50, 100, 150));
    EXPECT_EQ(Dst.At(1, 1), RGB(0, 100, 200));
    BF.SourceConstantAlpha = 255;
    // At alpha 255 the source replaces the destination. The 4 x 4 source shrinks to 2 x 2, but its
    // colour is uniform, so scaling does not change the result.
    ASSERT_TRUE(AlphaBlend(Dst.DC, 0, 0, 2, 2, Src.DC, 0, 0, 4, 4, BF));
    EXPECT_EQ(Dst.At(0, 0), RGB(200, 100, 0));
    BF.SourceConstantAlpha = 0;
    // At alpha 0 the destination is expected to stay untouched.
    ASSERT_TRUE(AlphaBlend(Dst.DC, 6, 6, 2, 2, Src.DC, 0, 0, 2, 2, BF));
    EXPECT_EQ(Dst.At(7, 7), RGB(0, 100, 200));
    // Mirroring and a source outside its surface are refused.
    EXPECT_FALSE(AlphaBlend(Dst.DC, 4, 0, -4, 4, Src.DC, 0, 0, 4, 4, BF));
    EXPECT_FALSE(AlphaBlend(Dst.DC, 0, 0, 4, 4, Src.DC, 2, 2, 4, 4, BF));
}

TEST(GdiBlitMemory, MemoryDCDrawsOnTheSelectedBitmap) {
    // A memory DC made from a null DC draws only once a bitmap is selected. SelectObject returns
    // the bitmap it replaced, and that bitmap must be put back before the new one can be deleted.
    HDC Mem = CreateCompatibleDC(nullptr);
    HBITMAP Bm = CreateCompatibleBitmap(Mem, 10, 10);
    ASSERT_NE(Bm, nullptr);
    HGDIOBJ Old = SelectObject(Mem, Bm);
    ASSERT_NE(Old, nullptr);
    EXPECT_EQ(GetPixel(Mem, 5, 5), Black); // a new compatible bitmap is black
    PatBlt(Mem, 0, 0, 10, 10, WHITENESS);
    SetPixel(Mem, 3, 3, 0x0000FF);
    TSurface Dst(10, 10);
    BitBlt(Dst.DC, 0, 0, 10, 10, Mem, 0, 0, SRCCOPY);
    EXPECT_EQ(Dst.At(3, 3), COLORREF(0x0000FF));
    EXPECT_EQ(Dst.At(4, 4), White);
    // A bitmap still selected into a DC cannot be deleted. The deletion succeeds only after Old is
    // selected back.
    EXPECT_FALSE(DeleteObject(Bm)); // still selected
    SelectObject(Mem, Old);
    EXPECT_TRUE(DeleteObject(Bm));
    DeleteDC(Mem);
    // Absurd sizes are refused, not attempted.
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 100000, 100000), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, -5, 5), nullptr);
}

TEST(GdiBlitMemory, TwoDCsOnOneImageTakeTurns) {
    QImage Img(10, 10, QImage::Format_RGB32);
    Img.fill(Qt::white);
    // A draws on Img directly, and Mem draws on a bitmap made over the same Img. The alternating
    // SetPixel calls make the two DCs hand the image back and forth, and each DC's earlier write
    // must survive the other's turn.
    HDC A = CreateImageDC(&Img);
    HDC Mem = CreateCompatibleDC(nullptr);
    HBITMAP Bm = CreateImageBitmap(&Img);
    HGDIOBJ Old = SelectObject(Mem, Bm);
    SetPixel(A, 1, 1, 0x0000FF);   // A's painter is open now
    SetPixel(Mem, 2, 2, 0x00FF00); // the memory DC takes over the image
    SetPixel(A, 3, 3, 0xFF0000);   // and A again
    // Both DCs are flushed before Img is read directly, so no drawing is still pending when the
    // pixels are checked.
    DCFlush(A);
    DCFlush(Mem);
    EXPECT_EQ(Img.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(Img.pixel(2, 2), qRgb(0, 255, 0));
    EXPECT_EQ(Img.pixel(3, 3), qRgb(0, 0, 255));
    SelectObject(Mem, Old);
    DeleteObject(Bm);
    DeleteDC(Mem);
    DeleteDC(A);
}

TEST(GdiBlitMemory, OverlappingCopyWithinOneSurface) {
    TPattern S(10, 1);
    // Source and destination overlap and the copy moves rightward by 2. A plain left-to-right copy
    // would read pixels it had already overwritten: x = 4 would then get ColorOf(0, 0) instead of
    // ColorOf(2, 0).
    ASSERT_TRUE(BitBlt(S.DC, 2, 0, 8, 1, S.DC, 0, 0, SRCCOPY));
    for (int x = 2; x < 10; ++x) EXPECT_EQ(S.At(x, 0), TPattern::ColorOf(x - 2, 0)) << x;
}

} // namespace
