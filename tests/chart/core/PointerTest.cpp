// The series pointer: the pixels each style covers in 2D, solids and flat shapes in 3D,
// depths with and without a series, sizes and their error, margins, canvas preparation and
// pictures of every style for a person to look at.
#include "tests/chart/ChartTestSupport.h"
#include "tests/common/TestPictures.h"
#include "chart/core/engine/Pointer.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "tests/chart/CanvasUnitRestart.h"

#include <memory>

namespace {

// Each test gets an orthogonal view at 45 degrees, so depth d shifts a point by (+d, -d); TearDown
// restarts the canvas unit that SetUp initialized.
class PointerTest : public ChartTexts {
protected:
    void SetUp() override {
        ChartTexts::SetUp();
        ZeCanvas_Initialize();
        Opt.SetOrthogonal(true);
        Opt.SetOrthoAngle(45);
    }
    void TearDown() override {
        RestartCanvasUnit();
        ChartTexts::TearDown();
    }
    // A white bitmap of W x H, flat or with the orthogonal view (depth d moves by +d, -d).
    void Paint(bool Is3D, Integer W = 40, Integer H = 40) {
        Bmp.SetPixelFormat(pf24bit);
        // Shrinking to zero before resizing discards the old pixels, so each picture starts white.
        Bmp.SetSize(0, 0); // white again
        Bmp.SetSize(W, H);
        C.SetUseBuffer(false);
        const TRect R{0, 0, W, H};
        C.InitWindow(Bmp.GetCanvas(), &Opt, clWhite, Is3D, R);
        // A projection of 100 with both rectangles equal to R maps points one to one, so pixel
        // checks can use the drawing coordinates.
        C.Projection(100, R, R);
        C.ResetState();
    }
    TColor Px(Integer X, Integer Y) { return Bmp.GetCanvas()->GetPixel(X, Y); }
    // Draws one pointer of half size 4 at (10, 10) in red with a black frame.
    void DrawAt10(TSeriesPointer& P, TSeriesPointerStyle Style, Integer V = 4) {
        P.PrepareCanvas(&C, clRed);
        P.DrawPointer(&C, false, 10, 10, 4, V, clRed, Style);
    }

