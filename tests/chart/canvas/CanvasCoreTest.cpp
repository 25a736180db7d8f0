// The canvas core: geometry and colour helpers, the unit's start-up, the chart font, the
// GDI canvas's buffer and set-up, and what the abstract canvases build on their own.
#include "CanvasCoreFixture.h"
#include "ChangeCounter.h"

#include "chart/canvas/ZelFilters.h"
#include "platform/classes/Lists.h"
#include "platform/classes/Streams.h"

#include <cstdint>
#include <memory>

namespace {

// ---- Geometry and colour helpers -----------------------------------------------------------

TEST(CanvasGeometry, PointsAndRectangles) {
    // The centre is the truncated half of each coordinate sum: (-3 + 0) / 2 is -1.5, which becomes
    // -1 and not -2.
    EXPECT_EQ(RectCenter(TRect{-3, 0, 0, 0}), (TPoint{-1, 0})); // halves truncate toward 0
    // (0 + 11) / 2 gives 5 and (0 + 21) / 2 gives 10, so on odd spans the centre falls to the
    // lower pixel.
    EXPECT_EQ(RectCenter(TRect{0, 0, 11, 21}), (TPoint{5, 10}));
    EXPECT_TRUE(PointInRect(TRect{0, 0, 10, 10}, 10, 10)); // edges count
    EXPECT_FALSE(PointInRect(TRect{0, 0, 10, 10}, 11, 5));
    // OrientRectangle swaps the coordinates so that Left <= Right and Top <= Bottom, whichever
    // corner was given first.
    EXPECT_EQ(OrientRectangle(TRect{10, 20, 0, 5}), (TRect{0, 5, 10, 20}));

    const TPoint One[1] = {{5, 7}};
    // A single point gives an empty rectangle at that point, not one pixel wide.
    EXPECT_EQ(PolygonBounds(One, 1), (TRect{5, 7, 5, 7}));
    // With no points the bounds are ZelZeroRect, so callers need not test the count first.
    EXPECT_EQ(PolygonBounds(nullptr, 0), ZelZeroRect);
    const TPoint Tri[3] = {{4, 9}, {-2, 3}, {7, 5}};
    // The bounds are the minimum and maximum of each coordinate: X from -2 to 7, Y from 3 to 9.
    EXPECT_EQ(PolygonBounds(Tri, 3), (TRect{-2, 3, 7, 9}));
}

TEST(CanvasGeometry, PolygonMeasures) {
    const TPointArray Square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const TPointArray Reversed{{0, 10}, {10, 10}, {10, 0}, {0, 0}};
    // A 10 x 10 square has area 100 whichever way round its corners run; the reversed list below
    // checks that the winding does not change the sign.
    EXPECT_DOUBLE_EQ(PolygonArea(Square), 100);
    EXPECT_DOUBLE_EQ(PolygonArea(Reversed), 100);
    // An empty point list has area 0.
    EXPECT_DOUBLE_EQ(PolygonArea({}), 0);

    const TPointFloat C = PolygonCentroid(Square);
    EXPECT_FLOAT_EQ(C.X, 5);
    EXPECT_FLOAT_EQ(C.Y, 5);
    // Three points on one line enclose no area, and the test expects the centroid (0, 0) for them
    // rather than their average.
    const TPointFloat Collinear = PolygonCentroid({{0, 0}, {5, 5}, {10, 10}});
    EXPECT_FLOAT_EQ(Collinear.X, 0);
    EXPECT_FLOAT_EQ(Collinear.Y, 0);
    // Two points give their midpoint: (0 + 4) / 2 = 2 and (0 + 2) / 2 = 1.
    const TPointFloat Two = PolygonCentroid({{0, 0}, {4, 2}});
    EXPECT_FLOAT_EQ(Two.X, 2);
    EXPECT_FLOAT_EQ(Two.Y, 1);

    // Both points lie inside the square, so the test is true; in the next case X = 12 lies beyond
    // the right edge at 10.
    EXPECT_TRUE(PolygonInPolygon({{2, 2}, {8, 8}}, Square));
    EXPECT_FALSE(PolygonInPolygon({{2, 2}, {12, 8}}, Square));
    // An empty list counts as inside any polygon.
    EXPECT_TRUE(PolygonInPolygon({}, Square));
}

TEST(CanvasGeometry, CullingAndDistances) {
    const TPoint A{0, 0}, B{10, 0}, C{10, 10};
    // ZelCull depends on the order of the three points: the same turn taken backwards gives the
    // other answer.
    EXPECT_NE(ZelCull(A, B, C), ZelCull(C, B, A));

    // PointAtDistance walks Distance pixels back from To toward From. In the last case the line is
    // 50 long, so 5 back is a tenth of it: 30 - 3 = 27 and 40 - 4 = 36.
    struct Case {
        TPoint From, To;
        Integer Distance;
        TPoint Expected;
    } Cases[] = {
        {{0, 0}, {0, 100}, 10, {0, 90}},
        {{0, 100}, {0, 0}, 10, {0, 10}},
        {{0, 0}, {100, 0}, 10, {90, 0}},
        {{0, 0}, {30, 40}, 5, {27, 36}},
    };
    for (const Case& K : Cases)
        EXPECT_EQ(PointAtDistance(K.From, K.To, K.Distance), K.Expected) << K.To.X << "," << K.To.Y;
    // ZelDistance of the two legs 3 and 4 is the hypotenuse 5.
    EXPECT_DOUBLE_EQ(ZelDistance(3, 4), 5);
}

// The same turn gives the same answer however far apart the points lie: a zoomed 3D chart
// puts faces thousands of pixels wide, and a turn taken in 32 bits wraps and flips there.
TEST(CanvasGeometry, CullingKeepsItsAnswerAtAnyScale) {
    // At the extremes the coordinate differences reach Max - Min = 4294967295, which no 32-bit
    // integer holds. So the answer must not depend on 32-bit products.
    constexpr Integer Min = INT32_MIN, Max = INT32_MAX;
    struct Case {
        const char* Name;
        TPoint P0, P1, P2;
        bool Turns; // false: the points lie on one line
    } Cases[] = {
        {"small", {0, 0}, {10, 0}, {10, 10}, true},
        {"500 px", {0, 0}, {500, 0}, {500, 500}, true},
        {"50,000 px", {0, 0}, {50000, 0}, {50000, 50000}, true},
        {"50,000 px off the origin", {-25000, 7}, {25000, 7}, {25000, 50007}, true},
        {"thin and long", {0, 0}, {100000, 0}, {100000, 1}, true},
        {"the whole 32-bit range", {Min, Min}, {Max, Min}, {Max, Max}, true},
        {"one step at the 32-bit corner", {Max - 1, Max - 1}, {Max, Max - 1}, {Max, Max}, true},
        {"on one line across the range", {Min, Min}, {0, 0}, {Max, Max}, false},
    };
    for (const Case& K : Cases) {
        SCOPED_TRACE(K.Name);
        const TPoint Reversed[3] = {K.P2, K.P1, K.P0};
        // Each turning triple must be reported as turning, and the collinear one as not turning.
        EXPECT_EQ(ZelCull(K.P0, K.P1, K.P2), K.Turns);
        // The reversed order must never report a turn: for the turning cases because the direction
        // flips, and for the collinear case because there is no turn at all.
        EXPECT_FALSE(ZelCull(Reversed)) << "reversed";
    }
}

TEST(CanvasGeometry, ColoursAndBitmapResolution) {
    // A TColor keeps red in its low byte, then green, then blue. So 0xF0CAA6 splits into red 0xA6,
    // green 0xCA and blue 0xF0, with alpha left at 0.
    const TRGBA P = ColorRGBA(0xF0CAA6);
    EXPECT_EQ(P.Red, 0xA6);
    EXPECT_EQ(P.Green, 0xCA);
    EXPECT_EQ(P.Blue, 0xF0);
    EXPECT_EQ(P.Alpha, 0);
    // RGBValue splits the same way: red 0x56 from the low byte and blue 0x12 from the high byte.
    const TRGB Q = RGBValue(0x123456);
    EXPECT_EQ(Q.Red, 0x56);
    EXPECT_EQ(Q.Blue, 0x12);

    TMemoryStream S;
    // 54 bytes is the 14-byte bitmap file header plus the 40-byte info header, the least
    // ZelSetBitmapDPI accepts.
    std::vector<Byte> Zero(54, 0);
    S.Write(Zero.data(), 54);
    ASSERT_TRUE(ZelSetBitmapDPI(&S, 96));
    // Offsets 38 and 42 (14 + 24 and 14 + 28) hold the horizontal and vertical pixels per metre.
    // 96 dots per inch / 0.0254 metres per inch is 3779.5, written as 3780.
    for (Integer Offset : {38, 42}) {
        int32_t V = 0;
        S.SetPosition(Offset);
        S.Read(&V, 4);
        EXPECT_EQ(V, 3780) << Offset;
    }
    // A stream too short for the header is refused and left as it was.
    TMemoryStream Short;
    Short.Write(Zero.data(), 20);
    // Twenty bytes cannot hold the header, so the call fails and must not grow the stream.
    EXPECT_FALSE(ZelSetBitmapDPI(&Short, 96));
    EXPECT_EQ(Short.GetSize(), 20);

    TBitmap Bmp;
    ZelSetBitmapSize(&Bmp, 7, 3);
    EXPECT_EQ(Bmp.GetWidth(), 7);
    EXPECT_EQ(Bmp.GetHeight(), 3);
}

// ---- Unit start-up -------------------------------------------------------------------------

using CanvasUnitStart = CanvasUnit;

TEST_F(CanvasUnitStart, DefaultsFontsAndOptionalFunctions) {
    // Once the unit has started, the default chart font is Arial at size 8, and the render class
    // list holds just the GDI canvas class.
    EXPECT_EQ(GetDefaultFontName, "Arial");
    EXPECT_EQ(GetDefaultFontSize, 8);
    ASSERT_NE(ZelRenderClasses, nullptr);
    ASSERT_EQ(ZelRenderClasses->Count(), 1);
    EXPECT_EQ(ZelRenderClasses->Get(0), TZelCanvas3D::StaticClass());
    // On a normal system both optional device-colour functions are found at start-up.
    EXPECT_NE(ZelSetDCBrushColor, nullptr);
    EXPECT_NE(ZelSetDCPenColor, nullptr);

    // ZelAddFontNames is set at start-up and adds exactly two names to the list it is given.
    ASSERT_NE(ZelAddFontNames, nullptr);
    TStringList Names;
    ZelAddFontNames(&Names);
    ASSERT_EQ(Names.Count(), 2);
    EXPECT_EQ(Names.Get(0), "Elektra");
    EXPECT_EQ(Names.Get(1), "DS-Digital");

    // An unknown resource name and an unknown library both give nullptr instead of raising.
    EXPECT_EQ(ZelResourceStream("NO SUCH RESOURCE"), nullptr);
    EXPECT_EQ(ZelLoadLibrary("nosuch.dll"), nullptr);

    // Finalizing clears the optional function pointers, the render class list and the default font
    // name. The unit is then started again so that TearDown's restart finds it running.
    ZeCanvas_Finalize();
    EXPECT_EQ(ZelAddFontNames, nullptr);
    EXPECT_EQ(ZelRenderClasses, nullptr);
    EXPECT_EQ(ZelSetDCBrushColor, nullptr);
    EXPECT_TRUE(GetDefaultFontName.empty());
    ZeCanvas_Initialize();
}

// Initialize reads ZelGetProcAddress and ZelPrimaryLanguage while it starts, so the unit is
// stopped before they are replaced.
TEST_F(CanvasUnitStart, MissingFunctionsAndJapaneseSystem) {
    ZeCanvas_Finalize();
    auto* SavedLookup = ZelGetProcAddress;
    auto* SavedLanguage = ZelPrimaryLanguage;
    // A lookup that finds nothing leaves every optional function unset, which the checks below
    // confirm.
    ZelGetProcAddress = [](HANDLE, const String&) -> void* { return nullptr; };
    // With this primary language the unit picks size 9 and another default font name instead of
    // Arial 8.
    ZelPrimaryLanguage = [] { return Integer(17); };
    ZeCanvas_Initialize();
    EXPECT_EQ(ZelAddFontNames, nullptr);
    EXPECT_EQ(ZelSetDCBrushColor, nullptr);
    EXPECT_EQ(GetDefaultFontSize, 9);
    EXPECT_EQ(GetDefaultFontName, "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E");
    // The hooks are put back while the unit is stopped, and only then is it started again.
    // Otherwise later tests would keep the empty lookup and its missing functions.
    ZeCanvas_Finalize();
    ZelGetProcAddress = SavedLookup;
    ZelPrimaryLanguage = SavedLanguage;
    ZeCanvas_Initialize();
}

// ---- Chart font ----------------------------------------------------------------------------

using ChartFont = CanvasUnit;

TEST_F(ChartFont, DefaultsAreNotStored) {
    Counter C;
    // The counter's event counts each change notification the font sends to its owner.
    TZelFont F(C.Event());
    EXPECT_EQ(C.Changes, 0); // the owner hears nothing of the font's own set-up
    EXPECT_EQ(F.GetName(), "Arial");
    EXPECT_EQ(F.GetSize(), 8);
    EXPECT_EQ(F.GetColor(), clBlack);
    EXPECT_EQ(F.GetQuality(), fqBest);
    // Stored reports whether a property would be written to a layout; a fresh font keeps every one
    // of these at its default, so none is written.
    for (const char* Name : {"Name", "Height", "Color", "Style", "Depth", "InterCharSize"})
        EXPECT_FALSE(Stored(&F, Name)) << Name;

    // Setting DefaultColor first makes blue the default, so the colour stays unstored.
    F.DefaultColor = clBlue;
    F.SetColor(clBlue);
    EXPECT_FALSE(Stored(&F, "Color"));
    // A size and name off their defaults are written; size is stored through Height.
    F.SetSize(12);
    F.SetName("Courier New");
    EXPECT_TRUE(Stored(&F, "Height"));
    EXPECT_TRUE(Stored(&F, "Name"));
}

TEST_F(ChartFont, SubObjectsAndNotifications) {
    Counter Owner;
    TZelFont F(Owner.Event());
    // Sub-objects appear only when read.
    EXPECT_EQ(F.ShadowObject(), nullptr);
    EXPECT_EQ(F.GradientObject(), nullptr);

    Owner.Changes = 0;
    // Setting the quality the font already has (fqBest) sends no notification, while a real change
    // sends one.
    F.SetQuality(fqBest);
    EXPECT_EQ(Owner.Changes, 0);
    F.SetQuality(fqNormal);
    EXPECT_EQ(Owner.Changes, 1);

    // The gradient tells the font, which tells the owner; the shadow tells the owner.
    Counter FontSeen;
    Owner.Changes = 0;
    // GetGradient creates the gradient on first use, and its change reaches the owner once.
    F.GetGradient()->SetStartColor(clRed);
    EXPECT_EQ(Owner.Changes, 1);
    F.GetShadow()->SetHorizSize(3);
    EXPECT_EQ(Owner.Changes, 2);

    // Assigning a font without a shadow frees the target's shadow.
    TZelFont Plain(TNotifyEvent{});
    // Assigning a plain font frees the target's shadow and gradient and takes back its default
    // quality, fqBest.
    F.Assign(&Plain);
    EXPECT_EQ(F.ShadowObject(), nullptr);
    EXPECT_EQ(F.GradientObject(), nullptr);
    EXPECT_EQ(F.GetQuality(), fqBest);

    TZelFont Rich(TNotifyEvent{});
    Rich.GetShadow()->SetVertSize(4);
    Rich.SetInterCharSize(2);
    // GetPicture creates the picture object, so Assign has one to copy.
    Rich.GetPicture();
    F.Assign(&Rich);
    ASSERT_NE(F.ShadowObject(), nullptr);
    EXPECT_EQ(F.ShadowObject()->GetVertSize(), 4);
    EXPECT_EQ(F.GetInterCharSize(), 2);
    EXPECT_NE(F.PictureObject(), nullptr);
}

// ---- GDI canvas set-up and buffer ----------------------------------------------------------

using GdiCanvasBuffer = CanvasUnit;

TEST_F(GdiCanvasBuffer, NewCanvasAndWindowSetUp) {
    TZelCanvas3D C;
    // A new GDI canvas draws through a buffer, is not monochrome and has no finished picture to
    // redraw.
    EXPECT_TRUE(C.GetUseBuffer());
    EXPECT_FALSE(C.GetMonochrome());
    EXPECT_FALSE(C.ReDrawBitmap());
    EXPECT_EQ(TZelCanvas3D::Description(), "GDI");
    EXPECT_EQ(TCanvas3D::Description(), "");
    EXPECT_FALSE(C.GetSupportsFullRotation());
    EXPECT_TRUE(C.GetSupportsXORMode());

    TBitmap Dest;
    Dest.SetSize(100, 80);
    TView3DOptions Options(nullptr);
    Options.SetOrthogonal(true);
    // With a buffer, InitWindow returns the rectangle in buffer coordinates, (0, 0, 60 - 10, 50 -
    // 20) = (0, 0, 50, 30), and sizes the bitmap to match.
    EXPECT_EQ(C.InitWindow(Dest.GetCanvas(), &Options, clWhite, false, TRect{10, 20, 60, 50}),
              (TRect{0, 0, 50, 30}));
    ASSERT_NE(C.GetBitmap(), nullptr);
    EXPECT_EQ(C.GetBitmap()->GetWidth(), 50);
    EXPECT_EQ(C.GetBitmap()->GetHeight(), 30);
    EXPECT_FALSE(C.IsOrthogonal); // a flat paint ignores the orthogonal option
    EXPECT_EQ(C.ZoomFactor, 1);

    // Turning the buffer off frees the bitmap. InitWindow then returns the rectangle unchanged,
    // and with the 3D flag it applies the orthogonal option and draws onto Dest itself.
    C.SetUseBuffer(false);
    EXPECT_EQ(C.GetBitmap(), nullptr);
    EXPECT_EQ(C.InitWindow(Dest.GetCanvas(), &Options, clWhite, true, TRect{10, 20, 60, 50}),
              (TRect{10, 20, 60, 50}));
    EXPECT_TRUE(C.IsOrthogonal);
    EXPECT_EQ(C.TargetCanvas, Dest.GetCanvas());
}

TEST_F(GdiCanvasBuffer, ShowImageRedrawAndRender) {
    TZelCanvas3D C;
    TBitmap Dest, Panel;
    Dest.SetPixelFormat(pf24bit);
    Dest.SetSize(40, 30);
    Panel.SetSize(40, 30);
    // The buffer is 20 x 20, so the returned rectangle R is (0, 0, 20, 20) in buffer space.
    const TRect R = C.InitWindow(Dest.GetCanvas(), nullptr, clWhite, false, TRect{5, 5, 25, 25});
    C.ResetState();
    C.Brush->SetColor(clRed);
    C.TargetCanvas->FillRect(R);
    // ShowImage copies the buffer to (5, 5, 25, 25) on Dest, so pixels 5 to 24 turn red. It also
    // makes Panel's canvas, its second argument, the target.
    C.ShowImage(Dest.GetCanvas(), Panel.GetCanvas(), TRect{5, 5, 25, 25});
    EXPECT_EQ(Dest.GetCanvas()->GetPixel(5, 5), clRed);
    EXPECT_EQ(Dest.GetCanvas()->GetPixel(24, 24), clRed);
    EXPECT_EQ(Dest.GetCanvas()->GetPixel(25, 25), clWhite);
    EXPECT_EQ(C.TargetCanvas, Panel.GetCanvas());

    // The finished picture is copied again without drawing; after Invalidate it is not.
    EXPECT_TRUE(C.ReDrawBitmap());
    EXPECT_EQ(Panel.GetCanvas()->GetPixel(0, 0), clRed);
    C.Invalidate();
    EXPECT_FALSE(C.ReDrawBitmap());

    TBitmap* Out = nullptr;
    // RenderToBitmap refuses a null bitmap and leaves Out null; given a bitmap, it sizes it to the
    // rectangle and copies the picture into it.
    EXPECT_FALSE(C.RenderToBitmap(Out, TRect{0, 0, 10, 10}));
    EXPECT_EQ(Out, nullptr);
    std::unique_ptr<TBitmap> Owned(new TBitmap);
    Out = Owned.get();
    ASSERT_TRUE(C.RenderToBitmap(Out, TRect{0, 0, 20, 20}));
    EXPECT_EQ(Out->GetWidth(), 20);
    EXPECT_EQ(Out->GetCanvas()->GetPixel(3, 3), clRed);
}

TEST_F(GdiCanvasBuffer, BufferSwitchAndMonochrome) {
    TZelCanvas3D C;
    TBitmap Dest;
    Dest.SetSize(20, 20);
    C.InitWindow(Dest.GetCanvas(), nullptr, clWhite, false, TRect{0, 0, 20, 20});
    // Showing the image clears Dirty.
    C.ShowImage(Dest.GetCanvas(), Dest.GetCanvas(), TRect{0, 0, 20, 20});
    EXPECT_FALSE(C.Dirty);

    // With KeepBitmap set, turning the buffer off keeps the bitmap and the canvas stays clean.
    C.KeepBitmap = true;
    C.SetUseBuffer(false);
    ASSERT_NE(C.GetBitmap(), nullptr);
    EXPECT_FALSE(C.Dirty);
    C.SetUseBuffer(true); // an existing buffer is attached again
    EXPECT_EQ(C.TargetCanvas, C.GetBitmap()->GetCanvas());
    C.KeepBitmap = false;
    // Without KeepBitmap the buffer is freed and Dirty is set, so the next paint draws everything
    // again.
    C.SetUseBuffer(false);
    EXPECT_EQ(C.GetBitmap(), nullptr);
    EXPECT_TRUE(C.Dirty);
    EXPECT_EQ(C.TargetCanvas, nullptr); // no reference to the freed buffer is kept

    C.Dirty = false;
    // Setting monochrome to its current value leaves Dirty alone; only a real change marks the
    // canvas dirty.
    C.SetMonochrome(false);
    EXPECT_FALSE(C.Dirty);
    C.SetMonochrome(true);
    EXPECT_TRUE(C.Dirty);
    EXPECT_TRUE(C.GetMonochrome());
}

// ---- Brushes, pens and fonts on the canvas ------------------------------------------------

TEST_F(BitmapCanvas, BrushAssignment) {
    TChartBrush B(TNotifyEvent{});
    B.SetStyle(bsCross);
    // A back colour of clNone means a transparent background; the brush's colour and hatch style
    // are copied.
    C.AssignBrush(&B, clRed, clNone);
    EXPECT_EQ(C.Brush->GetColor(), clRed);
    EXPECT_EQ(C.Brush->GetStyle(), bsCross);
    EXPECT_EQ(C.GetBackMode(), cbmTransparent);

    // Any real back colour switches the canvas to an opaque background in that colour.
    C.AssignBrush(&B, clRed, clYellow);
    EXPECT_EQ(C.GetBackMode(), cbmOpaque);
    EXPECT_EQ(C.GetBackColor(), clYellow);

    // The gradient of the brush becomes the canvas gradient; a brush without one hides it.
    B.SetStyle(bsSolid);
    B.GetGradient()->SetVisible(true);
    C.AssignBrush(&B, clRed, clNone);
    EXPECT_TRUE(C.IsGradientVisible());
    TChartBrush Plain(TNotifyEvent{});
    C.AssignBrush(&Plain, clBlue, clNone);
    EXPECT_FALSE(C.IsGradientVisible());
}

TEST_F(BitmapCanvas, PenAssignmentAndMonochrome) {
    TChartPen P(TNotifyEvent{});
    P.SetColor(clRed);
    P.SetWidth(3);
    C.AssignVisiblePen(&P);
    EXPECT_EQ(C.Pen->GetColor(), clRed);
    EXPECT_EQ(C.Pen->GetWidth(), 3);
    // A hidden pen is applied as psClear rather than being skipped, so the previous pen does not
    // stay in effect.
    P.Hide();
    C.AssignVisiblePen(&P);
    EXPECT_EQ(C.Pen->GetStyle(), psClear);

    // In monochrome mode pens and fonts become black and brushes white, whatever colours they were
    // given.
    C.SetMonochrome(true);
    P.Show();
    C.AssignVisiblePen(&P);
    EXPECT_EQ(C.Pen->GetColor(), clBlack);
    TChartBrush B(TNotifyEvent{});
    C.AssignBrush(&B, clRed, clNone);
    EXPECT_EQ(C.Brush->GetColor(), clWhite);
    TZelFont F(TNotifyEvent{});
    F.SetColor(clRed);
    C.AssignFont(&F);
    EXPECT_EQ(C.Font->GetColor(), clBlack);
}

TEST_F(BitmapCanvas, FontAssignmentZoomAndTextExtent) {
    TZelFont F(TNotifyEvent{});
    F.SetSize(10);
    // FontZoom is a percentage: size 10 at 150 gives 10 * 150 / 100 = 15. The canvas and the font
    // also record each other as CurrentFont and LastCanvas.
    C.FontZoom = 150;
    C.UseFontZoom = true;
    C.AssignFont(&F);
    EXPECT_EQ(C.Font->GetSize(), 15);
    EXPECT_EQ(C.CurrentFont, &F);
    EXPECT_EQ(F.LastCanvas, &C);
    C.FontZoom = 100;
    C.AssignFont(&F);
    EXPECT_EQ(C.Font->GetSize(), 10);
    C.FontZoom = 150;
    // With UseFontZoom off, the FontZoom value is ignored.
    C.UseFontZoom = false;
    C.AssignFont(&F);
    EXPECT_EQ(C.Font->GetSize(), 10);

    const Integer Plain = C.TextWidth("Chart");
    const Integer PlainH = C.TextHeight("Chart");
    // The text extent grows by the size of the shadow, without its sign: a horizontal size of -3
    // adds 3 to the width, and a vertical size of 2 adds 2 to the height.
    F.GetShadow()->SetHorizSize(-3);
    F.GetShadow()->SetVertSize(2);
    EXPECT_EQ(C.TextWidth("Chart"), Plain + 3);
    EXPECT_EQ(C.TextHeight("Chart"), PlainH + 2);
    // A hidden shadow adds nothing.
    F.GetShadow()->SetVisible(false);
    EXPECT_EQ(C.TextWidth("Chart"), Plain);

    // ResetState drops the current font and returns to the default Arial 8.
    C.ResetState();
    EXPECT_EQ(C.CurrentFont, nullptr);
    EXPECT_EQ(C.Font->GetName(), "Arial");
    EXPECT_EQ(C.Font->GetSize(), 8);
}

// ---- Lines, arcs, frames and arrows --------------------------------------------------------

TEST_F(BitmapCanvas, Frame3DDrawsTwoColouredEdgesAndShrinks) {
    TRect R{10, 10, 30, 30};
    // A width of 2 draws two lines on each side, red on the top and left and blue on the bottom
    // and right, and shrinks R by 2 on each side: 10 + 2 = 12 and 30 - 2 = 28.
    C.Frame3D(R, clRed, clBlue, 2);
    EXPECT_EQ(R, (TRect{12, 12, 28, 28}));
    EXPECT_EQ(Px(10, 10), clRed);  // top-left corner
    EXPECT_EQ(Px(20, 11), clRed);  // second top line
    EXPECT_EQ(Px(10, 20), clRed);  // left edge
    EXPECT_EQ(Px(29, 20), clBlue); // right edge
    EXPECT_EQ(Px(20, 29), clBlue); // bottom edge
    EXPECT_EQ(Px(20, 28), clBlue); // second bottom line
    EXPECT_EQ(Px(20, 20), clWhite);
    EXPECT_EQ(Px(30, 20), clWhite); // the right edge is excluded
}

TEST_F(BitmapCanvas, LinesLeaveThePenAtTheirEnd) {
    C.Pen->SetColor(clRed);
    // DoHorizLine covers X from 5 to 14 and leaves the pen at (15, 10), so the following LineTo
    // starts there.
    C.DoHorizLine(5, 15, 10);
    EXPECT_EQ(Px(5, 10), clRed);
    EXPECT_EQ(Px(14, 10), clRed);
    EXPECT_EQ(Px(15, 10), clWhite); // the end point is left out
    C.LineTo(15, 20);
    EXPECT_EQ(Px(15, 15), clRed);
    // The vertical line covers Y from 5 to 7, leaving out its end point as well.
    C.DoVertLine(40, 5, 8);
    EXPECT_EQ(Px(40, 7), clRed);
}

TEST_F(CanvasUnitStart, ArcByAnglesArrowsAndFrontPlane) {
    TRecordingCanvas C;
    // Angles are in degrees, counted counter-clockwise from the right with Y growing down. On the
    // box (0, 0, 100, 100), 0 degrees starts at (100, 50) and 90 degrees ends at (50, 0), and the
    // four-point Arc receives them.
    C.Arc(0, 0, 100, 100, 0.0, 90.0);
    ASSERT_EQ(C.Calls.size(), 1u);
    EXPECT_EQ(C.Calls[0].Points[2], (TPoint{100, 50}));
    EXPECT_EQ(C.Calls[0].Points[3], (TPoint{50, 0}));

    // A head longer than the whole arrow is cut to its length.
    const TPointArray P = C.GetArrowPoints(50, TPoint{0, 0}, TPoint{20, 0}, 10, 100);
    // The arrow outline has seven points: body corners, then head corners, with the tip at index
    // 4.
    ASSERT_EQ(P.size(), 7u);
    EXPECT_EQ(P[4], (TPoint{20, 0}));
    EXPECT_EQ(P[2].X, 0);
    EXPECT_EQ(P[3], (TPoint{0, -5}));
    EXPECT_EQ(P[5], (TPoint{0, 5}));
    // With a normal head the body is 10 wide (Y at +5 and -5), and the head base lies 10 before
    // the tip at X = 100.
    const TPointArray Normal = C.GetArrowPoints(50, TPoint{0, 0}, TPoint{100, 0}, 20, 10);
    EXPECT_EQ(Normal[0], (TPoint{0, 5}));
    EXPECT_EQ(Normal[1], (TPoint{0, -5}));
    EXPECT_EQ(Normal[2], (TPoint{90, -5}));
    // An arrow from a point to itself has no outline, and Arrow draws nothing for it.
    EXPECT_TRUE(C.GetArrowPoints(50, TPoint{3, 3}, TPoint{3, 3}, 10, 10).empty());
    C.Calls.clear();
    C.TZelCanvas::Arrow(true, 50, TPoint{3, 3}, TPoint{3, 3}, 10, 10);
    EXPECT_TRUE(C.Calls.empty());

    // Nested front-plane brackets switch rotation off once and on once.
    C.FrontPlaneBegin();
    C.FrontPlaneBegin();
    EXPECT_EQ(C.Disables, 1);
    C.FrontPlaneEnd();
    EXPECT_EQ(C.Enables, 0);
    C.FrontPlaneEnd();
    EXPECT_EQ(C.Enables, 1);
}

TEST_F(CanvasUnitStart, ShapesTheAbstractCanvasBuilds) {
    TRecordingCanvas C;
    TBitmap B;
    B.SetSize(10, 10);
    C.SetUseBuffer(false);
    C.InitWindow(B.GetCanvas(), nullptr, clWhite, false, TRect{0, 0, 10, 10});
    C.ResetState();

    // A diamond uses the midpoints of the box edges: top (5, 0), right (10, 10), bottom (5, 20)
    // and left (0, 10).
    C.Diamond(0, 0, 10, 20, 4, 7);
    ASSERT_EQ(C.Calls.size(), 1u);
    EXPECT_EQ(C.Calls[0].Points, (std::vector<TPoint>{{5, 0}, {10, 10}, {5, 20}, {0, 10}}));

    const TRect Box{0, 0, 100, 100};
    // At 90 degrees the point on the circle is the top centre; the true flag mirrors it to the
    // bottom, (50, 100).
    EXPECT_EQ(C.PointFromCircle(Box, 90, 0, false), (TPoint{50, 0}));
    EXPECT_EQ(C.PointFromCircle(Box, 90, 0, true), (TPoint{50, 100}));

    C.Calls.clear();
    // With both the brush and the pen clear, the ellipse is not drawn at all.
    C.Brush->SetStyle(bsClear);
    C.Pen->SetStyle(psClear);
    C.RotatedEllipse(0, 0, 20, 10, 0, 30);
    EXPECT_TRUE(C.Calls.empty());
    C.Pen->SetStyle(psSolid);
    // With only the pen, the ellipse is one closed polyline of NumCirclePoints points whose first
    // and last points are the same.
    C.RotatedEllipse(0, 0, 20, 10, 0, 0);
    ASSERT_EQ(C.Calls.size(), 1u);
    EXPECT_EQ(C.Calls[0].Kind, 'L');
    ASSERT_EQ(C.Calls[0].Points.size(), size_t(NumCirclePoints));
    EXPECT_EQ(C.Calls[0].Points.front(), C.Calls[0].Points.back());

    // A 2 x 2 picture on (0, 0, 10, 10): four quadrilaterals with corners at 0, 5 and 10.
    C.Calls.clear();
    C.Brush->SetStyle(bsSolid);
    TBitmap Pic;
    Pic.SetPixelFormat(pf24bit);
    Pic.SetSize(2, 2);
    const auto SavedFast = ZelSetDCBrushColor;
    ZelSetDCBrushColor = nullptr; // per-pixel brush colour, through Polygon
    C.StretchDraw(TRect{0, 0, 10, 10}, &Pic, 0.0, cpZ);
    ZelSetDCBrushColor = SavedFast;
    // Each of the 2 x 2 pixels covers 10 / 2 = 5 units, and they are drawn row by row, so call 0
    // is pixel (0, 0) and call 3 is pixel (1, 1).
    ASSERT_EQ(C.Calls.size(), 4u);
    EXPECT_EQ(C.Calls[0].Points, (std::vector<TPoint>{{0, 0}, {5, 0}, {5, 5}, {0, 5}}));
    EXPECT_EQ(C.Calls[3].Points, (std::vector<TPoint>{{5, 5}, {10, 5}, {10, 10}, {5, 10}}));

    void* Obj = nullptr;
    // The base interface is answered with the canvas as a TCanvas3D and the result 0; any other
    // GUID gets the failure code and no object.
    EXPECT_EQ(C.QueryInterface(IID_IInterface, &Obj), 0);
    EXPECT_EQ(Obj, static_cast<TCanvas3D*>(&C));
    TZelGUID Other;
    Other.D1 = 42;
    EXPECT_EQ(C.QueryInterface(Other, &Obj), Integer(0x80004002u));
    // Both calls return -1 instead of a reference count.
    EXPECT_EQ(C._Release(), -1);
    EXPECT_EQ(C._AddRef(), -1);
}

// ---- Neutral canvas ------------------------------------------------------------------------

TEST_F(CanvasUnitStart, NeutralCanvasKeepsDeviceStateItself) {
    class TRecordingNeutral : public TZelNeutralCanvas {
    public:
        std::vector<char> Ops;
        void MoveTo(Integer, Integer) override { Ops.push_back('M'); }
        void LineTo(Integer, Integer) override { Ops.push_back('T'); }
    } C;
    // The neutral canvas keeps its background in its own fields, starting at colour 0 and cbmNone.
    EXPECT_EQ(C.GetBackColor(), 0);
    EXPECT_EQ(C.GetBackMode(), cbmNone);
    C.SetBackColor(clBtnFace);
    EXPECT_EQ(C.GetBackColor(), clBtnFace); // a system colour is kept as it is
    C.SetTextAlign(ZelTA_RIGHT);
    EXPECT_EQ(C.GetTextAlign(), ZelTA_RIGHT);

    const TPoint One[1] = {{4, 4}};
    // Polyline takes the index of the last point: High 0 means one point and gives only a MoveTo,
    // High -1 gives nothing, and High 2 gives a MoveTo and two LineTo calls.
    C.Polyline(One, 0);
    EXPECT_EQ(C.Ops, (std::vector<char>{'M'}));
    C.Ops.clear();
    C.Polyline(One, -1);
    EXPECT_TRUE(C.Ops.empty());
    const TPoint Three[3] = {{0, 0}, {4, 0}, {4, 4}};
    C.Polyline(Three, 2);
    EXPECT_EQ(C.Ops, (std::vector<char>{'M', 'T', 'T'}));
}

// ---- Visual blocks -------------------------------------------------------------------------

class TCountingBlock : public TVisualBlock {
public:
    using TVisualBlock::TVisualBlock;
    std::vector<char> Log;
    void SetFormatting(TChartPen*, TChartBrush*, bool, TColor, Byte) override {}
    // 'S' records a size notification and 'R' a repaint.
    void SizeChanged(TObject*) override { Log.push_back('S'); }
    void Repaint() override { Log.push_back('R'); }
    void Editor(TComponent*, bool) override {}
};

TEST(VisualBlock, BoundsValueAndSizeNotifications) {
    TCountingBlock B(nullptr);
    // SetBounds fills location and size without any notification. The spans become size values: 30
    // - 10 = 20 in X, 3 - 1 = 2 in Y and 60 - 20 = 40 in Z.
    B.SetBounds(TRect{10, 20, 30, 60}, 1, 3, 100);
    EXPECT_TRUE(B.Log.empty());
    EXPECT_EQ(B.GetLocation()->GetX(), 20);
    EXPECT_EQ(B.GetLocation()->GetY(), 2);
    EXPECT_EQ(B.GetLocation()->GetZ(), 60);
    EXPECT_EQ(B.GetSize()->GetX(), 20);
    EXPECT_EQ(B.GetSize()->GetY(), 2);
    EXPECT_EQ(B.GetSize()->GetZ(), 40);

    // SetValue changes the location's Y and asks for one repaint.
    B.GetLocation()->SetValue(5);
    EXPECT_EQ(B.GetLocation()->GetY(), 5);
    EXPECT_EQ(B.Log, (std::vector<char>{'R'}));

    B.Log.clear();
    TPointXYZFloat P(nullptr, 7, TNotifyEvent{});
    // Setting the size from a point sends the size notification first, then two repaints.
    B.SetSize(&P);
    EXPECT_EQ(B.Log, (std::vector<char>{'S', 'R', 'R'}));
    EXPECT_EQ(B.GetSize()->GetZ(), 7);
}

} // namespace

