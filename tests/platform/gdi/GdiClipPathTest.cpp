// Regions, clipping and paths.
#include "tests/platform/gdi/GdiSurface.h"
#include <gtest/gtest.h>

namespace {

// Red is 0x0000FF because COLORREF keeps red in its low byte.
constexpr COLORREF White = 0xFFFFFF, Red = 0x0000FF, Black = 0;

// Fills through FillRect on the DC, so the current clip applies. The tests use it to see which
// pixels a clip lets through.
void FillAll(TSurface& S, COLORREF C) {
    HBRUSH B = CreateSolidBrush(C);
    TRect R = Rect(0, 0, S.Image.width(), S.Image.height());
    FillRect(S.DC, &R, B);
    DeleteObject(B);
}

TEST(GdiRegions, CombineAndQuery) {
    HRGN A = CreateRectRgn(0, 0, 10, 10);
    HRGN B = CreateRectRgn(5, 5, 15, 15);
    HRGN D = CreateRectRgn(0, 0, 0, 0);
    // A covers 0..9 and B covers 5..14. AND leaves the single square 5..9, so it is simple. OR,
    // XOR and DIFF leave shapes that one rectangle cannot hold. COPY takes A and ignores B.
    struct Case {
        Integer Mode;
        Integer Type;
        TPoint In, Out;
    } Cases[] = {
        {RGN_AND, SIMPLEREGION, {7, 7}, {2, 2}},
        {RGN_OR, COMPLEXREGION, {12, 12}, {12, 2}},
        {RGN_XOR, COMPLEXREGION, {2, 2}, {7, 7}},
        {RGN_DIFF, COMPLEXREGION, {2, 2}, {7, 7}},
        {RGN_COPY, SIMPLEREGION, {2, 2}, {12, 12}},
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(CombineRgn(D, A, B, C.Mode), C.Type) << C.Mode;
        EXPECT_TRUE(PtInRegion(D, C.In.X, C.In.Y)) << C.Mode;
        EXPECT_FALSE(PtInRegion(D, C.Out.X, C.Out.Y)) << C.Mode;
    }
    TRect Box;
    CombineRgn(D, A, B, RGN_OR);
    // The box of the union spans both rectangles, with right and bottom exclusive as in
    // CreateRectRgn.
    EXPECT_EQ(GetRgnBox(D, &Box), COMPLEXREGION);
    EXPECT_EQ(Box, Rect(0, 0, 15, 15));
    EXPECT_FALSE(PtInRegion(A, 10, 5)); // right edge excluded
    EXPECT_EQ(OffsetRgn(A, 3, 4), SIMPLEREGION);
    EXPECT_EQ(GetRgnBox(A, &Box), SIMPLEREGION);
    EXPECT_EQ(Box, Rect(3, 4, 13, 14));
    // Moving x by two billion would push the region past the coordinate range, so the call reports
    // an error instead of wrapping.
    EXPECT_EQ(OffsetRgn(A, 2000000000, 0), RGN_ERROR); // would leave the coordinate range
    EXPECT_EQ(CombineRgn(D, A, B, 99), RGN_ERROR);
    // A minus itself is empty, which GetRgnBox reports as NULLREGION.
    CombineRgn(D, A, A, RGN_DIFF);
    EXPECT_EQ(GetRgnBox(D, &Box), NULLREGION);
    for (HRGN R : {A, B, D}) DeleteObject(R);
}

TEST(GdiRegions, ShapedRegionsFitTheirBox) {
    struct Case {
        const char* Name;
        HRGN Rgn;
    } Cases[] = {
        {"ellipse", CreateEllipticRgn(10, 20, 50, 40)},
        {"round rect", CreateRoundRectRgn(10, 20, 50, 40, 10, 10)},
        {"polygon", [] {
             TPoint P[] = {{10, 20}, {50, 20}, {50, 40}, {10, 40}};
             return CreatePolygonRgn(P, 4, ALTERNATE);
         }()},
    };
    for (const Case& C : Cases) {
        TRect Box;
        GetRgnBox(C.Rgn, &Box);
        EXPECT_EQ(Box, Rect(10, 20, 50, 40)) << C.Name;
        EXPECT_TRUE(PtInRegion(C.Rgn, 30, 30)) << C.Name;
        DeleteObject(C.Rgn);
    }
    HRGN E = CreateEllipticRgn(0, 0, 40, 40);
    // (1, 1) lies inside the ellipse's box but outside its curve.
    EXPECT_FALSE(PtInRegion(E, 1, 1));
    DeleteObject(E);
    // A self-crossing star: the winding rule fills the centre, alternate leaves it out.
    TPoint Star[] = {{20, 0}, {32, 38}, {0, 14}, {40, 14}, {8, 38}};
    HRGN Alt = CreatePolygonRgn(Star, 5, ALTERNATE);
    HRGN Win = CreatePolygonRgn(Star, 5, WINDING);
    EXPECT_FALSE(PtInRegion(Alt, 20, 20));
    EXPECT_TRUE(PtInRegion(Win, 20, 20));
    DeleteObject(Alt);
    DeleteObject(Win);
}

TEST(GdiRegions, HugeShapesAreCutNotRefused) {
    // The shapes span four billion units, more than a 32-bit int can hold. The test expects
    // regions that still exist and still contain points near the origin.
    const Integer Big = 2000000000;
    HRGN E = CreateEllipticRgn(-Big, -Big, Big, Big);
    TPoint Tri[] = {{-Big, -Big}, {Big, -Big}, {0, Big}};
    HRGN P = CreatePolygonRgn(Tri, 3, ALTERNATE);
    HRGN R = CreateRoundRectRgn(-Big, -Big, Big, Big, Big, Big);
    for (HRGN H : {E, P, R}) {
        ASSERT_NE(H, nullptr);
        EXPECT_TRUE(PtInRegion(H, 0, 0));
        EXPECT_TRUE(PtInRegion(H, 500, -300));
        DeleteObject(H);
    }
}

TEST(GdiClip, SelectCombineAndRemove) {
    TSurface S(40, 40);
    HRGN R = CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn returns 0 when the DC has no clip and 1 when it has one, copying the clip into R.
    EXPECT_EQ(GetClipRgn(S.DC, R), 0); // no clip yet
    HRGN E = CreateEllipticRgn(10, 10, 30, 30);
    // Inverted clip without a previous one: everything but the ellipse.
    EXPECT_EQ(ExtSelectClipRgn(S.DC, E, RGN_XOR), COMPLEXREGION);
    FillAll(S, Red);
    EXPECT_TRUE(S.Is(0, 0, Red));
    EXPECT_TRUE(S.Is(20, 20, White));
    EXPECT_FALSE(PtVisible(S.DC, 20, 20));
    EXPECT_TRUE(PtVisible(S.DC, 2, 2));
    EXPECT_EQ(GetClipRgn(S.DC, R), 1);
    EXPECT_FALSE(PtInRegion(R, 20, 20));
    // Narrow it with a rectangle, then remove it.
    HRGN Box = CreateRectRgn(0, 0, 5, 40);
    // Narrowed to x 0..4, the clip no longer touches the ellipse, which starts at x = 10.
    // GetClipBox therefore sees one rectangle. Pixel (5, 0), outside the strip, keeps the red from
    // the earlier fill.
    ExtSelectClipRgn(S.DC, Box, RGN_AND);
    FillAll(S, Black);
    EXPECT_TRUE(S.Is(4, 20, Black));
    EXPECT_TRUE(S.Is(5, 0, Red));
    TRect ClipBox;
    EXPECT_EQ(GetClipBox(S.DC, &ClipBox), SIMPLEREGION); // the ellipse lies outside the strip
    EXPECT_EQ(ClipBox, Rect(0, 0, 5, 40));
    SelectClipRgn(S.DC, nullptr);
    EXPECT_EQ(GetClipRgn(S.DC, R), 0);
    EXPECT_EQ(GetClipBox(S.DC, &ClipBox), SIMPLEREGION);
    EXPECT_EQ(ClipBox, Rect(0, 0, 40, 40));
    FillAll(S, White);
    EXPECT_EQ(S.Count(White), 40 * 40);
    // The selected region is a copy: changing it later does not move the clip.
    SelectClipRgn(S.DC, Box);
    // Box moves to x 20..24 after it was selected. The clip keeps x 0..4, so (2, 2) turns red and
    // (22, 2) stays white.
    OffsetRgn(Box, 20, 0);
    FillAll(S, Red);
    EXPECT_TRUE(S.Is(2, 2, Red));
    EXPECT_TRUE(S.Is(22, 2, White));
    for (HRGN H : {R, E, Box}) DeleteObject(H);
}

TEST(GdiClip, StateSurvivesRawPixelAccessAndANewImage) {
    TSurface S(20, 20);
    HRGN Clip = CreateRectRgn(0, 0, 10, 20);
    SelectClipRgn(S.DC, Clip);
    // R2_NOT inverts each pixel it draws over. A pixel already made black therefore turns white
    // again, while the clip stops both lines at x = 10.
    SetROP2(S.DC, R2_NOT);
    MoveToEx(S.DC, 0, 5, nullptr);
    LineTo(S.DC, 20, 5);
    // Raw access between drawing calls: the painter is ended, the pixels are changed here,
    // and the next call draws with the same clip and mode.
    DCFlush(S.DC);
    S.Image.setPixel(2, 8, qRgb(0, 0, 0));
    MoveToEx(S.DC, 0, 8, nullptr);
    LineTo(S.DC, 20, 8);
    EXPECT_TRUE(S.Is(2, 8, White)); // inverted twice
    EXPECT_TRUE(S.Is(3, 8, Black));
    EXPECT_TRUE(S.Is(12, 8, White)); // still clipped
    // Another image of another size under the same DC.
    QImage Other(30, 30, QImage::Format_BGR888);
    Other.fill(Qt::white);
    // The new 30 x 30 image keeps the DC's clip and mode. The line along row 1 inverts white to
    // black at x = 5 and stops at the clip, so x = 15 stays white.
    DCSetImage(S.DC, &Other);
    EXPECT_EQ(DCImage(S.DC), &Other);
    MoveToEx(S.DC, 0, 1, nullptr);
    LineTo(S.DC, 30, 1);
    DCFlush(S.DC);
    EXPECT_EQ(Other.pixel(5, 1) & 0xFFFFFF, 0u);
    EXPECT_EQ(Other.pixel(15, 1) & 0xFFFFFF, 0xFFFFFFu);
    // The DC is pointed back at the surface's own image, so it no longer refers to Other, which is
    // destroyed before S.
    DCSetImage(S.DC, &S.Image);
    DeleteObject(Clip);
}

TEST(GdiClip, ClipAppliesToEveryKindOfDrawing) {
    TSurface S(30, 30);
    HRGN Clip = CreateRectRgn(0, 0, 15, 30);
    SelectClipRgn(S.DC, Clip);
    HBRUSH B = CreateSolidBrush(Red);
    SelectObject(S.DC, B);
    MoveToEx(S.DC, 0, 2, nullptr);
    LineTo(S.DC, 30, 2);
    Rectangle(S.DC, 0, 5, 30, 10);
    Ellipse(S.DC, 0, 12, 30, 20);
    SetPixel(S.DC, 20, 25, Black);
    SetBkMode(S.DC, OPAQUE);
    TextOut(S.DC, 0, 20, "WWWWWWWW", 8);
    // Each call reaches past x = 15: the line, the rectangle, the ellipse, the eight-letter text
    // and the pixel at x = 20. So the inked area must end exactly at the clip edge.
    TRect Ink = S.Ink();
    EXPECT_EQ(Ink.Right, 15);
    SelectObject(S.DC, GetStockObject(WHITE_BRUSH));
    DeleteObject(B);
    DeleteObject(Clip);
}

// Outlined and filled ellipses under a clip of many rectangles (a triangle): each pixel is
// the unclipped ellipse's where the region holds it and untouched elsewhere.
TEST(GdiClip, EllipsesUnderAShapedClipKeepTheirPixels) {
    for (QImage::Format F : {QImage::Format_RGB32, QImage::Format_BGR888}) {
        // Plain is drawn without a clip as the reference. Clipped must equal it inside the
        // triangle and stay white everywhere else.
        TSurface Clipped(60, 60, F), Plain(60, 60, F);
        TPoint P[] = {{2, 2}, {58, 10}, {20, 58}};
        HRGN Clip = CreatePolygonRgn(P, 3, ALTERNATE);
        SelectClipRgn(Clipped.DC, Clip);
        HBRUSH B = CreateSolidBrush(Red);
        for (TSurface* S : {&Clipped, &Plain}) {
            SelectObject(S->DC, B);
            Ellipse(S->DC, 5, 5, 50, 45);
            // The second ellipse is filled without an outline. The stock pen and brush are then
            // selected back, so B can be deleted while it is not selected.
            SelectObject(S->DC, GetStockObject(NULL_PEN));
            Ellipse(S->DC, 30, 25, 56, 57);
            SelectObject(S->DC, GetStockObject(BLACK_PEN));
            SelectObject(S->DC, GetStockObject(WHITE_BRUSH));
        }
        int Wrong = 0, Inside = 0;
        for (int Y = 0; Y < 60; ++Y)
            for (int X = 0; X < 60; ++X) {
                const bool In = PtInRegion(Clip, X, Y);
                Inside += In && Plain.At(X, Y) != White;
                if (Clipped.At(X, Y) != (In ? Plain.At(X, Y) : White)) ++Wrong;
            }
        // Requiring over 500 inked pixels inside the triangle keeps the comparison from passing on
        // an empty drawing.
        EXPECT_GT(Inside, 500) << F;
        EXPECT_EQ(Wrong, 0) << F;
        DeleteObject(B);
        DeleteObject(Clip);
    }
}

TEST(GdiPaths, FillStrokeAndRegion) {
    TSurface S(40, 40);
    HBRUSH B = CreateSolidBrush(Red);
    SelectObject(S.DC, B);
    // Nothing is drawn while recording.
    BeginPath(S.DC);
    MoveToEx(S.DC, 10, 10, nullptr);
    LineTo(S.DC, 30, 10);
    LineTo(S.DC, 30, 30);
    LineTo(S.DC, 10, 30);
    CloseFigure(S.DC);
    EndPath(S.DC);
    EXPECT_EQ(S.Count(White), 40 * 40);
    // FillPath fills the recorded square 10..29 with the brush and no outline, giving 20 * 20 =
    // 400 red pixels.
    EXPECT_TRUE(FillPath(S.DC));
    EXPECT_EQ(S.Ink(), Rect(10, 10, 30, 30));
    EXPECT_EQ(S.Count(Red), 400);
    // Filling uses up the path, so a second fill has nothing to draw and fails.
    EXPECT_FALSE(FillPath(S.DC)); // the path was used up
    // The same figure as a region.
    BeginPath(S.DC);
    Rectangle(S.DC, 5, 5, 15, 25);
    EndPath(S.DC);
    HRGN R = PathToRegion(S.DC);
    ASSERT_NE(R, nullptr);
    TRect Box;
    GetRgnBox(R, &Box);
    EXPECT_EQ(Box, Rect(5, 5, 15, 25));
    DeleteObject(R);
    SelectObject(S.DC, GetStockObject(WHITE_BRUSH));
    DeleteObject(B);
}

TEST(GdiPaths, WidenedPathFillsTheStrokeOnly) {
    TSurface S(60, 60);
    LOGBRUSH LB{BS_SOLID, Black, 0};
    // A 6-wide geometric pen with flat caps and mitred joins. WidenPath turns the rectangle's
    // outline into the area that this pen would stroke.
    HPEN Pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, 6, &LB, 0, nullptr);
    HBRUSH B = CreateSolidBrush(Red);
    SelectObject(S.DC, Pen);
    SelectObject(S.DC, B);
    BeginPath(S.DC);
    Rectangle(S.DC, 15, 15, 45, 45);
    EndPath(S.DC);
    ASSERT_TRUE(WidenPath(S.DC));
    // The widened path is filled with the red brush, not the black pen. The band reaches 3 pixels
    // on each side of the outline, from about 12 to 48, and the inside stays white.
    ASSERT_TRUE(FillPath(S.DC));
    EXPECT_TRUE(S.Is(15, 30, Red));  // on the outline
    EXPECT_TRUE(S.Is(13, 30, Red));  // half the width outside it
    EXPECT_TRUE(S.Is(30, 30, White)); // the inside stays empty
    EXPECT_TRUE(S.Is(5, 30, White));
    TRect Ink = S.Ink();
    EXPECT_NEAR(Ink.Left, 12, 1);
    EXPECT_NEAR(Ink.Right, 48, 1);
    SelectObject(S.DC, GetStockObject(BLACK_PEN));
    SelectObject(S.DC, GetStockObject(WHITE_BRUSH));
    DeleteObject(Pen);
    DeleteObject(B);
}

