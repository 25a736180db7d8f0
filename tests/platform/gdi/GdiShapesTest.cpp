// Pixel rules of lines and shapes on 24- and 32-bit surfaces.
#include "tests/platform/gdi/GdiSurface.h"
#include <gtest/gtest.h>

namespace {

// COLORREF keeps red in the low byte and blue in the high byte, which is why Red is 0x0000FF and
// Blue is 0xFF0000.
constexpr COLORREF Black = 0x000000, White = 0xFFFFFF, Red = 0x0000FF, Blue = 0xFF0000;

// Each TEST_P below runs once per surface format, so every pixel rule is checked on both the
// 32-bit and the 24-bit layout.
class GdiShapes : public ::testing::TestWithParam<QImage::Format> {};

INSTANTIATE_TEST_SUITE_P(Formats, GdiShapes,
                         ::testing::Values(QImage::Format_RGB32, QImage::Format_BGR888),
                         [](const auto& Info) {
                             return Info.param == QImage::Format_RGB32 ? std::string("RGB32")
                                                                       : std::string("BGR888");
                         });

// Rectangle outlines with the selected pen and fills with the selected brush. The box (2, 3, 10,
// 12) paints columns 2 to 9 and rows 3 to 11, so the last outline pixel is (9, 11).
TEST_P(GdiShapes, RectangleCoversLeftTopButNotRightBottom) {
    TSurface S(20, 20, GetParam());
    HBRUSH B = CreateSolidBrush(Red);
    HGDIOBJ Old = SelectObject(S.DC, B);
    Rectangle(S.DC, 2, 3, 10, 12);
    EXPECT_EQ(S.Ink(), Rect(2, 3, 10, 12)) << S.Dump(0, 0, 14, 14);
    EXPECT_TRUE(S.Is(2, 3, Black));   // outline with the default black pen
    EXPECT_TRUE(S.Is(9, 11, Black));
    EXPECT_TRUE(S.Is(3, 4, Red));     // interior with the brush
    EXPECT_TRUE(S.Is(8, 10, Red));
    SelectObject(S.DC, Old);
    DeleteObject(B);
}

// Without a pen only the brush is drawn, and it stops one pixel short on the right and bottom: (4,
// 4, 16, 14) fills only up to (15, 13). Drawing again with the black pen on the same surface
// brings the ink back to the full box.
TEST_P(GdiShapes, NullPenFigureIsOnePixelSmaller) {
    struct Case {
        const char* Name;
        BOOL (*Draw)(HDC, Integer, Integer, Integer, Integer);
    } Cases[] = {{"Rectangle", &Rectangle}, {"Ellipse", &Ellipse}};
    for (const Case& C : Cases) {
        TSurface S(24, 24, GetParam());
        HBRUSH B = CreateSolidBrush(Red);
        SelectObject(S.DC, B);
        SelectObject(S.DC, GetStockObject(NULL_PEN));
        C.Draw(S.DC, 4, 4, 16, 14);
        EXPECT_EQ(S.Ink(), Rect(4, 4, 15, 13)) << C.Name << S.Dump(0, 0, 20, 18);
        SelectObject(S.DC, GetStockObject(BLACK_PEN));
        C.Draw(S.DC, 4, 4, 16, 14);
        EXPECT_EQ(S.Ink(), Rect(4, 4, 16, 14)) << C.Name << S.Dump(0, 0, 20, 18);
        // The white stock brush is selected before B is deleted, because deleting a selected
        // object only takes effect once it is deselected.
        SelectObject(S.DC, GetStockObject(WHITE_BRUSH));
        DeleteObject(B);
    }
}

TEST_P(GdiShapes, OnePixelWideFiguresShowTheirOutlineOnly) {
    TSurface S(20, 20, GetParam());
    HBRUSH B = CreateSolidBrush(Red);
    SelectObject(S.DC, B);
    Rectangle(S.DC, 5, 2, 6, 12);  // a one-pixel bar
    Ellipse(S.DC, 8, 2, 9, 12);
    EXPECT_EQ(S.Ink(), Rect(5, 2, 9, 12)) << S.Dump(0, 0, 12, 14);
    // The bar and the ellipse are each 1 by 10 pixels and consist of outline alone, so there are
    // 10 + 10 = 20 black pixels and no red.
    EXPECT_EQ(S.Count(Black), 20);
    // A rectangle of zero width draws nothing, which the unchanged ink box checked below confirms.
    Rectangle(S.DC, 10, 10, 10, 15); // no width at all
    // Ellipses of no size far outside the surface draw nothing.
    const Integer Far = 2000000000;
    Ellipse(S.DC, Far, 5, Far, 5);
    Ellipse(S.DC, -Far, -Far, -Far + 1, -Far);
    EXPECT_EQ(S.Ink(), Rect(5, 2, 9, 12));
    // Both calls normalise to the same box, so the outline ends at (17, 7) and the corner (18, 8)
    // stays white.
    Rectangle(S.DC, 12, 2, 18, 8);   // backwards corners are put in order
    Rectangle(S.DC, 18, 8, 12, 2);
    EXPECT_TRUE(S.Is(12, 2, Black));
    EXPECT_TRUE(S.Is(17, 7, Black));
    EXPECT_TRUE(S.Is(18, 8, White));
    SelectObject(S.DC, GetStockObject(NULL_PEN));
    // A fresh surface N is needed because S already has ink. With the null pen the one-pixel bar
    // shrinks to zero width, so all 20 * 20 = 400 pixels stay white.
    TSurface N(20, 20, GetParam());
    SelectObject(N.DC, B);
    SelectObject(N.DC, GetStockObject(NULL_PEN));
    Rectangle(N.DC, 5, 2, 6, 12);
    EXPECT_EQ(N.Count(White), 400);
    SelectObject(S.DC, GetStockObject(WHITE_BRUSH));
    SelectObject(N.DC, GetStockObject(WHITE_BRUSH));
    DeleteObject(B);
}

// The ellipse fits inside (5, 6, 25, 20), and its ink reaches the last column 24 and the last row
// 19. The midpoints are x = (5 + 25) / 2 = 15 and y = (6 + 20) / 2 = 13.
TEST_P(GdiShapes, EllipseTouchesItsBoxButNotRightBottom) {
    TSurface S(30, 30, GetParam());
    Ellipse(S.DC, 5, 6, 25, 20);
    EXPECT_EQ(S.Ink(), Rect(5, 6, 25, 20)) << S.Dump(0, 0, 30, 24);
    // The middle of each side is on the outline.
    EXPECT_TRUE(S.Is(5, 13, Black));
    EXPECT_TRUE(S.Is(24, 13, Black));
    EXPECT_TRUE(S.Is(15, 6, Black));
    EXPECT_TRUE(S.Is(15, 19, Black));
    EXPECT_TRUE(S.Is(5, 6, White)); // corners of the box stay free
}

// Each line paints its start and stops before its end, for both directions of every slope. For
// example, (2, 4) to (18, 11) has dx 16 and dy 7, which gives 16 black pixels.
TEST_P(GdiShapes, LineToLeavesOutTheLastPixelInEveryDirection) {
    struct Case {
        TPoint A, B;
    } Cases[] = {
        {{2, 10}, {18, 10}}, {{18, 10}, {2, 10}},  // horizontal, both ways
        {{10, 2}, {10, 18}}, {{10, 18}, {10, 2}},  // vertical
        {{2, 2}, {18, 18}},  {{18, 18}, {2, 2}},   // diagonal
        {{2, 18}, {18, 2}},  {{18, 2}, {2, 18}},   // anti-diagonal
        {{2, 4}, {18, 11}},  {{18, 11}, {2, 4}},   // shallow
        {{4, 2}, {11, 18}},  {{11, 18}, {4, 2}},   // steep
        {{3, 17}, {16, 12}}, {{16, 12}, {3, 17}},  // shallow, rising
    };
    for (const Case& C : Cases) {
        TSurface S(21, 21, GetParam());
        MoveToEx(S.DC, C.A.X, C.A.Y, nullptr);
        LineTo(S.DC, C.B.X, C.B.Y);
        SCOPED_TRACE(::testing::Message() << "(" << C.A.X << "," << C.A.Y << ")->(" << C.B.X << ","
                                          << C.B.Y << ")" << S.Dump(0, 0, 21, 21));
        EXPECT_TRUE(S.Is(C.A.X, C.A.Y, Black));
        EXPECT_TRUE(S.Is(C.B.X, C.B.Y, White));
        int Len = std::max(std::abs(C.B.X - C.A.X), std::abs(C.B.Y - C.A.Y));
        EXPECT_EQ(S.Count(Black), Len); // one pixel per step of the major axis
        TPoint P;
        // LineTo moves the current position to the end point even though that pixel is left
        // unpainted.
        GetCurrentPositionEx(S.DC, &P);
        EXPECT_EQ(P, C.B);
    }
}

// The four sides of 10 pixels give 40. The closing point (2, 2) is the start of the first segment
// and the excluded end of the last, so it is flipped once and ends black like the other corners.
TEST_P(GdiShapes, PolylineDrawsSharedCornersOnce) {
    // With XOR, a corner drawn twice would vanish.
    TSurface S(20, 20, GetParam());
    SetROP2(S.DC, R2_XORPEN);
    HPEN Pen = CreatePen(PS_SOLID, 1, White); // XOR with white inverts
    SelectObject(S.DC, Pen);
    TPoint Pts[] = {{2, 2}, {12, 2}, {12, 12}, {2, 12}, {2, 2}};
    Polyline(S.DC, Pts, 5);
    for (const TPoint& P : Pts) EXPECT_TRUE(S.Is(P.X, P.Y, Black)) << P.X << "," << P.Y << S.Dump(0, 0, 15, 15);
    EXPECT_EQ(S.Count(Black), 40);
    SelectObject(S.DC, GetStockObject(BLACK_PEN));
    DeleteObject(Pen);
}

// Every figure type is drawn twice in XOR mode over a hatched picture. Since X ^ P ^ P = X, the
// result matches Before only if each call paints the same pixels on both passes and no pixel twice
// within one call.
TEST_P(GdiShapes, XorDrawnTwiceRestoresThePicture) {
    TSurface S(64, 64, GetParam());
    // A picture under the figures.
    HBRUSH Back = CreateHatchBrush(HS_DIAGCROSS, 0x3366CC);
    TRect All = Rect(0, 0, 64, 64);
    FillRect(S.DC, &All, Back);
    // copy() takes a detached snapshot, and Pixels() flushes pending painting first, so the hatch
    // is included.
    QImage Before = S.Pixels().copy();
    HPEN Pen = CreatePen(PS_SOLID, 1, 0x12AB34);
    HBRUSH B = CreateSolidBrush(0x5A5AA5);
    SelectObject(S.DC, Pen);
    SelectObject(S.DC, B);
    SetROP2(S.DC, R2_XORPEN);
    TPoint Poly[] = {{5, 40}, {30, 60}, {50, 35}, {20, 45}};
    for (int Pass = 0; Pass < 2; ++Pass) {
        MoveToEx(S.DC, 3, 3, nullptr);
        LineTo(S.DC, 60, 20);
        LineTo(S.DC, 10, 30);
        Rectangle(S.DC, 8, 8, 30, 25);
        Ellipse(S.DC, 20, 10, 55, 40);
        Polygon(S.DC, Poly, 4);
        RoundRect(S.DC, 40, 40, 62, 62, 8, 8);
        Pie(S.DC, 30, 30, 60, 60, 60, 45, 45, 30);
        if (Pass == 0) {
            // The first pass must change something; otherwise a match after the second pass would
            // prove nothing.
            EXPECT_NE(S.Pixels(), Before);
        }
    }
    EXPECT_EQ(S.Pixels(), Before);
    SelectObject(S.DC, GetStockObject(BLACK_PEN));
    SelectObject(S.DC, GetStockObject(WHITE_BRUSH));
    DeleteObject(Pen);
    DeleteObject(B);
    DeleteObject(Back);
}

// Each ROP2 mode draws a line in pen colour P over a surface filled with D, and one pixel on the
// line is compared with the bitwise formula for that mode.
TEST(GdiRop2, SixteenModesCombinePenAndDestination) {
    const uint32_t P = 0x0F33CC, D = 0x5555AA;
    struct Case {
        Integer Mode;
        uint32_t Expected;
    } Cases[] = {
        {R2_BLACK, 0},           {R2_NOTMERGEPEN, ~(P | D)}, {R2_MASKNOTPEN, ~P & D},
        {R2_NOTCOPYPEN, ~P},     {R2_MASKPENNOT, P & ~D},    {R2_NOT, ~D},
        {R2_XORPEN, P ^ D},      {R2_NOTMASKPEN, ~(P & D)},  {R2_MASKPEN, P & D},
        {R2_NOTXORPEN, ~(P ^ D)}, {R2_NOP, D},               {R2_MERGENOTPEN, ~P | D},
        {R2_COPYPEN, P},         {R2_MERGEPENNOT, P | ~D},   {R2_MERGEPEN, P | D},
        {R2_WHITE, 0xFFFFFF},
    };
    for (QImage::Format F : {QImage::Format_RGB32, QImage::Format_BGR888}) {
        for (const Case& C : Cases) {
            TSurface S(8, 8, F);
            HBRUSH DB = CreateSolidBrush(D);
            TRect R = Rect(0, 0, 8, 8);
            FillRect(S.DC, &R, DB);
            HPEN Pen = CreatePen(PS_SOLID, 1, P);
            SelectObject(S.DC, Pen);
            SetROP2(S.DC, C.Mode);
            MoveToEx(S.DC, 1, 4, nullptr);
            LineTo(S.DC, 7, 4);
            // The ~ in the expected values sets the top byte, so only the low 24 bits are compared
            // with the COLORREF that At returns.
            EXPECT_EQ(S.At(3, 4), C.Expected & 0xFFFFFF) << "mode " << C.Mode << " format " << int(F);
            // Row 2 is off the line and must keep D, which shows that the mode applies only where
            // the pen draws.
            EXPECT_EQ(S.At(3, 2), D) << "mode " << C.Mode;
            SelectObject(S.DC, GetStockObject(BLACK_PEN));
            DeleteObject(Pen);
            DeleteObject(DB);
        }
    }
}

// Hatch lines fall at device coordinates that are multiples of 8 wherever the filled shape lies,
// so two rectangles at different offsets share one grid.
TEST_P(GdiShapes, HatchIsAlignedToTheDeviceOrigin) {
    TSurface S(40, 40, GetParam());
    HBRUSH H = CreateHatchBrush(HS_CROSS, Blue);
    SelectObject(S.DC, H);
    SelectObject(S.DC, GetStockObject(NULL_PEN));
    SetBkMode(S.DC, TRANSPARENT);
    // Two fills at different offsets: the lines are at multiples of 8 in both.
    Rectangle(S.DC, 3, 3, 20, 20);
    Rectangle(S.DC, 21, 13, 39, 39);
    // With the null pen the fill of (3, 3, 20, 20) ends at 18, hence the bound of 19; the second
    // fill ends at 37 for the same reason.
    for (int y = 3; y < 19; ++y)
        for (int x = 3; x < 19; ++x)
            EXPECT_EQ(S.Is(x, y, Blue), x % 8 == 0 || y % 8 == 0) << x << "," << y;
    for (int y = 13; y < 38; ++y)
        for (int x = 21; x < 38; ++x)
            EXPECT_EQ(S.Is(x, y, Blue), x % 8 == 0 || y % 8 == 0) << x << "," << y;
    // An opaque background fills the gaps; the brush origin moves the tile.
    SetBkMode(S.DC, OPAQUE);
    SetBkColor(S.DC, Red);
    // Moving the brush origin to (2, 5) shifts the grid lines to x ≡ 2 and y ≡ 5 modulo 8. So (2,
    // 1) and (10, 13) lie on a line, while (11, 14) and (0, 0) lie on neither and show the red
    // background.
    SetBrushOrgEx(S.DC, 2, 5, nullptr);
    TRect R = Rect(0, 0, 40, 40);
    FillRect(S.DC, &R, H);
    EXPECT_TRUE(S.Is(2, 1, Blue));
    EXPECT_TRUE(S.Is(10, 13, Blue));
    EXPECT_TRUE(S.Is(11, 14, Red));
    EXPECT_TRUE(S.Is(0, 0, Red));
    SelectObject(S.DC, GetStockObject(WHITE_BRUSH));
    DeleteObject(H);
}

// Three one-pixel dash patterns are checked pixel by pixel along x = 0 to 19, with '#' for black
// and '.' for a transparent gap.
TEST_P(GdiShapes, StyledOnePixelPens) {
    struct Case {
        const char* Name;
        HPEN Pen;
        std::string Expected; // 20 pixels from x = 0
    };
    LOGBRUSH LB{BS_SOLID, Black, 0};
    // One pixel on, three off.
    DWORD Dots[] = {1, 3};
    Case Cases[] = {
        {"alternate", ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &LB, 0, nullptr), "#.#.#.#.#.#.#.#.#.#."},
        {"user {1,3}", ExtCreatePen(PS_COSMETIC | PS_USERSTYLE, 1, &LB, 2, Dots), "#...#...#...#...#..."},
        {"dot", CreatePen(PS_DOT, 1, Black), "###...###...###...##"},
    };
    for (Case& C : Cases) {
        // A refused style gives a null pen, and ASSERT stops the case before that pen is selected.
        ASSERT_NE(C.Pen, nullptr) << C.Name;
        TSurface S(24, 4, GetParam());
        SelectObject(S.DC, C.Pen);
        SetBkMode(S.DC, TRANSPARENT);
        MoveToEx(S.DC, 0, 1, nullptr);
        LineTo(S.DC, 21, 1);
        std::string Got;
        for (int x = 0; x < 20; ++x) Got += S.Is(x, 1, Black) ? '#' : '.';
        EXPECT_EQ(Got, C.Expected) << C.Name;
        // The gaps take the background colour when the mode is opaque.
        SetBkMode(S.DC, OPAQUE);
        SetBkColor(S.DC, Red);
        MoveToEx(S.DC, 0, 2, nullptr);
        LineTo(S.DC, 21, 2);
        // The second pixel is a gap in the alternate and user patterns and a dash in the dot
        // pattern, so each pen checks whichever colour its pattern puts there.
        EXPECT_TRUE(S.Is(1, 2, C.Expected[1] == '#' ? Black : Red)) << C.Name;
        SelectObject(S.DC, GetStockObject(BLACK_PEN));
        DeleteObject(C.Pen);
    }
}

