// Bar series drawn by a chart: bar rectangles of every layout with positive and negative
// values, the origin end, touching bars, clicks at known pixels, what is not drawn, the
// drawing directions in 3D, and pictures of whole bar charts.
#include "chart/series/Series.h"
#include "platform/graphics/Bitmap.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/graphics/Canvas.h"
#include "tests/chart/HostedChartFixture.h"
#include "tests/chart/series/RecordingBlock.h"
#include "tests/common/TestPictures.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

class BarChart : public HostedChartFixture<400, 300> {
protected:
    void SetUp() override {
        HostedChartFixture<400, 300>::SetUp();
        Chart->SetView3D(false);
    }
    template <class T = TBarSeries>
    T* NewBars(std::initializer_list<double> Values, TMultiBar Kind = mbSide) {
        auto* B = new T(Chart.get());
        Chart->AddSeries(B);
        B->SetMultiBar(Kind);
        B->GetMarks()->SetVisible(false);
        for (double V : Values)
            B->AddBar(V, "", clDefault);
        return B;
    }
    void Draw() { DrawChart(); }
    TColor Px(Integer X, Integer Y) { return Bmp->GetCanvas()->GetPixel(X, Y); }
    Integer XPos(double V) { return Chart->GetBottomAxis()->CalcXPosValue(V); }
    Integer YPos(double V) { return Chart->GetLeftAxis()->CalcYPosValue(V); }

};

// The bars of the last series, by hand: category, the bar's start and end value, and the
// bar's left edge relative to the category position in bar sizes (-0.5 = centred).
struct Bar {
    double Category, From, To, Slot;
};

struct LayoutCase {
    const char* Name;
    TMultiBar Kind;
    std::vector<std::vector<double>> Series;
    std::vector<Bar> Expected;
};

TEST_F(BarChart, BoundsOfEveryLayoutWithBothSigns) {
    const LayoutCase Cases[] = {
        {"side", mbSide, {{4, -3}, {6, -5}}, {{0, 0, 6, 0}, {1, 0, -5, 0}}},
        {"none", mbNone, {{4, -3}}, {{0, 0, 4, -0.5}, {1, 0, -3, -0.5}}},
        {"stacked", mbStacked, {{4, -3}, {6, -5}}, {{0, 4, 10, -0.5}, {1, -3, -8, -0.5}}},
        {"stacked 100", mbStacked100, {{4, -2}, {6, 6}}, {{0, 40, 100, -0.5}, {1, 0, 75, -0.5}}},
        {"self stacked", mbSelfStack, {{3, -1, 4}}, {{0, 0, 3, -0.5}, {0, 0, -1, -0.5}, {0, 3, 7, -0.5}}},
        {"side all", mbSideAll, {{1, 2}, {4, -5}}, {{2, 0, 4, -0.5}, {3, 0, -5, -0.5}}},
    };
    for (const LayoutCase& C : Cases)
        for (bool PenVisible : {true, false}) {
            Chart->FreeAllSeries();
            TBarSeries* Last = nullptr;
            for (const auto& Values : C.Series) {
                Last = NewBars({}, C.Kind);
                for (double V : Values)
                    Last->AddBar(V, "", clDefault);
            }
            Last->GetPen()->SetVisible(PenVisible);
            Draw();
            ASSERT_GT(Last->BarSize(), 0) << C.Name;
            for (Integer I = 0; I < Integer(C.Expected.size()); ++I) {
                const Bar& E = C.Expected[I];
                const TRect R = Last->CalcBarBounds(I);
                const std::string What = std::string(C.Name) + " bar " + std::to_string(I) +
                                         (PenVisible ? "" : " without pen");
                const Integer Grow = PenVisible ? 0 : 1;
                const Integer Left = XPos(E.Category) + Integer(std::nearbyint(E.Slot * Last->BarSize()));
                EXPECT_EQ(R.Left, Left) << What;
                EXPECT_EQ(R.Right, Left + Last->BarSize() + 1 + Grow) << What;
                const Integer Top = YPos(E.To), Bottom = YPos(E.From);
                // Without pen the lower edge on the screen grows by one pixel.
                EXPECT_EQ(R.Top, Top + (Top > Bottom ? Grow : 0)) << What;
                EXPECT_EQ(R.Bottom, Bottom + (Bottom > Top ? Grow : 0)) << What;
            }
        }
}