TEST(GdiPaths, SelectClipPathAndStrokeAndFill) {
    TSurface S(40, 40);
    BeginPath(S.DC);
    Ellipse(S.DC, 0, 0, 40, 40);
    EndPath(S.DC);
    // Clipping to the path of a circle lets the fill reach the centre but not the corner at (1,
    // 1).
    ASSERT_TRUE(SelectClipPath(S.DC, RGN_AND));
    FillAll(S, Red);
    EXPECT_TRUE(S.Is(20, 20, Red));
    EXPECT_TRUE(S.Is(1, 1, White));
    SelectClipRgn(S.DC, nullptr);
    // Stroke and fill closes an open figure and outlines it with the pen.
    FillAll(S, White);
    HBRUSH B = CreateSolidBrush(Red);
    SelectObject(S.DC, B);
    BeginPath(S.DC);
    MoveToEx(S.DC, 5, 5, nullptr);
    LineTo(S.DC, 35, 5);
    LineTo(S.DC, 35, 35);
    EndPath(S.DC);
    // The open two-segment figure is closed by a diagonal from (35, 35) back to (5, 5). The red
    // fill goes inside the triangle, and the black pen draws all three sides.
    ASSERT_TRUE(StrokeAndFillPath(S.DC));
    EXPECT_TRUE(S.Is(30, 10, Red));
    EXPECT_TRUE(S.Is(20, 5, Black));
    EXPECT_TRUE(S.Is(20, 20, Black)); // the closing diagonal
    EXPECT_TRUE(S.Is(10, 30, White));
    SelectObject(S.DC, GetStockObject(WHITE_BRUSH));
    DeleteObject(B);
}

