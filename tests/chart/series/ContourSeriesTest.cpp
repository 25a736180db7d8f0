// The contour series on a chart: automatic and user levels, the lines traced for known
// height fields (a paraboloid gives circles), bad input that must neither crash nor leave
// the grid, the legend of the levels, clicks on lines, and pictures of contour charts.
#include "chart/series/ZelSurfa.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "tests/chart/HostedChartFixture.h"
#include "tests/common/TestPictures.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

class Contour : public GridChartFixture {
protected:
    void SetUp() override {
        GridChartFixture::SetUp();
        Chart->SetView3D(false);
        S = new TContourSeries(Chart.get());
        Chart->AddSeries(S);
        S->GetMarks()->SetVisible(false);
    }
    // Points (X, F(X, Z), Z) for X in 0..NX-1 and Z in 0..NZ-1.
    template <class F> void Field(Integer NX, Integer NZ, F Fn) {
        S->BeginUpdate();
        for (Integer Z = 0; Z < NZ; ++Z)
            for (Integer X = 0; X < NX; ++X)
                S->AddXYZ(X, Fn(X, Z), Z);
        S->EndUpdate();
    }
    void Paraboloid(Integer N = 41) {
        const Double C = (N - 1) * 0.5;
        Field(N, N, [C](Integer X, Integer Z) { return (X - C) * (X - C) + (Z - C) * (Z - C); });
    }
    void Draw() { DrawChart(); }
    void Save(const std::string& Name) { SaveTestPicture(Bmp.get(), "contour_" + Name); }
    std::vector<Double> LevelValues() const {
        std::vector<Double> R;
        for (Integer I = 0; I < S->GetLevels()->Count(); ++I)
            R.push_back(S->GetLevels()->Get(I)->GetUpToValue());
        return R;
    }
    // Every traced line has two points or more, all finite and inside the grid's extent.
    void ExpectLinesInsideGrid(const std::string& Name) {
        const Double X0 = S->XValues()->MinValue(), X1 = S->XValues()->MaxValue();
        const Double Z0 = S->ZValues()->MinValue(), Z1 = S->ZValues()->MaxValue();
        for (Integer L = 0; L < S->GetLevels()->Count(); ++L)
            for (const TLevelSegment& Seg : S->GetLevels()->Get(L)->Segments()) {
                EXPECT_GE(Seg.Count(), 2) << Name;
                for (const TContourPoint& P : Seg.Points) {
                    EXPECT_TRUE(std::isfinite(P.X) && std::isfinite(P.Z)) << Name;
                    EXPECT_TRUE(P.X >= X0 && P.X <= X1 && P.Z >= Z0 && P.Z <= Z1)
                        << Name << " (" << P.X << ", " << P.Z << ")";
                }
            }
    }
    Integer TotalSegments() const {
        Integer N = 0;
        for (Integer L = 0; L < S->GetLevels()->Count(); ++L)
            N += S->GetLevels()->Get(L)->SegmentCount();
        return N;
    }

    TContourSeries* S = nullptr;
};

// ---- Levels ------------------------------------------------------------------------------------

TEST_F(Contour, AutomaticLevelsSpreadEvenlyOverTheValues) {
    Field(5, 5, [](Integer X, Integer Z) { return 10.0 + X * 10 + Z * 8; }); // 10 .. 82
    const struct {
        Integer NumLevels;
        std::vector<Double> Expected;
    } Cases[] = {
        {1, {10}},
        {2, {10, 82}},
        {5, {10, 28, 46, 64, 82}},
        {10, {10, 18, 26, 34, 42, 50, 58, 66, 74, 82}},
    };
    for (const auto& C : Cases) {
        S->SetNumLevels(C.NumLevels);
        EXPECT_EQ(S->GetLevels()->Count(), 0) << "levels are made at the next drawing";
        Draw();
        const std::vector<Double> Got = LevelValues();
        ASSERT_EQ(Got.size(), C.Expected.size()) << C.NumLevels;
        for (size_t I = 0; I < Got.size(); ++I)
            EXPECT_NEAR(Got[I], C.Expected[I], 1e-9) << C.NumLevels << " level " << I;
        EXPECT_TRUE(S->GetAutomaticLevels());
    }
    // New data moves the automatic levels at the next drawing.
    S->SetYValue(0, -8);
    Draw();
    EXPECT_NEAR(LevelValues().front(), -8, 1e-9);
    EXPECT_NEAR(LevelValues()[1], 2, 1e-9);
}