namespace {

// A zero coordinate whose default is not zero is written as an explicit flag, and a
// coordinate at its default is not written at all.
TEST(VisualBlock, ZeroCoordinatesSurviveStreaming) {
    TCountingBlock B(nullptr);
    // Size Z has a nonzero default, so a 0 there is written as the ZZero flag; Size X stays at its
    // default and is not written at all.
    B.GetSize()->SetZ(0);
    B.GetLocation()->SetX(3);
    TMemoryStream S;
    S.WriteComponent(&B);
    S.SetPosition(0);
    TStringStream Text("");
    ObjectBinaryToText(&S, &Text);
    const String T = Text.DataString();
    EXPECT_NE(T.find("Size.ZZero = True"), String::npos) << T;
    EXPECT_EQ(T.find("Size.X"), String::npos) << T;
    EXPECT_NE(T.find("Location.X = 3"), String::npos) << T;

    TCountingBlock Back(nullptr);
    // Back starts away from the defaults. Reading sets Z to 0 from the flag, while X, which the
    // stream does not hold, keeps the 100 that InitDefault gave.
    Back.GetSize()->SetPoint(5, 5, 5);
    Back.GetSize()->InitDefault(100);
    S.SetPosition(0);
    S.ReadComponent(&Back);
    EXPECT_EQ(Back.GetSize()->GetZ(), 0);
    EXPECT_EQ(Back.GetSize()->GetX(), 100);
    EXPECT_EQ(Back.GetLocation()->GetX(), 3);
}

} // namespace
