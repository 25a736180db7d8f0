// Figures written straight into the image must match, pixel for pixel, what the painter draws
// for them: each scene is drawn once with direct writes and once through the painter alone.
#include "platform/gdi/private/GdiDraw.h"
#include "tests/platform/gdi/GdiSurface.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <random>

namespace {

// Name labels failure messages. Draw issues the scene's calls on whatever DC it is given, once for
// each rendering mode.
struct TScene {
    const char* Name;
    std::function<void(HDC)> Draw;
};

// Lines from the centre to points all around (every octant, both axes and both directions),
// then the same lines reversed, and lines running far outside the surface.
void Star(HDC DC) {
    const int CX = 30, CY = 24;
    // The 48 endpoints lie every 7.5 degrees on a 26 x 21 ellipse around the centre. Each line is
    // then drawn back, shifted by (1, 2), so the reversed copy does not overdraw the first. For K
    // = 0 the line ends at (56, 24), and the reversed one runs from (57, 26) to (31, 26).
    for (int K = 0; K < 48; ++K) {
        const double A = K * 2 * 3.14159265358979 / 48;
        const int X = CX + int(std::lround(26 * std::cos(A))), Y = CY + int(std::lround(21 * std::sin(A)));
        MoveToEx(DC, CX, CY, nullptr);
        LineTo(DC, X, Y);
        MoveToEx(DC, X + 1, Y + 2, nullptr);
        LineTo(DC, CX + 1, CY + 2);
    }
    // These are axis lines in both directions, lines that start off the surface, lines and a
    // diagonal spanning ±70000, and a one-pixel step ending at the corner pixel (59, 47).
    const TPoint Axis[][2] = {{{2, 3}, {57, 3}},   {{57, 5}, {2, 5}},    {{4, 1}, {4, 46}},
                              {{6, 46}, {6, 1}},   {{-5, 8}, {70, 8}},   {{8, -9}, {8, 60}},
                              {{-70000, 10}, {70000, 10}}, {{10, 70000}, {10, -70000}},
                              {{-70000, -70000}, {70000, 70000}}, {{59, 47}, {60, 47}}};
    for (const auto& L : Axis) {
        MoveToEx(DC, L[0].X, L[0].Y, nullptr);
        LineTo(DC, L[1].X, L[1].Y);
    }
    const TPoint Poly[] = {{3, 40}, {20, 40}, {20, 30}, {45, 44}, {45, 12}, {12, 12}, {12, 20}};
    Polyline(DC, Poly, 7);
}

HPEN MakePen(DWORD Style, COLORREF Color) {
    // Alternate and user styles are made only through ExtCreatePen as cosmetic pens. The user
    // style's entries alternate dash and gap lengths: 2 on, 1 off, 4 on, 3 off.
    if (Style == PS_ALTERNATE || Style == PS_USERSTYLE) {
        LOGBRUSH B;
        B.lbColor = Color;
        const DWORD User[] = {2, 1, 4, 3};
        return ExtCreatePen(PS_COSMETIC | Style, 1, &B, Style == PS_USERSTYLE ? 4 : 0,
                            Style == PS_USERSTYLE ? User : nullptr);
    }
    return CreatePen(Integer(Style), 1, Color);
}

std::vector<TScene> Scenes() {
    std::vector<TScene> Out;
    const DWORD Styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_ALTERNATE, PS_USERSTYLE};
    const Integer Rops[] = {R2_COPYPEN, R2_XORPEN, R2_NOT, R2_BLACK};
    // 7 styles × 4 mixes × 2 background modes give 56 line scenes. In OPAQUE mode the gaps of
    // styled pens take the background colour set below.
    for (DWORD Style : Styles)
        for (Integer Rop : Rops)
            for (Integer Bk : {OPAQUE, TRANSPARENT})
                Out.push_back({"lines", [=](HDC DC) {
                                   HPEN Pen = MakePen(Style, RGB(200, 30, 60));
                                   HGDIOBJ Old = SelectObject(DC, Pen);
                                   SetROP2(DC, Rop);
                                   SetBkMode(DC, Bk);
                                   SetBkColor(DC, RGB(10, 220, 90));
                                   Star(DC);
                                   SelectObject(DC, Old);
                                   DeleteObject(Pen);
                               }});
    // Outlined and filled figures with styled and solid pens, with and without a brush.
    for (DWORD Style : Styles)
        Out.push_back({"figures", [=](HDC DC) {
                           HPEN Pen = MakePen(Style, RGB(0, 0, 160));
                           HBRUSH Brush = CreateSolidBrush(RGB(250, 200, 0));
                           HGDIOBJ OldPen = SelectObject(DC, Pen), OldBrush = SelectObject(DC, Brush);
                           Rectangle(DC, 3, 4, 40, 30);
                           // Boxes two and three pixels wide, and boxes cut by the edges.
                           Rectangle(DC, 44, 2, 46, 12);
                           Rectangle(DC, 48, 2, 51, 5);
                           Rectangle(DC, -6, -3, 5, 6);
                           Rectangle(DC, 52, 40, 70, 60);
                           Ellipse(DC, 20, 10, 58, 46);
                           RoundRect(DC, 5, 28, 35, 47, 10, 8);
                           const TPoint Quad[] = {{30, 2}, {58, 9}, {50, 30}, {33, 22}};
                           Polygon(DC, Quad, 4);
                           // With the null brush, the last ellipse is an outline only.
                           SelectObject(DC, GetStockObject(NULL_BRUSH));
                           Ellipse(DC, 1, 1, 30, 20);
                           SelectObject(DC, OldPen);
                           SelectObject(DC, OldBrush);
                           DeleteObject(Pen);
                           DeleteObject(Brush);
                       }});
    // Random polygons (convex, concave, crossing themselves, partly or far outside) filled
    // with either rule, under solid, styled, wide and no pens, with solid and hatched brushes.
    for (Integer Mode : {ALTERNATE, WINDING})
        for (int PenKind = 0; PenKind < 4; ++PenKind)
            for (int BrushKind = 0; BrushKind < 2; ++BrushKind)
                for (Integer Rop : {R2_COPYPEN, R2_XORPEN})
                    Out.push_back({"polygons", [=](HDC DC) {
                                       // The four pen kinds are thin solid, dotted, 3 wide, and
                                       // none.
                                       HPEN Pen = PenKind == 0   ? CreatePen(PS_SOLID, 1, RGB(0, 0, 0))
                                                  : PenKind == 1 ? CreatePen(PS_DOT, 1, RGB(0, 90, 0))
                                                  : PenKind == 2 ? CreatePen(PS_SOLID, 3, RGB(90, 0, 90))
                                                                 : CreatePen(PS_NULL, 1, 0);
                                       HGDIOBJ OldPen = SelectObject(DC, Pen);
                                       SetPolyFillMode(DC, Mode);
                                       SetROP2(DC, Rop);
                                       // A fixed seed makes the two calls of Draw from Render
                                       // produce the same polygons, so the two images can be
                                       // compared.
                                       std::mt19937 Rng(17);
                                       std::uniform_int_distribution<int> C(-20, 80), Cnt(3, 7);
                                       for (int K = 0; K < 40; ++K) {
                                           HBRUSH Brush = BrushKind == 0 ? CreateSolidBrush(RGB(K * 6, 255 - K * 5, 40))
                                                                         : CreateHatchBrush(HS_DIAGCROSS, RGB(K * 6, 0, 200));
                                           HGDIOBJ OldBrush = SelectObject(DC, Brush);
                                           TPoint P[7];
                                           const int N = Cnt(Rng);
                                           for (int i = 0; i < N; ++i) P[i] = TPoint{C(Rng), C(Rng)};
                                           // The last random polygon gets a vertex at x = -90000,
                                           // far beyond the surface.
                                           if (K == 39) P[0] = TPoint{-90000, 20};
                                           Polygon(DC, P, N);
                                           SelectObject(DC, OldBrush);
                                           DeleteObject(Brush);
                                       }
                                       // Polygons inside the surface, small and large.
                                       std::uniform_int_distribution<int> IX(0, 59), IY(0, 47), Near(-3, 3);
                                       for (int K = 0; K < 120; ++K) {
                                           TPoint P[7];
                                           const int N = Cnt(Rng);
                                           // Even K picks every vertex at random inside the
                                           // surface. Odd K keeps vertices within 3 * i of the
                                           // first one, giving slivers and near-degenerate
                                           // polygons.
                                           for (int i = 0; i < N; ++i)
                                               P[i] = K % 2 == 0 || i == 0 ? TPoint{IX(Rng), IY(Rng)}
                                                                           : TPoint{std::clamp(P[0].X + Near(Rng) * i, 0, 59),
                                                                                    std::clamp(P[0].Y + Near(Rng) * i, 0, 47)};
                                           Polygon(DC, P, N);
                                       }
                                       // A surface-like mesh of quads sharing their edges.
                                       HBRUSH Brush = CreateSolidBrush(RGB(30, 140, 230));
                                       HGDIOBJ OldBrush = SelectObject(DC, Brush);
                                       for (int J = 0; J < 6; ++J)
                                           for (int I = 0; I < 8; ++I) {
                                               // Neighbouring quads share their corner points
                                               // exactly, so their fills meet along identical
                                               // edges. The (I * I) % 5 term slants the horizontal
                                               // edges.
                                               auto At = [](int I, int J) {
                                                   return TPoint{2 + I * 7 + J * 2, 3 + J * 7 + (I * I) % 5};
                                               };
                                               const TPoint Q[] = {At(I, J), At(I + 1, J), At(I + 1, J + 1), At(I, J + 1)};
                                               Polygon(DC, Q, 4);
                                           }
                                       SelectObject(DC, OldBrush);
                                       DeleteObject(Brush);
                                       SelectObject(DC, OldPen);
                                       DeleteObject(Pen);
                                   }});
    return Out;
}