TEST_F(Contour, LevelsChangedFromOutsideAreTheUsers) {
    Field(3, 3, [](Integer X, Integer Z) { return Double(X + Z); });
    Draw();
    ASSERT_EQ(S->GetLevels()->Count(), 10);
    const struct {
        const char* Name;
        void (*Change)(TContourLevels*);
        bool StaysAutomatic;
    } Cases[] = {
        {"text", [](TContourLevels* L) { L->Get(0)->SetText("low"); }, true},
        {"pen", [](TContourLevels* L) { L->Get(0)->GetPen()->SetWidth(2); }, true},
        {"value", [](TContourLevels* L) { L->Get(0)->SetUpToValue(0.5); }, false},
        {"colour", [](TContourLevels* L) { L->Get(1)->SetColor(clRed); }, false},
        {"add", [](TContourLevels* L) { L->Add(); }, false},
        {"delete", [](TContourLevels* L) { L->Delete(0); }, false},
    };
    for (const auto& C : Cases) {
        S->SetAutomaticLevels(true);
        Draw();
        C.Change(S->GetLevels());
        EXPECT_EQ(S->GetAutomaticLevels(), C.StaysAutomatic) << C.Name;
    }
    // User levels stay as they are through drawings, and NumLevels counts them.
    S->GetLevels()->Clear();
    S->GetLevels()->AddLevel(1.5, clRed);
    S->GetLevels()->AddLevel(2.5, clBlue);
    EXPECT_FALSE(S->GetAutomaticLevels());
    Draw();
    EXPECT_EQ(LevelValues(), (std::vector<Double>{1.5, 2.5}));
    EXPECT_EQ(S->GetNumLevels(), 2);
    EXPECT_GT(S->GetLevels()->Get(0)->SegmentCount(), 0);
}

TEST_F(Contour, LevelColoursPensAndCopies) {
    Field(3, 3, [](Integer X, Integer Z) { return Double(X * Z); });
    Draw();
    TContourLevel* L0 = S->GetLevels()->Get(0);
    // clDefault takes the chart's default colour of the level's index.
    EXPECT_EQ(L0->GetColor(), clDefault);
    EXPECT_EQ(L0->InternalColor(), Chart->GetDefaultColor(0));
    EXPECT_EQ(S->GetLevels()->Get(3)->InternalColor(), Chart->GetDefaultColor(3));
    // A pen of its own, made on first read, in the level's colour; it keeps that colour
    // through the automatic recolouring and draws the line instead of the series pen.
    EXPECT_FALSE(L0->HasPen());
    EXPECT_EQ(L0->InternalPen(), S->GetPen());
    L0->GetPen()->SetColor(clRed);
    Draw();
    EXPECT_EQ(L0->GetColor(), clRed);
    EXPECT_EQ(L0->InternalPen(), L0->GetPen());
    L0->SetPen(nullptr);
    EXPECT_FALSE(L0->HasPen());

    // Copying a series fixes the source's current levels in the copy, without their text
    // or traced lines.
    S->GetLevels()->Get(1)->SetText("one");
    S->SetAutomaticLevels(true);
    Draw();
    TContourSeries Copy(nullptr);
    Copy.Assign(S);
    EXPECT_FALSE(Copy.GetAutomaticLevels());
    ASSERT_EQ(Copy.GetLevels()->Count(), 10);
    EXPECT_EQ(Copy.GetLevels()->Get(9)->GetUpToValue(), S->GetLevels()->Get(9)->GetUpToValue());
    EXPECT_EQ(Copy.GetLevels()->Get(1)->GetText(), "");
    EXPECT_EQ(Copy.GetLevels()->Get(1)->SegmentCount(), 0);
}

// ---- Traced lines ------------------------------------------------------------------------------

TEST_F(Contour, ParaboloidLevelsAreClosedCircles) {
    Paraboloid();
    S->GetLevels()->AddLevel(25, clRed);
    S->GetLevels()->AddLevel(100, clGreen);
    S->GetLevels()->AddLevel(225, clBlue);
    Draw();
    const Double Radius[] = {5, 10, 15};
    for (Integer L = 0; L < 3; ++L) {
        TContourLevel* Lev = S->GetLevels()->Get(L);
        ASSERT_EQ(Lev->SegmentCount(), 1) << "level " << L;
        const std::vector<TContourPoint>& P = Lev->Segments()[0].Points;
        EXPECT_GT(P.size(), 20u);
        EXPECT_NEAR(P.front().X, P.back().X, 1e-4);
        EXPECT_NEAR(P.front().Z, P.back().Z, 1e-4);
        for (const TContourPoint& Q : P)
            EXPECT_NEAR(std::hypot(Q.X - 20, Q.Z - 20), Radius[L], 0.06) << "level " << L;
    }
}

