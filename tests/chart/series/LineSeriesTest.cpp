// Line and area series: the segments, stairs and 3D ribbons they hand to the canvas, area
// polygons with their origin under stacking, 100 % stacking and an explicit origin, null
// points under each policy, hit tests at known pixels, bad input, and pictures of each kind.
#include "chart/series/Series.h"
#include "chart/core/chart/Registries.h"
#include "chart/core/engine/VisualsList.h"
#include "tests/chart/series/LineChartFixture.h"
#include "tests/chart/series/RecordingBlock.h"
#include "tests/common/TestPictures.h"

#include "platform/graphics/Bitmap.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Fixture for the line and area tests; it keeps LineChartFixture's default of recording, so Rec is
// set and every drawing also lands in the recording canvas.
class LineSeriesTest : public LineChartFixture {
protected:
    // Draws the whole chart (to place axes and points), then records one series again.
    void DrawSeries(TChartSeries* S) {
        // The full draw comes first so that the axes have their ranges and pixel limits; CalcXPos
        // and CalcYPos, and with them the expected points, only make sense after it.
        Chart->Draw(Bmp->GetCanvas(), TRect{0, 0, 400, 300});
        // Clearing drops everything the full draw recorded (axes, walls, every series), so the
        // checks below see only the second pass of this one series.
        Rec->Clear();
        S->DrawAllValues();
    }
    TPoint Pt(TChartSeries* S, Integer I) { return TPoint{S->CalcXPos(I), S->CalcYPos(I)}; }
    // Draws the whole chart into the bitmap and stores it under Name as a picture for a person to
    // look at; nothing is checked here.
    void Save(const char* Name) {
        Chart->Draw(Bmp->GetCanvas(), TRect{0, 0, 400, 300});
        SaveTestPicture(Bmp.get(), Name);
    }

};

using L = TRecordingCanvas::Line;

// Four points must give exactly three segments in point order, (P0,P1), (P1,P2), (P2,P3); an extra
// or missing line makes the vectors unequal.
TEST_F(LineSeriesTest, TwoDimensionalLineJoinsEachPointToTheNext) {
    auto* S = Make<TLineSeries>({{0, 10}, {1, 40}, {2, 20}, {3, 90}});
    DrawSeries(S);
    const std::vector<L> Expected = {
        {Pt(S, 0), Pt(S, 1)}, {Pt(S, 1), Pt(S, 2)}, {Pt(S, 2), Pt(S, 3)}};
    EXPECT_EQ(Rec->Lines, Expected);
}

// Each step of a stair line is drawn as two segments through a corner; the four cases cover
// vertical and horizontal series, each with normal and inverted stairs.
TEST_F(LineSeriesTest, StairsGoThroughTheCornerOfEachStep) {
    struct Case {
        const char* Name;
        bool Horizontal, Inverted;
    };
    for (const Case& C : {Case{"vertical", false, false}, Case{"vertical inverted", false, true},
                          Case{"horizontal", true, false}, Case{"horizontal inverted", true, true}}) {
        SCOPED_TRACE(C.Name);
        // The horizontal series gets the same values with X and Y swapped, so the value runs along
        // X and the point index along Y; both kinds are held as TLineSeries*.
        TLineSeries* S = C.Horizontal ? Make<THorizLineSeries>({{10, 0}, {40, 1}, {20, 2}})
                                      : Make<TLineSeries>({{0, 10}, {1, 40}, {2, 20}});
        S->SetStairs(true);
        S->SetInvertedStairs(C.Inverted);
        DrawSeries(S);
        std::vector<L> Expected;
        // Three points give two steps, I = 1 and 2, and each step adds previous point to corner,
        // then corner to point, so four segments in all.
        for (Integer I = 1; I < 3; ++I) {
            const TPoint K = Pt(S, I - 1), K1 = Pt(S, I);
            TPoint Corner;
            // Vertical, not inverted: from K=(x0,y0) to K1=(x1,y1) the corner is (x1,y0), a run at
            // the held value and then the rise; inverted rises first through (x0,y1). Horizontal
            // series mirror both choices.
            if (!C.Horizontal)
                Corner = C.Inverted ? TPoint{K.X, K1.Y} : TPoint{K1.X, K.Y};
            else
                Corner = C.Inverted ? TPoint{K1.X, K.Y} : TPoint{K.X, K1.Y};
            Expected.push_back({K, Corner});
            Expected.push_back({Corner, K1});
        }
        EXPECT_EQ(Rec->Lines, Expected);
        // Each case deletes its own series, so the next case starts with a fresh one.
        delete S;
    }
}