TEST_F(BarChart, HorizontalBarsMirrorTheLayout) {
    auto* A = NewBars<THorizBarSeries>({4, -3});
    auto* B = NewBars<THorizBarSeries>({6, -5});
    Draw();
    ASSERT_GT(B->BarSize(), 0);
    for (Integer I = 0; I < 2; ++I) {
        const Integer Pos = Chart->GetLeftAxis()->CalcYPosValue(I);
        const TRect RA = A->CalcBarBounds(I), RB = B->CalcBarBounds(I);
        // Two slots: the first series' bar above the category line, the second's at it.
        EXPECT_EQ(RA.Top, Pos - A->BarSize()) << I;
        EXPECT_EQ(RB.Top, Pos) << I;
        EXPECT_EQ(RB.Bottom, RB.Top + B->BarSize() - 1) << I;
        EXPECT_EQ(RB.Left, Chart->GetBottomAxis()->CalcXPosValue(0)) << I;
        EXPECT_EQ(RB.Right, Chart->GetBottomAxis()->CalcXPosValue(I == 0 ? 6 : -5)) << I;
    }
}

TEST_F(BarChart, OriginEnd) {
    TBarSeries* B = NewBars({5, 8});
    B->SetYOrigin(2);
    Draw();
    EXPECT_EQ(B->CalcBarBounds(0).Bottom, YPos(2));
    B->SetUseYOrigin(false);
    Draw();
    EXPECT_EQ(B->CalcBarBounds(0).Bottom, Chart->GetLeftAxis()->IEndPos());
    EXPECT_EQ(B->CalcBarBounds(0).Top, YPos(5));
}

TEST_F(BarChart, FullWidthBarsTouchTheirNeighbour) {
    TBarSeries* B = NewBars({1, 2, 3}, mbNone);
    B->SetBarWidthPercent(100);
    Draw();
    EXPECT_EQ(B->CalcBarBounds(0).Right, B->CalcBarBounds(1).Left + 1);
    EXPECT_EQ(B->CalcBarBounds(2).Right, B->CalcBarBounds(2).Left + B->BarSize() + 1);
}