TEST_F(Contour, LevelsInAnyOrderAreAllTraced) {
    Paraboloid(21);
    S->GetLevels()->AddLevel(64, clRed);
    S->GetLevels()->AddLevel(4, clGreen);
    S->GetLevels()->AddLevel(36, clBlue);
    Draw();
    for (Integer L = 0; L < 3; ++L)
        EXPECT_EQ(S->GetLevels()->Get(L)->SegmentCount(), 1) << L;
}

TEST_F(Contour, MissingCellBreaksTheLine) {
    // A ramp in X: each level is a straight line along Z through every row of cells.
    Field(4, 6, [](Integer X, Integer) { return Double(X); });
    S->GetLevels()->AddLevel(1.5, clRed);
    Draw();
    EXPECT_EQ(S->GetLevels()->Get(0)->SegmentCount(), 1);
    // Without the point at (1, 3) the two cells that share it are left out.
    S->Delete(3 * 4 + 1);
    Draw();
    ExpectLinesInsideGrid("missing point");
    EXPECT_EQ(S->GetLevels()->Get(0)->SegmentCount(), 2);
}

TEST_F(Contour, BadInputNeitherCrashesNorLeavesTheGrid) {
    const Double NaN = std::numeric_limits<Double>::quiet_NaN();
    const struct {
        const char* Name;
        Integer NX, NZ;
        Double (*Fn)(Integer, Integer);
        std::vector<Double> Levels; // empty: automatic levels
        Integer NumLevels;
    } Cases[] = {
        {"levels outside the data", 6, 6, [](Integer X, Integer Z) { return Double(X + Z); },
         {-5, 100}, 0},
        {"all values equal", 5, 5, [](Integer, Integer) { return 3.0; }, {}, 10},
        {"single row", 8, 1, [](Integer X, Integer) { return Double(X); }, {}, 10},
        {"single column", 1, 8, [](Integer, Integer Z) { return Double(Z); }, {}, 10},
        {"NaN values", 6, 6,
         [](Integer X, Integer Z) {
             return (X + Z) % 4 == 0 ? std::numeric_limits<Double>::quiet_NaN() : Double(X * Z);
         },
         {}, 10},
        {"NaN level", 6, 6, [](Integer X, Integer Z) { return Double(X + Z); }, {NaN, 3}, 0},
        {"no levels", 6, 6, [](Integer X, Integer Z) { return Double(X + Z); }, {}, 0},
        {"10,000 levels", 12, 12, [](Integer X, Integer Z) { return Double(X * Z); }, {}, 10000},
        {"saddle in every cell", 20, 20, [](Integer X, Integer Z) { return Double((X + Z) % 2); },
         {}, 21},
    };
    for (const auto& C : Cases) {
        S->Clear();
        S->SetAutomaticLevels(true);
        Field(C.NX, C.NZ, C.Fn);
        if (C.Levels.empty())
            S->SetNumLevels(C.NumLevels);
        else
            for (Double V : C.Levels)
                S->GetLevels()->AddLevel(V, clRed);
        Draw();
        ExpectLinesInsideGrid(C.Name);
    }
}

// Drawing the series before its automatic levels were made draws only the levels there are.
TEST_F(Contour, DrawingBeforeTheLevelsExistDrawsNothing) {
    Field(4, 4, [](Integer X, Integer Z) { return Double(X + Z); });
    Draw();
    S->SetNumLevels(6);
    ASSERT_EQ(S->GetLevels()->Count(), 0);
    EXPECT_NO_THROW(S->DrawAllValues());
    Draw();
    EXPECT_EQ(S->GetLevels()->Count(), 6);
}

TEST_F(Contour, FlatFieldOnALevelYieldsTheCellSides) {
    Field(3, 3, [](Integer, Integer) { return 2.0; });
    S->SetNumLevels(1);
    Draw();
    ASSERT_EQ(LevelValues(), std::vector<Double>{2.0});
    EXPECT_GT(S->GetLevels()->Get(0)->SegmentCount(), 0);
    ExpectLinesInsideGrid("flat");
}

TEST_F(Contour, SeriesWithoutCellsHasNoLines) {
    Field(1, 5, [](Integer, Integer Z) { return Double(Z); });
    S->SetNumLevels(3);
    Draw();
    EXPECT_EQ(S->GetLevels()->Count(), 3);
    EXPECT_EQ(TotalSegments(), 0);
}

// ---- Axes, legend and clicks -------------------------------------------------------------------