// In 3D a plain line is drawn as one plane per segment; the recorded A,B are the later point and C
// is the X of the earlier one.
TEST_F(LineSeriesTest, ThreeDimensionalRibbonsAndStairs) {
    Chart->SetView3D(true);
    auto* S = Make<TLineSeries>({{0, 10}, {1, 40}, {2, 20}});
    DrawSeries(S);
    ASSERT_EQ(Rec->Planes.size(), 2u);
    for (Integer I = 0; I < 2; ++I) {
        EXPECT_EQ(Rec->Planes[I].Kind, 'P');
        EXPECT_EQ(TPoint(Rec->Planes[I].A, Rec->Planes[I].B), Pt(S, I + 1)) << "from the new point";
        EXPECT_EQ(Rec->Planes[I].C, Pt(S, I).X) << "back to the previous one";
    }
    // With stairs each step becomes two planes, a tread of kind 'Y' and then a riser of kind 'Z',
    // so three points give four planes.
    S->SetStairs(true);
    DrawSeries(S);
    // Per step a tread at the held value, then a riser at the next point's position.
    ASSERT_EQ(Rec->Planes.size(), 4u);
    const TPoint P0 = Pt(S, 0), P1 = Pt(S, 1), P2 = Pt(S, 2);
    EXPECT_EQ(Rec->Planes[0].Kind, 'Y');
    // The first tread runs at P0's height from P0.X to P1.X; the riser that follows stands at P1.X
    // and goes from P0.Y up to P1.Y.
    EXPECT_EQ(Rec->Planes[0].A, P0.X);
    EXPECT_EQ(Rec->Planes[0].B, P0.Y);
    EXPECT_EQ(Rec->Planes[0].C, P1.X);
    EXPECT_EQ(Rec->Planes[1].Kind, 'Z');
    EXPECT_EQ(Rec->Planes[1].A, P1.X);
    EXPECT_EQ(Rec->Planes[1].B, P0.Y);
    EXPECT_EQ(Rec->Planes[1].C, P1.Y);
    // Plane 3 is the riser of the second step, so it stands at P2.X.
    EXPECT_EQ(Rec->Planes[3].A, P2.X);
    // Inverted stairs swap the order within a step: the riser comes first at P0.X, then the tread
    // at the new height P1.Y.
    S->SetInvertedStairs(true);
    DrawSeries(S);
    ASSERT_EQ(Rec->Planes.size(), 4u);
    EXPECT_EQ(Rec->Planes[0].Kind, 'Z') << "inverted stairs rise first";
    EXPECT_EQ(Rec->Planes[0].A, P0.X);
    EXPECT_EQ(Rec->Planes[1].Kind, 'Y');
    EXPECT_EQ(Rec->Planes[1].B, P1.Y);
}

// A shadow and an emboss are each an extra pass of the same segments, shifted and drawn before the
// line; an outline adds a pass under the line.
TEST_F(LineSeriesTest, ShadowEmbossAndOutlinePasses) {
    auto* S = Make<TLineSeries>({{0, 10}, {1, 40}, {2, 20}});
    S->SetSeriesColor(clRed);
    DrawSeries(S);
    // The unshifted segments with no pass switched on, kept as the baseline for the shifted
    // copies.
    const std::vector<L> Plain = Rec->Lines;
    // Returns a copy of the baseline segments with both ends moved by DX, DY.
    auto Moved = [&](Integer DX, Integer DY) {
        std::vector<L> V;
        for (const L& Line : Plain)
            V.push_back({TPoint{Line.A.X + DX, Line.A.Y + DY}, TPoint{Line.B.X + DX, Line.B.Y + DY}});
        return V;
    };
    // The sign gives the direction of the shift: a shadow of size 3 is expected at +3,+3 and an
    // emboss at -3,-3, each before the plain lines.
    for (auto [Settings, Sign] : {std::pair<TZelShadow*, int>{S->GetShadow(), 1},
                                  std::pair<TZelShadow*, int>{S->GetEmboss(), -1}}) {
        SCOPED_TRACE(Sign);
        Settings->SetVisible(true);
        Settings->SetSize(3);
        DrawSeries(S);
        std::vector<L> Expected = Moved(3 * Sign, 3 * Sign);
        Expected.insert(Expected.end(), Plain.begin(), Plain.end());
        EXPECT_EQ(Rec->Lines, Expected) << "the pass first, moved, then the series";
        // The pass must hand back the series colour it used for the shifted copy, so the series'
        // colour is still red afterwards.
        EXPECT_EQ(S->GetSeriesColor(), clRed) << "the colour comes back";
        // Switched off again so the next pass, and the outline check below, run with only one
        // extra pass.
        Settings->SetVisible(false);
    }
    // A width-2 line with a visible width-1 outline should record each segment twice, and the line
    // pen's width of 2 must be put back afterwards.
    S->GetLinePen()->SetWidth(2);
    S->GetOutLine()->SetVisible(true);
    S->GetOutLine()->SetWidth(1);
    DrawSeries(S);
    EXPECT_EQ(Rec->Lines.size(), 2 * Plain.size()) << "an outline pass under the line";
    EXPECT_EQ(S->GetLinePen()->GetWidth(), 2) << "the line pen comes back";
    EXPECT_EQ(S->GetSeriesColor(), clRed);
}

