// The canvas work of one bar: the value-end clips of a rounded flat bar, the flat rectangle
// for bars thinner than their pen or without length, the direction of pyramids and arrows,
// and pictures of every bar style, vertical and horizontal, flat and solid.
#include "chart/canvas/ZeCanvas.h"
#include "chart/texts/Zelconst.h"
#include "chart/series/bar/BarPaint.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "tests/common/TestPictures.h"
#include "tests/chart/CanvasUnitRestart.h"
#include <gtest/gtest.h>

#include <string>

namespace {

// SetUp loads the texts and canvas units and sets an orthogonal view at 45 degrees. TearDown
// restarts the canvas unit and puts ZelMsg_ZelExtension back to "zel", so later tests do not see
// what these tests changed.
class BarShapes : public ::testing::Test {
protected:
    void SetUp() override {
        Zelconst_Initialize();
        ZeCanvas_Initialize();
        Opt.SetOrthogonal(true);
        Opt.SetOrthoAngle(45);
    }
    void TearDown() override {
        RestartCanvasUnit();
        Zelconst_Finalize();
        ZelMsg_ZelExtension = "zel";
    }
    // A white W x H bitmap under a canvas; Is3D projects depth D to (+D, -D).
    void Paint(Integer W, Integer H, bool Is3D) {
        Bmp.SetPixelFormat(pf24bit);
        Bmp.SetSize(W, H);
        // Without the buffer, drawing goes straight into the bitmap that Px reads.
        C.SetUseBuffer(false);
        const TRect R{0, 0, W, H};
        C.InitWindow(Bmp.GetCanvas(), &Opt, clWhite, Is3D, R);
        C.Projection(40, R, R);
        C.ResetState();
        C.Brush->SetColor(clWhite);
        C.Brush->SetStyle(bsSolid);
        // The white fill makes every pixel that no shape touches read clWhite.
        C.FillRect(R);
        P.Canvas = &C;
        P.Is3D = Is3D;
        P.Orthogonal = true;
        // The painter's depths run 0, 8, 16. They only matter when Is3D projects depth.
        P.StartZ = 0;
        P.MiddleZ = 8;
        P.EndZ = 16;
    }
    // The pen is solid, black and one pixel wide. Tests clear it where an outline would hide the
    // fill colour.
    void Fill(TColor Color) {
        C.Brush->SetStyle(bsSolid);
        C.Brush->SetColor(Color);
        C.Pen->SetStyle(psSolid);
        C.Pen->SetColor(clBlack);
        C.Pen->SetWidth(1);
    }
    // Px reads the bitmap's own canvas, not C, so it sees only what reached the pixels.
    TColor Px(Integer X, Integer Y) { return Bmp.GetCanvas()->GetPixel(X, Y); }

