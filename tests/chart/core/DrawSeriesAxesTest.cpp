// A series on its chart's axes: which axes it uses, mapping values to pixels and back, mouse
// enter and leave, sample values and the gallery sample.
#include "tests/chart/ChartTestSupport.h"

#include <memory>

namespace {

// Fixture giving each test a fresh chart and one series. The series is created with the chart as
// its owner and is bound to it; the fixture itself never deletes the series.
class SeriesAxes : public ChartTexts {
protected:
    void SetUp() override {
        ChartTexts::SetUp();
        Chart = std::make_unique<TChart>(nullptr);
        S = new TChartSeries(Chart.get());
        // Binding to a parent chart is what gives the series axes in use. With no parent chart,
        // HorizAxisInUse returns null, as BindingFollowsTheSettings checks.
        S->SetParentChart(Chart.get());
    }
    void TearDown() override {
        // The chart is released before the base fixture's TearDown runs.
        Chart.reset();
        ChartTexts::TearDown();
    }
    std::unique_ptr<TChart> Chart;
    // Not owned by the fixture; only the chart is reset in TearDown.
    TChartSeries* S = nullptr;
};

// A new series uses the bottom and left axes. The horizontal and vertical settings then choose
// which standard axis is in use, and a custom axis switches the horizontal setting to
// aCustomHorizAxis. Detaching from the chart leaves no axis in use, and rebinding brings the
// standard one back.
TEST_F(SeriesAxes, BindingFollowsTheSettings) {
    EXPECT_EQ(S->HorizAxisInUse(), Chart->BottomAxis());
    EXPECT_EQ(S->VertAxisInUse(), Chart->LeftAxis());
    S->SetHorizAxis(aTopAxis);
    S->SetVertAxis(aRightAxis);
    EXPECT_EQ(S->HorizAxisInUse(), Chart->TopAxis());
    EXPECT_EQ(S->VertAxisInUse(), Chart->RightAxis());
    // The custom axis is created with the chart's custom axes collection as its owner.
    auto* Custom = new TChartAxis(Chart->GetCustomAxes());
    S->SetCustomHorizAxis(Custom);
    EXPECT_EQ(S->GetHorizAxis(), aCustomHorizAxis);
    EXPECT_EQ(S->HorizAxisInUse(), Custom);
    S->SetHorizAxis(aBottomAxis);
    EXPECT_EQ(S->CustomHorizAxis, nullptr) << "leaving the custom side forgets the axis";
    // A null custom axis does not move the side back to the custom setting; it stays at
    // aBottomAxis.
    S->SetCustomHorizAxis(nullptr);
    EXPECT_EQ(S->GetHorizAxis(), aBottomAxis);
    S->SetParentChart(nullptr);
    EXPECT_EQ(S->HorizAxisInUse(), nullptr);
    S->SetParentChart(Chart.get());
    EXPECT_EQ(S->HorizAxisInUse(), Chart->BottomAxis());
}

TEST_F(SeriesAxes, AssociationWithAxes) {
    struct Case {
        TVertAxis Vert;
        bool Left, Right;
    };
    // aBothVertAxis ties the series to both vertical axes; each single setting ties it to just
    // one.
    for (const Case& C : {Case{aLeftAxis, true, false}, Case{aRightAxis, false, true},
                          Case{aBothVertAxis, true, true}}) {
        S->SetVertAxis(C.Vert);
        EXPECT_EQ(S->AssociatedToAxis(Chart->LeftAxis()), C.Left) << C.Vert;
        EXPECT_EQ(S->AssociatedToAxis(Chart->RightAxis()), C.Right) << C.Vert;
    }
    EXPECT_TRUE(S->AssociatedToAxis(Chart->GetDepthAxis())) << "every series meets the depth";
    // The horizontal axis in use maps to XValues and the vertical one to YValues. TopAxis is not
    // in use here, so it has no value list.
    EXPECT_EQ(S->ValueListOfAxis(Chart->BottomAxis()), S->XValues());
    EXPECT_EQ(S->ValueListOfAxis(Chart->LeftAxis()), S->YValues());
    EXPECT_EQ(S->ValueListOfAxis(Chart->TopAxis()), nullptr);
}

TEST_F(SeriesAxes, ValuesMapToPixelsAndBack) {
    S->AddXY(0, 0);
    S->AddXY(10, 100);
    Chart->ChartRect = TRect{100, 50, 300, 250};
    Chart->ReCalcWidthHeight();
    for (TChartAxis* A : {Chart->BottomAxis(), Chart->LeftAxis()}) {
        A->SetMinMax(0, A == Chart->BottomAxis() ? 10 : 100);
        // Both calls run per axis so its pixel positions follow the chart rect set above before
        // any mapping is tested.
        A->InternalCalcPositions();
        A->AdjustMaxMin();
    }
    // CalcXPos and CalcYPos take a point index. Point 0 has X 0, which maps to the left edge 100;
    // point 1 has X 10, which maps to the right edge 300.
    EXPECT_EQ(S->CalcXPos(0), 100);
    EXPECT_EQ(S->CalcXPos(1), 300);
    // Pixel Y grows downward, so point 1's Y of 100, the axis maximum, maps to the top edge 50.
    // Point 0's Y of 0 maps to the bottom edge 250.
    EXPECT_EQ(S->CalcYPos(1), 50) << "the top for the highest value";
    EXPECT_EQ(S->CalcYPos(0), 250);
    // The value 50 lands on the left axis: 250 − 50·2 = 150.
    EXPECT_EQ(S->CalcPosValue(50), 150);
    // Pixel 200 is halfway along 100..300, so it maps to the middle of 0..10, which is 5.
    EXPECT_DOUBLE_EQ(S->XScreenToValue(200), 5);
    // A width of 5 units at 20 px per unit is 100 pixels.
    EXPECT_EQ(S->CalcXSizeValue(5), 100);
    Integer X = 0, Y = 0;
    S->CalcSelectionPos(1, X, Y);
    EXPECT_EQ(X, 300);
    // Point 1 lies exactly on the rect's top-right corner, (300, 50).
    EXPECT_TRUE(S->IsPointInChartRect(1)) << "edges included";
    // X 11 is beyond the fixed axis maximum of 10: 100 + 11·20 = 320, which is right of 300.
    S->AddXY(11, 50);
    EXPECT_FALSE(S->IsPointInChartRect(2));
}

// A series whose points are hit left of x = 50.
class THitSeries : public TChartSeries {
public:
    explicit THitSeries(TComponent* AOwner) : TChartSeries(AOwner) {}
    // Counts each hit test so the test can tell whether CheckMouse asked at all. X below 50 hits
    // point 0, and -1 means no point was hit.
    Integer Clicked(Integer X, Integer Y) override {
        ++Tests;
        (void)Y;
        return X < 50 ? 0 : -1;
    }
    int Tests = 0;
};

TEST_F(SeriesAxes, MouseEntersAndLeavesOnce) {
    auto* H = new THitSeries(Chart.get());
    H->SetParentChart(Chart.get());
    EXPECT_FALSE(H->CheckMouse(10, 10));
    EXPECT_EQ(H->Tests, 0) << "no cursor and no events: no hit test";
    int Enter = 0, Leave = 0;
    H->OnMouseEnter = [&](TObject*) { ++Enter; };
    H->OnMouseLeave = [&](TObject*) { ++Leave; };
    // The moves run miss, hit (enter), hit (no new event), miss (leave), miss. This yields exactly
    // one enter and one leave.
    for (Integer X : {100, 10, 20, 100, 200})
        H->CheckMouse(X, 10);
    EXPECT_EQ(Enter, 1);
    EXPECT_EQ(Leave, 1);
    // The chart-level check reports a hit when one of its series is hit at that position.
    EXPECT_TRUE(Chart->CheckMouseSeries(10, 10));
    EXPECT_FALSE(Chart->CheckMouseSeries(99, 10));
    int Clicks = 0, Doubles = 0;
    H->OnClick = [&](TChartSeries*, Integer, TMouseButton, TShiftState, Integer, Integer) {
        ++Clicks;
    };
    H->OnDblClick = [&](TChartSeries*, Integer, TMouseButton, TShiftState, Integer, Integer) {
        ++Doubles;
    };
    EXPECT_TRUE(H->RaiseClicked());
    // A plain press reaches OnClick only, and a press carrying ssDouble reaches OnDblClick only,
    // so each counter ends at 1.
    H->MouseDown(0, false, mbLeft, TShiftState(), 1, 1);
    H->MouseDown(0, false, mbLeft, TShiftState{ssDouble}, 1, 1);
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(Doubles, 1);
}

TEST_F(SeriesAxes, SampleValues) {
    // A count of 0 asks for the default amount, 25 points, and marks the data as not manual.
    S->FillSampleValues(0);
    EXPECT_EQ(S->Count(), 25);
    EXPECT_FALSE(S->ManualData);
    EXPECT_THROW(S->FillSampleValues(-1), ChartException);
    EXPECT_EQ(S->Count(), 25) << "a refused count changes nothing";
    S->Clear();
    // X values are the point indexes 0..4.
    S->AddSampleValues(5, false);
    ASSERT_EQ(S->Count(), 5);
    for (Integer I = 0; I < 5; ++I) {
        EXPECT_DOUBLE_EQ(S->GetxValue(I), I);
        EXPECT_GE(S->GetyValue(I), 0) << "the random walk stays positive";
    }
    const TSeriesRandomBounds B = S->RandomBounds(5);
    EXPECT_DOUBLE_EQ(B.StepX, 1) << "the chart's X range over 5 points";
    EXPECT_FALSE(S->CanAddRandomPoints()) << "empty series stay empty at run time";
    // ZelRandomAtRunTime is a global flag, so it is reset at the end to keep later tests on the
    // default.
    ZelRandomAtRunTime = true;
    EXPECT_TRUE(S->CanAddRandomPoints());
    ZelRandomAtRunTime = false;
}

TEST_F(SeriesAxes, GallerySample) {
    // The gallery sample adds 4 points, hides the marks, draws every second mark and colours each
    // point. When not enabled, the series colour is silver.
    S->PrepareForGallery(false);
    EXPECT_EQ(S->Count(), 4);
    EXPECT_FALSE(S->GetMarks()->GetVisible());
    EXPECT_EQ(S->GetMarks()->GetDrawEvery(), 2);
    EXPECT_TRUE(S->GetColorEachPoint());
    EXPECT_EQ(S->GetSeriesColor(), clSilver);
    // When enabled, the series takes the chart's gallery default colour instead.
    S->PrepareForGallery(true);
    EXPECT_EQ(S->GetSeriesColor(), Chart->GetDefaultColor(clZelGallery1));
    std::vector<String> Names;
    // The callback receives each sub-gallery name in turn; a plain series offers only "Normal".
    S->CreateSubGallery([&](const String& N) { Names.push_back(N); });
    EXPECT_EQ(Names, std::vector<String>{"Normal"});
}

TEST_F(SeriesAxes, CircularSourcesAreRefused) {
    auto* A = new TChartSeries(Chart.get());
    auto* B = new TChartSeries(Chart.get());
    B->SetDataSource(A); // B takes its points from A
    // CheckOtherSeries(A, B) refuses when B already draws its points from A. The reverse order and
    // a null second series pass.
    EXPECT_THROW(Chart->CheckOtherSeries(A, B), ChartException);
    EXPECT_NO_THROW(Chart->CheckOtherSeries(B, A));
    EXPECT_NO_THROW(Chart->CheckOtherSeries(A, nullptr));
    auto* C = new TChartSeries(Chart.get());
    C->SetDataSource(B); // C from B from A
    EXPECT_THROW(Chart->CheckOtherSeries(A, C), ChartException) << "further up the chain";
}

} // namespace