// Point 2 of five is null; each policy decides which segments around it are drawn.
TEST_F(LineSeriesTest, NullPointsPerPolicy) {
    struct Case {
        TTreatNullsStyle Style;
        std::vector<std::pair<int, int>> Segments; // point index pairs
    };
    // tnDontPaint drops both segments that touch point 2, leaving (0,1) and (3,4); tnSkip joins 1
    // straight to 3; tnIgnore draws all four segments, through the null point too.
    const Case Cases[] = {
        {tnDontPaint, {{0, 1}, {3, 4}}},
        {tnSkip, {{0, 1}, {1, 3}, {3, 4}}},
        {tnIgnore, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(static_cast<int>(C.Style));
        auto* S = Make<TLineSeries>({{0, 10}, {1, 40}, {2, 20}, {3, 90}, {4, 30}});
        S->SetNull(2);
        S->SetTreatNulls(C.Style);
        DrawSeries(S);
        std::vector<L> Expected;
        for (auto [A, B] : C.Segments)
            Expected.push_back({Pt(S, A), Pt(S, B)});
        EXPECT_EQ(Rec->Lines, Expected);
        delete S;
    }
}

TEST_F(LineSeriesTest, AreaPolygonsRunDownToTheirOrigin) {
    auto* A = Make<TAreaSeries>({{0, 10}, {1, 40}, {2, 20}});
    auto* B = Make<TAreaSeries>({{0, 5}, {1, 10}, {2, 30}});
    A->GetLinePen()->SetVisible(false);
    B->GetLinePen()->SetVisible(false);
    // For each segment the expected polygon is four corners: the base under the earlier point, the
    // earlier point, the later point, and the base under the later point. Origin gives the base's
    // Y pixel for a point index.
    auto Polygons = [&](TAreaSeries* S, std::function<Integer(Integer)> Origin) {
        DrawSeries(S);
        std::vector<std::vector<TPoint>> Expected;
        for (Integer I = 1; I < 3; ++I)
            Expected.push_back({TPoint{Pt(S, I - 1).X, Origin(I - 1)}, Pt(S, I - 1), Pt(S, I),
                                TPoint{Pt(S, I).X, Origin(I)}});
        EXPECT_EQ(Rec->Polygons, Expected);
    };
    TChartAxis* V = Chart->GetLeftAxis();
    {
        SCOPED_TRACE("unstacked: the bottom of the chart");
        // Not stacked, the base of every polygon is IEndPos of the left axis, the bottom of the
        // plotting area.
        Polygons(B, [&](Integer) { return V->IEndPos(); });
    }
    // Stacking is set on A only; the test expects B to report it as well.
    A->SetMultiArea(maStacked);
    EXPECT_EQ(B->GetMultiArea(), maStacked) << "stacking is shared by the areas of a chart";
    {
        SCOPED_TRACE("stacked: the top of the series below");
        // Stacked, B's base at each X is A's top at that X, and B's top is the sum: at X=0 that is
        // 10 + 5 = 15.
        Polygons(B, [&](Integer I) { return Pt(A, I).Y; });
        EXPECT_EQ(Pt(B, 0).Y, V->CalcYPosValue(15));
    }
    A->SetMultiArea(maStacked100);
    {
        SCOPED_TRACE("100 %");
        DrawSeries(B);
        // At 100 % the top series reaches 100, the start of the axis; A's share at X=0 is 10 of 10
        // + 5, so about 66.7.
        EXPECT_EQ(Pt(B, 0).Y, V->IStartPos()) << "the top series reaches 100";
        EXPECT_EQ(Pt(A, 0).Y, V->CalcYPosValue(10 * 100.0 / 15));
        Polygons(B, [&](Integer I) { return Pt(A, I).Y; });
    }
    // Stacking off and an explicit origin of 15: A's polygons run to the pixel of 15 at every
    // point, above its first value of 10.
    A->SetMultiArea(maNone);
    A->SetUseYOrigin(true);
    A->SetYOrigin(15);
    {
        SCOPED_TRACE("explicit origin");
        Polygons(A, [&](Integer) { return V->CalcYPosValue(15); });
    }
}

// Builds its own chart rather than the fixture's one, inside a block, so the chart and its series
// are gone before Zelconst_Finalize.
TEST(LineStacking, OriginsRangesAndGroups) {
    Zelconst_Initialize();
    {
        TChart Chart(nullptr);
        auto* A = new TLineSeries(&Chart);
        auto* B = new TLineSeries(&Chart);
        auto* Bar = new TAreaSeries(&Chart);
        for (TChartSeries* S : {static_cast<TChartSeries*>(A), static_cast<TChartSeries*>(B),
                                static_cast<TChartSeries*>(Bar)})
            S->SetParentChart(&Chart);
        A->AddXY(0, 10), A->AddXY(1, -4);
        B->AddXY(0, 5), B->AddXY(1, 6);
        Bar->AddXY(0, 1);
        // Unstacked, B's smallest value is 5 (its values are 5 and 6).
        EXPECT_EQ(B->CalcMinMaxValue(true), 5);
        // Setting the stacking on B is expected to reach A, a line series too, but not the area
        // series Bar.
        B->SetStacked(cssStack);
        EXPECT_EQ(A->GetStacked(), cssStack) << "every line series stacks alike";
        EXPECT_EQ(Bar->GetStacked(), cssNone) << "an area series is another family";
        // At point 0 B stands on A's 10. At point 1 A is -4: without sizes the base keeps that
        // sign; with sizes it is the total 4 + 6 = 10.
        EXPECT_EQ(B->PointOrigin(0, false), 10);
        EXPECT_EQ(B->PointOrigin(1, false), -4) << "the base keeps its sign";
        EXPECT_EQ(B->PointOrigin(1, true), 10) << "the total counts sizes";
        // The stacked range of B: the largest is 10 + 5 = 15 at point 0, the smallest -4 + 6 = 2
        // at point 1.
        EXPECT_EQ(B->MaxYValue(), 15);
        EXPECT_EQ(B->MinYValue(), 2);
        // At 100 % the top is 100, and A's -4 of a total of 10 at point 1 becomes -40.
        B->SetStacked(cssStack100);
        EXPECT_EQ(B->MaxYValue(), 100);
        EXPECT_EQ(A->MinYValue(), -40) << "-4 of a total of 10";
        // Empty series: 0 both ways, 0..100 stacked to 100 %.
        auto* E = new TLineSeries(&Chart);
        E->SetParentChart(&Chart);
        EXPECT_EQ(E->CalcMinMaxValue(true), 0);
        EXPECT_EQ(E->CalcMinMaxValue(false), 0);
        // Null points count in the range only when they are joined.
        auto* N = new TAreaSeries(&Chart);
        // Point 1 (99) is null: under the default policy the largest value counts only point 0, 3;
        // with tnIgnore the null point is joined and 99 counts.
        N->AddXY(0, 3), N->AddXY(1, 99);
        N->SetNull(1);
        EXPECT_EQ(N->CalcMinMaxValue(false), 3);
        N->SetTreatNulls(tnIgnore);
        EXPECT_EQ(N->CalcMinMaxValue(false), 99);
        // An origin of -50, below every value, becomes the series' smallest Y.
        N->SetUseYOrigin(true);
        N->SetYOrigin(-50);
        EXPECT_EQ(N->MinYValue(), -50) << "the origin widens the range";
        // Area groups: only the same group stacks.
        auto* G = new TAreaSeries(&Chart);
        G->SetParentChart(&Chart);
        G->SetStackGroup(1);
        EXPECT_FALSE(G->SameClassOrigin(Bar));
        G->SetStackGroup(0);
        EXPECT_TRUE(G->SameClassOrigin(Bar));
    }
    Zelconst_Finalize();
}

// Assigning across line and area copies the settings but keeps each class's own fill: the area
// stays filled, the line does not, and both keep showing their line.
TEST_F(LineSeriesTest, CopyingDepthSlotsAndDrawingDirection) {
    auto* Line = Make<TLineSeries>({{0, 1}});
    auto* Area = Make<TAreaSeries>({{0, 1}});
    Area->Assign(Line);
    EXPECT_TRUE(Area->GetDrawArea()) << "an area stays filled";
    EXPECT_TRUE(Area->GetShowLine());
    Line->Assign(Area);
    EXPECT_FALSE(Line->GetDrawArea()) << "a line is not filled";
    EXPECT_TRUE(Line->GetShowLine());
    // The line is switched off so only the area series take part in the 3D depth check.
    Line->SetActive(false);
    // Stacked areas of one group share the depth slot of their first member.
    Chart->SetView3D(true);
    auto* A2 = Make<TAreaSeries>({{0, 2}});
    auto* A3 = Make<TAreaSeries>({{0, 3}});
    A3->SetStackGroup(1);
    Area->SetMultiArea(maStacked);
    // The depth slots are read after a full draw.
    Chart->Draw(Bmp->GetCanvas(), TRect{0, 0, 400, 300});
    EXPECT_EQ(A2->GetZOrder(), Area->GetZOrder());
    EXPECT_NE(A3->GetZOrder(), Area->GetZOrder()) << "another group, another slot";
    // Stacked areas draw forward on a normal value axis; inverting the left axis reverses that.
    EXPECT_TRUE(Area->DrawSeriesForward(0));
    Chart->GetLeftAxis()->SetInverted(true);
    EXPECT_FALSE(Area->DrawSeriesForward(0)) << "stacked areas on an inverted value axis";
}

TEST_F(LineSeriesTest, HorizontalMarksStandBesideTheirPoint) {
    auto* S = Make<THorizLineSeries>({{30, 0}, {60, 1}});
    S->GetMarks()->SetVisible(true);
    for (bool Inverted : {false, true}) {
        SCOPED_TRACE(Inverted ? "origin at the right" : "origin at the left");
        Chart->GetBottomAxis()->SetInverted(Inverted);
        Chart->Draw(Bmp->GetCanvas(), TRect{0, 0, 400, 300});
        // A mark box set by hand, 20 by 10, with both arrow ends on point 1; DrawMark is expected
        // to move the box beside the point.
        TSeriesMarkPosition P;
        const TPoint Pt{S->CalcXPos(1), S->CalcYPos(1)};
        P.ArrowFrom = P.ArrowTo = Pt;
        P.Width = 20;
        P.Height = 10;
        P.LeftTop = TPoint{Pt.X - 10, Pt.Y - 10};
        S->DrawMark(1, "m", &P);
        // Normal axis: the box starts right of the point; inverted: the box ends left of it.
        // Either way LeftTop.Y is Pt.Y - 5, half the box height of 10 above the point.
        if (Inverted)
            EXPECT_LT(P.LeftTop.X + P.Width, Pt.X) << "the box left of the point";
        else
            EXPECT_GT(P.LeftTop.X, Pt.X) << "the box right of the point";
        EXPECT_EQ(P.LeftTop.Y, Pt.Y - 5) << "centred on the point's height";
    }
}

TEST_F(LineSeriesTest, LegendSymbols) {
    auto* S = Make<TLineSeries>({{0, 1}, {1, 2}});
    Chart->Draw(Bmp->GetCanvas(), TRect{0, 0, 400, 300});
    Rec->Clear();
    // Index -1 asks for the symbol of the series as a whole. The symbol spans 20 to 32 in Y, so
    // its middle is (20 + 32) / 2 = 26.
    S->DrawLegendShape(-1, TRect{10, 20, 40, 32});
    ASSERT_FALSE(Rec->Lines.empty());
    EXPECT_EQ(Rec->Lines.front().A.Y, 26) << "a line across the middle of the symbol";
    EXPECT_EQ(Rec->Lines.front().B.Y, 26);
}

TEST_F(LineSeriesTest, AreaLegendSymbolShowsTheAreaImage) {
    auto* S = Make<TAreaSeries>({{0, 1}, {1, 2}});
    S->SetSeriesColor(clRed);
    const TRect R{10, 20, 40, 32};
    // The chart's canvas; its brush is read right after DrawLegend to see what the symbol was
    // filled with.
    TCanvas3D* C = Chart->Canvas();
    Draw();
    S->DrawLegend(-1, R);
    EXPECT_EQ(C->Brush->GetBitmap(), nullptr) << "no image: a plain brush";
    EXPECT_EQ(C->Brush->GetColor(), clRed);
    // A 4 x 4 lime bitmap used as the area's image; the symbol brush must then carry this bitmap
    // instead of a plain red brush.
    TBitmap Green;
    Green.SetSize(4, 4);
    Green.GetCanvas()->GetBrush()->SetColor(clLime);
    Green.GetCanvas()->FillRect(TRect{0, 0, 4, 4});
    S->GetAreaChartBrush()->GetImage()->SetGraphic(&Green);
    ASSERT_TRUE(S->GetAreaChartBrush()->HasImage());
    Draw();
    S->DrawLegend(-1, R);
    ASSERT_NE(C->Brush->GetBitmap(), nullptr) << "the symbol is filled with the area's image";
    EXPECT_EQ(C->Brush->GetBitmap()->GetCanvas()->GetPixel(1, 1), clLime);
}

TEST_F(LineSeriesTest, GalleryLookOfAreaAndPointSeries) {
    auto* A = Make<TAreaSeries>({});
    auto* P = Make<TPointSeries>({});
    auto* Q = Make<TPointSeries>({});
    A->PrepareForGallery(true);
    EXPECT_TRUE(A->GetGradient()->GetVisible());
    EXPECT_EQ(A->GetSeriesColor(), Chart->GetDefaultColor(clZelGallery2));
    EXPECT_EQ(A->GetGradient()->GetStartColor(), Chart->GetDefaultColor(clZelGallery2));
    EXPECT_EQ(A->GetGradient()->GetEndColor(), Chart->GetDefaultColor(clZelGallery1));
    A->GetGradient()->SetVisible(false);
    // GalleryChanged3D(true) is expected to switch the chart to 3D and set the gallery gradient
    // again, undoing the SetVisible(false) above.
    A->GalleryChanged3D(true);
    EXPECT_TRUE(Chart->View3D());
    EXPECT_TRUE(A->GetGradient()->GetVisible()) << "the gallery look is set again";
    struct Case {
        TPointSeries* S;
        Integer Width, Size;
        TSeriesPointerStyle Style;
    };
    // P is the chart's second series.
    for (const Case& C : {Case{P, 400, 6, psTriangle}, Case{Q, 400, 6, psRectangle},
                          Case{Q, 40, 4, psRectangle}}) {
        // The pointer size follows the chart's width: 6 at a width of 400 and 4 at a width of 40.
        // P, the second series, gets triangles; Q gets rectangles.
        Chart->SetWidth(C.Width);
        C.S->PrepareForGallery(true);
        EXPECT_EQ(C.S->GetPointer()->GetHorizSize(), C.Size) << C.Width;
        EXPECT_EQ(C.S->GetPointer()->GetVertSize(), C.Size) << C.Width;
        EXPECT_EQ(C.S->GetPointer()->GetStyle(), C.Style) << "the second series shows triangles";
    }
}

TEST_F(LineSeriesTest, TemplateVisualBlockRecordsTheLinePath) {
    Chart->SetView3D(true);
    auto* S = Make<TLineSeries>({{0, 10}, {1, 40}, {2, 20}});
    S->SetValueColor(1, clLime);
    TPathBlock Block(nullptr);
    // With a template block the series hands its path to the block; the test expects no planes on
    // the canvas.
    S->Visuals()->SetTemplate(&Block);
    DrawSeries(S);
    EXPECT_TRUE(Rec->Planes.empty()) << "recorded, not drawn";
    EXPECT_FALSE(Block.CopyOnDemand);
    EXPECT_EQ(Block.FormatColor, S->GetSeriesColor());
    // The block measures Y from the bottom of the chart: with a chart 300 high, pixel Y 50 becomes
    // 250.
    auto Up = [&](TPoint P) { return TPoint{P.X, Chart->GetHeight() - P.Y}; };
    EXPECT_EQ(Block.Path, (std::vector<TPoint>{Up(Pt(S, 0)), Up(Pt(S, 1)), Up(Pt(S, 2))}));
    // Only point 1 has its own colour (lime); the others carry clDefault.
    EXPECT_EQ(Block.Colors, (std::vector<TColor>{clDefault, clLime, clDefault}))
        << "a point's own colour, else the default";
    // Stairs add the corner of each step before its point.
    S->SetStairs(true);
    DrawSeries(S);
    const TPoint Corner1{Pt(S, 1).X, Pt(S, 0).Y}, Corner2{Pt(S, 2).X, Pt(S, 1).Y};
    EXPECT_EQ(Block.Path, (std::vector<TPoint>{Up(Pt(S, 0)), Up(Corner1), Up(Pt(S, 1)),
                                               Up(Corner2), Up(Pt(S, 2))}));
    // Block lives on the stack and goes before the chart does in TearDown, so the series is
    // unhooked from it here.
    S->Visuals()->SetTemplate(nullptr);
}

TEST_F(LineSeriesTest, VisualPointersGoToTheirBlocks) {
    auto* S = Make<TPointSeries>({{0, 10}, {1, 40}, {2, 20}});
    S->GetPointer()->SetStyle(psVisual);
    TPathBlock Block(nullptr);
    // Only point 1 gets a visual block; its colour, set to red, must reach the block's
    // FormatColor.
    S->Visuals()->SetVisual(1, &Block);
    S->SetValueColor(1, clRed);
    DrawSeries(S);
    EXPECT_EQ(Block.FormatColor, clRed);
    // Placed over the pointer's square of point 1.
    const TPoint P = Pt(S, 1);
    // H and V here are the pointer's half sizes, hiding the fixture's H; the block is expected
    // over the square from P - (H,V) to P + (H,V), in depth from the pointer's start Z to its end
    // Z.
    const Integer H = S->GetPointer()->GetHorizSize(), V = S->GetPointer()->GetVertSize();
    TPathBlock Expected(nullptr);
    Expected.SetBounds(TRect{P.X - H, P.Y - V, P.X + H, P.Y + V}, S->GetPointer()->GetStartZ(),
                       S->GetPointer()->GetEndZ(), Chart->GetHeight());
    EXPECT_DOUBLE_EQ(Block.GetLocation()->GetX(), Expected.GetLocation()->GetX());
    EXPECT_DOUBLE_EQ(Block.GetLocation()->GetY(), Expected.GetLocation()->GetY());
    EXPECT_DOUBLE_EQ(Block.GetSize()->GetX(), Expected.GetSize()->GetX());
    // Unhooked for the same reason as the template above: Block is on the stack.
    S->Visuals()->SetVisual(1, nullptr);
}

// Notes whether the axes used their fast position functions for each point.
template <class T> class TFastCalcProbe : public T {
public:
    using T::T;
    // Stores the axes' fast-calculation flag as it is when each point is drawn, then draws the
    // point as usual.
    void DrawValue(Integer ValueIndex) override {
        Seen.push_back(this->ParentChart()->GetAxes()->GetFastCalc());
        T::DrawValue(ValueIndex);
    }
    std::vector<bool> Seen;
};

// The line series should see the fast functions on for each of its three points, the point series
// never, and the flag must be off again once the chart is drawn.
TEST_F(LineSeriesTest, LinesTakeTheFastAxisFunctionsOnlyWhileDrawn) {
    auto* L = Make<TFastCalcProbe<TLineSeries>>({{0, 1}, {1, 2}, {2, 3}});
    auto* P = Make<TFastCalcProbe<TPointSeries>>({{0, 1}, {1, 2}, {2, 3}});
    Draw();
    EXPECT_EQ(L->Seen, std::vector<bool>(3, true));
    EXPECT_EQ(P->Seen, std::vector<bool>(3, false)) << "no line: the axes stay as they are";
    EXPECT_FALSE(Chart->GetAxes()->GetFastCalc()) << "put back after the drawing";
}

TEST_F(LineSeriesTest, ClickedPointLineAndArea) {
    auto* S = Make<TLineSeries>({{0, 10}, {1, 40}, {2, 20}, {3, 90}, {4, 30}});
    DrawSeries(S);
    const TPoint P2 = Pt(S, 2), P3 = Pt(S, 3);
    const TPoint Mid{(P2.X + P3.X) / 2, (P2.Y + P3.Y) / 2};
    EXPECT_EQ(S->Clicked(P3.X, P3.Y), 3) << "exactly on a point";
    // The midpoint of the segment from point 2 to point 3 reports 2, the index where the segment
    // starts; 30 pixels above it nothing is hit.
    EXPECT_EQ(S->Clicked(Mid.X, Mid.Y), 2) << "on the line after point 2";
    EXPECT_EQ(S->Clicked(Mid.X, Mid.Y - 30), -1) << "away from the line";
    S->SetClickableLine(false);
    EXPECT_EQ(S->Clicked(Mid.X, Mid.Y), -1) << "only points when the line is not clickable";
    S->SetClickableLine(true);
    // With the bottom axis inverted the same kind of midpoint reports 3, since the points are
    // tested from the last.
    Chart->GetBottomAxis()->SetInverted(true);
    DrawSeries(S);
    const TPoint Q2 = Pt(S, 2), Q3 = Pt(S, 3);
    EXPECT_EQ(S->Clicked((Q2.X + Q3.X) / 2, (Q2.Y + Q3.Y) / 2), 3)
        << "with an inverted axis the points are tested from the last";
    Chart->GetBottomAxis()->SetInverted(false);
    auto* A = Make<TAreaSeries>({{0, 10}, {1, 40}, {2, 20}});
    // The line is switched off so the area alone is drawn and tested.
    S->SetActive(false);
    DrawSeries(A);
    const TPoint A1 = Pt(A, 1), A2 = Pt(A, 2);
    // Two pixels above the bottom of the plot, halfway between points 1 and 2, lies inside the
    // area under that segment, so the hit is 1.
    EXPECT_EQ(A->Clicked((A1.X + A2.X) / 2, Chart->GetLeftAxis()->IEndPos() - 2), 1)
        << "inside the area under the segment from point 1";
}

// Each case of awkward values is drawn as a line and as an area, in 2D and 3D, and every recorded
// coordinate must stay within the pixel limit.
TEST_F(LineSeriesTest, BadInputStaysInsideThePixelRange) {
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    const double Inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* Name;
        std::vector<std::pair<double, double>> Points;
    };
    const Case Cases[] = {
        {"NaN and infinity", {{0, 1}, {1, NaN}, {2, Inf}, {3, -Inf}, {4, 5}}},
        {"far beyond the pixel range", {{0, 1}, {1, 1e12}, {2, -1e12}, {3, 2}}},
        {"unsorted X", {{5, 1}, {1, 4}, {3, 2}, {0, 8}}},
        {"one point", {{1, 1}}},
        {"two identical points", {{1, 1}, {1, 1}}},
    };
    for (bool Is3D : {false, true})
        for (const Case& C : Cases)
            for (TChartSeries* S :
                 {static_cast<TChartSeries*>(new TLineSeries(Chart.get())),
                  static_cast<TChartSeries*>(new TAreaSeries(Chart.get()))}) {
                SCOPED_TRACE(std::string(C.Name) + (Is3D ? " 3D " : " 2D ") +
                             S->ClassType()->ClassName());
                Chart->SetView3D(Is3D);
                S->SetParentChart(Chart.get());
                for (auto [X, Y] : C.Points)
                    S->AddXY(X, Y);
                // Only the "far beyond the pixel range" case starts with 'f', so this picks it
                // out.
                if (C.Name[0] == 'f') {
                    // A fixed scale puts the huge values far outside the chart.
                    Chart->GetLeftAxis()->SetMinMax(0, 10);
                }
                DrawSeries(S);
                // Projected 3D points may lie the depth offset beyond the limit.
                const Integer Limit = 32767 + (Is3D ? Chart->Width3D + Chart->Height3D : 0);
                for (const L& Line : Rec->Lines)
                    for (const TPoint& P : {Line.A, Line.B}) {
                        EXPECT_LE(std::abs(P.X), Limit);
                        EXPECT_LE(std::abs(P.Y), Limit);
                    }
                for (const auto& Poly : Rec->Polygons)
                    for (const TPoint& P : Poly) {
                        EXPECT_LE(std::abs(P.X), Limit);
                        EXPECT_LE(std::abs(P.Y), Limit);
                    }
                // Back to an automatic scale, undoing the fixed 0..10 of the far case before the
                // next one.
                Chart->GetLeftAxis()->SetAutomatic(true);
                delete S;
            }
}