TEST_F(BarChart, ClickedBarIndexes) {
    TBarSeries* B = NewBars({3, 7, -4});
    Draw();
    for (Integer I = 0; I < 3; ++I) {
        const TRect R = OrientRectangle(B->CalcBarBounds(I));
        EXPECT_EQ(B->Clicked((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2), I);
    }
    const TRect R1 = B->CalcBarBounds(1);
    EXPECT_EQ(B->Clicked((R1.Left + R1.Right) / 2, R1.Top - 5), -1);   // above the bar
    EXPECT_EQ(B->Clicked(R1.Right + 3, (R1.Top + R1.Bottom) / 2), -1); // beside it

    // An ellipse misses in the corners of its rectangle.
    B->SetBarStyle(bsEllipse);
    Draw();
    EXPECT_EQ(B->Clicked(R1.Left + 1, R1.Top + 1), -1);
    EXPECT_EQ(B->Clicked((R1.Left + R1.Right) / 2, (R1.Top + R1.Bottom) / 2), 1);

    // A pyramid misses beside its apex.
    B->SetBarStyle(bsPyramid);
    Draw();
    EXPECT_EQ(B->Clicked(R1.Left + 1, R1.Top + 2), -1);
    EXPECT_EQ(B->Clicked((R1.Left + R1.Right) / 2, R1.Bottom - 2), 1);

    B->Clear();
    Draw();
    EXPECT_EQ(B->Clicked(10, 10), -1);
}

TEST_F(BarChart, ClickedBarsInThreeDimensions) {
    Chart->SetView3D(true);
    TBarSeries* B = NewBars({3, 7});
    Draw();
    for (Integer I = 0; I < 2; ++I) {
        const TRect R = OrientRectangle(B->CalcBarBounds(I));
        const TPoint P = Chart->Canvas()->Calculate3DPosition((R.Left + R.Right) / 2,
                                                             (R.Top + R.Bottom) / 2, B->StartZ);
        EXPECT_EQ(B->Clicked(P.X, P.Y), I);
    }
}

TEST_F(BarChart, WhatIsNotDrawn) {
    Chart->SetColor(clWhite);
    Chart->GetBackWall()->SetVisible(false);
    TBarSeries* B = NewBars({5, 5, 0}, mbStacked);
    B->SetSeriesColor(clRed);
    B->SetValueColor(1, clNone);
    B->GetTickLines()->SetVisible(true);
    Draw();
    const TRect R0 = B->CalcBarBounds(0), R1 = B->CalcBarBounds(1);
    EXPECT_EQ(Px((R0.Left + R0.Right) / 2, R0.Top + 3), clRed);
    // The tick lines cross the drawn bar.
    Integer Ticks = 0;
    for (Integer Y = R0.Top + 1; Y < R0.Bottom - 1; ++Y)
        Ticks += Px((R0.Left + R0.Right) / 2, Y) == clBlack;
    EXPECT_GT(Ticks, 0);
    // A null point draws nothing, and no tick lines.
    for (Integer Y = R1.Top + 1; Y < R1.Bottom - 1; ++Y)
        ASSERT_NE(Px((R1.Left + R1.Right) / 2, Y), clRed) << Y;
    // A stacked point of value 0 draws nothing: not even a line at the origin.
    const TRect R2 = B->CalcBarBounds(2);
    EXPECT_NE(Px((R2.Left + R2.Right) / 2, R2.Top), clRed);
}

// A point with a visual block hands the block its bar's place and colour; no bar is drawn.
TEST_F(BarChart, VisualBlockTakesThePlaceOfItsBar) {
    Chart->SetColor(clWhite);
    Chart->GetBackWall()->SetVisible(false);
    TBarSeries* B = NewBars({5, 7, 3});
    B->SetSeriesColor(clRed);
    B->SetValueColor(1, clBlue);
    TPathBlock Block(nullptr);
    B->Visuals()->SetVisual(1, &Block);
    Draw();
    EXPECT_EQ(Block.FormatColor, clBlue);
    const TRect R = B->CalcBarBounds(1);
    TPathBlock Expected(nullptr);
    Expected.SetBounds(R, B->StartZ, B->EndZ, Chart->GetHeight());
    EXPECT_DOUBLE_EQ(Block.GetLocation()->GetX(), Expected.GetLocation()->GetX());
    EXPECT_DOUBLE_EQ(Block.GetLocation()->GetY(), Expected.GetLocation()->GetY());
    EXPECT_DOUBLE_EQ(Block.GetSize()->GetX(), Expected.GetSize()->GetX());
    EXPECT_DOUBLE_EQ(Block.GetSize()->GetY(), Expected.GetSize()->GetY());
    for (Integer Y = R.Top + 1; Y < R.Bottom - 1; ++Y)
        ASSERT_NE(Px((R.Left + R.Right) / 2, Y), clBlue) << Y;
    // The points without a block are drawn as bars.
    const TRect R0 = B->CalcBarBounds(0);
    EXPECT_EQ(Px((R0.Left + R0.Right) / 2, (R0.Top + R0.Bottom) / 2), clRed);
    B->Visuals()->SetVisual(1, nullptr);
}

TEST_F(BarChart, OutlineAndGradientColours) {
    Chart->SetColor(clWhite);
    TBarSeries* B = NewBars({50, 100});
    B->SetSeriesColor(RGB(200, 100, 40));
    B->SetDarkPen(130);
    B->SetBarStyle(bsRectGradient);
    B->GetGradient()->SetStartColor(RGB(0, 0, 0));
    B->SetGradientRelative(true);
    B->GetPen()->SetWidth(1);
    Draw();
    // The outline: 125 off each channel, stopping at 0.
    const TRect R = B->CalcBarBounds(1);
    EXPECT_EQ(Px(R.Left, (R.Top + R.Bottom) / 2), RGB(75, 0, 0));
    // The relative gradient: the bar of 50 ends halfway between black and its colour.
    B->NormalBarColor = RGB(200, 100, 40);
    B->CalcBarGradient(0, TRect{});
    EXPECT_EQ(B->GetGradient()->GetEndColor(), RGB(100, 50, 20));
    B->CalcBarGradient(1, TRect{});
    EXPECT_EQ(B->GetGradient()->GetEndColor(), RGB(200, 100, 40));
}

TEST_F(BarChart, ShadowAndEmbossAreDrawnBesideTheBar) {
    Chart->SetColor(clWhite);
    Chart->GetBackWall()->SetVisible(false);
    TBarSeries* B = NewBars({5});
    B->SetSeriesColor(clRed);
    B->GetPen()->SetVisible(false);
    B->GetShadow()->SetSmooth(false);
    B->GetShadow()->SetHorizSize(3);
    B->GetShadow()->SetVertSize(3);
    B->GetShadow()->SetColor(clBlue);
    Draw();
    const TRect R = B->CalcBarBounds(0);
    // The shadow body: right and down by 3, behind the bar.
    EXPECT_EQ(Px(R.Right + 1, (R.Top + R.Bottom) / 2), clBlue);
    EXPECT_EQ(Px(R.Right - 2, (R.Top + R.Bottom) / 2), clRed);
    EXPECT_NE(Px(R.Right + 1, R.Top + 1), clBlue);
}

TEST_F(BarChart, DrawingDirectionsInThreeDimensions) {
    Chart->SetView3D(true);
    auto* V = NewBars({3, -1}, mbSideAll);
    // Side-all bars turn the series order once for each of: a rotation in (0, 90) or
    // (180, 270), an inverted category axis, an inverted depth axis.
    Chart->View3DOptions()->SetRotation(45);
    EXPECT_NE(V->DrawSeriesAscending(), V->TChartSeries::DrawSeriesAscending());
    Chart->View3DOptions()->SetRotation(120);
    EXPECT_EQ(V->DrawSeriesAscending(), V->TChartSeries::DrawSeriesAscending());
    Chart->GetBottomAxis()->SetInverted(true);
    EXPECT_NE(V->DrawSeriesAscending(), V->TChartSeries::DrawSeriesAscending());
    Chart->GetBottomAxis()->SetInverted(false);

    // Stacked bars draw upwards unless the value axis runs down; a self stack by its side.
    V->SetMultiBar(mbStacked);
    EXPECT_TRUE(V->DrawSeriesForward(0));
    Chart->GetLeftAxis()->SetInverted(true);
    EXPECT_FALSE(V->DrawSeriesForward(0));
    V->SetMultiBar(mbSelfStack);
    EXPECT_FALSE(V->DrawSeriesForward(0));
    EXPECT_TRUE(V->DrawSeriesForward(1));
    Chart->GetLeftAxis()->SetInverted(false);
    EXPECT_TRUE(V->DrawSeriesForward(0));
    EXPECT_FALSE(V->DrawSeriesForward(1));

    // Horizontal side-by-side bars always draw backwards at a point.
    auto* H = NewBars<THorizBarSeries>({2}, mbSide);
    EXPECT_FALSE(H->DrawSeriesForward(0));
}

// Whole charts of every bar style, for a person to look at.
TEST_F(BarChart, PicturesOfBarCharts) {
    Chart->GetLegend()->SetVisible(true);
    for (bool Horizontal : {false, true})
        for (bool Is3D : {false, true}) {
            Chart->FreeAllSeries();
            Chart->SetView3D(Is3D);
            Bmp->SetSize(900, 600);
            Chart->SetBounds(0, 0, 900, 600);
            for (Integer S = 0; S < 3; ++S) {
                TCustomBarSeries* B = Horizontal ? static_cast<TCustomBarSeries*>(
                                                       NewBars<THorizBarSeries>({}))
                                                 : NewBars({});
                B->GetMarks()->SetVisible(true);
                B->SetBarStyle(static_cast<TBarStyle>(S * 5 % 15));
                for (Integer I = 0; I < 5; ++I)
                    B->AddBar((I * 7 + S * 3) % 11 - 3, "", clDefault);
            }
            Chart->Draw(Bmp->GetCanvas(), TRect{0, 0, 900, 600});
            const std::string Name = std::string("barchart_") +
                                     (Horizontal ? "horizontal" : "vertical") +
                                     (Is3D ? "_3d" : "_2d");
            EXPECT_FALSE(SaveTestPicture(Bmp.get(), Name).empty());
        }
}

} // namespace

