// Gradient fills: where the two colours end up for each direction, the band count, the
// balance curve, the middle colour, grey in black-and-white mode, radial and rotated
// gradients, rounded corners and the sub-gradient.
#include "CanvasCoreFixture.h"

#include "chart/canvas/filters/FilterBase.h"

#include <cmath>
#include <set>

namespace {

using GradientFill = BitmapCanvas;

Integer Distance(TColor A, TColor B) {
    const COLORREF a = static_cast<COLORREF>(A), b = static_cast<COLORREF>(B);
    return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                     std::abs(GetBValue(a) - GetBValue(b))});
}

TEST_F(GradientFill, VerticalBandsPutStartAtTheBottom) {
    C.GradientFill(TRect{10, 0, 30, 80}, clRed, clBlue, gdTopBottom);
    EXPECT_EQ(Px(10, 79), clRed);
    EXPECT_EQ(Px(29, 79), clRed);
    EXPECT_EQ(Px(10, 0), clBlue);
    EXPECT_EQ(Px(9, 50), clWhite); // nothing outside the rectangle
    EXPECT_EQ(Px(30, 50), clWhite);
    for (Integer Y = 0; Y < 80; ++Y)
        ASSERT_EQ(Px(10, Y), Px(29, Y)) << Y;
}

TEST_F(GradientFill, DirectionsPlaceTheirColours) {
    // Where the start and the end colour lie, exactly or (corner fills) nearly.
    struct Case {
        TGradientDirection Direction;
        TPoint StartAt, EndAt;
        Integer Tolerance;
    } Cases[] = {
        {gdTopBottom, {20, 60}, {20, 0}, 0},     {gdBottomTop, {20, 0}, {20, 60}, 0},
        {gdLeftRight, {60, 20}, {0, 20}, 0},     {gdRightLeft, {0, 20}, {60, 20}, 0},
        {gdFromCenter, {30, 30}, {0, 0}, 0},     {gdDiagonalUp, {0, 60}, {60, 0}, 8},
        {gdDiagonalDown, {0, 0}, {60, 60}, 8},   {gdFromTopLeft, {60, 60}, {0, 0}, 8},
        {gdFromBottomLeft, {60, 0}, {0, 60}, 8},
    };
    for (const Case& K : Cases) {
        C.GradientFill(TRect{0, 0, 61, 61}, clLime, clBlue, K.Direction);
        EXPECT_LE(Distance(Px(K.StartAt.X, K.StartAt.Y), clLime), K.Tolerance) << K.Direction;
        EXPECT_LE(Distance(Px(K.EndAt.X, K.EndAt.Y), clBlue), K.Tolerance) << K.Direction;
    }
}

TEST_F(GradientFill, BandCountAndDegenerateRectangles) {
    TBitmap Tall;
    Tall.SetPixelFormat(pf24bit);
    Tall.SetSize(4, 600);
    C.SetCanvas(Tall.GetCanvas());
    C.GradientFill(TRect{0, 0, 4, 600}, clRed, clBlue, gdTopBottom);
    std::set<TColor> Colours;
    Integer Run = 1, ShortestRun = 600, LongestRun = 0;
    for (Integer Y = 0; Y < 600; ++Y) {
        Colours.insert(Tall.GetCanvas()->GetPixel(0, Y));
        if (Y == 0) continue;
        if (Tall.GetCanvas()->GetPixel(0, Y) == Tall.GetCanvas()->GetPixel(0, Y - 1)) {
            ++Run;
        } else {
            ShortestRun = std::min(ShortestRun, Run);
            LongestRun = std::max(LongestRun, Run);
            Run = 1;
        }
    }
    EXPECT_EQ(Colours.size(), 256u);
    EXPECT_GE(ShortestRun, 2);
    EXPECT_LE(LongestRun, 3);

    // One pixel high, or no area at all: nothing is painted and nothing fails.
    C.SetCanvas(Bmp.GetCanvas());
    C.GradientFill(TRect{0, 10, 50, 11}, clRed, clBlue, gdTopBottom);
    EXPECT_EQ(Px(5, 10), clWhite);
    for (TGradientDirection D : {gdTopBottom, gdLeftRight, gdFromCenter, gdFromTopLeft, gdRadial,
                                 gdDiagonalUp, gdDiagonalDown})
        C.GradientFill(TRect{5, 5, 5, 5}, clRed, clBlue, D);
    EXPECT_EQ(Px(5, 5), clWhite);
}

TEST_F(GradientFill, BalanceBendsTheRampWithinTheColours) {
    // Balance 100 moves the middle tone toward the end colour; a balance far below 0
    // bends the ramp past the end colours, which must not spill into a neighbouring channel.
    C.GradientFill(TRect{0, 0, 10, 50}, clBlack, clWhite, gdTopBottom, 100);
    const Integer Middle = GetRValue(static_cast<COLORREF>(Px(5, 25)));
    EXPECT_LT(Middle, 128);
    EXPECT_EQ(Px(5, 0), clWhite);

    C.GradientFill(TRect{20, 0, 30, 50}, RGB(200, 0, 0), RGB(0, 0, 200), gdTopBottom, -150);
    for (Integer Y = 0; Y < 50; ++Y)
        EXPECT_EQ(GetGValue(static_cast<COLORREF>(Px(25, Y))), 0) << Y;
}