TEST_F(LineSeriesTest, PicturesOfEachKind) {
    // The pictures are drawn through a plain 3D canvas instead of the recording one.
    Chart->SetInternalCanvas(new TZelCanvas3D());
    auto* Line = Make<TLineSeries>({});
    auto* Stairs = Make<TLineSeries>({});
    auto* A1 = Make<TAreaSeries>({});
    auto* A2 = Make<TAreaSeries>({});
    for (int I = 0; I < 12; ++I) {
        Line->AddXY(I, 60 + 25 * std::sin(I * 0.6));
        Stairs->AddXY(I, 40 + 20 * std::cos(I * 0.5));
        A1->AddXY(I, 10 + (I * 7) % 13);
        A2->AddXY(I, 8 + (I * 5) % 11);
    }
    Stairs->SetStairs(true);
    Line->SetNull(5);
    A1->SetMultiArea(maStacked);
    A1->SetTransparency(30);
    Line->GetLinePen()->SetWidth(2);
    Save("line_area_2d");
    // TCountingChart counts repaint requests; a second identical draw must not add any.
    const int Before = Chart->Invalidations;
    Save("line_area_2d");
    EXPECT_EQ(Chart->Invalidations, Before) << "drawing asks for no repaint";
    Chart->SetView3D(true);
    Line->SetLineHeight(6);
    Save("line_area_3d");
    Chart->View3DOptions()->SetOrthogonal(false);
    Chart->View3DOptions()->SetRotation(340);
    Chart->View3DOptions()->SetElevation(340);
    Save("line_area_rotated");
    Chart->SetView3D(false);
    // The four earlier series are switched off so the horizontal pictures show only the horizontal
    // series.
    for (TChartSeries* S : {static_cast<TChartSeries*>(Line), static_cast<TChartSeries*>(Stairs),
                            static_cast<TChartSeries*>(A1), static_cast<TChartSeries*>(A2)})
        S->SetActive(false);
    auto* H = Make<THorizAreaSeries>({});
    auto* HL = Make<THorizLineSeries>({});
    for (int I = 0; I < 10; ++I) {
        H->AddXY(20 + (I * 7) % 13, I);
        HL->AddXY(40 + (I * 5) % 11, I);
    }
    HL->SetStairs(true);
    Save("line_area_horizontal_2d");
    Chart->SetView3D(true);
    Save("line_area_horizontal_3d");
}

} // namespace

