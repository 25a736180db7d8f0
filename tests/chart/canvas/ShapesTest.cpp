// Flat shapes and clipping: the pixel edges of shapes, the gradient-aware fill, the clip
// stack, polygon and ellipse clips, donuts and pies, and the polygon bounds and hull.
#include "CanvasCoreFixture.h"

#include <cmath>

namespace {

using Shapes = BitmapCanvas;

// Polygons whose corners share one pixel column (the slivers of an area of many points) are
// drawn by a shorter way; the pixels must be those of the polygon, whatever the pen and brush.
TEST_F(Shapes, ColumnPolygonsDrawTheirOwnPixels) {
    TBitmap RefBmp;
    RefBmp.SetPixelFormat(pf24bit);
    RefBmp.SetSize(W, H);
    TZelCanvas3D Ref;
    Ref.SetUseBuffer(false);
    Ref.InitWindow(RefBmp.GetCanvas(), nullptr, clWhite, false, TRect{0, 0, W, H});
    Ref.ResetState();
    struct Look {
        const char* Name;
        TPenStyle Style;
        Integer Width;
        TPenMode Mode;
        bool SmallDots;
        TBrushStyle Brush;
    };
    const Look Looks[] = {{"thin", psSolid, 1, pmCopy, false, bsSolid},
                          {"width 0", psSolid, 0, pmCopy, false, bsClear},
                          {"no pen", psClear, 1, pmCopy, false, bsSolid},
                          {"dashed", psDash, 1, pmCopy, false, bsSolid},
                          {"wide", psSolid, 3, pmCopy, false, bsDiagCross},
                          {"xor", psSolid, 1, pmXor, false, bsSolid},
                          {"small dots", psSolid, 1, pmCopy, true, bsSolid}};
    // Corners in one column: rising, falling, all equal, beyond the bitmap, repeated.
    const std::vector<std::vector<TPoint>> Polys = {
        {{5, 60}, {5, 20}, {5, 30}, {5, 70}}, {{9, 10}, {9, 10}, {9, 10}, {9, 10}},
        {{14, 70}, {14, 75}, {14, 40}, {14, 40}}, {{20, -30}, {20, 10}, {20, 50}, {20, 200}},
        {{119, 0}, {119, 79}}, {{0, 79}, {0, 78}, {0, 80}}, {{30, 33}, {30, 34}, {30, 33}},
        {{-1, 10}, {-1, 40}, {-1, 20}}, {{40, 5}, {40, 6}}};
    for (const Look& L : Looks) {
        SCOPED_TRACE(L.Name);
        for (TZelCanvas3D* Cv : {&C, &Ref}) {
            Cv->Brush->SetColor(clWhite);
            Cv->Pen->SetStyle(psClear);
            Cv->FillRect(TRect{0, 0, W, H});
            TChartPen P{TNotifyEvent()};
            P.SetColor(clBlue);
            P.SetStyle(L.Style);
            P.SetWidth(L.Width);
            P.SetMode(L.Mode);
            P.SetSmallDots(L.SmallDots);
            Cv->AssignVisiblePen(&P);
            Cv->Brush->SetColor(clRed);
            Cv->Brush->SetStyle(L.Brush);
        }
        for (const std::vector<TPoint>& Poly : Polys) {
            C.Polygon(Poly.data(), Integer(Poly.size()) - 1);
            ::Polygon(Ref.GetHandle(), Poly.data(), Integer(Poly.size()));
        }
        for (Integer Y = 0; Y < H; ++Y)
            for (Integer X = 0; X < W; ++X)
                ASSERT_EQ(Px(X, Y), RefBmp.GetCanvas()->GetPixel(X, Y)) << X << "," << Y;
    }
}

TEST_F(Shapes, RectangleEdgesAndGradientFill) {
    C.Pen->SetColor(clBlack);
    C.Brush->SetColor(clRed);
    C.Rectangle(10, 10, 20, 20);
    EXPECT_EQ(Px(10, 10), clBlack);
    EXPECT_EQ(Px(19, 19), clBlack);
    EXPECT_EQ(Px(15, 15), clRed);
    EXPECT_EQ(Px(20, 20), clWhite); // right and bottom edges excluded

    // With a visible canvas gradient the inside is the gradient, the outline the pen, and
    // the brush keeps its style.
    TZelGradient* G = C.GetGradient();
    G->SetVisible(true);
    G->SetStartColor(clLime);
    G->SetEndColor(clLime);
    C.Rectangle(30, 10, 60, 50);
    EXPECT_EQ(Px(30, 10), clBlack);
    EXPECT_EQ(Px(59, 49), clBlack);
    EXPECT_EQ(Px(45, 30), clLime);
    EXPECT_EQ(C.Brush->GetStyle(), bsSolid);
    EXPECT_TRUE(ZelClipRegions.empty());
}

TEST_F(Shapes, FilledShapesHonourTheGradient) {
    TZelGradient* G = C.GetGradient();
    G->SetVisible(true);
    G->SetStartColor(clLime);
    G->SetEndColor(clLime);
    C.Pen->SetStyle(psClear);
    C.Ellipse(0, 0, 40, 40);
    C.RoundRect(0, 45, 40, 75, 20, 20);
    C.Pie(TRect{60, 40, 100, 80}, 0, M_PI / 2);
    const TPoint Tri[3] = {{50, 0}, {90, 0}, {50, 40}};
    C.Polygon(Tri, 2);
    EXPECT_EQ(Px(20, 20), clLime);
    EXPECT_EQ(Px(1, 1), clWhite); // outside the ellipse
    EXPECT_EQ(Px(55, 5), clLime);
    EXPECT_EQ(Px(88, 38), clWhite); // outside the triangle
    EXPECT_EQ(Px(20, 60), clLime);
    EXPECT_EQ(Px(0, 45), clWhite); // the rounded corner
    EXPECT_EQ(Px(85, 50), clLime); // the quarter towards the upper right
    EXPECT_EQ(Px(70, 70), clWhite);
    EXPECT_TRUE(ZelClipRegions.empty());
}

TEST_F(Shapes, NestedClipsUndoInOrder) {
    C.Brush->SetColor(clRed);
    C.ClipRectangle(TRect{10, 10, 60, 60});
    EXPECT_TRUE(ZelClipRegions.empty()); // there was no clip to keep
    C.ClipRectangle(TRect{20, 20, 100, 100});
    EXPECT_EQ(ZelClipRegions.size(), 1u);
    C.FillRect(TRect{0, 0, W, H});
    C.UnClipRectangle();
    C.Brush->SetColor(clBlue);
    C.FillRect(TRect{0, 0, W, H});
    C.UnClipRectangle();
    C.Brush->SetColor(clLime);
    C.FillRect(TRect{0, 70, W, H});
    EXPECT_EQ(Px(30, 30), clBlue); // painted red, then blue inside the outer clip
    EXPECT_EQ(Px(15, 15), clBlue);
    EXPECT_EQ(Px(70, 30), clWhite); // outside both
    EXPECT_EQ(Px(100, 75), clLime); // no clip at the end
    EXPECT_TRUE(ZelClipRegions.empty());

    // An un-clip too many removes clipping altogether.
    C.ClipRectangle(TRect{0, 0, 5, 5});
    C.UnClipRectangle();
    C.UnClipRectangle();
    C.Brush->SetColor(clBlack);
    C.FillRect(TRect{110, 0, W, 10});
    EXPECT_EQ(Px(115, 5), clBlack);
}

TEST_F(Shapes, PolygonAndEllipseClips) {
    const TPoint Square[4] = {{10, 10}, {30, 10}, {30, 30}, {10, 30}};
    C.ClipPolygon(Square, 3, 4, true);
    C.Brush->SetColor(clRed);
    C.FillRect(TRect{0, 0, 40, 40});
    C.UnClipRectangle();
    EXPECT_EQ(Px(20, 20), clWhite); // inverted: the inside stays unpainted
    EXPECT_EQ(Px(5, 5), clRed);

    C.ClipEllipse(TRect{50, 0, 90, 40});
    C.FillRect(TRect{50, 0, 90, 40});
    C.UnClipRectangle();
    EXPECT_EQ(Px(70, 20), clRed);
    EXPECT_EQ(Px(51, 1), clWhite);

    // A flat box clip loses a pixel at the left, top and bottom.
    C.ClipCube(TRect{0, 50, 20, 70}, 0, 10);
    C.Brush->SetColor(clBlue);
    C.FillRect(TRect{0, 45, 30, 75});
    C.UnClipRectangle();
    EXPECT_EQ(Px(0, 55), clWhite);
    EXPECT_EQ(Px(1, 50), clWhite);
    EXPECT_EQ(Px(1, 51), clBlue);
    EXPECT_EQ(Px(19, 68), clBlue);
    EXPECT_EQ(Px(5, 69), clWhite);
    EXPECT_TRUE(ZelClipRegions.empty());
}

TEST_F(Shapes, DonutHoleAndEmptyInput) {
    C.Pen->SetStyle(psClear);
    C.Brush->SetColor(clRed);
    // A (nearly) full turn keeps its hole although both ends of the hole arc meet.
    C.Donut(30, 40, 25, 25, 0, 2 * M_PI - 0.01, 50);
    EXPECT_EQ(Px(30, 40), clWhite);
    EXPECT_EQ(Px(30, 21), clRed);
    // Without a hole the outer arc is closed by a chord.
    C.Donut(90, 40, 20, 20, 0, M_PI / 2, 0);
    EXPECT_EQ(Px(103, 28), clRed);
    EXPECT_EQ(Px(95, 35), clWhite);
    EXPECT_EQ(Px(85, 45), clWhite);

    // Angles that are not numbers, an empty polygon or polyline: nothing drawn, nothing fails.
    C.Donut(30, 40, 25, 25, NAN, 1, 50);
    C.Pie(TRect{0, 0, 10, 10}, 0, INFINITY);
    C.Polygon(static_cast<const TPoint*>(nullptr), -1);
    C.Polyline(static_cast<const TPoint*>(nullptr), -1);
    C.Polygon(TPointArray{});
}

TEST(ShapeGeometry, ConvexHull) {
    TPointArray P = {{0, 0}, {2, 3}, {10, 0}, {7, 4}, {10, 10}, {5, 8}, {0, 10}, {3, 6}};
    EXPECT_TRUE(TZelCanvas::ConvexHull(P));
    EXPECT_EQ(P, (TPointArray{{10, 10}, {0, 10}, {0, 0}, {10, 0}}));

    TPointArray Three = {{5, 5}, {0, 0}, {9, 1}};
    EXPECT_TRUE(TZelCanvas::ConvexHull(Three));
    EXPECT_EQ(Three, (TPointArray{{5, 5}, {0, 0}, {9, 1}}));
    TPointArray Two = {{5, 5}, {0, 0}};
    EXPECT_FALSE(TZelCanvas::ConvexHull(Two));
    EXPECT_EQ(Two.size(), 2u);
}

TEST(ShapeGeometry, BoundsAndPieAngles) {
    const TPoint One[1] = {{5, 7}};
    EXPECT_EQ(RectFromPolygon(One, 0, 1), (TRect{5, 7, 6, 8}));
    EXPECT_EQ(RectFromPolygon(TPointArray{{3, 9}, {-1, 2}, {4, 4}}), (TRect{-1, 2, 5, 10}));
    EXPECT_EQ(RectFromPolygon(TPointArray{}), ZelZeroRect);
    EXPECT_TRUE(RectangleInRectangle(TRect{2, 2, 10, 10}, TRect{0, 0, 10, 10}));
    EXPECT_FALSE(RectangleInRectangle(TRect{2, 2, 11, 10}, TRect{0, 0, 10, 10}));

    TZelCanvas3D C;
    Double S, E;
    C.CalcPieAngles(0, 0, 100, 100, 100, 50, 100, 50, S, E);
    EXPECT_DOUBLE_EQ(S, 0);
    EXPECT_DOUBLE_EQ(E, 360);
    C.CalcPieAngles(0, 0, 100, 100, 50, 0, 0, 50, S, E);
    EXPECT_DOUBLE_EQ(S, 90);
    EXPECT_DOUBLE_EQ(E, 180);
}

} // namespace