// Cosmetic pens must be one pixel wide with a solid brush, PS_ALTERNATE is refused for a geometric
// pen, style entries are accepted only with PS_USERSTYLE, and a brush is required. Each violation
// yields a null handle.
TEST(GdiPens, ExtCreatePenRefusesWhatThePlatformRefuses) {
    LOGBRUSH Solid{BS_SOLID, Black, 0};
    LOGBRUSH Hatched{BS_HATCHED, Black, HS_CROSS};
    DWORD Style[] = {2, 2};
    EXPECT_EQ(ExtCreatePen(PS_COSMETIC | PS_SOLID, 3, &Solid, 0, nullptr), nullptr);  // cosmetic is 1 wide
    EXPECT_EQ(ExtCreatePen(PS_COSMETIC | PS_SOLID, 1, &Hatched, 0, nullptr), nullptr);
    EXPECT_EQ(ExtCreatePen(PS_GEOMETRIC | PS_ALTERNATE, 3, &Solid, 0, nullptr), nullptr);
    EXPECT_EQ(ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, 3, &Solid, 0, nullptr), nullptr); // no entries
    EXPECT_EQ(ExtCreatePen(PS_GEOMETRIC | PS_SOLID, 3, &Solid, 2, Style), nullptr);        // entries without user style
    EXPECT_EQ(ExtCreatePen(PS_GEOMETRIC | PS_SOLID, 3, nullptr, 0, nullptr), nullptr);
    HPEN P = ExtCreatePen(PS_GEOMETRIC | PS_DASH | PS_ENDCAP_FLAT | PS_JOIN_MITER, 4, &Solid, 0, nullptr);
    ASSERT_NE(P, nullptr);
    EXTLOGPEN E;
    // GetObject fills an EXTLOGPEN and returns its size, and the style bits come back exactly as
    // given.
    EXPECT_EQ(GetObject(P, sizeof(E), &E), Integer(sizeof(EXTLOGPEN)));
    EXPECT_EQ(E.elpPenStyle, PS_GEOMETRIC | PS_DASH | PS_ENDCAP_FLAT | PS_JOIN_MITER);
    EXPECT_EQ(E.elpWidth, 4u);
    DeleteObject(P);
}

