// The records bar series and the clock pie: adding bars and slices, the largest value of
// the bars for each MultiBar kind, and the game's in-place writes into the value lists.
#include "chart/series/Series.h"
#include "tests/chart/ChartTestSupport.h"

#include <memory>
#include <optional>

namespace {

// Each test gets a new TCountingChart, made after ChartTexts::SetUp and reset before
// ChartTexts::TearDown, the reverse of the order they were set up in.
class BarAndPie : public ChartTexts {
protected:
    void SetUp() override {
        ChartTexts::SetUp();
        Chart = std::make_unique<TCountingChart>(nullptr);
    }
    void TearDown() override {
        Chart.reset();
        ChartTexts::TearDown();
    }
    // A new bar series joins the chart and takes MultiBar from the bar series already there;
    // a kind given here is set on all of them.
    TBarSeries* NewBars(std::initializer_list<double> Values,
                        std::optional<TMultiBar> Kind = std::nullopt) {
        // The series joins the chart before SetMultiBar, so a kind given here reaches the bar
        // series already there. The values come last, so they are added under the final kind.
        auto* B = new TBarSeries(nullptr);
        Chart->AddSeries(B);
        if (Kind) B->SetMultiBar(*Kind);
        for (double V : Values)
            B->AddBar(V, "", clDefault);
        return B;
    }
    std::unique_ptr<TCountingChart> Chart;
};

TEST_F(BarAndPie, BarSeriesDefaults) {
    TBarSeries B(nullptr);
    EXPECT_EQ(B.YValues()->Name(), "Bar");
    EXPECT_EQ(B.GetMultiBar(), mbSide);
    EXPECT_TRUE(B.GetUseYOrigin());
    EXPECT_EQ(B.GetYOrigin(), 0);
    EXPECT_EQ(B.GetBarWidthPercent(), 70);
    EXPECT_TRUE(B.GetMarks()->Visible());
    EXPECT_EQ(B.GetMarks()->GetArrowLength(), 20);
    // The arrow length of 20 and the grey shadow below are defaults; the Is...Stored checks expect
    // them not to count as stored values.
    EXPECT_FALSE(B.GetMarks()->IsArrowLengthStored());
    EXPECT_FALSE(B.GetGradient()->Visible());
    EXPECT_EQ(B.GetGradient()->GetDirection(), gdTopBottom);
    EXPECT_EQ(B.GetShadow()->GetColor(), clGray);
    EXPECT_FALSE(B.GetShadow()->IsColorStored());
}

TEST_F(BarAndPie, AddBarAppendsWithLabelAndAutomaticColour) {
    TBarSeries* B = NewBars({});
    // AddBar returns the new point's index. The x value of a point is that index, so the second
    // bar has x value 1.
    EXPECT_EQ(B->AddBar(30, "ABC", clDefault), 0);
    EXPECT_EQ(B->AddBar(10, "XYZ", clDefault), 1);
    EXPECT_EQ(B->GetXLabel(1), "XYZ");
    EXPECT_EQ(B->GetxValue(1), 1);
    // A clDefault colour keeps no per-point colour. Once ColorEachPoint is on, point 1 shows the
    // chart's default colour 1.
    EXPECT_FALSE(B->HasPointColors());
    B->SetColorEachPoint(true);
    EXPECT_EQ(B->GetValueColor(1), Chart->GetDefaultColor(1));
}

// One row of MaxYValueByMultiBarKind; Name is printed when the row fails.
struct MaxCase {
    const char* Name;
    TMultiBar Kind;
    std::initializer_list<double> Values;
    double Expected;
};

TEST_F(BarAndPie, MaxYValueByMultiBarKind) {
    // With the origin at 0, all-negative side bars give 0, not -3. Self stack sums only the
    // positive side: 3 + 4 = 7, and the -1 is left out. Stacked 100 tops at 100, or at 0 when the
    // total is negative.
    const MaxCase Cases[] = {
        {"side, positive values", mbSide, {3, 9, 4}, 9},
        {"side, all negative: the origin", mbSide, {-3, -9}, 0},
        {"none", mbNone, {2, 5}, 5},
        {"self stack sums the same side", mbSelfStack, {3, -1, 4}, 7},
        {"stacked 100", mbStacked100, {3, 4}, 100},
        {"stacked 100, negative total", mbStacked100, {-3, -4}, 0},
    };
    for (const auto& C : Cases) {
        // Freeing the series of the previous row keeps the new series alone, so it cannot take
        // MultiBar from an older one.
        Chart->FreeAllSeries();
        TBarSeries* B = NewBars(C.Values, C.Kind);
        EXPECT_EQ(B->MaxYValue(), C.Expected) << C.Name;
    }
}

TEST_F(BarAndPie, StackedSeriesStackTheirValues) {
    // Only A is given mbStacked; B and C pick it up as they join. B's -2 does not count under C: C
    // starts at 5 and tops out at 5 + 3 = 8.
    TBarSeries* A = NewBars({5}, mbStacked);
    TBarSeries* B = NewBars({-2});
    TBarSeries* C = NewBars({3});
    EXPECT_EQ(C->GetMultiBar(), mbStacked) << "bar series of one chart share MultiBar";
    EXPECT_EQ(A->PointOrigin(0, false), 0);
    EXPECT_EQ(B->PointOrigin(0, false), 0);
    EXPECT_EQ(C->PointOrigin(0, false), 5);
    EXPECT_EQ(C->PointOrigin(0, true), 10);
    EXPECT_EQ(C->MaxYValue(), 8);
    EXPECT_EQ(B->MinYValue(), -2);
}

// StackGroups may be shorter than Series; the series past its end keep their default group.
// OrderPos holds one expected position per series.
struct LayoutCase {
    const char* Name;
    TMultiBar Kind;
    std::vector<std::vector<double>> Series;
    std::vector<Integer> StackGroups;
    Integer MaxBarPoints, NumBars;
    std::vector<Integer> OrderPos;
};

// The counters the bar layout starts from, taken before each drawing of the chart.
TEST_F(BarAndPie, LayoutCountersBeforeDrawing) {
    const std::vector<double> Seven(7, 1.0);
    // One series of 7 points expects MaxBarPoints 8, while 5 and 6 points side by side expect 6.
    // Groups 0, 1, 0 give two bars, and series 0 and 2 share position 1.
    const LayoutCase Cases[] = {
        {"one series of seven points", mbSide, {Seven}, {}, 8, 1, {1}},
        {"side by side, 5 and 6 points",
         mbSide,
         {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, 6}},
         {},
         6,
         2,
         {1, 2}},
        {"stacked in groups 0, 1, 0", mbStacked, {{1}, {2}, {3}}, {0, 1, 0}, 2, 2, {1, 2, 1}},
        {"self stack", mbSelfStack, {{1, 2}, {3}}, {}, 2, 2, {1, 2}},
    };
    for (const auto& C : Cases) {
        Chart->FreeAllSeries();
        std::vector<TBarSeries*> Bars;
        for (size_t I = 0; I < C.Series.size(); ++I) {
            TBarSeries* B = NewBars({}, C.Kind);
            for (double V : C.Series[I])
                B->AddBar(V, "", clDefault);
            if (I < C.StackGroups.size()) B->SetStackGroup(C.StackGroups[I]);
            Bars.push_back(B);
        }
        // Every series is built before any DoBeforeDrawChart, so each one counts against the full
        // set of bar series.
        for (TBarSeries* B : Bars)
            B->DoBeforeDrawChart();
        for (size_t I = 0; I < Bars.size(); ++I) {
            EXPECT_EQ(Bars[I]->MaxBarPoints(), C.MaxBarPoints) << C.Name;
            EXPECT_EQ(Bars[I]->NumBars(), C.NumBars) << C.Name;
            EXPECT_EQ(Bars[I]->OrderPos(), C.OrderPos[I]) << C.Name << " series " << I;
        }
    }
}