namespace {

// The main window's records chart as its layout sets it, with six records and the player's
// bar, the last one purple as when it beats the best record.
class RecordsChart : public BarChart {
protected:
    TBarSeries* Build() {
        Chart->SetBounds(0, 0, 371, 365);
        Bmp->SetSize(371, 365);
        Chart->SetView3D(true);
        Chart->SetChart3DPercent(70);
        Chart->SetClipPoints(false);
        Chart->SetView3DWalls(false);
        Chart->GetTitle()->GetText()->SetText("Highest scores");
        Chart->GetGradient()->SetDirection(gdFromCenter);
        Chart->GetGradient()->SetStartColor(clGreen);
        Chart->GetGradient()->SetEndColor(16384);
        Chart->GetGradient()->SetVisible(true);
        Chart->GetBackWall()->SetColor(clGreen);
        Chart->GetBottomAxis()->SetMinimumOffset(26);
        Chart->GetBottomAxis()->SetMaximumOffset(26);
        Chart->GetLeftAxis()->SetAutomaticMinimum(false);
        Chart->GetLeftAxis()->SetMaximumOffset(37);
        Chart->GetRightAxis()->SetVisible(false);
        Chart->GetTopAxis()->SetVisible(false);
        Chart->GetLeftAxis()->Title()->SetCaption("Points");
        Chart->GetBottomAxis()->Title()->SetCaption("Players");
        Chart->GetLeftAxis()->GetLabelsFont()->SetHeight(-17);
        Chart->GetBottomAxis()->GetLabelsFont()->SetHeight(-15);
        TView3DOptions* V = Chart->View3DOptions();
        V->SetElevation(336);
        V->SetRotation(335);
        V->SetPerspective(1);
        V->SetZoom(94);
        V->SetHorizOffset(-5);
        V->SetVertOffset(16);
        V->SetOrthogonal(true);
        TBarSeries* S = NewBars({});
        S->GetMarks()->SetVisible(true);
        S->SetColorEachPoint(true);
        S->GetMarks()->SetStyle(smsValue);
        S->SetBarStyle(bsRectGradient);
        S->GetGradient()->SetEndColor(6519581);
        S->GetGradient()->SetVisible(true);
        const char* Nicks[] = {"AAA", "BOB", "CAT", "DAN", "EVE", "FOX", "YOU"};
        const double Points[] = {120, 340, 560, 780, 990, 1500, 1640};
        for (Integer I = 0; I < 7; ++I)
            S->AddBar(Points[I], Nicks[I], clDefault);
        S->ColorRange(S->YValues(), 1501, S->MaxYValue(), clPurple);
        return S;
    }
    void Draw() { Chart->Draw(Bmp->GetCanvas(), TRect{0, 0, 371, 365}); }
};

TEST_F(RecordsChart, Picture) {
    TBarSeries* S = Build();
    Draw();
    EXPECT_FALSE(SaveTestPicture(Bmp.get(), "barchart_records").empty());
    // The player's bar is purple where its front shows.
    const TRect R = S->CalcBarBounds(6);
    const TPoint P = Chart->Canvas()->Calculate3DPosition((R.Left + R.Right) / 2, R.Top + 4,
                                                         S->StartZ);
    const TColor C = Px(P.X, P.Y);
    EXPECT_GT(GetRValue(C), GetGValue(C) + 40);
    EXPECT_GT(GetBValue(C), GetGValue(C) + 40);
}

// Axes with offsets keep their labels beside the line and its ticks, inside the chart and
// clear of the axis titles.
TEST_F(RecordsChart, LabelsStandBesideTheirAxes) {
    Build();
    Draw();
    for (TChartAxis* A : {Chart->GetLeftAxis(), Chart->GetBottomAxis()})
        EXPECT_EQ(A->LabelsPos, A->InflateAxisPos(A->AxisPos, A->SizeTickAxis()));
    TChartAxis* L = Chart->GetLeftAxis();
    Chart->Canvas()->AssignFont(L->GetLabelsFont());
    const Integer Widest = L->MaxLabelsWidth();
    EXPECT_GE(L->LabelsPos - Widest, 0) << "the widest left label is cut";
    EXPECT_LE(L->TitlePos, L->LabelsPos - Widest) << "the labels run into the title";
    TChartAxis* B = Chart->GetBottomAxis();
    EXPECT_GT(B->LabelsPos, B->AxisPos);
    EXPECT_LT(B->LabelsPos, 365);
    EXPECT_GE(B->TitlePos, B->LabelsPos + B->SizeLabels()) << "the labels run into the title";
}

// An axis moved into the chart keeps its labels beside its line, also when another axis
// takes room after it, and from the first paint on.
TEST_F(BarChart, LabelsFollowAnAxisMovedIntoTheChart) {
    TBarSeries* S = NewBars({10, 20, 30});
    S->SetVertAxis(aBothVertAxis);
    TChartAxis* L = Chart->GetLeftAxis();
    L->SetPositionPercent(50);
    L->SetMinimumOffset(10);
    L->SetMaximumOffset(10);
    Draw();
    EXPECT_EQ(L->AxisPos, L->ApplyPosition(Chart->ChartRect.Left, Chart->ChartRect));
    EXPECT_EQ(L->LabelsPos, L->AxisPos - L->SizeTickAxis());
}

// The first paint of a new chart is the picture every later paint gives.
TEST_F(RecordsChart, FirstPaintDrawsWhatTheSecondDoes) {
    Build();
    Draw();
    TBitmap First;
    First.SetPixelFormat(pf24bit);
    First.SetSize(371, 365);
    First.GetCanvas()->Draw(0, 0, Bmp.get());
    SaveTestPicture(&First, "barchart_records_first_paint");
    const Integer Labels = Chart->GetBottomAxis()->LabelsPos;
    Draw();
    EXPECT_EQ(Chart->GetBottomAxis()->LabelsPos, Labels);
    SaveTestPicture(Bmp.get(), "barchart_records_second_paint");
    Integer Differ = 0;
    for (Integer Y = 0; Y < 365; ++Y)
        for (Integer X = 0; X < 371; ++X)
            if (First.GetCanvas()->GetPixel(X, Y) != Px(X, Y)) ++Differ;
    EXPECT_EQ(Differ, 0);
}

// Value marks stand centred above the bars' ends, the arrow from the end up to the box; on
// a falling bar below it; inside the bar with MarksOnBar.
TEST_F(RecordsChart, MarksAboveAndOnBars) {
    TBarSeries* S = Build();
    S->AddBar(-300, "NEG", clDefault);
    Chart->GetLeftAxis()->SetMinimum(-500);
    S->SetAutoMarkPosition(false);
    Draw();
    TSeriesMarks* M = S->GetMarks();
    const Integer Half = S->BarSize() / 2;
    const Integer Length = M->GetArrowLength(), Distance = M->GetCallout()->GetDistance();
    for (Integer I : {0, 6, 7}) {
        TSeriesMarkPosition* P = M->Positions()->Get(I);
        ASSERT_NE(P, nullptr) << I;
        const Integer X = S->CalcXPos(I) + Half, Y = S->CalcYPos(I);
        EXPECT_EQ(P->ArrowFrom.X, X) << I;
        EXPECT_EQ(P->LeftTop.X, X - P->Width / 2) << I;
        if (I < 7) {
            EXPECT_EQ(P->ArrowFrom.Y, Y - Distance) << I;
            EXPECT_EQ(P->ArrowTo.Y, Y - Length - Distance) << I;
            EXPECT_EQ(P->LeftTop.Y + P->Height - 1, P->ArrowTo.Y) << "box on the arrow " << I;
        } else {
            EXPECT_EQ(P->ArrowFrom.Y, Y + Distance);
            EXPECT_EQ(P->ArrowTo.Y, Y + Length + Distance + P->Height);
            EXPECT_GT(P->LeftTop.Y, Y) << "box below the falling bar";
        }
    }
    // The room above the tallest bar holds its mark.
    EXPECT_GE(M->Positions()->Get(6)->LeftTop.Y, Chart->ChartRect.Top - 37);

    S->SetMarksOnBar(true);
    S->SetMarksLocation(mlEnd);
    Draw();
    EXPECT_FALSE(M->GetArrow()->Visible());
    const Integer Fs = M->GetFont()->GetSize();
    TSeriesMarkPosition* P = M->Positions()->Get(6);
    const Integer Y = S->CalcYPos(6);
    EXPECT_EQ(P->LeftTop.Y, Y - P->Height + 1 + static_cast<Integer>(std::nearbyint(Fs * 2.2)));
    EXPECT_GT(P->LeftTop.Y, Y) << "inside the bar, under its end";
    S->SetMarksLocation(mlCenter);
    Draw();
    const Integer Zp = S->CalcYPosValue(0);
    EXPECT_EQ(P->LeftTop.Y, Y - (Y - Zp) / 2 - Fs / 2);
    S->SetMarksOnBar(false);
    EXPECT_FALSE(M->GetArrow()->Visible()) << "the arrow stays hidden";

    // Overlapping boxes of neighbouring bars move apart.
    S->SetAutoMarkPosition(true);
    Draw();
    TRect Overlap;
    EXPECT_FALSE(IntersectRect(Overlap, M->Positions()->Get(5)->Bounds(),
                               M->Positions()->Get(6)->Bounds()));
}

// The room a mark needs beyond the bar: font height, arrow and frame.
TEST_F(BarChart, MarkLengthCountsFontArrowAndFrame) {
    TBarSeries* S = NewBars({1, 2});
    TSeriesMarks* M = S->GetMarks();
    EXPECT_EQ(S->CalcMarkLength(0), 0) << "hidden marks take no room";
    M->SetVisible(true);
    M->GetFont()->SetHeight(-20);
    M->SetArrowLength(8);
    M->GetPen()->SetVisible(true);
    M->GetPen()->SetWidth(2);
    Chart->Canvas()->AssignFont(M->GetFont());
    const Integer Fh = Chart->Canvas()->GetFontHeight();
    EXPECT_EQ(S->CalcMarkLength(0), Fh + 8 + 4);
    M->GetPen()->SetVisible(false);
    EXPECT_EQ(S->CalcMarkLength(0), Fh + 8);
}

} // namespace