namespace {

// The standard types must be registered in gallery order, each on the standard page, with its
// description and its number of gallery series.
TEST(StandardSeries, GalleryOrderAndPages) {
    Zelconst_Initialize();
    RegisterZelStandardSeries();
    ASSERT_NE(ZelSeriesTypes, nullptr);
    struct Entry {
        TClass Class;
        const String* Description;
        Integer Count;
    };
    const Entry Expected[] = {
        {TLineSeries::StaticClass(), &ZelMsg_GalleryLine, 2},
        {TBarSeries::StaticClass(), &ZelMsg_GalleryBar, 2},
        {THorizBarSeries::StaticClass(), &ZelMsg_GalleryHorizBar, 2},
        {TAreaSeries::StaticClass(), &ZelMsg_GalleryArea, 2},
        {TPointSeries::StaticClass(), &ZelMsg_GalleryPoint, 2},
        {TPieSeries::StaticClass(), &ZelMsg_GalleryPie, 1},
        {TFastLineSeries::StaticClass(), &ZelMsg_GalleryFastLine, 2},
        {THorizLineSeries::StaticClass(), &ZelMsg_GalleryHorizLine, 1},
        {THorizAreaSeries::StaticClass(), &ZelMsg_GalleryHorizArea, 1},
    };
    Integer Previous = -1;
    for (const Entry& E : Expected) {
        SCOPED_TRACE(E.Class->ClassName());
        TZelSeriesType* T = ZelSeriesTypes->Find(E.Class);
        ASSERT_NE(T, nullptr);
        const Integer Index = ZelSeriesTypes->IndexOf(T);
        // Index must rise from entry to entry, so the table above is also the expected order in
        // the registry.
        EXPECT_GT(Index, Previous) << "gallery order";
        Previous = Index;
        EXPECT_EQ(T->Description, E.Description);
        EXPECT_EQ(T->GetGalleryPage(), ZelMsg_GalleryStandard);
        EXPECT_EQ(T->NumGallerySeries, E.Count);
    }
    // The horizontal line's description holds a carriage return, splitting it over two lines.
    EXPECT_EQ(ZelMsg_GalleryHorizLine, String("Horizontal\rLine"));
    // Removes the nine registered types again before the constants are finalized.
    UnRegisterZelSeries({TLineSeries::StaticClass(), TBarSeries::StaticClass(),
                         THorizBarSeries::StaticClass(), TAreaSeries::StaticClass(),
                         TPieSeries::StaticClass(), TFastLineSeries::StaticClass(),
                         TPointSeries::StaticClass(),
                         THorizLineSeries::StaticClass(), THorizAreaSeries::StaticClass()});
    Zelconst_Finalize();
}

} // namespace