TEST_F(Contour, TwoDimensionalMapScalesTheVerticalAxisOnZ) {
    Field(5, 7, [](Integer X, Integer Z) { return 100.0 + X * Z; });
    Draw();
    EXPECT_EQ(S->MinYValue(), 0);
    EXPECT_EQ(S->MaxYValue(), 6);
    Chart->SetView3D(true);
    EXPECT_EQ(S->MinYValue(), 100);
    EXPECT_EQ(S->MaxYValue(), 124);
}

TEST_F(Contour, LegendListsLevelsFromTheHighest) {
    Field(3, 3, [](Integer X, Integer Z) { return Double(X + Z); }); // 0 .. 4
    S->SetNumLevels(5);
    Draw();
    S->GetLevels()->Get(4)->SetText("top");
    EXPECT_EQ(S->CountLegendItems(), 5);
    EXPECT_EQ(S->LegendString(0, ltsValue), "4");
    EXPECT_EQ(S->LegendString(4, ltsValue), "0");
    EXPECT_EQ(S->LegendString(0, ltsPlain), "top");
    const String Sep(1, ZelColumnSeparator);
    EXPECT_EQ(S->LegendString(0, ltsLeftValue), "4" + Sep + "top");
    EXPECT_EQ(S->LegendString(0, ltsRightValue), "top" + Sep + "4");
    EXPECT_EQ(S->LegendString(1, ltsXAndValue), "3" + Sep + "3");
    EXPECT_EQ(S->LegendString(0, ltsXAndText), "4" + Sep + "top");
    EXPECT_EQ(S->LegendItemColor(0), S->GetLevels()->Get(4)->InternalColor());
    // Every second level: 4 and 2.
    S->SetLegendEvery(2);
    EXPECT_EQ(S->CountLegendItems(), 2);
    EXPECT_EQ(S->LegendString(1, ltsValue), "2");
}

TEST_F(Contour, ClickFindsTheLevelUnderThePoint) {
    Field(5, 5, [](Integer X, Integer) { return Double(X); });
    S->GetLevels()->AddLevel(1, clRed);
    S->GetLevels()->AddLevel(3, clBlue);
    Draw();
    const Integer X3 = Chart->GetBottomAxis()->CalcXPosValue(3);
    const Integer Y = Chart->GetLeftAxis()->CalcYPosValue(2);
    EXPECT_EQ(S->Clicked(X3, Y), 1);
    EXPECT_EQ(S->Clicked(Chart->GetBottomAxis()->CalcXPosValue(1), Y), 0);
    EXPECT_EQ(S->Clicked(Chart->GetBottomAxis()->CalcXPosValue(2), Y), -1);
    // The end point of a line is found through its last pair of points.
    const Integer YEnd = Chart->GetLeftAxis()->CalcYPosValue(4);
    EXPECT_EQ(S->Clicked(X3, YEnd), 1);
    // Off the chart the lines have no place on the screen.
    Chart->RemoveSeries(S);
    EXPECT_EQ(S->Clicked(X3, Y), -1);
    Chart->AddSeries(S);
}

TEST_F(Contour, MarksAlongLinesKeepClearOfEachOtherAndRestoreTheMarks) {
    Paraboloid(31);
    S->SetNumLevels(12);
    TSeriesMarks* M = S->GetMarks();
    M->SetVisible(true);
    M->SetStyle(smsValue);
    M->SetAngle(0);
    M->GetFont()->SetColor(clBlack);
    S->GetContourMarks()->SetColorLevel(true);
    S->GetContourMarks()->SetAntiOverlap(true);
    S->GetContourMarks()->SetDensity(1);
    Draw();
    // The kept marks' boxes are remembered; no two of them overlap.
    TSeriesMarksPositions* P = M->Positions();
    ASSERT_GT(P->Count(), 3);
    for (Integer I = 0; I < P->Count(); ++I)
        for (Integer J = I + 1; J < P->Count(); ++J)
            EXPECT_FALSE(ZelRectIntersects(P->Get(I)->Bounds(), P->Get(J)->Bounds())) << I << " " << J;
    EXPECT_EQ(M->GetAngle(), 0);
    EXPECT_EQ(M->GetFont()->GetColor(), clBlack);
    // Without the overlap test every mark is drawn and none is remembered.
    S->GetContourMarks()->SetAntiOverlap(false);
    Draw();
    EXPECT_EQ(P->Count(), 0);
}