TEST(GdiPaths, RingSectorFromTwoArcs) {
    // The upper half of a ring: outer arc counter-clockwise, inner arc back clockwise.
    TSurface S(60, 60);
    HBRUSH B = CreateSolidBrush(Red);
    SelectObject(S.DC, B);
    SelectObject(S.DC, GetStockObject(NULL_PEN));
    // The current point starts at the right end of the outer circle. Each ArcTo draws a line from
    // the current point to its arc's start and leaves the current point at the arc's end.
    MoveToEx(S.DC, 55, 30, nullptr);
    BeginPath(S.DC);
    // The outer circle has centre (30, 30) and radius 25. Going counter-clockwise from (55, 30) to
    // (5, 30) gives the upper half.
    ArcTo(S.DC, 5, 5, 55, 55, 55, 30, 5, 30);
    SetArcDirection(S.DC, AD_CLOCKWISE);
    // The inner arc, radius 10, runs clockwise from (20, 30) over the top to (40, 30). The closing
    // edge from there to (55, 30) completes the ring sector.
    ArcTo(S.DC, 20, 20, 40, 40, 20, 30, 40, 30);
    // The default direction is restored, so the Pie below sweeps counter-clockwise.
    SetArcDirection(S.DC, AD_COUNTERCLOCKWISE);
    EndPath(S.DC);
    ASSERT_TRUE(StrokeAndFillPath(S.DC));
    // (30, 12) lies 18 from the centre, between the radii 10 and 25. (30, 27) lies 3 from it,
    // inside the hole.
    EXPECT_TRUE(S.Is(30, 12, Red));   // in the ring, above the centre
    EXPECT_TRUE(S.Is(12, 28, Red));
    EXPECT_TRUE(S.Is(30, 27, White)); // in the hole
    EXPECT_TRUE(S.Is(30, 45, White)); // below the centre line
    EXPECT_TRUE(S.Is(2, 2, White));
    // A pie's region serves as a clip shape too.
    BeginPath(S.DC);
    // The pie runs from the radial at (60, 30) counter-clockwise to the one at (30, 0), which is
    // the upper-right quarter. So only (45, 15) of the three points lies inside it.
    Pie(S.DC, 0, 0, 60, 60, 60, 30, 30, 0);
    EndPath(S.DC);
    HRGN R = PathToRegion(S.DC);
    EXPECT_TRUE(PtInRegion(R, 45, 15));
    EXPECT_FALSE(PtInRegion(R, 15, 15));
    EXPECT_FALSE(PtInRegion(R, 45, 45));
    DeleteObject(R);
    SelectObject(S.DC, GetStockObject(BLACK_PEN));
    SelectObject(S.DC, GetStockObject(WHITE_BRUSH));
    DeleteObject(B);
}

