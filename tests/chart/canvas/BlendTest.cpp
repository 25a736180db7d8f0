// Blending: the before-image mixed back over new drawing at a transparency, with and without
// a buffer bitmap, the choice of the saved area, and the pixel mixer itself.
#include "CanvasCoreFixture.h"

#include "chart/canvas/canvas/Blend.h"

namespace {

using Blending = BitmapCanvas;

// Paints R red through a blend of the given transparency.
void RedThroughBlend(TZelCanvas3D& C, const TRect& R, Integer Transparency) {
    TZelBlend* B = C.BeginBlending(R, static_cast<int8_t>(Transparency));
    C.Brush->SetColor(clRed);
    C.FillRect(R);
    C.EndBlending(B);
}

TEST_F(Blending, TransparencyMixesTheBeforeImageBack) {
    struct Case {
        Integer Transparency;
        Byte Expected; // green and blue of red over white
    } Cases[] = {{0, 0}, {50, 127}, {100, 255}};
    Integer X = 0;
    for (const Case& K : Cases) {
        RedThroughBlend(C, TRect{X, 0, X + 20, 20}, K.Transparency);
        const COLORREF P = static_cast<COLORREF>(Px(X + 10, 10));
        EXPECT_EQ(GetRValue(P), 255) << K.Transparency;
        EXPECT_NEAR(GetGValue(P), K.Expected, 1) << K.Transparency;
        EXPECT_NEAR(GetBValue(P), K.Expected, 1) << K.Transparency;
        X += 30;
    }
    EXPECT_EQ(Px(25, 10), clWhite);
    EXPECT_EQ(C.BlendTransparency, 0);

    // While drawing into a metafile nothing is mixed.
    C.Metafiling = true;
    RedThroughBlend(C, TRect{0, 40, 20, 60}, 50);
    EXPECT_EQ(Px(10, 50), clRed);
}

TEST_F(Blending, BufferedCanvasMixesInItsBuffer) {
    TZelCanvas3D B;
    TBitmap Dest;
    Dest.SetSize(W, H);
    const TRect R = B.InitWindow(Dest.GetCanvas(), nullptr, clWhite, false, TRect{0, 0, W, H});
    B.ResetState();
    ASSERT_NE(B.GetBitmap(), nullptr);
    EXPECT_EQ(R, (TRect{0, 0, W, H}));
    RedThroughBlend(B, TRect{10, 10, 30, 30}, 50);
    const COLORREF P = static_cast<COLORREF>(B.GetBitmap()->GetCanvas()->GetPixel(20, 20));
    EXPECT_EQ(GetRValue(P), 255);
    EXPECT_NEAR(GetGValue(P), 127, 1);
}

TEST_F(Blending, SavedAreaIsOrientedCutAndAtLeastOnePixel) {
    struct Case {
        TRect Given, Expected;
    } Cases[] = {
        {{30, 20, 10, 5}, {10, 5, 30, 20}},     // right to left, bottom to top
        {{-5, -8, 10, 10}, {0, 0, 10, 10}},     // cut at 0
        {{7, 7, 7, 7}, {7, 7, 8, 8}},           // one pixel at least
        {{100, 60, 400, 300}, {100, 60, W, H}}, // cut at the canvas bounds
    };
    for (const Case& K : Cases) {
        TZelBlend Blend(&C, K.Given);
        EXPECT_EQ(Blend.Rect, K.Expected);
        EXPECT_TRUE(Blend.Valid);
        ASSERT_NE(Blend.Bitmap, nullptr);
        EXPECT_EQ(Blend.Bitmap->GetWidth(), K.Expected.Right - K.Expected.Left);
    }
    // Entirely beyond the canvas: nothing to save, nothing mixed.
    TZelBlend Off(&C, TRect{500, 500, 600, 600});
    EXPECT_FALSE(Off.Valid);
    Off.DoBlend(50);
}

TBitmap* Filled(Integer W, Integer H, TColor Color) {
    auto* B = new TBitmap;
    B->SetPixelFormat(pf24bit);
    B->SetSize(W, H);
    B->GetCanvas()->GetBrush()->SetColor(Color);
    B->GetCanvas()->FillRect(TRect{0, 0, W, H});
    return B;
}

TEST(BlendBitmaps, PlatformAndOwnMixerAgree) {
    std::unique_ptr<TBitmap> Src(Filled(10, 10, static_cast<TColor>(RGB(200, 40, 90))));
    for (Double Percent : {0.0, 25.0, 50.0, 80.0, 100.0}) {
        std::unique_ptr<TBitmap> A(Filled(20, 20, static_cast<TColor>(RGB(10, 220, 30))));
        std::unique_ptr<TBitmap> B(Filled(20, 20, static_cast<TColor>(RGB(10, 220, 30))));
        ZelBlendBitmaps(Percent, Src.get(), A.get(), TPoint{5, 5});
        ZelBlendBitmapsSoftware(Percent, Src.get(), B.get(), TPoint{5, 5});
        const COLORREF PA = static_cast<COLORREF>(A->GetCanvas()->GetPixel(8, 8));
        const COLORREF PB = static_cast<COLORREF>(B->GetCanvas()->GetPixel(8, 8));
        EXPECT_NEAR(GetRValue(PA), GetRValue(PB), 1) << Percent;
        EXPECT_NEAR(GetGValue(PA), GetGValue(PB), 1) << Percent;
        EXPECT_NEAR(GetBValue(PA), GetBValue(PB), 1) << Percent;
        EXPECT_EQ(A->GetCanvas()->GetPixel(2, 2), static_cast<TColor>(RGB(10, 220, 30)));
    }
}

TEST(BlendBitmaps, OutsideOrOutOfRangeChangesNothingWrongly) {
    std::unique_ptr<TBitmap> Src(Filled(10, 10, clRed));
    std::unique_ptr<TBitmap> Back(Filled(20, 20, clBlue));
    ZelBlendBitmaps(0, Src.get(), Back.get(), TPoint{25, 0});
    ZelBlendBitmaps(0, Src.get(), Back.get(), TPoint{0, 20});
    for (Integer Y = 0; Y < 20; Y += 3)
        for (Integer X = 0; X < 20; X += 3)
            ASSERT_EQ(Back->GetCanvas()->GetPixel(X, Y), clBlue);
    // A transparency below 0 (a blend begun with more than 100) does not overshoot.
    ZelBlendBitmapsSoftware(-27, Src.get(), Back.get(), TPoint{0, 0});
    EXPECT_EQ(Back->GetCanvas()->GetPixel(5, 5), clRed);
}

} // namespace
