// Axis model, scale and mapping: defaults and setters that mend earlier faults, the range from
// the series and from paging, rounding, and the value-to-pixel functions.
#include "tests/chart/ChartTestSupport.h"

#include <cmath>
#include <limits>
#include <memory>

namespace {

class AxisScale : public ChartTexts {
protected:
    void SetUp() override {
        ChartTexts::SetUp();
        Chart = std::make_unique<TChart>(nullptr);
        Chart->ChartRect = TRect{0, 0, 100, 200};
        Chart->ReCalcWidthHeight();
    }
    void TearDown() override {
        // The chart is released before the base teardown, the reverse of the order SetUp built
        // them in.
        Chart.reset();
        ChartTexts::TearDown();
    }
    // Points are added in the order given, and the series is tied to the fixture chart through
    // SetParentChart; the helper never deletes the series it returns.
    TChartSeries* AddSeries(std::initializer_list<std::pair<double, double>> Points) {
        auto* S = new TChartSeries(Chart.get());
        S->SetParentChart(Chart.get());
        for (auto [X, Y] : Points) S->AddXY(X, Y);
        return S;
    }
    // A laid-out axis over the scale Min..Max.
    void Fix(TChartAxis* A, double Min, double Max) {
        A->SetMinMax(Min, Max);
        // Pixel positions are laid out before AdjustMaxMin, so the mapping tests can read
        // StartPixel, EndPixel and the scale fields together.
        A->InternalCalcPositions();
        A->AdjustMaxMin();
    }
    std::unique_ptr<TChart> Chart;
};

// Default title angles are 90, 270 and 0. A default angle counts as not stored, while an explicit
// 0 on the left axis does. 450 comes back as 90, one turn less, but -90 is kept negative rather
// than moved into 0..360.
TEST_F(AxisScale, TitlesOfSideAxesStandTurned) {
    EXPECT_EQ(Chart->GetLeftAxis()->GetAxisTitle()->GetAngle(), 90);
    EXPECT_EQ(Chart->GetRightAxis()->GetAxisTitle()->GetAngle(), 270);
    EXPECT_EQ(Chart->GetBottomAxis()->GetAxisTitle()->GetAngle(), 0);
    TChartAxisTitle* T = Chart->GetLeftAxis()->GetAxisTitle();
    EXPECT_FALSE(T->IsAngleStored());
    T->SetAngle(0);
    EXPECT_TRUE(T->IsAngleStored());
    T->SetAngle(450);
    EXPECT_EQ(T->GetAngle(), 90);
    T->SetAngle(-90);
    EXPECT_EQ(T->GetAngle(), -90);
}

// A custom axis belongs to the custom-axes collection, while the standard axes report no
// collection.
TEST_F(AxisScale, AssignKeepsDepthAndFreesTitleOfTitlelessSource) {
    TChartAxis* Custom = new TChartAxis(Chart->GetCustomAxes());
    EXPECT_EQ(Custom->GetCollection(), Chart->GetCustomAxes());
    EXPECT_EQ(Chart->GetLeftAxis()->GetCollection(), nullptr);
    Custom->SetZPosition(40);
    // Reading GetAxisTitle gives the custom axis a title object, which TitleObject can then see
    // until Assign runs.
    Custom->GetAxisTitle()->SetCaption("Custom");
    Chart->GetRightAxis()->SetLogarithmicBase(2);
    // After Assign, OtherSide and the base-2 logarithm come from the right axis, the depth of 40
    // stays, and the title object is gone because the right axis never had one made.
    Custom->Assign(Chart->GetRightAxis());
    EXPECT_DOUBLE_EQ(Custom->GetZPosition(), 40);
    EXPECT_TRUE(Custom->GetOtherSide());
    EXPECT_DOUBLE_EQ(Custom->GetLogarithmicBase(), 2);
    EXPECT_EQ(Custom->TitleObject(), nullptr);
}

// The chart is written in binary form and turned into text, so the property names can be searched.
// A hidden depth axis and the left title's default 90 degrees must not be written.
TEST_F(AxisScale, DepthAxesDoNotStoreTheirHiddenState) {
    TMemoryStream S;
    S.WriteComponent(Chart.get());
    S.SetPosition(0);
    TStringStream Text("");
    ObjectBinaryToText(&S, &Text);
    const String T = Text.DataString();
    EXPECT_EQ(T.find("DepthAxis.Visible"), String::npos) << T;
    EXPECT_EQ(T.find("DepthTopAxis.Visible"), String::npos) << T;
    EXPECT_EQ(T.find("LeftAxis.Title.Angle"), String::npos) << T;
}

// Each refused value throws AxisException: a minimum above the maximum, a maximum below the
// minimum, a negative or NaN increment, a logarithm base of 1 or 0, or a negative label
// separation. The refused calls leave the range at 0..10.
TEST_F(AxisScale, SettersCheckTheirValues) {
    TChartAxis* A = Chart->GetLeftAxis();
    A->SetMinMax(0, 10);
    EXPECT_THROW(A->SetMinimum(11), AxisException);
    EXPECT_THROW(A->SetMaximum(-1), AxisException);
    EXPECT_THROW(A->SetIncrement(-1), AxisException);
    EXPECT_THROW(A->SetIncrement(std::numeric_limits<double>::quiet_NaN()), AxisException);
    EXPECT_THROW(A->SetLogarithmicBase(1), AxisException);
    EXPECT_THROW(A->SetLogarithmicBase(0), AxisException);
    EXPECT_THROW(A->SetLabelsSeparation(-1), AxisException);
    EXPECT_NO_THROW(A->SetLabelsSeparation(0));
    EXPECT_DOUBLE_EQ(A->GetMinimum(), 0);
    EXPECT_DOUBLE_EQ(A->GetMaximum(), 10);
    A->SetLabelsAngle(-90);
    EXPECT_EQ(A->GetLabelsAngle(), -90);
    A->SetLabelsAngle(360);
    // 360 wraps to 0.
    EXPECT_EQ(A->GetLabelsAngle(), 0);
    A->SetZPosition(0);
    // A depth of 0 is turned into 0.01, and that value counts as not stored.
    EXPECT_DOUBLE_EQ(A->GetZPosition(), 0.01);
    EXPECT_FALSE(A->IsZPosStored());
    A->SetAutomaticMinimum(true);
    // Automatic reports true only once both the minimum and the maximum are automatic.
    EXPECT_FALSE(A->GetAutomatic());
    A->SetAutomaticMaximum(true);
    EXPECT_TRUE(A->GetAutomatic());
}

// A negative Y value makes the left axis refuse logarithmic mode, and its flag stays false.
TEST_F(AxisScale, LogarithmicRefusesNegativeAndDateTimeData) {
    AddSeries({{0, -5}, {1, 10}});
    EXPECT_THROW(Chart->GetLeftAxis()->SetLogarithmic(true), AxisException);
    EXPECT_FALSE(Chart->GetLeftAxis()->GetLogarithmic());
    TChartSeries* S = Chart->GetSeries(0);
    // Once the X values are marked as date-time, the bottom axis refuses logarithmic mode as well.
    S->XValues()->SetDateTime(true);
    EXPECT_THROW(Chart->GetBottomAxis()->SetLogarithmic(true), AxisException);
}

// An empty range 5..5 is widened by 1e-10 at the top. Reversed bounds are swapped. Any SetMinMax
// call clears all three automatic flags.
TEST_F(AxisScale, SetMinMaxWidensAndOrders) {
    TChartAxis* A = Chart->GetBottomAxis();
    A->SetMinMax(5, 5);
    EXPECT_DOUBLE_EQ(A->GetMinimum(), 5);
    EXPECT_DOUBLE_EQ(A->GetMaximum(), 5 + 1e-10);
    A->SetMinMax(10, 2);
    EXPECT_DOUBLE_EQ(A->GetMinimum(), 2);
    EXPECT_DOUBLE_EQ(A->GetMaximum(), 10);
    EXPECT_FALSE(A->GetAutomatic() || A->GetAutomaticMinimum() || A->GetAutomaticMaximum());
}

// One row gives the axis orientation, the inversion, a value on the scale 0..3 and the pixel it
// should land on.
struct MapCase {
    bool Horizontal;
    bool Inverted;
    double Value;
    Integer Pixel;
};

// Horizontal example: 0.5 of 3 over 100 pixels is 16.67, which rounds to 17. Vertical pixels grow
// downward over 100..200, so 1.5 lands at 200 - 50 = 150. Inverted, 0.5 lands at 100 + 16.67,
// which rounds to 117.
TEST_F(AxisScale, LinearValueToPixel) {
    // Span 0..100 (horizontal: chart width 100; vertical: StartPosition trims 200 to 100).
    const MapCase Cases[] = {
        {true, false, 0.5, 17},  {true, false, 1.5, 50},  {true, false, 2.5, 83},
        {true, true, 0.5, 83},   {true, false, 0, 0},     {true, false, 3, 100},
        {false, false, 3, 100},  {false, false, 0, 200},  {false, true, 3, 200},
        {false, false, 1.5, 150}, {false, true, 0.5, 117},
    };
    for (const MapCase& C : Cases) {
        TChartAxis* A = C.Horizontal ? Chart->GetBottomAxis() : Chart->GetLeftAxis();
        if (!C.Horizontal) A->SetStartPosition(50);
        // The same two axes carry over from row to row, so the inversion is set again on every
        // row.
        A->SetInverted(C.Inverted);
        Fix(A, 0, 3);
        EXPECT_EQ(A->CalcPosValue(C.Value), C.Pixel)
            << C.Horizontal << " " << C.Inverted << " " << C.Value;
        // The X and Y forms must give the same pixel as CalcPosValue for an axis of their own
        // orientation.
        const Integer Back = C.Horizontal ? A->CalcXPosValue(C.Value) : A->CalcYPosValue(C.Value);
        EXPECT_EQ(Back, C.Pixel);
    }
}

TEST_F(AxisScale, PixelToValue) {
    TChartAxis* A = Chart->GetBottomAxis();
    Fix(A, 0, 3);
    // Pixel 50 is half of the span 0..3. Inverted, pixel 0 becomes the maximum.
    EXPECT_DOUBLE_EQ(A->CalcPosPoint(50), 1.5);
    A->SetInverted(true);
    EXPECT_DOUBLE_EQ(A->CalcPosPoint(0), 3);
    TChartAxis* L = Chart->GetLeftAxis();
    // The left axis here has no StartPosition, so 0..200 covers the full 200 pixels. Pixel 0 is
    // the top, so it gives 200, and pixel 150 gives 50.
    Fix(L, 0, 200);
    EXPECT_DOUBLE_EQ(L->CalcPosPoint(0), 200);
    EXPECT_DOUBLE_EQ(L->CalcPosPoint(150), 50);
    EXPECT_EQ(L->CalcSizeValue(50), 50);
    // A negative size yields 0 pixels.
    EXPECT_EQ(L->CalcSizeValue(-5), 0);
}

// Positions follow log10: 10 on 1..1000 is one third of three decades, so 33 pixels. Pixel 50
// gives 10^1.5, which is sqrt(1000).
TEST_F(AxisScale, LogarithmicMapping) {
    TChartAxis* A = Chart->GetBottomAxis();
    A->SetMinMax(1, 1000);
    A->SetLogarithmic(true);
    Fix(A, 1, 1000);
    EXPECT_EQ(A->CalcPosValue(1), 0);
    EXPECT_EQ(A->CalcPosValue(10), 33);
    EXPECT_EQ(A->CalcPosValue(1000), 100);
    // Zero and negative values, which have no logarithm, go to the start pixel. Once the axis is
    // inverted they go to 100, the other end.
    EXPECT_EQ(A->CalcPosValue(0), 0);
    EXPECT_EQ(A->CalcPosValue(-3), 0);
    EXPECT_EQ(A->CalcPosPoint(A->StartPixel), 1);
    EXPECT_EQ(A->CalcPosPoint(A->EndPixel), 1000);
    EXPECT_NEAR(A->CalcPosPoint(50), std::sqrt(1000.0), 1e-9);
    EXPECT_EQ(A->CalcSizeValue(10), 33);
    A->SetInverted(true);
    EXPECT_EQ(A->CalcPosValue(-3), 100);
    TChartAxis* L = Chart->GetLeftAxis();
    L->SetMinMax(1, 100);
    L->SetLogarithmic(true);
    Fix(L, 1, 100);
    // On the vertical scale 1..100 over 200 pixels, 10 is half the span up from the bottom, so
    // 100. A value of 0 falls to the bottom pixel, 200.
    EXPECT_EQ(L->CalcPosValue(10), 100);
    EXPECT_EQ(L->CalcPosValue(0), 200);
    EXPECT_EQ(L->CalcPosPoint(0), 100);
}

// The depth axis spans Width3D pixels from the front, so 1 of 0..4 is 10 of 40 pixels, and 30 once
// inverted.
TEST_F(AxisScale, DepthAxisMapsFromTheFront) {
    Chart->Width3D = 40;
    TChartAxis* D = Chart->GetDepthAxis();
    Fix(D, 0, 4);
    EXPECT_EQ(D->StartPixel, 0);
    EXPECT_EQ(D->EndPixel, 40);
    EXPECT_EQ(D->CalcPosValue(1), 10);
    D->SetInverted(true);
    EXPECT_EQ(D->CalcPosValue(1), 30);
    // Inverting the depth axis also inverts the depth top axis.
    EXPECT_TRUE(Chart->GetDepthTopAxis()->GetInverted());
}

// A single point gives the left axis a zero range. Every value, even 1e300, then maps to
// CenterPixel.
TEST_F(AxisScale, ZeroRangeAndBadValuesNeverDivide) {
    AddSeries({{2, 7}});
    TChartAxis* A = Chart->GetLeftAxis();
    A->InternalCalcPositions();
    A->AdjustMaxMin();
    EXPECT_TRUE(A->RangeIsZero);
    EXPECT_EQ(A->CalcPosValue(7), A->CenterPixel);
    EXPECT_EQ(A->CalcPosValue(1e300), A->CenterPixel);
    TChartAxis* B = Chart->GetBottomAxis();
    // The span -1e300..1e300 is not taken as zero, and 0 lands midway at pixel 50.
    Fix(B, -1e300, 1e300);
    EXPECT_FALSE(B->RangeIsZero);
    EXPECT_EQ(B->CalcPosValue(0), 50);
    Fix(B, 0, 10);
    const Integer Far = B->CalcPosValue(1e300);
    EXPECT_GT(Far, 100);
    // Infinity and NaN have no expected pixel; these calls only have to return.
    B->CalcPosValue(std::numeric_limits<double>::infinity());
    B->CalcPosValue(std::numeric_limits<double>::quiet_NaN());
}

// Series B is inactive, so only A's points 1..2 and 10..30 count.
TEST_F(AxisScale, RangeFromSeries) {
    TChartSeries* A = AddSeries({{1, 10}, {2, 30}});
    TChartSeries* B = AddSeries({{-4, 20}, {5, 25}});
    B->SetActive(false);
    TChartAxis* Bottom = Chart->GetBottomAxis();
    TChartAxis* Left = Chart->GetLeftAxis();
    EXPECT_DOUBLE_EQ(Chart->MinXValue(Bottom), 1);
    EXPECT_DOUBLE_EQ(Chart->MaxXValue(Bottom), 2);
    EXPECT_DOUBLE_EQ(Chart->MinYValue(Left), 10);
    EXPECT_DOUBLE_EQ(Chart->MaxYValue(Left), 30);
    // The data range counts active series only: none is bound to the left axis now, so it
    // is 0, while the axis' own automatic range falls back to the inactive series below.
    A->SetVertAxis(aRightAxis);
    EXPECT_DOUBLE_EQ(Chart->MinYValue(Left), 0);
    EXPECT_DOUBLE_EQ(Chart->MaxYValue(Left), 0);
    EXPECT_DOUBLE_EQ(Chart->MaxYValue(Chart->GetRightAxis()), 30);
    // With both series inactive, every extreme on these axes is 0.
    A->SetActive(false);
    for (TChartAxis* Ax : {Bottom, Left})
        for (bool IsMin : {true, false}) {
            EXPECT_DOUBLE_EQ(IsMin ? Chart->MinXValue(Ax) : Chart->MaxXValue(Ax), 0);
            EXPECT_DOUBLE_EQ(IsMin ? Chart->MinYValue(Ax) : Chart->MaxYValue(Ax), 0);
        }
    A->SetActive(true);
    // An axis with no series keeps 0.
    EXPECT_DOUBLE_EQ(Chart->MaxXValue(Chart->GetTopAxis()), 0);
    // A is bound to the right axis, so no active series sits on the left axis, and the automatic
    // range takes B's Y values 20..25.
    Left->InternalCalcPositions();
    Left->AdjustMaxMin();
    EXPECT_DOUBLE_EQ(Left->GetMinimum(), 20);
    EXPECT_DOUBLE_EQ(Left->GetMaximum(), 25);
}

// With an increment of 20, MaximumRound lifts 93 to 100 while -7 stays. After MinimumRound it
// falls to -20, so the range is 120.
TEST_F(AxisScale, RoundedAutomaticExtremes) {
    AddSeries({{0, -7}, {1, 93}});
    TChartAxis* A = Chart->GetLeftAxis();
    A->SetIncrement(20);
    A->SetLabelsSeparation(0);
    A->SetMaximumRound(true);
    A->InternalCalcPositions();
    A->AdjustMaxMin();
    EXPECT_DOUBLE_EQ(A->ScaleMaximum, 100);
    EXPECT_DOUBLE_EQ(A->ScaleMinimum, -7);
    A->SetMinimumRound(true);
    A->AdjustMaxMin();
    EXPECT_DOUBLE_EQ(A->ScaleMinimum, -20);
    EXPECT_DOUBLE_EQ(A->ScaleRange, 120);
}

TEST_F(AxisScale, ScrollStopsAtTheData) {
    AddSeries({{0, 0}, {10, 5}});
    TChartAxis* A = Chart->GetBottomAxis();
    A->SetMinMax(0, 10);
    // Scrolling is checked against the data 0..10. Moving forward by 1 would pass the data
    // maximum, and moving back by 2 would pass 0, so both are refused.
    A->Scroll(1, true);
    EXPECT_DOUBLE_EQ(A->GetMaximum(), 10);
    A->Scroll(-2, true);
    EXPECT_DOUBLE_EQ(A->GetMaximum(), 10);
    // Unchecked, the range shifts freely to 2..12. The checked shift back by 1 to 1..11 is
    // accepted.
    A->Scroll(2, false);
    EXPECT_DOUBLE_EQ(A->GetMinimum(), 2);
    EXPECT_DOUBLE_EQ(A->GetMaximum(), 12);
    A->Scroll(-1, true);
    EXPECT_DOUBLE_EQ(A->GetMinimum(), 1);
}

// 80 units over the 80 pixels between two 10-pixel margins is 1 unit per pixel, so each margin
// adds 10 units: -10..90. The pixel span stays 0..100.
TEST_F(AxisScale, MarginsWidenTheScale) {
    TChartAxis* A = Chart->GetBottomAxis();
    Fix(A, 0, 80);
    A->AdjustMaxMinRect(TRect{10, 0, 10, 0});
    EXPECT_DOUBLE_EQ(A->ScaleMinimum, -10);
    EXPECT_DOUBLE_EQ(A->ScaleMaximum, 90);
    EXPECT_EQ(A->StartPixel, 0);
    EXPECT_EQ(A->EndPixel, 100);
    // Margins larger than the axis leave the scale as it was.
    Fix(A, 0, 80);
    // Margins of 120 pixels in total exceed the 100-pixel axis.
    A->AdjustMaxMinRect(TRect{60, 0, 60, 0});
    EXPECT_DOUBLE_EQ(A->ScaleMinimum, 0);
    EXPECT_DOUBLE_EQ(A->ScaleMaximum, 80);
}

// One row gives the point count, points per page, the last-page setting, the page to show, the
// expected page count and the expected X extremes.
struct PageCase {
    int Points;
    int PerPage;
    bool ScaleLastPage;
    int Page;
    int Pages;
    double Min;
    double Max;
};

// With 25 points at 10 per page there are 3 pages, and page 3 holds indices 20..24, so X 40..48.
// Without scaling the last page, its 8-unit span is stretched to a full page: 8 * 10 / 5 = 16, so
// 40..56.
TEST_F(AxisScale, PagingRanges) {
    // X values 0, 2, 4, ...
    const PageCase Cases[] = {
        {25, 10, true, 3, 3, 40, 48},  {25, 10, false, 3, 3, 40, 40 + 10 * 8.0 / 5},
        {30, 10, true, 3, 3, 40, 58},  {25, 10, true, 1, 3, 0, 18},
        {21, 10, false, 3, 3, 40, 50}, {0, 10, true, 1, 1, 0, 0},
    };
    for (const PageCase& C : Cases) {
        // Series are freed between rows so each row sees only its own points.
        Chart->FreeAllSeries();
        auto* S = new TChartSeries(Chart.get());
        S->SetParentChart(Chart.get());
        for (int I = 0; I < C.Points; ++I) S->AddXY(2.0 * I, I);
        Chart->GetPages()->SetScaleLastPage(C.ScaleLastPage);
        Chart->SetMaxPointsPerPage(C.PerPage);
        Chart->SetPage(C.Page);
        EXPECT_EQ(Chart->NumPages(), C.Pages) << C.Points;
        EXPECT_EQ(Chart->GetPage(), C.Page) << C.Points;
        EXPECT_DOUBLE_EQ(Chart->MinXValue(Chart->GetBottomAxis()), C.Min) << C.Points;
        EXPECT_DOUBLE_EQ(Chart->MaxXValue(Chart->GetBottomAxis()), C.Max) << C.Points;
    }
}

// 25 points at 5 per page make 5 pages. Current is clamped to 5, and NextPage on the last page
// stays there.
TEST_F(AxisScale, PageSettings) {
    auto* S = new TChartSeries(Chart.get());
    S->SetParentChart(Chart.get());
    for (int I = 0; I < 25; ++I) S->AddXY(I, I * I);
    TChartPage* P = Chart->GetPages();
    EXPECT_THROW(P->SetPointsPerPage(-1), ChartException);
    P->SetPointsPerPage(5);
    P->SetCurrent(9);
    EXPECT_EQ(P->GetCurrent(), 5);
    P->NextPage();
    EXPECT_EQ(P->GetCurrent(), 5);
    // At 10 per page there are only 3 pages, so current drops to 3, and PreviousPage moves to page
    // 2, which starts at index 10.
    P->SetPointsPerPage(10);
    EXPECT_EQ(P->GetCurrent(), 3);
    P->PreviousPage();
    EXPECT_EQ(P->FirstValueIndex(), 10);
    // AutoScale: the vertical range of the second page only.
    P->SetAutoScale(true);
    EXPECT_DOUBLE_EQ(Chart->MinYValue(Chart->GetLeftAxis()), 100);
    EXPECT_DOUBLE_EQ(Chart->MaxYValue(Chart->GetLeftAxis()), 361);
    // Zero points per page leaves a single page.
    P->SetPointsPerPage(0);
    EXPECT_EQ(P->Count(), 1);
    EXPECT_EQ(P->GetCurrent(), 1);
    int Changes = 0;
    Chart->OnPageChange = [&](TObject*) { ++Changes; };
    P->SetPointsPerPage(10);
    P->NextPage();
    // Across SetPointsPerPage and NextPage together, exactly one page-change event is counted.
    EXPECT_EQ(Changes, 1);
}

TEST_F(AxisScale, DepthAxisRangeOverSeriesTitles) {
    AddSeries({{0, 1}});
    AddSeries({{0, 2}});
    // The z orders as the drawing pass gives them.
    Chart->HighestZOrder = -1;
    for (Integer I = 0; I < Chart->SeriesCount(); ++I)
        Chart->GetSeries(I)->CalcZOrder();
    TChartAxis* D = Chart->GetDepthAxis();
    // With the two series at orders 0 and 1, the depth range reaches half a unit past each end:
    // -0.5..1.5.
    EXPECT_DOUBLE_EQ(Chart->InternalMinMax(D, true, false), -0.5);
    EXPECT_DOUBLE_EQ(Chart->InternalMinMax(D, false, false), 1.5);
}

} // namespace