    TBitmap Bmp;
    TZelCanvas3D C;
    TView3DOptions Opt{nullptr};
};

// Short names keep the pixel table below readable: white background, black frame, red fill.
const TColor W = clWhite, K = clBlack, R = clRed;

// For each style, the listed pixels are expected inside (frame or fill) or outside the shape;
// psNothing and psVisual leave even the centre white.
TEST_F(PointerTest, EveryStyleCoversItsPixels) {
    struct Pixel {
        Integer X, Y;
        TColor Color;
    };
    struct Case {
        TSeriesPointerStyle Style;
        std::vector<Pixel> Pixels;
    } Cases[] = {
        // The rectangle is given as 6, 6, 15, 15: its frame covers 6 to 14.
        {psRectangle, {{6, 6, K}, {14, 14, K}, {10, 10, R}, {5, 10, W}, {15, 10, W}, {10, 15, W}}},
        {psCircle, {{10, 10, R}, {6, 10, K}, {14, 10, W}, {6, 6, W}}},
        {psTriangle, {{10, 6, K}, {10, 12, R}, {6, 14, K}, {6, 6, W}, {14, 6, W}}},
        {psDownTriangle, {{10, 14, K}, {10, 8, R}, {6, 6, K}, {6, 14, W}, {14, 14, W}}},
        {psLeftTriangle, {{6, 10, K}, {12, 10, R}, {7, 6, W}, {7, 14, W}}},
        {psRightTriangle, {{14, 10, K}, {8, 10, R}, {13, 6, W}, {13, 14, W}}},
        {psCross, {{10, 6, K}, {10, 14, K}, {6, 10, K}, {14, 10, K}, {10, 15, W}, {15, 10, W},
                   {7, 7, W}}},
        {psDiagCross, {{6, 6, K}, {14, 14, K}, {14, 6, K}, {6, 14, K}, {15, 15, W}, {5, 15, W},
                       {10, 6, W}}},
        {psStar, {{6, 6, K}, {10, 6, K}, {6, 14, K}, {8, 6, W}, {15, 15, W}}},
        {psDiamond, {{10, 10, R}, {6, 10, K}, {10, 6, K}, {7, 7, W}, {13, 13, W}}},
        {psSmallDot, {{10, 10, R}, {11, 10, W}, {10, 9, W}, {6, 6, W}}},
        {psHexagon, {{10, 10, R}, {6, 10, K}, {10, 6, K}, {7, 6, W}, {6, 6, W}}},
        {psNothing, {{10, 10, W}, {6, 6, W}}},
        {psVisual, {{10, 10, W}, {6, 6, W}}},
    };
    // One pointer serves every case; Paint clears the bitmap between styles.
    TSeriesPointer P(nullptr);
    for (const Case& Cs : Cases) {
        Paint(false, 20, 20);
        DrawAt10(P, Cs.Style);
        for (const Pixel& Q : Cs.Pixels)
            EXPECT_EQ(Px(Q.X, Q.Y), Q.Color) << "style " << Cs.Style << " at " << Q.X << "," << Q.Y;
    }
}

// With V = 5 the top vertex is at 10 - 5 = 5, and 5 / 2 truncates to 2, so rows 7 and 13 beside
// the right side stay white.
TEST_F(PointerTest, HexagonSideHeightIsHalfTheVerticalSizeTowardZero) {
    TSeriesPointer P(nullptr);
    Paint(false, 20, 20);
    DrawAt10(P, psHexagon, 5); // h = 2: the right side runs from y 8 to 12
    EXPECT_EQ(Px(14, 8), K);
    EXPECT_EQ(Px(14, 11), K);
    EXPECT_EQ(Px(14, 7), W);
    EXPECT_EQ(Px(14, 13), W);
    EXPECT_EQ(Px(10, 5), K); // top at Y - 5
}

// The series depths are 10, 20 and 30; the hidden pen leaves only the fills, so the checks see red
// and the darker side colour.
TEST_F(PointerTest, SolidsAndFlatShapesOn3D) {
    TChartSeries S(nullptr);
    S.StartZ = 10;
    S.MiddleZ = 20;
    S.EndZ = 30;
    TSeriesPointer P(&S);
    P.GetPen()->SetVisible(false);
    // A cube from depth 10 to 30: its front face moved by (+10, -10), its right side darker.
    Paint(true, 200, 200);
    P.PrepareCanvas(&C, clRed);
    P.DrawPointer(&C, true, 100, 100, 10, 10, clRed, psRectangle);
    EXPECT_EQ(Px(110, 90), R);
    EXPECT_EQ(Px(100, 100), W); // nothing at the unprojected centre
    // At (125, 85), past the front face, the solid's side is expected at half the red, RGB(127, 0,
    // 0).
    EXPECT_EQ(Px(125, 85), static_cast<TColor>(RGB(127, 0, 0)));

    // Without Draw3D the same style is a flat square at the start depth.
    Paint(true, 200, 200);
    P.SetDraw3D(false);
    P.PrepareCanvas(&C, clRed);
    P.DrawPointer(&C, true, 100, 100, 10, 10, clRed, psRectangle);
    EXPECT_EQ(Px(110, 90), R);
    EXPECT_EQ(Px(125, 85), W);

    // A small dot lies at the middle depth.
    Paint(true, 200, 200);
    // No PrepareCanvas here, so the dot uses the brush left from before; it sits at the middle
    // depth 20, which moves (100, 100) to (120, 80), and the front face position (110, 90) stays
    // white.
    P.DrawPointer(&C, true, 100, 100, 10, 10, clRed, psSmallDot);
    EXPECT_EQ(Px(120, 80), R);
    EXPECT_EQ(Px(110, 90), W);
}

// With a series the depths come from it (0, 15, 30) until SetDepth(2) places 15 - 2 = 13 to 15 + 2
// = 17 around the middle; without a series they are 0, and after FixedZ = 7 both start and middle
// are 7 even after SetDepth(3).
TEST_F(PointerTest, DepthsFollowTheSeriesOrTheFixedDepth) {
    TChartSeries S(nullptr);
    S.StartZ = 0;
    S.MiddleZ = 15;
    S.EndZ = 30;
    TSeriesPointer P(&S);
    EXPECT_EQ(P.GetStartZ(), 0);
    EXPECT_EQ(P.GetMiddleZ(), 15);
    EXPECT_EQ(P.GetEndZ(), 30);
    P.SetDepth(2); // around the middle, whatever the series' own depth
    EXPECT_EQ(P.GetStartZ(), 13);
    EXPECT_EQ(P.GetEndZ(), 17);

    TSeriesPointer Alone(nullptr);
    EXPECT_EQ(Alone.GetStartZ(), 0);
    EXPECT_EQ(Alone.GetEndZ(), 0);
    Alone.FixedZ = 7;
    Alone.SetDepth(3);
    EXPECT_EQ(Alone.GetStartZ(), 7);
    EXPECT_EQ(Alone.GetMiddleZ(), 7);
}

// The three setters refuse 0 and -3 with a ChartException and keep the default of 4; GetSize
// follows the horizontal size, and ChangeHorizSize accepts 0 without the check.
TEST_F(PointerTest, SizesBelowOneAreRefused) {
    TSeriesPointer P(nullptr);
    for (Integer Bad : {0, -3}) {
        try {
            P.SetHorizSize(Bad);
            ADD_FAILURE() << "no error for " << Bad;
        } catch (const ChartException& E) {
            EXPECT_EQ(E.Message(), "Pointer size must be greater than zero");
        }
        EXPECT_THROW(P.SetVertSize(Bad), ChartException);
        EXPECT_THROW(P.SetSize(Bad), ChartException);
    }
    EXPECT_EQ(P.GetHorizSize(), 4);
    EXPECT_EQ(P.GetVertSize(), 4);
    P.SetHorizSize(6);
    EXPECT_EQ(P.GetSize(), 6);
    // The drawing-time change does not check.
    P.ChangeHorizSize(0);
    EXPECT_EQ(P.GetHorizSize(), 0);
}

// Each margin is raised to the pointer size plus 1 when it is smaller and left alone otherwise: L
// 2 becomes 6 + 1 = 7, Rt stays 9, and T and B become 4 + 1 = 5; with InflateMargins off, L stays
// 0.
TEST_F(PointerTest, MarginsGrowOnlyWhenVisibleAndInflating) {
    TSeriesPointer P(nullptr);
    P.SetHorizSize(6);
    Integer L = 2, Rt = 9, T = 0, B = 0;
    P.CalcHorizMargins(L, Rt);
    P.CalcVerticalMargins(T, B);
    EXPECT_EQ(L, 7);
    EXPECT_EQ(Rt, 9);
    EXPECT_EQ(T, 5);
    EXPECT_EQ(B, 5);
    P.SetInflateMargins(false);
    L = 0;
    P.CalcHorizMargins(L, Rt);
    EXPECT_EQ(L, 0);
}

// By default the brush takes the point colour and the pen stays black; with the pen colour set to
// clDefault, the pen takes the point colour and the brush the pointer's own colour; a hidden pen
// becomes psClear.
TEST_F(PointerTest, PrepareCanvasTakesThePointColourForDefaults) {
    TSeriesPointer P(nullptr);
    Paint(false);
    P.PrepareCanvas(&C, clBlue);
    EXPECT_EQ(C.Brush->GetColor(), clBlue);
    EXPECT_EQ(C.Pen->GetColor(), clBlack);
    P.GetPen()->SetColor(clDefault);
    P.SetColor(clLime);
    P.PrepareCanvas(&C, clBlue);
    EXPECT_EQ(C.Brush->GetColor(), clLime);
    EXPECT_EQ(C.Pen->GetColor(), clBlue);
    P.GetPen()->SetVisible(false);
    P.PrepareCanvas(&C, clBlue);
    EXPECT_EQ(C.Pen->GetStyle(), psClear);
}

// Assign is expected to carry over the style, size, Draw3D, transparency, shadow visibility and
// colour.
TEST_F(PointerTest, AssignCopiesTheSettings) {
    TSeriesPointer A(nullptr), B(nullptr);
    A.SetStyle(psDiamond);
    A.SetHorizSize(7);
    A.SetDraw3D(false);
    A.SetTransparency(40);
    A.GetShadow()->SetVisible(true);
    A.SetColor(clGreen);
    B.Assign(&A);
    EXPECT_EQ(B.GetStyle(), psDiamond);
    EXPECT_EQ(B.GetHorizSize(), 7);
    EXPECT_FALSE(B.GetDraw3D());
    EXPECT_EQ(B.GetTransparency(), 40);
    EXPECT_TRUE(B.GetShadow()->Visible());
    EXPECT_EQ(B.GetColor(), clGreen);
}

TEST_F(PointerTest, LegendSymbolIsCentredAndSizedByTheRectangle) {
    TChart Chart(nullptr);
    Chart.AutoRepaint = false;
    auto* S = new TChartSeries(&Chart);
    S->SetParentChart(&Chart);
    // The pointer's series has Chart as parent, so the legend symbol is drawn on Chart's canvas,
    // which each case points at Bmp.
    TSeriesPointer P(S);
    P.SetSize(12);
    P.GetPen()->SetVisible(false);
    TChartPen HiddenPen{TNotifyEvent()};
    HiddenPen.SetVisible(false);
    struct Case {
        bool DrawPen;
        TChartPen* LegendPen;
        TPoint Corner; // top-left pixel of the square
    } Cases[] = {
        {true, nullptr, {15, 12}},     // a third of 30 x 15
        {false, nullptr, {13, 9}},     // half of it plus one, the pointer's 12 at most
        {true, &HiddenPen, {13, 9}},   // the legend's hidden pen: no line, larger square
    };
    // Each case redraws the 30 x 15 rectangle {10, 10, 40, 25}; the last red row is 33 minus the
    // top row and the last red column 49 minus the left column, so every square is centred about
    // (24.5, 16.5).
    for (const Case& Cs : Cases) {
        Bmp.SetPixelFormat(pf24bit);
        Bmp.SetSize(0, 0);
        Bmp.SetSize(60, 40);
        auto* CC = static_cast<TZelCanvas3D*>(Chart.Canvas());
        CC->SetUseBuffer(false);
        CC->InitWindow(Bmp.GetCanvas(), nullptr, clWhite, false, TRect{0, 0, 60, 40});
        CC->ResetState();
        // The chart's legend pen decides whether the symbol leaves room for a line; a hidden one
        // counts like DrawPen false.
        Chart.LegendPen = Cs.LegendPen;
        ZelPointerDrawLegend(&P, clRed, TRect{10, 10, 40, 25}, Cs.DrawPen, psRectangle);
        EXPECT_EQ(Px(Cs.Corner.X, Cs.Corner.Y), R) << Cs.DrawPen;
        EXPECT_EQ(Px(Cs.Corner.X - 1, Cs.Corner.Y + 2), W) << Cs.DrawPen;
        EXPECT_EQ(Px(Cs.Corner.X + 2, Cs.Corner.Y - 1), W) << Cs.DrawPen;
        EXPECT_EQ(Px(25, 33 - Cs.Corner.Y), R) << "centred";
        EXPECT_EQ(Px(25, 34 - Cs.Corner.Y), W) << "centred";
        EXPECT_EQ(Px(50 - Cs.Corner.X - 1, 17), R) << "centred";
        EXPECT_EQ(Px(50 - Cs.Corner.X, 17), W) << "centred";
    }
    // HiddenPen is destroyed before Chart at the end of scope, so the chart stops naming it here.
    Chart.LegendPen = nullptr;
}

// Draws every style twice, plainly at y 50 and with 40 percent transparency and a shadow at y 120,
// in columns 50 pixels apart, for the flat, orthogonal and rotated views.
TEST_F(PointerTest, PicturesOfEveryStyle) {
    TChartSeries S(nullptr);
    S.StartZ = 0;
    S.MiddleZ = 6;
    S.EndZ = 12;
    TSeriesPointer P(&S);
    for (int View = 0; View < 3; ++View) {
        // Flat, orthogonal 3D, rotated 3D.
        const bool Is3D = View > 0;
        // View 1 keeps the orthogonal projection; view 2 turns it off and uses 340 for both
        // rotation and elevation.
        Opt.SetOrthogonal(View == 1);
        Opt.SetRotation(View == 2 ? 340 : 345);
        Opt.SetElevation(View == 2 ? 340 : 345);
        Paint(Is3D, 14 * 50 + 30, 210);
        for (Integer Style = psRectangle; Style <= psVisual; ++Style) {
            const Integer X = 30 + Style * 50;
            const TColor Color = GetDefaultColor(Style < 4 ? Style : Style + 1);
            P.SetTransparency(0);
            P.GetShadow()->SetVisible(false);
            P.PrepareCanvas(&C, Color);
            P.DrawPointer(&C, Is3D, X, 50, 14, 14, Color, static_cast<TSeriesPointerStyle>(Style));
            // A second row with shadow and transparency.
            P.SetTransparency(40);
            P.GetShadow()->SetVisible(true);
            P.PrepareCanvas(&C, Color);
            P.DrawPointer(&C, Is3D, X, 120, 14, 14, Color,
                          static_cast<TSeriesPointerStyle>(Style));
        }
        const char* Names[] = {"pointer-styles-2d", "pointer-styles-3d", "pointer-styles-3d-rotated"};
        // Only a non-empty result is expected from the save; the pictures are not compared with
        // anything.
        EXPECT_NE(SaveTestPicture(&Bmp, Names[View]), "");
    }
}

} // namespace