    TBitmap Bmp;
    TZelCanvas3D C;
    TView3DOptions Opt{nullptr};
    TBarPainter P;
};

TEST(BarValueEndClipsTable, EveryRowOfTheTable) {
    struct Case {
        const char* Name;
        bool Vertical;
        TRect Bar;
        TRect Plain, Rounded;
    };
    // RoundSize 16: k = 8, K = 8; a short bar (d < 16) uses h = d div 2.
    const Case Cases[] = {
        {"vertical, rising, short", true, {0, 100, 20, 110}, {0, 105, 20, 110}, {0, 100, 20, 106}},
        {"vertical, rising, long", true, {0, 100, 20, 140}, {0, 108, 20, 140}, {0, 100, 20, 133}},
        {"vertical, falling, short", true, {0, 110, 20, 100}, {0, 106, 20, 100}, {0, 110, 20, 106}},
        {"vertical, falling, long", true, {0, 140, 20, 100}, {-1, 100, 20, 131}, {0, 107, 20, 140}},
        {"horizontal, rightwards, short", false, {100, 0, 110, 20}, {100, 0, 106, 20},
         {104, 0, 110, 20}},
        {"horizontal, rightwards, long", false, {100, 0, 140, 20}, {100, 0, 133, 20},
         {107, 0, 140, 20}},
        {"horizontal, leftwards, short", false, {110, 0, 100, 20}, {110, 0, 104, 20},
         {106, 0, 100, 20}},
        {"horizontal, leftwards, long", false, {140, 0, 100, 20}, {107, 0, 140, 20},
         {100, 0, 133, 20}},
    };
    for (const Case& C : Cases) {
        TRect Plain, Rounded;
        // Plain and Rounded are output parameters, filled for this bar and a RoundSize of 16.
        BarValueEndClips(C.Vertical, C.Bar, 16, Plain, Rounded);
        EXPECT_EQ(Plain, C.Plain) << C.Name;
        EXPECT_EQ(Rounded, C.Rounded) << C.Name;
    }
}

TEST_F(BarShapes, RoundedValueEndKeepsTheOriginEndSquare) {
    // The bar runs from y 20 to 90 with its value end at the top. Pixel (21, 21) lies in the
    // corner cut off by the rounding.
    Paint(100, 100, false);
    Fill(clRed);
    P.Vertical = true;
    P.RoundSize = 16;
    P.BarRound = brAtValue;
    P.BarRectangle(20, 20, 60, 90, true);
    EXPECT_EQ(Px(21, 21), clWhite);   // the value end's corner is cut
    EXPECT_EQ(Px(21, 88), clRed);     // the origin end's corner is not
    EXPECT_EQ(Px(40, 50), clRed);
    // Repainting clears the bitmap to white before the second bar, so the red bar cannot show
    // through.
    Paint(100, 100, false);
    P.BarRound = brBothEnds;
    Fill(clBlue);
    P.BarRectangle(20, 20, 60, 90, true);
    EXPECT_EQ(Px(21, 88), clWhite);   // now both ends are round
    EXPECT_EQ(Px(40, 50), clBlue);
}

TEST_F(BarShapes, ThinAndEmptyBarsAreDrawnInTheirFillColour) {
    Paint(60, 60, false);
    // Narrower than a 3-pixel pen: the outline alone, in the fill colour.
    Fill(clRed);
    // The bar is 2 pixels wide (10..12), narrower than the 3-pixel pen. It is drawn as an outline
    // in red, and the brush is left clear.
    P.PenWidth = 3;
    P.BarRectangle(10, 10, 12, 50, false);
    EXPECT_EQ(Px(11, 30), clRed);
    EXPECT_EQ(C.Brush->GetStyle(), bsClear);
    // No length: a line in the fill colour, then the (empty) rectangle.
    Fill(clBlue);
    C.Pen->SetStyle(psClear);
    P.PenWidth = 1;
    // The bar has no length (y 40 to 40) and the pen was cleared, yet a blue line appears at y 40
    // and the pen is solid again afterwards.
    P.BarRectangle(30, 40, 50, 40, false);
    EXPECT_EQ(Px(35, 40), clBlue);
    EXPECT_EQ(C.Pen->GetStyle(), psSolid);
}

TEST_F(BarShapes, PointedStylesPointToTheValueEnd) {
    struct Case {
        bool Vertical;
        TBarStyle Style;
        TPoint Tip, Base;  // a pixel near the point's tip and one near its base corner
    };
    // The bar spans 20..60 across and 20..80 along the value axis.
    const Case Cases[] = {
        {true, bsPyramid, {40, 23}, {22, 78}},    {true, bsInvPyramid, {40, 77}, {22, 22}},
        {true, bsArrow, {40, 22}, {22, 25}},      {false, bsPyramid, {77, 40}, {22, 22}},
        {false, bsInvPyramid, {23, 40}, {78, 22}}, {false, bsArrow, {78, 40}, {75, 22}},
    };
    for (const Case& K : Cases) {
        Paint(100, 100, false);
        Fill(clRed);
        // With the pen cleared, only the fill colour can reach the pixels tested.
        C.Pen->SetStyle(psClear);
        P.Vertical = K.Vertical;
        P.Bounds = K.Vertical ? TRect{20, 20, 60, 80} : TRect{20, 20, 80, 60};
        P.Shape(K.Style, 20, 80);
        EXPECT_EQ(Px(K.Tip.X, K.Tip.Y), clRed) << K.Vertical << " " << Integer(K.Style);
        EXPECT_EQ(Px(K.Base.X, K.Base.Y), K.Style == bsArrow ? clWhite : clRed)
            << K.Vertical << " " << Integer(K.Style);
    }
}

TEST_F(BarShapes, BevelLightsTopLeftAndShadesBottomRight) {
    Paint(60, 60, false);
    Fill(RGB(100, 100, 100));
    P.Bounds = TRect{10, 10, 50, 50};
    P.PenVisible = false;
    P.BarRectangle(P.Bounds, false);
    // A bevel of 2 on grey 100 lightens the left edge at x 11 to 228 and darkens the right edge at
    // x 48 to 36. The middle stays 100.
    P.Bevel(RGB(100, 100, 100), 2);
    EXPECT_EQ(Px(11, 30), RGB(228, 228, 228));
    EXPECT_EQ(Px(48, 30), RGB(36, 36, 36));
    EXPECT_EQ(Px(30, 30), RGB(100, 100, 100));
    // A rotated 3D view draws no bevel.
    P.Is3D = true;
    // In 3D with a non-orthogonal view the bevel is skipped, so the edge pixel keeps the plain
    // red.
    P.Orthogonal = false;
    Fill(clRed);
    P.BarRectangle(P.Bounds, false);
    P.Bevel(clRed, 2);
    EXPECT_EQ(Px(11, 30), clRed);
}

TEST_F(BarShapes, TickLinesOnlyStrictlyInsideTheBar) {
    Paint(60, 100, false);
    Fill(clWhite);
    C.Pen->SetColor(clBlue);
    P.Vertical = true;
    P.Bounds = TRect{10, 20, 40, 80};
    // Of 10, 20, 50, 80 and 90, only 50 lies strictly between 20 and 80. The edge values 20 and 80
    // draw nothing, and 10 and 90 fall outside.
    P.TickLines({10, 20, 50, 80, 90}, 20, 80, bsRectangle);
    EXPECT_EQ(Px(25, 50), clBlue);
    EXPECT_EQ(Px(25, 20), clWhite);
    EXPECT_EQ(Px(25, 80), clWhite);
    // No tick line on a pyramid.
    P.TickLines({60}, 20, 80, bsPyramid);
    EXPECT_EQ(Px(25, 60), clWhite);
}

// Every bar style, positive and negative, for a person to look at.
TEST_F(BarShapes, PicturesOfEveryStyle) {
    const TColor Colors[] = {clRed, clGreen, clBlue, clOlive, clPurple, clTeal, clMaroon,
                             clNavy, RGB(255, 128, 0), RGB(0, 160, 160), RGB(200, 80, 160),
                             RGB(120, 120, 255), RGB(80, 160, 80), clGray, RGB(200, 40, 40)};
    // There are four pictures, vertical or horizontal and flat or 3D. Each holds 15 styles, each
    // drawn once positive and once negative.
    for (bool Vertical : {true, false})
        for (bool Is3D : {false, true}) {
            const Integer N = 15, Slot = 40, Long = 300;
            Vertical ? Paint(N * Slot + 40, Long + 40, Is3D) : Paint(Long + 40, N * Slot + 40, Is3D);
            P.Vertical = Vertical;
            P.Dark3D = true;
            P.PenWidth = 1;
            P.PenVisible = true;
            const Integer Origin = 30 + Long / 2;
            for (Integer I = 0; I < N; ++I) {
                const auto Style = static_cast<TBarStyle>(I);
                for (Integer Sign : {1, -1}) {
                    Fill(Colors[I]);
                    const Integer A = 30 + I * Slot, B = A + 24;
                    const Integer Value = Origin - Sign * (50 + 6 * I);
                    if (Vertical) {
                        P.Bounds = TRect{A, Value, B, Origin};
                    } else {
                        // Horizontal positive bars grow to the right of the origin, while vertical
                        // positive bars grow upwards to smaller y.
                        const Integer HValue = Origin + Sign * (50 + 6 * I);
                        P.Bounds = TRect{Origin, A, HValue, B};
                    }
                    const bool Up = Vertical ? P.Bounds.Top < P.Bounds.Bottom
                                             : P.Bounds.Left < P.Bounds.Right;
                    // S and E come out as the smaller and larger coordinate, whichever way the bar
                    // runs. For I = 0 vertical, the positive bar gives S = 130 and E = 180, and
                    // the negative bar gives S = 180 and E = 230.
                    const Integer S = Vertical ? (Up ? P.Bounds.Top : P.Bounds.Bottom)
                                               : (Up ? P.Bounds.Left : P.Bounds.Right);
                    const Integer E = Vertical ? (Up ? P.Bounds.Bottom : P.Bounds.Top)
                                               : (Up ? P.Bounds.Right : P.Bounds.Left);
                    if (Style == bsRectGradient) {
                        TZelGradient* G = C.GetGradient();
                        G->SetDirection(Vertical ? gdTopBottom : gdLeftRight);
                        G->SetStartColor(clWhite);
                        G->SetEndColor(Colors[I]);
                        G->SetVisible(true);
                    }
                    P.Shape(Style, S, E);
                    if (C.HasGradient()) C.GetGradient()->SetVisible(false);
                    if (Style == bsBevel) P.Bevel(Colors[I], 2);
                    // White ticks are set at 80, 120, 240 and 280 (the origin plus or minus 60 and
                    // 100). Only those strictly inside a bar are drawn.
                    C.Pen->SetColor(clWhite);
                    P.TickLines({Origin - 100, Origin - 60, Origin + 60, Origin + 100}, S, E,
                                Style);
                }
            }
            const std::string Name = std::string("bars_") + (Vertical ? "vertical" : "horizontal") +
                                     (Is3D ? "_3d" : "_2d");
            // An empty name from SaveTestPicture counts as a failure to save the picture.
            EXPECT_FALSE(SaveTestPicture(&Bmp, Name).empty()) << Name;
        }
}

} // namespace