// The game's path: the player's bar is written in place and the statistics marked stale.
TEST_F(BarAndPie, InPlaceWriteAndStaleStatistics) {
    TBarSeries* B = NewBars({10, 20, 30, 40, 50, 60, 0});
    EXPECT_EQ(B->MaxYValue(), 60);
    // Resetting the counter lets the check below count only the calls that follow.
    Chart->Invalidations = 0;
    // Writing through Value.at goes round AddBar, so the cached maximum stays 60 until Modified is
    // set.
    B->YValues()->Value.at(6) = 75;
    EXPECT_EQ(B->MaxYValue(), 60) << "the write itself does not recompute";
    B->YValues()->Modified = true;
    EXPECT_EQ(B->MaxYValue(), 75);
    EXPECT_EQ(Chart->Invalidations, 0) << "in-place writes notify nobody";
    // The range 61..75 takes in only index 6 (75); index 5 (60) stays clDefault. Unlike the
    // in-place write, this call does invalidate the chart.
    B->ColorRange(B->YValues(), 61, B->MaxYValue(), clPurple);
    EXPECT_EQ(B->InternalColor(6), clPurple);
    EXPECT_EQ(B->InternalColor(5), clDefault);
    EXPECT_GE(Chart->Invalidations, 1);
    // An empty series has a MaxYValue of 0.
    B->Clear();
    EXPECT_EQ(B->MaxYValue(), 0);
}