// The tolerance of one pixel allows for rounding when the wide outline is turned into pixels.
TEST_P(GdiShapes, GeometricPenEndCaps) {
    // A horizontal 6-pixel-wide line from x = 10 to x = 30: flat caps stop at the ends,
    // square and round caps reach half the width beyond them.
    struct Case {
        DWORD Cap;
        int Left, Right;
    } Cases[] = {{PS_ENDCAP_FLAT, 10, 30}, {PS_ENDCAP_SQUARE, 7, 33}, {PS_ENDCAP_ROUND, 7, 33}};
    for (const Case& C : Cases) {
        TSurface S(40, 20, GetParam());
        LOGBRUSH LB{BS_SOLID, Black, 0};
        HPEN P = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | C.Cap, 6, &LB, 0, nullptr);
        SelectObject(S.DC, P);
        MoveToEx(S.DC, 10, 10, nullptr);
        LineTo(S.DC, 30, 10);
        TRect Ink = S.Ink();
        EXPECT_NEAR(Ink.Left, C.Left, 1) << "cap " << C.Cap;
        EXPECT_NEAR(Ink.Right, C.Right, 1) << "cap " << C.Cap;
        EXPECT_NEAR(Ink.Bottom - Ink.Top, 6, 1) << "cap " << C.Cap;
        SelectObject(S.DC, GetStockObject(BLACK_PEN));
        DeleteObject(P);
    }
}