QImage Render(const TScene& Scene, QImage::Format Format, int Clip, bool Direct) {
    TSurface S(60, 48, Format);
    // The background is grey, so untouched pixels and the XOR and NOT mixes differ visibly from
    // white or black drawing.
    S.Image.fill(QColor(120, 130, 140));
    if (Clip != 0) {
        // One rectangle, or a region of several bands.
        HRGN R = CreateRectRgn(5, 4, 50, 40);
        // Clip 2 XORs the rectangle with a second one and ORs in an ellipse, which makes a region
        // of several bands.
        if (Clip == 2) {
            HRGN A = CreateRectRgn(30, 20, 58, 46), E = CreateEllipticRgn(0, 0, 40, 30);
            CombineRgn(R, R, A, RGN_XOR);
            CombineRgn(R, R, E, RGN_OR);
            DeleteObject(A);
            DeleteObject(E);
        }
        SelectClipRgn(S.DC, R);
        // The DC keeps its own copy of the clip, so R can be deleted at once.
        DeleteObject(R);
    }
    // Direct writes are turned on only for the direct pass. They are set back on afterward, so
    // this global switch is left on for later tests.
    GdiSetDirectWrites(Direct);
    Scene.Draw(S.DC);
    GdiSetDirectWrites(true);
    return S.Pixels();
}

TEST(GdiDirectWrite, MatchesThePainterPixelForPixel) {
    const QImage::Format Formats[] = {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied,
                                      QImage::Format_BGR888, QImage::Format_RGB888};
    const std::vector<TScene> All = Scenes();
    // Each of the scenes is drawn in 4 formats (32-bit and 24-bit, in both channel orders) under 3
    // clips, once by the painter and once with direct writes.
    for (size_t K = 0; K < All.size(); ++K)
        for (QImage::Format F : Formats)
            for (int Clip : {0, 1, 2}) {
                const QImage Painter = Render(All[K], F, Clip, false);
                const QImage Direct = Render(All[K], F, Clip, true);
                int Diff = 0, FX = -1, FY = -1;
                for (int Y = 0; Y < Painter.height(); ++Y)
                    for (int X = 0; X < Painter.width(); ++X)
                        if (Painter.pixel(X, Y) != Direct.pixel(X, Y) && Diff++ == 0) FX = X, FY = Y;
                EXPECT_EQ(Diff, 0) << All[K].Name << " #" << K << " format " << int(F) << " clip " << Clip
                                   << ": first differing pixel " << FX << "," << FY;
            }
}

} // namespace