TEST_F(BarAndPie, PieHoldsTheClockSlices) {
    auto* P = new TPieSeries(nullptr);
    Chart->AddSeries(P);
    EXPECT_EQ(P->YValues()->Name(), "Pie");
    EXPECT_EQ(P->XValues()->Name(), "");
    // ColorEachPoint is on by default here, so slices 0 and 1 take the chart's default colours 0
    // and 1.
    EXPECT_TRUE(P->GetColorEachPoint());
    EXPECT_EQ(P->GetCircleGradient()->GetDirection(), gdRadial);
    EXPECT_EQ(P->GetShadow()->GetColor(), 0xA0A0A0);
    EXPECT_TRUE(P->GetShadow()->Visible());
    EXPECT_FALSE(P->GetEmboss()->Visible());

    EXPECT_EQ(P->AddY(1.0, "", clDefault), 0);
    EXPECT_EQ(P->AddY(59.0, "", clDefault), 1);
    EXPECT_EQ(P->Count(), 2);
    EXPECT_EQ(P->YValues()->Total(), 60);
    EXPECT_EQ(P->GetValueColor(0), Chart->GetDefaultColor(0));
    EXPECT_EQ(P->GetValueColor(1), Chart->GetDefaultColor(1));

    // Each second the game writes both slices in place.
    P->GetPieValues()->Value.at(0) = 45;
    P->GetPieValues()->Value.at(1) = 15;
    P->YValues()->Modified = true;
    EXPECT_EQ(P->GetyValue(0), 45);
    EXPECT_EQ(P->YValues()->Total(), 60);
    // Past the slices the storage is spare room: the checked read refuses it.
    EXPECT_THROW(P->GetPieValues()->GetValue(2), EListError);
}

TEST_F(BarAndPie, RotationAngleIsKeptModulo360) {
    TPieSeries P(nullptr);
    // 725 = 2 * 360 + 5, so 725 is kept as 5. -30 stays negative instead of turning into 330,
    // which makes the radians negative.
    P.SetRotationAngle(725);
    EXPECT_EQ(P.GetRotationAngle(), 5);
    P.SetRotationAngle(-30);
    EXPECT_EQ(P.GetRotationAngle(), -30);
    EXPECT_LT(P.RotationRadians(), 0);
    EXPECT_EQ(P.GetOtherSlice()->GetText(), "Other");
}

TEST_F(BarAndPie, CustomRadiusIsSharedWhileUnique) {
    auto* A = new TPieSeries(nullptr);
    auto* B = new TPieSeries(nullptr);
    Chart->AddSeries(A);
    Chart->AddSeries(B);
    // While UniqueCustomRadius is on, A's radius reaches B. Once A turns it off, A's 20 leaves B
    // at 50.
    A->SetCustomXRadius(50);
    EXPECT_EQ(B->GetCustomXRadius(), 50);
    A->SetUniqueCustomRadius(false);
    A->SetCustomXRadius(20);
    EXPECT_EQ(B->GetCustomXRadius(), 50);
}

} // namespace