namespace {

// A function over all points (period 0) gives the line types a level line from the smallest
// to the largest X of the source; types without a line keep one point in the middle.
TEST_F(LineSeriesTest, FunctionOverAllPointsGivesALevelLine) {
    // The mean of 10, 40, 20 and 90 is 160 / 4 = 40. Types with a line get it level from X = 0 to
    // X = 3; the others get one point at the middle, X = 1.5.
    auto* Source = Make<TLineSeries>({{0, 10}, {1, 40}, {2, 20}, {3, 90}});
    struct Case {
        const char* Name;
        TChartSeries* (*Create)(TComponent*);
        std::vector<std::pair<double, double>> Expected;
    };
    const Case Cases[] = {
        {"line", [](TComponent* O) -> TChartSeries* { return new TLineSeries(O); },
         {{0, 40}, {3, 40}}},
        {"horizontal line", [](TComponent* O) -> TChartSeries* { return new THorizLineSeries(O); },
         {{0, 40}, {3, 40}}},
        {"area", [](TComponent* O) -> TChartSeries* { return new TAreaSeries(O); },
         {{0, 40}, {3, 40}}},
        {"horizontal area", [](TComponent* O) -> TChartSeries* { return new THorizAreaSeries(O); },
         {{0, 40}, {3, 40}}},
        {"fast line", [](TComponent* O) -> TChartSeries* { return new TFastLineSeries(O); },
         {{0, 40}, {3, 40}}},
        {"point", [](TComponent* O) -> TChartSeries* { return new TPointSeries(O); },
         {{1.5, 40}}},
        {"bar", [](TComponent* O) -> TChartSeries* { return new TBarSeries(O); }, {{1.5, 40}}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TChartSeries* S = C.Create(Chart.get());
        S->SetParentChart(Chart.get());
        // A mean function fed from Source computes this series' points; the loop below reads them
        // back as (X, Y) pairs.
        S->SetFunction(new TMeanFunction(Chart.get()));
        S->SetDataSource(Source);
        std::vector<std::pair<double, double>> Got;
        for (Integer I = 0; I < S->Count(); ++I)
            Got.emplace_back(S->GetxValue(I), S->GetyValue(I));
        EXPECT_EQ(Got, C.Expected);
        delete S;
    }
}

// The point series shows pointers only: it publishes neither a line pen nor a null policy.
TEST(LinePublished, LinePenAndTreatNullsBelongToTheLineTypes) {
    // Reads the published properties through GetPropInfo: whether the class has LinePen and
    // TreatNulls and, where it has, the default of TreatNulls.
    struct Case {
        TClass Class;
        bool Line;
        TTreatNullsStyle NullsDefault;
    };
    const Case Cases[] = {
        {TLineSeries::StaticClass(), true, tnDontPaint},
        {THorizLineSeries::StaticClass(), true, tnDontPaint},
        {TAreaSeries::StaticClass(), true, tnDontPaint},
        {THorizAreaSeries::StaticClass(), true, tnDontPaint},
        {TFastLineSeries::StaticClass(), true, tnIgnore},
        {TPointSeries::StaticClass(), false, tnDontPaint},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Class->ClassName());
        EXPECT_EQ(GetPropInfo(C.Class, "LinePen") != nullptr, C.Line);
        PPropInfo Nulls = GetPropInfo(C.Class, "TreatNulls");
        ASSERT_EQ(Nulls != nullptr, C.Line);
        if (Nulls != nullptr) {
            EXPECT_EQ(Nulls->DefaultValue, C.NullsDefault);
        }
    }
    // The point series still publishes its Pointer.
    EXPECT_NE(GetPropInfo(TPointSeries::StaticClass(), "Pointer"), nullptr);
}

} // namespace
