// Layout of bar series along the category axis: the slot counters, bar size and margins,
// the offset and depth share, the value-axis range of vertical and horizontal bars, and the
// drawing order of self-stacked points and stacked series.
#include "chart/series/Series.h"
#include "tests/chart/ChartTestSupport.h"

#include <memory>
#include <tuple>
#include <vector>

namespace {

class BarLayout : public ChartTexts {
protected:
    void SetUp() override {
        ChartTexts::SetUp();
        Chart = std::make_unique<TCountingChart>(nullptr);
    }
    void TearDown() override {
        Chart.reset();
        ChartTexts::TearDown();
    }
    template <class T = TBarSeries>
    T* NewBars(std::initializer_list<double> Values, TMultiBar Kind = mbSide) {
        auto* B = new T(nullptr);
        Chart->AddSeries(B);
        B->SetMultiBar(Kind);
        for (double V : Values)
            B->AddBar(V, "", clDefault);
        return B;
    }
    void BeforeDraw() {
        for (Integer I = 0; I < Chart->SeriesCount(); ++I)
            Chart->GetSeries(I)->DoBeforeDrawChart();
    }
    std::unique_ptr<TCountingChart> Chart;
};

TEST_F(BarLayout, SevenRecordsOnA400PixelAxis) {
    TBarSeries* B = NewBars({1, 2, 3, 4, 5, 6, 7});
    BeforeDraw();
    EXPECT_EQ(B->MaxBarPoints(), 8);
    EXPECT_EQ(B->NumBars(), 1);
    EXPECT_EQ(B->OrderPos(), 1);
    B->CalcBarSize(400, 0, 6);
    // 400 div 8 = 50; 70 % of it is 35, made even.
    EXPECT_EQ(B->BarSize(), 36);
    EXPECT_EQ(B->BarMargin(), 36);
    B->SetSideMargins(false);
    EXPECT_EQ(B->BarMargin(), 18);
}

TEST_F(BarLayout, BarSizeCases) {
    struct Case {
        const char* Name;
        TMultiBar Kind;
        Integer Series;  // series of 4 points each
        Integer Percent;
        Integer Custom;
        bool AutoSize;
        Integer Length;
        Integer Expected;
    };
    const Case Cases[] = {
        // 4 points + side margin = 5 slots of 20 pixels.
        {"one slot share", mbSide, 1, 70, 0, false, 100, 14},
        {"two side by side share a slot", mbSide, 2, 70, 0, false, 100, 8},
        {"stacked share one slot", mbStacked, 2, 100, 0, false, 100, 20},
        {"self stack uses 80 % of the slot", mbSelfStack, 2, 100, 0, false, 100, 40},
        {"fixed size stays odd", mbSide, 1, 70, 13, false, 100, 13},
        {"automatic size from the axis range", mbNone, 1, 50, 0, true, 100, 10},
        {"width 0 %", mbSide, 1, 0, 0, false, 100, 0},
        {"no pixels", mbSide, 1, 70, 0, false, 0, 0},
        {"thousands of bars in few pixels", mbSide, 1, 70, 0, false, 3, 0},
    };
    for (const Case& C : Cases) {
        Chart->FreeAllSeries();
        TBarSeries* B = nullptr;
        for (Integer I = 0; I < C.Series; ++I) {
            B = NewBars({1, 2, 3, 4}, C.Kind);
            B->SetStackGroup(0);
        }
        B->SetBarWidthPercent(C.Percent);
        B->SetCustomBarSize(C.Custom);
        B->SetAutoBarSize(C.AutoSize);
        BeforeDraw();
        // The automatic size divides by 2 + the axis range (3 here): 100 / 5 = 20.
        B->CalcBarSize(C.Length, 0, 3);
        EXPECT_EQ(B->BarSize(), C.Expected) << C.Name;
    }
}

TEST_F(BarLayout, DegenerateAxisGivesNoBar) {
    TBarSeries* B = NewBars({1, 2});
    B->SetAutoBarSize(true);
    BeforeDraw();
    B->CalcBarSize(100, 0, -2);  // 2 + range = 0
    EXPECT_EQ(B->BarSize(), 0);
    B->CalcBarSize(100, 0, 1e300);
    EXPECT_EQ(B->BarSize(), 0);
}

TEST_F(BarLayout, SlotCountersAcrossSeriesAndGroups) {
    // Two series of 5 and 6 points side by side: 6 slots from the first, kept by the second.
    TBarSeries* A = NewBars({1, 2, 3, 4, 5});
    TBarSeries* B = NewBars({1, 2, 3, 4, 5, 6});
    BeforeDraw();
    EXPECT_EQ(A->MaxBarPoints(), 6);
    EXPECT_EQ(B->MaxBarPoints(), 6);
    EXPECT_EQ(A->NumBars(), 2);
    EXPECT_EQ(A->OrderPos(), 1);
    EXPECT_EQ(B->OrderPos(), 2);
    EXPECT_EQ(B->PreviousCount(), 5);

    // Stacked groups 0, 1, 0: two stacks, the third series in the first.
    Chart->FreeAllSeries();
    TBarSeries* S[3];
    const Integer Groups[3] = {0, 1, 0};
    for (Integer I = 0; I < 3; ++I) {
        S[I] = NewBars({1, 2}, mbStacked);
        S[I]->SetStackGroup(Groups[I]);
    }
    BeforeDraw();
    EXPECT_EQ(S[2]->NumBars(), 2);
    EXPECT_EQ(S[1]->OrderPos(), 2);
    EXPECT_EQ(S[2]->OrderPos(), 1);
}

TEST_F(BarLayout, OffsetAndDepthShare) {
    TBarSeries* B = NewBars({1});
    B->SetCustomBarSize(20);
    BeforeDraw();
    B->CalcBarSize(100, 0, 0);
    EXPECT_EQ(B->ApplyBarOffset(50), 50);
    B->SetOffsetPercent(25);
    EXPECT_EQ(B->ApplyBarOffset(50), 55);
    B->SetOffsetPercent(-50);
    EXPECT_EQ(B->ApplyBarOffset(50), 40);

    for (auto [Percent, Start, End] : std::vector<std::tuple<Integer, Integer, Integer>>{
             {100, 0, 40}, {0, 0, 40}, {50, 10, 30}}) {
        B->SetDepthPercent(Percent);
        Integer Z0 = 0, Z1 = 40;
        B->ApplyDepthPercent(Z0, Z1);
        EXPECT_EQ(Z0, Start) << Percent;
        EXPECT_EQ(Z1, End) << Percent;
    }
}

// The category extremes of horizontal bars follow the same rules as the vertical bars' X
// extremes: side-all bars continue after the earlier series, a self stack stands at its
// series index.
TEST_F(BarLayout, HorizontalBarCategoryRange) {
    auto* A = NewBars<THorizBarSeries>({4, 5, 6}, mbSideAll);
    auto* B = NewBars<THorizBarSeries>({1, 2, 3}, mbSideAll);
    BeforeDraw();
    EXPECT_EQ(B->MinYValue(), 0);
    EXPECT_EQ(B->MaxYValue(), 5);
    EXPECT_EQ(A->MaxYValue(), 2);

    A->SetMultiBar(mbSelfStack);
    BeforeDraw();
    EXPECT_EQ(B->MinYValue(), 1);
    EXPECT_EQ(B->MaxYValue(), 1);
    EXPECT_EQ(A->MinYValue(), 0);
    // The value range lies on the horizontal axis: 4 + 5 + 6.
    EXPECT_EQ(A->MaxXValue(), 15);
    EXPECT_EQ(A->MinXValue(), 0);
}

TEST_F(BarLayout, ValueRangeOfEveryKindWithMixedSigns) {
    struct Case {
        const char* Name;
        TMultiBar Kind;
        std::vector<std::vector<double>> Series;
        double Max, Min;  // of the last series
    };
    const Case Cases[] = {
        {"side", mbSide, {{3, -2, 5}}, 5, -2},
        {"side, all positive reaches the origin", mbSide, {{3, 2}}, 3, 0},
        {"stacked sums each sign apart", mbStacked, {{5, -1}, {-2, -3}, {3, -4}}, 8, -8},
        {"self stack", mbSelfStack, {{3, -1, 4, -2}}, 7, -3},
        {"stacked 100", mbStacked100, {{1, -1}, {3, 1}}, 100, 0},
        {"stacked 100 with a negative share", mbStacked100, {{-1, 2}, {-3, 2}}, 0, -100},
    };
    for (const Case& C : Cases) {
        Chart->FreeAllSeries();
        TBarSeries* V = nullptr;
        THorizBarSeries* H = nullptr;
        for (const auto& Values : C.Series) {
            V = NewBars({}, C.Kind);
            for (double X : Values)
                V->AddBar(X, "", clDefault);
        }
        EXPECT_EQ(V->MaxYValue(), C.Max) << C.Name;
        EXPECT_EQ(V->MinYValue(), C.Min) << C.Name;
        Chart->FreeAllSeries();
        for (const auto& Values : C.Series) {
            H = NewBars<THorizBarSeries>({}, C.Kind);
            for (double X : Values)
                H->AddBar(X, "", clDefault);
        }
        EXPECT_EQ(H->MaxXValue(), C.Max) << C.Name << " (horizontal)";
        EXPECT_EQ(H->MinXValue(), C.Min) << C.Name << " (horizontal)";
    }
}

TEST_F(BarLayout, StackOrigins) {
    TBarSeries* S[3];
    const double Values[3] = {5, -2, 3};
    for (Integer I = 0; I < 3; ++I)
        S[I] = NewBars({Values[I]}, mbStacked);
    EXPECT_EQ(S[0]->PointOrigin(0, false), 0);
    EXPECT_EQ(S[1]->PointOrigin(0, false), 0);
    EXPECT_EQ(S[2]->PointOrigin(0, false), 5);
    EXPECT_EQ(S[2]->PointOrigin(0, true), 10);

    Chart->FreeAllSeries();
    TBarSeries* Self = NewBars({3, -1, 4}, mbSelfStack);
    EXPECT_EQ(Self->PointOrigin(0, false), 0);
    EXPECT_EQ(Self->PointOrigin(1, false), 0);
    EXPECT_EQ(Self->PointOrigin(2, false), 3);
}

TEST_F(BarLayout, SelfStackedPointsDrawNearestTheOriginLast) {
    TBarSeries* B = NewBars({3, -1, 4, -2}, mbSelfStack);
    EXPECT_EQ(B->SortDrawPoints(0, 3, true), (std::vector<Integer>{3, 1, 0, 2}));
    Chart->GetBottomAxis()->SetInverted(true);
    EXPECT_EQ(B->SortDrawPoints(0, 3, true), (std::vector<Integer>{2, 0, 1, 3}));
    Chart->GetBottomAxis()->SetInverted(false);

    // Gathered from every series at the same depth: an index may stand in both lists.
    TBarSeries* C = NewBars({-3, 1}, mbSelfStack);
    B->SetZOrder(0);
    C->SetZOrder(0);
    EXPECT_EQ(B->SortDrawPoints(0, 1, false), (std::vector<Integer>{1, 0, 0, 1}));

    // The series' own drawing loop orders by its own values: every bar drawn once, although
    // the other series at the same depth has values on the other side of the origin.
    std::vector<Integer> Drawn;
    Chart->SeriesDrawValueHook = [&](TChartSeries* S, Integer I) {
        if (S == B) Drawn.push_back(I);
    };
    B->FirstValueIndex = 0;
    B->LastValueIndex = 3;
    B->DrawAllValues();
    EXPECT_EQ(Drawn, (std::vector<Integer>{3, 1, 0, 2}));
    Chart->SeriesDrawValueHook = nullptr;

    B->SetMultiBar(mbSide);
    EXPECT_TRUE(B->SortDrawPoints(0, 3, true).empty());
    EXPECT_TRUE(B->SortDrawSeries(0, 2, 0).empty());
}

TEST_F(BarLayout, StackedSeriesDrawNegativesBackwardsThenPositives) {
    const double Values[4] = {5, -2, 3, -4};
    TBarSeries* Last = nullptr;
    for (double V : Values)
        Last = NewBars({V}, mbStacked);
    EXPECT_EQ(Last->SortDrawSeries(0, 4, 0), (std::vector<Integer>{3, 1, 0, 2}));
    // Series without that point and inactive series stay out.
    Chart->GetSeries(2)->SetActive(false);
    EXPECT_EQ(Last->SortDrawSeries(0, 4, 0), (std::vector<Integer>{3, 1, 0}));
    EXPECT_TRUE(Last->SortDrawSeries(0, 4, 1).empty());
}

} // namespace