// Each probe lies 8 pixels from the centre (20, 20) in its own quarter: (28, 12) is upper right,
// (12, 12) is upper left, and (28, 28) and (12, 28) are in the lower half.
TEST_P(GdiShapes, PieRunsCounterClockwiseBetweenRays) {
    TSurface S(40, 40, GetParam());
    HBRUSH B = CreateSolidBrush(Red);
    SelectObject(S.DC, B);
    // From the ray to the right to the ray upwards: the upper right quarter.
    Pie(S.DC, 0, 0, 40, 40, 40, 20, 20, 0);
    EXPECT_TRUE(S.Is(28, 12, Red));
    EXPECT_TRUE(S.Is(12, 12, White));
    EXPECT_TRUE(S.Is(28, 28, White));
    EXPECT_TRUE(S.Is(12, 28, White));
    // Clockwise takes the other three quarters.
    TRect All = Rect(0, 0, 40, 40);
    // The surface is cleared to white between the pies, so the second check sees only the
    // clockwise one.
    FillRect(S.DC, &All, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // The arc direction stays set in the DC and reverses the sweep between the same two rays.
    SetArcDirection(S.DC, AD_CLOCKWISE);
    Pie(S.DC, 0, 0, 40, 40, 40, 20, 20, 0);
    EXPECT_TRUE(S.Is(28, 12, White));
    EXPECT_TRUE(S.Is(12, 12, Red));
    EXPECT_TRUE(S.Is(28, 28, Red));
    SelectObject(S.DC, GetStockObject(WHITE_BRUSH));
    DeleteObject(B);
}

// Coordinates of ±2000000000 make spans such as 4000000000 that exceed a 32-bit int. Each call
// must still clip to the 50 by 50 surface and paint its visible part, as the wide blue line at x =
// 10 shows.
TEST_P(GdiShapes, FarCoordinatesClipAndDoNotCrash) {
    TSurface S(50, 50, GetParam());
    HBRUSH B = CreateSolidBrush(Red);
    SelectObject(S.DC, B);
    const Integer Big = 2000000000;
    MoveToEx(S.DC, -Big, 25, nullptr);
    LineTo(S.DC, Big, 25);                      // a horizontal line across the surface
    Rectangle(S.DC, -Big, -Big, 20, 20);        // the top-left corner shows
    Ellipse(S.DC, -Big, -Big, Big, Big);        // everything is inside
    TPoint Poly[] = {{-Big, -Big}, {Big, 0}, {0, Big}};
    Polygon(S.DC, Poly, 3);
    Pie(S.DC, -Big, -Big, Big, Big, Big, 0, 0, -Big);
    LOGBRUSH LB{BS_SOLID, Blue, 0};
    HPEN Wide = ExtCreatePen(PS_GEOMETRIC | PS_SOLID, 5, &LB, 0, nullptr);
    SelectObject(S.DC, Wide);
    MoveToEx(S.DC, 10, -Big, nullptr);
    LineTo(S.DC, 10, Big);
    EXPECT_TRUE(S.Is(10, 40, Blue));
    // SetPixel ignores pixels off the surface, and GetPixel reports them as CLR_INVALID.
    SetPixel(S.DC, Big, Big, Black);
    EXPECT_EQ(GetPixel(S.DC, -Big, 0), CLR_INVALID);
    SelectObject(S.DC, GetStockObject(BLACK_PEN));
    SelectObject(S.DC, GetStockObject(WHITE_BRUSH));
    DeleteObject(Wide);
    DeleteObject(B);
}

// A line much longer than the surface keeps every pixel of row 10 and adds nothing else, so
// clipping neither drops nor shifts the visible part: 50 pixels on a surface 50 wide.
TEST_P(GdiShapes, FarLineKeepsItsVisiblePixels) {
    TSurface S(50, 50, GetParam());
    MoveToEx(S.DC, -1000000, 10, nullptr);
    LineTo(S.DC, 1000000, 10);
    for (int x = 0; x < 50; ++x) EXPECT_TRUE(S.Is(x, 10, Black)) << x;
    EXPECT_EQ(S.Count(Black), 50);
}

// Logical x is scaled by 50 / 10 = 5 and y by 100 / 10 = 10, then the viewport origin (5, 0) is
// added. So (2, 3) gives (5 + 10, 30) = (15, 30), and (-1, 1) gives (5 - 5, 10) = (0, 10).
TEST(GdiMapping, AnisotropicScalingForPrinting) {
    TSurface S(100, 100);
    SetMapMode(S.DC, MM_ANISOTROPIC);
    SetWindowExtEx(S.DC, 10, 10, nullptr);
    SetViewportExtEx(S.DC, 50, 100, nullptr);
    SetViewportOrgEx(S.DC, 5, 0, nullptr);
    TPoint P[] = {{0, 0}, {2, 3}, {-1, 1}};
    ASSERT_TRUE(LPtoDP(S.DC, P, 3));
    EXPECT_EQ(P[0], Point(5, 0));
    EXPECT_EQ(P[1], Point(15, 30));
    EXPECT_EQ(P[2], Point(0, 10));
    EXPECT_EQ(GetMapMode(S.DC), MM_ANISOTROPIC);
    HBRUSH B = CreateSolidBrush(Red);
    SelectObject(S.DC, B);
    SelectObject(S.DC, GetStockObject(NULL_PEN));
    Rectangle(S.DC, 1, 1, 3, 3);
    // Device (10, 10)-(20, 30), one pixel smaller without a pen.
    EXPECT_EQ(S.Ink(), Rect(10, 10, 19, 29));
    // Back to text mode: one unit is one pixel again.
    SetMapMode(S.DC, MM_TEXT);
    // MM_TEXT drops the extents, so (7, 8) maps to (7 + 5, 8 + 0).
    TPoint Q{7, 8};
    LPtoDP(S.DC, &Q, 1);
    EXPECT_EQ(Q, Point(12, 8)); // the viewport origin stays
    SelectObject(S.DC, GetStockObject(WHITE_BRUSH));
    DeleteObject(B);
}

// DeleteObject on a selected pen succeeds, but the pen keeps drawing until it is deselected; after
// that its handle is stale. Stock objects accept DeleteObject and stay available.
TEST(GdiObjects, DeletingSelectedObjectsIsDeferred) {
    TSurface S(10, 10);
    HPEN P = CreatePen(PS_SOLID, 1, Red);
    SelectObject(S.DC, P);
    EXPECT_TRUE(DeleteObject(P));
    // Still usable while selected.
    MoveToEx(S.DC, 0, 0, nullptr);
    LineTo(S.DC, 5, 0);
    EXPECT_TRUE(S.Is(1, 0, Red));
    SelectObject(S.DC, GetStockObject(BLACK_PEN)); // frees it now
    EXPECT_FALSE(DeleteObject(P));                  // a stale handle is refused
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
    EXPECT_NE(GetStockObject(BLACK_PEN), nullptr);  // stock objects stay
}

// Everything changed after SaveDC (pen, background colour, ROP2 and clipping) returns to the DC's
// defaults on RestoreDC. The pen that was deleted while selected is replaced by the stock black
// pen.
TEST(GdiObjects, SaveAndRestoreTheState) {
    TSurface S(10, 10);
    HPEN P = CreatePen(PS_SOLID, 1, Red);
    Integer Level = SaveDC(S.DC);
    SelectObject(S.DC, P);
    SetBkColor(S.DC, Blue);
    SetROP2(S.DC, R2_XORPEN);
    HRGN R = CreateRectRgn(0, 0, 3, 3);
    SelectClipRgn(S.DC, R);
    DeleteObject(P); // pending: selected
    EXPECT_TRUE(RestoreDC(S.DC, Level));
    EXPECT_EQ(GetCurrentObject(S.DC, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetBkColor(S.DC), White);
    EXPECT_EQ(GetROP2(S.DC), R2_COPYPEN);
    // GetClipRgn returns 0 when the DC has no clip region; R only serves as the output.
    EXPECT_EQ(GetClipRgn(S.DC, R), 0);
    // The restore used up the saved state, so asking for level 1 fails.
    EXPECT_FALSE(RestoreDC(S.DC, 1)); // nothing saved any more
    DeleteObject(R);
}

// HORZRES and VERTRES follow the surface size, 123 by 45.
TEST(GdiObjects, DeviceCapabilities) {
    TSurface S(123, 45);
    EXPECT_EQ(GetDeviceCaps(S.DC, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(S.DC, PLANES), 1);
    EXPECT_EQ(GetDeviceCaps(S.DC, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(S.DC, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(S.DC, HORZRES), 123);
    EXPECT_EQ(GetDeviceCaps(S.DC, VERTRES), 45);
}

TEST(GdiObjects, DCPenAndBrushColours) {
    TSurface S(20, 20);
    SelectObject(S.DC, GetStockObject(DC_BRUSH));
    SelectObject(S.DC, GetStockObject(DC_PEN));
    // Each setter returns the previous colour, which shows that the DC brush starts white and the
    // DC pen starts black.
    EXPECT_EQ(SetDCBrushColor(S.DC, Red), White);
    EXPECT_EQ(SetDCPenColor(S.DC, Blue), Black);
    Rectangle(S.DC, 2, 2, 10, 10);
    EXPECT_TRUE(S.Is(2, 2, Blue));
    EXPECT_TRUE(S.Is(5, 5, Red));
    // Changing the DC brush colour affects only later drawing; pixels already painted are not
    // redrawn.
    SetDCBrushColor(S.DC, Black);
    Rectangle(S.DC, 12, 12, 18, 18);
    EXPECT_TRUE(S.Is(14, 14, Black));
    EXPECT_TRUE(S.Is(5, 5, Red)); // earlier drawing unchanged
}

TEST(GdiObjects, SetPixelAndGetPixel) {
    TSurface S(10, 10, QImage::Format_BGR888);
    // SetPixel returns the colour it set.
    EXPECT_EQ(SetPixel(S.DC, 3, 4, 0x123456), COLORREF(0x123456));
    EXPECT_EQ(GetPixel(S.DC, 3, 4), COLORREF(0x123456));
    // In COLORREF 0x123456 red is the low byte 0x56 and blue the high byte 0x12. With three bytes
    // per pixel, x = 3 starts at byte 3 * 3.
    EXPECT_EQ(S.Pixels().constScanLine(4)[3 * 3 + 0], 0x12); // rows hold blue, green, red
    EXPECT_EQ(S.Pixels().constScanLine(4)[3 * 3 + 2], 0x56);
    // x = 10 is one past the last column of a surface 10 pixels wide.
    EXPECT_EQ(GetPixel(S.DC, 10, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(S.DC, -1, 0, 0), CLR_INVALID);
}

} // namespace