// A filled brush fills the bands between the levels with the level colours (each band up
// to its level) under lines in LinesColor; levels in any order give the same bands.
TEST_F(Contour, FilledBandsTakeTheLevelColours) {
    Paraboloid();
    S->GetBrush()->SetStyle(bsSolid);
    const std::vector<std::pair<Double, TColor>> Orders[] = {
        {{25, clRed}, {100, clLime}, {225, clBlue}, {900, clYellow}},
        {{225, clBlue}, {25, clRed}, {900, clYellow}, {100, clLime}},
    };
    for (const auto& Levels : Orders) {
        S->GetLevels()->Clear();
        for (const auto& L : Levels)
            S->GetLevels()->AddLevel(L.first, L.second);
        Draw();
        auto At = [&](Double X, Double Z) {
            return Bmp->GetCanvas()->GetPixel(Chart->GetBottomAxis()->CalcXPosValue(X),
                                              Chart->GetLeftAxis()->CalcYPosValue(Z));
        };
        EXPECT_EQ(At(20, 20), clRed);      // value 0
        EXPECT_EQ(At(27, 20), clLime);     // 49
        EXPECT_EQ(At(20, 32), clBlue);     // 144
        EXPECT_EQ(At(38, 38), clYellow);   // 648
        // The line of level 100 (radius 10) is black.
        EXPECT_EQ(At(30, 20), clBlack);
    }
    // Only the lines are drawn with a clear brush.
    S->GetBrush()->SetStyle(bsClear);
    Draw();
    EXPECT_NE(Bmp->GetCanvas()->GetPixel(Chart->GetBottomAxis()->CalcXPosValue(20),
                                         Chart->GetLeftAxis()->CalcYPosValue(20)),
              clRed);
    // The temporary band series has left the chart.
    EXPECT_EQ(Chart->SeriesCount(), 1);
}

// ---- Pictures ----------------------------------------------------------------------------------

TEST_F(Contour, PicturesOfContourCharts) {
    Chart->GetLegend()->SetVisible(true);
    Paraboloid(31);
    S->SetNumLevels(8);
    S->SetLegendLines(true);
    S->GetPen()->SetWidth(2);
    Draw();
    Save("paraboloid_lines");
    S->SetLegendLines(false);
    S->GetPen()->SetWidth(1);

    S->Clear();
    Field(30, 30, [](Integer X, Integer Z) {
        return std::sin(X * 0.25) * std::cos(Z * 0.2) * 10 + X * 0.2;
    });
    S->SetNumLevels(12);
    S->GetFrame()->Show();
    Draw();
    Save("waves_lines");
    S->GetSmoothing()->SetActive(true);
    Draw();
    Save("waves_smoothed");
    S->GetMarks()->SetVisible(true);
    S->GetMarks()->SetStyle(smsValue);
    S->SetValueFormat("0.0");
    S->GetContourMarks()->SetDensity(2);
    S->GetContourMarks()->SetAntiOverlap(true);
    Draw();
    Save("waves_marks");
    S->GetMarks()->SetVisible(false);
    S->GetSmoothing()->SetActive(false);
    S->GetPointer()->Show();
    Draw();
    Save("waves_pointers");
    S->GetPointer()->Hide();

    S->GetBrush()->SetStyle(bsSolid);
    S->SetTransparency(0);
    Draw();
    Save("waves_filled");
    S->SetTransparency(40);
    Draw();
    Save("waves_filled_transparent");
    S->SetTransparency(0);
    S->GetBrush()->SetStyle(bsClear);

    // Deep and turned, zoomed out so that the whole chart stays in the picture.
    Chart->SetView3D(true);
    Chart->SetChart3DPercent(100);
    Chart->View3DOptions()->SetZoom(65);
    Chart->View3DOptions()->SetOrthogonal(false);
    Chart->View3DOptions()->SetRotation(340);
    Chart->View3DOptions()->SetElevation(340);
    S->SetYPositionLevel(true);
    Draw();
    Save("waves_3d_levels");
    S->SetYPositionLevel(false);
    S->SetYPosition(-8);
    S->GetBrush()->SetStyle(bsSolid);
    Draw();
    Save("waves_3d_filled");
    // The bands cover the grid on the floor: no point inside it (a pixel or two off its
    // border) shows the floor's white through a gap between the bands of neighbouring cells.
    const Integer Y = Chart->GetLeftAxis()->CalcYPosValue(-8);
    Integer Gaps = 0;
    for (Double X = 0.5; X < 28.5; X += 0.05)
        for (Double Z = 0.5; Z < 28.5; Z += 0.05) {
            const TPoint P = Chart->Canvas()->Calculate3DPosition(
                Chart->GetBottomAxis()->CalcXPosValue(X), Y, S->GetZAxis()->CalcPosValue(Z));
            Gaps += Bmp->GetCanvas()->GetPixel(P.X, P.Y) == clWhite;
        }
    EXPECT_EQ(Gaps, 0);
}

} // namespace