namespace {

TEST_F(BarLayout, GallerySubTypes) {
    TBarSeries* B = NewBars({});
    std::vector<String> Names;
    B->CreateSubGallery([&](const String& Name) { Names.push_back(Name); });
    EXPECT_EQ(Names, (std::vector<String>{"Normal", "Colors", "Pyramid", "Ellipse", "Inv. Pyramid",
                                          "Gradient", "Stack", "Stack 100%", "Self Stacked",
                                          "Sides", "Side All"}));
    B->SetSubGallery(B, 3);
    EXPECT_EQ(B->GetBarStyleProp(), bsEllipse);

    // A stacking kind on a series alone in its chart brings a second series along.
    B->SetSubGallery(B, 9);
    ASSERT_EQ(Chart->SeriesCount(), 2);
    auto* Other = dynamic_cast<TBarSeries*>(Chart->GetSeries(1));
    ASSERT_NE(Other, nullptr);
    EXPECT_EQ(B->Count(), 2);
    EXPECT_EQ(Other->Count(), 2);
    EXPECT_EQ(B->GetMultiBar(), mbSide);
    EXPECT_EQ(Other->GetMultiBar(), mbSide);
    EXPECT_FALSE(B->GetMarks()->Visible());
    EXPECT_FALSE(Other->GetMarks()->Visible());
}

TEST_F(BarLayout, SampleValuesLineUpWithTheOtherBars) {
    TBarSeries* A = NewBars({1, 2, 3, 4, 5, 6, 7});
    TBarSeries* B = NewBars({});
    EXPECT_EQ(B->NumSampleValues(), 7);
    B->FillSampleValues(0);
    ASSERT_EQ(B->Count(), 7);
    for (Integer I = 0; I < 7; ++I)
        EXPECT_EQ(B->GetxValue(I), A->GetxValue(I)) << I;
    Chart->FreeAllSeries();
    EXPECT_EQ(NewBars({})->NumSampleValues(), 6);
}

} // namespace
