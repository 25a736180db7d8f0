// Shadows and embosses: the plain shadow beside the shape, the emboss on the other side,
// nothing for sizes 0, transparency, and the blurred shadow darkening the buffer bitmap.
#include "CanvasCoreFixture.h"

namespace {

using ShadowDraw = BitmapCanvas;

const TColor Grey = static_cast<TColor>(RGB(128, 128, 128));

TEST_F(ShadowDraw, PlainShadowAndEmboss) {
    TZelShadow Shadow{TNotifyEvent()};
    Shadow.SetSmooth(false);
    Shadow.SetColor(Grey);
    Shadow.Draw(&C, TRect{10, 10, 30, 30}); // sizes 0: nothing
    EXPECT_EQ(Px(20, 20), clWhite);

    Shadow.SetSize(5);
    Shadow.Draw(&C, TRect{10, 10, 30, 30});
    EXPECT_EQ(Px(12, 12), clWhite);
    EXPECT_EQ(Px(33, 33), Grey);
    EXPECT_EQ(Px(35, 35), clWhite);

    TZelEmboss Emboss{TNotifyEvent()};
    Emboss.SetVisible(true);
    Emboss.SetSmooth(false);
    Emboss.SetColor(Grey);
    Emboss.SetSize(3);
    Emboss.Draw(&C, TRect{60, 10, 80, 30});
    EXPECT_EQ(Px(57, 7), Grey);
    EXPECT_EQ(Px(76, 26), Grey);
    EXPECT_EQ(Px(77, 27), clWhite);
    // The polygon form moves by the sizes as they are, for an emboss too.
    const TPoint Tri[3] = {{60, 40}, {80, 40}, {60, 60}};
    Emboss.Draw(&C, Tri, 2);
    EXPECT_EQ(Px(64, 44), Grey);
    EXPECT_EQ(Px(61, 41), clWhite);
}

TEST_F(ShadowDraw, TransparentShadowIsMixed) {
    TZelShadow Shadow{TNotifyEvent()};
    Shadow.SetSmooth(false);
    Shadow.SetColor(clBlack);
    Shadow.SetSize(4);
    Shadow.SetTransparency(50);
    Shadow.Draw(&C, TRect{10, 10, 30, 30});
    EXPECT_NEAR(GetRValue(static_cast<COLORREF>(Px(25, 25))), 127, 1);
    EXPECT_EQ(C.BlendTransparency, 0);
}

class SmoothShadow : public CanvasUnit {
protected:
    void SetUp() override {
        CanvasUnit::SetUp();
        Dest.SetSize(120, 100);
        C.InitWindow(Dest.GetCanvas(), nullptr, clWhite, false, TRect{0, 0, 120, 100});
        C.ResetState();
        Shadow.SetColor(Grey);
        Shadow.SetSize(4);
    }
    TColor Px(Integer X, Integer Y) { return C.GetBitmap()->GetCanvas()->GetPixel(X, Y); }
    TBitmap Dest;
    TZelCanvas3D C;
    TZelShadow Shadow{TNotifyEvent()};
};

TEST_F(SmoothShadow, BlurDarkensTheBufferByMultiplying) {
    Shadow.Draw(&C, TRect{20, 20, 60, 60});
    EXPECT_EQ(Px(44, 44), Grey);     // fully covered: white times grey
    EXPECT_EQ(Px(100, 80), clWhite); // far away: unchanged
    const Byte Edge = GetRValue(static_cast<COLORREF>(Px(25, 25)));
    EXPECT_GT(Edge, 128); // the blurred border is lighter
    EXPECT_LT(Edge, 255);
    EXPECT_TRUE(ZelClipRegions.empty());
}

TEST_F(SmoothShadow, EllipseHoleAndClip) {
    Shadow.DrawEllipse(&C, TRect{10, 10, 110, 70}, 0, 50);
    EXPECT_EQ(Px(64, 44), clWhite); // inside the hole
    EXPECT_EQ(Px(64, 23), Grey);    // on the ring

    // With Clip only the pixels inside the canvas's clip change.
    TZelShadow Clipped{TNotifyEvent()};
    Clipped.SetColor(Grey);
    Clipped.SetSize(4);
    Clipped.SetClip(true);
    C.Brush->SetColor(clWhite);
    C.FillRect(TRect{0, 0, 120, 100});
    C.ClipRectangle(TRect{0, 0, 40, 100});
    Clipped.Draw(&C, TRect{20, 20, 60, 60});
    C.UnClipRectangle();
    EXPECT_EQ(Px(35, 40), Grey);
    EXPECT_EQ(Px(50, 40), clWhite);
}

TEST_F(SmoothShadow, ShadowPartlyOffTheBuffer) {
    Shadow.Draw(&C, TRect{-30, -30, 20, 20});
    EXPECT_EQ(Px(5, 5), Grey);
    EXPECT_EQ(Px(50, 50), clWhite);
}

// A shadow drawn again keeps its blur only while the shape and colour are the same: after
// each change it must darken the buffer exactly as a new shadow object does.
TEST_F(SmoothShadow, KeptBlurFollowsShapeColourAndBackground) {
    auto Pixels = [&] {
        std::vector<TColor> P;
        for (Integer Y = 0; Y < 100; ++Y)
            for (Integer X = 0; X < 120; ++X)
                P.push_back(Px(X, Y));
        return P;
    };
    auto Clear = [&](TColor Back) {
        C.Brush->SetColor(Back);
        C.Brush->SetStyle(bsSolid);
        C.FillRect(TRect{0, 0, 120, 100});
    };
    struct TCase {
        const char* Name;
        TRect R;
        bool Ellipse;
        TColor Color, Back;
    };
    const TCase Cases[] = {
        {"first drawing", {20, 20, 60, 60}, false, Grey, clWhite},
        {"the same again", {20, 20, 60, 60}, false, Grey, clWhite},
        {"another background", {20, 20, 60, 60}, false, Grey, RGB(200, 220, 90)},
        {"moved", {50, 30, 90, 70}, false, Grey, clWhite},
        {"partly off the buffer", {-10, 70, 30, 110}, false, Grey, clWhite},
        {"larger", {20, 20, 80, 70}, false, Grey, clWhite},
        {"another colour", {20, 20, 80, 70}, false, clNavy, clWhite},
        {"an ellipse of the same size", {20, 20, 80, 70}, true, clNavy, clWhite},
    };
    for (const TCase& K : Cases) {
        SCOPED_TRACE(K.Name);
        TZelShadow Fresh{TNotifyEvent()};
        Fresh.SetColor(K.Color);
        Fresh.SetSize(4);
        Clear(K.Back);
        if (K.Ellipse)
            Fresh.DrawEllipse(&C, K.R);
        else
            Fresh.Draw(&C, K.R);
        const std::vector<TColor> Expected = Pixels();
        Shadow.SetColor(K.Color);
        Clear(K.Back);
        if (K.Ellipse)
            Shadow.DrawEllipse(&C, K.R);
        else
            Shadow.Draw(&C, K.R);
        EXPECT_EQ(Pixels(), Expected);
    }
}

} // namespace