namespace {

// Bad input draws without a crash or undefined arithmetic (the sanitizers watch): huge,
// infinite stacks, zero and null values, widths of 0 and 100 %, equal values, thousands of
// bars in a few pixels, stacked groups of mixed signs; flat and in 3D. The value axis keeps a
// fixed range here, so the bars' own arithmetic meets the huge values.
TEST_F(BarChart, BadInputDrawsSafely) {
    Chart->GetLeftAxis()->SetMinMax(-10, 10);
    Chart->GetLeftAxis()->SetAutomatic(false);
    struct Case {
        const char* Name;
        TMultiBar Kind;
        std::vector<double> A, B;
        Integer Percent;
    };
    const Case Cases[] = {
        {"huge", mbSide, {1e300, -1e300, 0}, {1e308, 1e308}, 70},
        {"infinite stacks", mbStacked, {1e308, -1e308}, {1e308, -1e308}, 70},
        {"infinite 100 % stacks", mbStacked100, {1e308, 1}, {1e308, -1}, 100},
        {"infinite self stack", mbSelfStack, {1e308, 1e308, -1e308, -1e308}, {}, 70},
        {"zero width", mbSide, {1, 2, 3}, {3, 2, 1}, 0},
        {"full width", mbNone, {1, 2, 3}, {}, 100},
        {"all equal", mbSide, {5, 5, 5, 5}, {}, 70},
        {"mixed signs", mbStacked, {3, -2, 0, 4}, {-5, 6, 0, -1}, 70},
        {"all zero 100 %", mbStacked100, {0, 0}, {0, 0}, 70},
    };
    for (bool Is3D : {false, true})
        for (const Case& C : Cases) {
            SCOPED_TRACE(std::string(C.Name) + (Is3D ? " 3D" : " 2D"));
            Chart->FreeAllSeries();
            Chart->SetView3D(Is3D);
            for (const auto* Values : {&C.A, &C.B}) {
                if (Values->empty()) continue;
                TBarSeries* S = NewBars({}, C.Kind);
                S->SetBarWidthPercent(C.Percent);
                for (double V : *Values)
                    S->AddBar(V, "", clDefault);
                S->SetNull(0);
            }
            Draw();
            auto* S = static_cast<TBarSeries*>(Chart->GetSeries(0));
            for (Integer I = 0; I < S->Count(); ++I) {
                const TRect R = S->CalcBarBounds(I);
                EXPECT_LE(std::abs(R.Top), 1000000000);
                EXPECT_LE(std::abs(R.Bottom), 1000000000);
            }
        }
    // Thousands of bars in a few pixels.
    Chart->FreeAllSeries();
    Chart->SetBounds(0, 0, 60, 40);
    TBarSeries* S = NewBars({});
    for (Integer I = 0; I < 5000; ++I)
        S->AddBar(I % 7 - 3, "", clDefault);
    Chart->Draw(Bmp->GetCanvas(), TRect{0, 0, 60, 40});
    EXPECT_GE(S->BarSize(), 0);
}

} // namespace