TEST(GdiPaths, TextPathGivesTheLetterShapes) {
    TSurface S(80, 40);
    // A negative height asks for the character height in pixels, here 30, as in GDI.
    HFONT F = CreateFont(-30, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    SelectObject(S.DC, F);
    HBRUSH B = CreateSolidBrush(Red);
    SelectObject(S.DC, B);
    BeginPath(S.DC);
    TextOut(S.DC, 5, 2, "IO", 2);
    EndPath(S.DC);
    // Text written while a path is recorded adds the glyph outlines to the path and draws nothing.
    EXPECT_EQ(S.Count(White), 80 * 40);
    FillPath(S.DC);
    EXPECT_GT(S.Count(Red), 100);
    TRect Ink = S.Ink();
    EXPECT_GE(Ink.Left, 5);
    EXPECT_GE(Ink.Top, 2);
    SelectObject(S.DC, GetStockObject(WHITE_BRUSH));
    // The stock font is selected back so F is not deleted while it is selected.
    SelectObject(S.DC, GetStockObject(SYSTEM_FONT));
    DeleteObject(B);
    DeleteObject(F);
}

} // namespace

// A figure drawn with nothing to draw between two clips must not leave the second clip off.
TEST(GdiClip, ClipAfterAnEmptyFigureStillClips) {
    TSurface S(80, 80);
    TPoint Tri[3] = {{0, 0}, {60, 0}, {0, 60}};
    HRGN Poly = CreatePolygonRgn(Tri, 3, ALTERNATE);
    ExtSelectClipRgn(S.DC, Poly, RGN_AND);
    PatBlt(S.DC, 0, 0, 80, 80, BLACKNESS);
    // The triangle clip is removed and the whole surface is whitened, so the checks below see only
    // the second clip's result.
    SelectClipRgn(S.DC, nullptr);
    DeleteObject(Poly);
    PatBlt(S.DC, 0, 0, 80, 80, WHITENESS);

    SelectObject(S.DC, GetStockObject(NULL_BRUSH));
    SelectObject(S.DC, GetStockObject(NULL_PEN));
    // With a null pen and a null brush this polygon draws nothing. The clip selected next must
    // still take effect.
    Polygon(S.DC, Tri, 3);
    HRGN Round = CreateRoundRectRgn(0, 45, 41, 76, 20, 20);
    ExtSelectClipRgn(S.DC, Round, RGN_AND);
    DeleteObject(Round);
    PatBlt(S.DC, 0, 0, 80, 80, BLACKNESS);
    // (0, 45) is the top-left corner pixel, which the rounding cuts away. (60, 20) lies wholly
    // outside the rectangle.
    EXPECT_TRUE(S.Is(0, 45, 0xFFFFFF)) << "the rounded corner stays outside the clip";
    EXPECT_TRUE(S.Is(20, 60, 0x000000));
    EXPECT_TRUE(S.Is(60, 20, 0xFFFFFF));
}