TEST_F(GradientFill, MiddleColourAndMonochrome) {
    TZelGradient G{TNotifyEvent()};
    G.SetVisible(true);
    G.SetDirection(gdBottomTop);
    G.SetStartColor(clRed);
    G.SetMidColor(clLime);
    G.SetEndColor(clBlue);
    C.GradientFill(&G, TRect{0, 0, 20, 60});
    EXPECT_EQ(Px(5, 0), clRed);
    EXPECT_EQ(Px(5, 59), clBlue);
    EXPECT_LE(Distance(Px(5, 30), clLime), 10);

    C.SetMonochrome(true);
    G.SetMidColor(clNone);
    G.SetDirection(gdTopBottom);
    C.GradientFill(&G, TRect{30, 0, 50, 60});
    EXPECT_EQ(Px(35, 59), static_cast<TColor>(RGB(85, 85, 85)));
}

TEST(GradientColours, DarkAndBright) {
    EXPECT_EQ(ApplyDark(static_cast<TColor>(RGB(10, 200, 30)), 64),
              static_cast<TColor>(RGB(0, 136, 0)));
    EXPECT_EQ(ApplyBright(static_cast<TColor>(RGB(10, 200, 30)), 64),
              static_cast<TColor>(RGB(74, 255, 94)));
    EXPECT_EQ(ApplyDark(clBtnFace, 0), ColorToRGB(clBtnFace)); // system colours resolved
    EXPECT_EQ(RGBA(1, 2, 3, 4), 0x04030201u);
    EXPECT_EQ(RGBA(TRGBA{3, 2, 1, 4}), 0x04030201u);  // stored blue, green, red, alpha
}

TEST_F(GradientFill, RadialRingsFromEndToStart) {
    C.GradientFill(TRect{0, 0, 61, 41}, clLime, clBlue, gdRadial);
    EXPECT_EQ(Px(0, 0), clBlue); // the corners keep the end colour fill
    EXPECT_LE(Distance(Px(31, 21), clLime), 20);
    // A 1 x 1 rectangle still paints its pixel, without failing.
    C.GradientFill(TRect{100, 70, 101, 71}, clLime, clBlue, gdRadial);
    EXPECT_NE(Px(100, 70), clWhite);
    EXPECT_EQ(Px(101, 70), clWhite);
}

TEST_F(GradientFill, GradientDrawsRoundedAndWithSubGradient) {
    TZelGradient G{TNotifyEvent()};
    G.SetVisible(true);
    G.SetStartColor(clRed);
    G.SetEndColor(clRed);
    G.Draw(&C, TRect{0, 0, 40, 40}, 20);
    EXPECT_EQ(Px(0, 0), clWhite); // outside the rounded corner
    EXPECT_EQ(Px(20, 20), clRed);
    EXPECT_TRUE(ZelClipRegions.empty());

    // A sub-gradient at 50 % over a red gradient gives the average of the two colours.
    TSubGradient* Sub = G.GetSubGradient();
    Sub->SetVisible(true);
    Sub->SetStartColor(clBlue);
    Sub->SetEndColor(clBlue);
    G.Draw(&C, TRect{50, 0, 90, 40});
    EXPECT_LE(Distance(Px(70, 20), static_cast<TColor>(RGB(127, 0, 127))), 2);
}

TZelGradientRotate SavedRotate;
Integer RotatedWidth, RotatedHeight;
// Stands in for the filters unit's rotation: turns the (plain red) picture a quarter turn.
void RecordRotation(TCustomZelGradient*, TBitmap* B) {
    RotatedWidth = B->GetWidth();
    RotatedHeight = B->GetHeight();
    B->SetSize(RotatedHeight, RotatedWidth);
    B->GetCanvas()->GetBrush()->SetColor(clRed);
    B->GetCanvas()->FillRect(TRect{0, 0, RotatedHeight, RotatedWidth});
}

TEST_F(GradientFill, RotatedGradientUsesTheRotationHookAndStaysInside) {
    SavedRotate = ZelGradientRotate;
    ZelGradientRotate = RecordRotation;
    TZelGradient G{TNotifyEvent()};
    G.SetVisible(true);
    G.SetStartColor(clRed);
    G.SetEndColor(clRed);
    G.SetAngle(90);
    TBitmap Big;
    Big.SetPixelFormat(pf24bit);
    Big.SetSize(300, 200);
    C.SetCanvas(Big.GetCanvas());
    C.Bounds = TRect{0, 0, 300, 200};
    G.Draw(&C, TRect{50, 60, 250, 160});
    ZelGradientRotate = SavedRotate;
    EXPECT_EQ(RotatedWidth, 102);
    EXPECT_EQ(RotatedHeight, 202);
    EXPECT_EQ(Big.GetCanvas()->GetPixel(50, 60), clRed);
    EXPECT_EQ(Big.GetCanvas()->GetPixel(249, 159), clRed);
    EXPECT_EQ(Big.GetCanvas()->GetPixel(49, 60), clWhite); // clipped to the rectangle
    EXPECT_EQ(Big.GetCanvas()->GetPixel(50, 160), clWhite);
    EXPECT_EQ(G.GetAngle(), 90);
}

} // namespace