namespace {

// A bar beyond the value axis' range stays inside the chart rectangle while the chart clips
// its points, and reaches beyond it when it does not.
TEST_F(BarChart, ClippedToTheChartRectangle) {
    Chart->SetColor(clWhite);
    Chart->GetBackWall()->SetVisible(false);
    Chart->GetLeftAxis()->SetMinMax(0, 5);
    Chart->GetLeftAxis()->SetAutomatic(false);
    Chart->GetTitle()->SetVisible(false);
    TBarSeries* B = NewBars({100});
    B->SetSeriesColor(clRed);
    for (bool Clip : {true, false}) {
        Chart->SetClipPoints(Clip);
        Bmp->GetCanvas()->GetBrush()->SetColor(clWhite);
        Bmp->GetCanvas()->FillRect(TRect{0, 0, W, H});
        Draw();
        const TRect R = B->CalcBarBounds(0);
        const Integer X = (R.Left + R.Right) / 2;
        EXPECT_EQ(Px(X, Chart->ChartRect.Top + 3), clRed) << Clip;
        EXPECT_EQ(Px(X, Chart->ChartRect.Top - 3) == clRed, !Clip) << Clip;
    }
}

} // namespace

namespace {
// Automatic axes over extreme values still end their label search.
TEST_F(BarChart, ExtremeValuesOnAutomaticAxesDraw) {
    const std::vector<std::vector<double>> Cases = {
        {1e300, -1e300}, {1e308, -1e308}, {1.7e308, 0}, {5e-324, 0}, {1e-300, 2e-300}};
    for (const auto& Values : Cases) {
        Chart->FreeAllSeries();
        TBarSeries* S = NewBars({});
        for (double V : Values)
            S->AddBar(V, "", clDefault);
        Draw();
        EXPECT_TRUE(std::isfinite(Chart->GetLeftAxis()->CalcIncrement())) << Values[0];
    }
}
} // namespace
