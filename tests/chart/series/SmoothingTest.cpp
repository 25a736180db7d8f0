// The smoothing function: a parent series refilled with samples of a B-spline of its source.
#include "chart/series/Series.h"
#include "chart/series/ZelSpline.h"
#include "tests/chart/ChartTestSupport.h"

#include <memory>

namespace {

class Smoothing : public ChartTexts {
protected:
    void SetUp() override {
        ChartTexts::SetUp();
        Owner = std::make_unique<TComponent>(nullptr);
        Chart = new TChart(Owner.get());
        Source = NewSeries<TLineSeries>("Source");
    }
    void TearDown() override {
        Owner.reset();
        ChartTexts::TearDown();
    }
    template <class T> T* NewSeries(const String& Name) {
        auto* S = new T(Owner.get());
        S->SetName(Name);
        S->SetParentChart(Chart);
        return S;
    }
    // A series of the chart smoothed from Source.
    template <class T = TLineSeries> T* Smoothed(TSmoothingFunction*& F) {
        T* S = NewSeries<T>("Smooth" + IntToStr(Chart->SeriesCount()));
        F = new TSmoothingFunction(Owner.get());
        S->SetFunction(F);
        S->SetDataSource(Source);
        return S;
    }
    std::unique_ptr<TComponent> Owner;
    TChart* Chart = nullptr;
    TLineSeries* Source = nullptr;
};

TEST_F(Smoothing, SampleCountsAndSourcePointsOnTheCurve) {
    struct Case {
        Integer Points, Factor, Expected;
    } Cases[] = {{3, 4, 13}, {200, 4, 601}, {1000, 1, 601}, {2, 1, 3}};
    for (const Case& C : Cases) {
        Source->Clear();
        for (Integer I = 0; I < C.Points; ++I)
            Source->AddXY(I * 2.0, (I % 3) * 5.0);
        TSmoothingFunction* F = nullptr;
        TChartSeries* S = Smoothed(F);
        F->SetFactor(C.Factor);
        ASSERT_EQ(S->Count(), C.Expected) << C.Points << "x" << C.Factor;
        // The first and the last source point are always among the samples.
        EXPECT_NEAR(S->GetxValue(0), 0, 1e-9);
        EXPECT_NEAR(S->GetyValue(0), 0, 1e-9);
        EXPECT_NEAR(S->GetxValue(C.Expected - 1), (C.Points - 1) * 2.0, 1e-6);
        EXPECT_NEAR(S->GetyValue(C.Expected - 1), ((C.Points - 1) % 3) * 5.0, 1e-6);
    }
    // Three points with the defaults: the middle one is sample 6 of 13.
    Source->Clear();
    Source->AddXY(0, 0);
    Source->AddXY(1, 3);
    Source->AddXY(2, -1);
    TSmoothingFunction* F = nullptr;
    TChartSeries* S = Smoothed(F);
    ASSERT_EQ(S->Count(), 13);
    EXPECT_NEAR(S->GetxValue(6), 1, 1e-9);
    EXPECT_NEAR(S->GetyValue(6), 3, 1e-9);
    // Without interpolation the curve only runs near the middle point.
    F->SetInterpolate(false);
    EXPECT_LT(S->GetyValue(6), 3);
}

TEST_F(Smoothing, FactorSettingsAndEmptySources) {
    TSmoothingFunction* F = nullptr;
    TLineSeries* S = Smoothed(F);
    EXPECT_EQ(F->GetFactor(), 4);
    EXPECT_TRUE(F->GetInterpolate());
    EXPECT_EQ(F->GetPeriod(), 1);
    for (Integer V : {0, -3}) {
        F->SetFactor(V);
        EXPECT_EQ(F->GetFactor(), 1) << V;
    }
    // An empty source leaves the parent empty with its lists ordered for its samples.
    EXPECT_EQ(S->Count(), 0);
    EXPECT_EQ(S->NotMandatoryValueList()->Order(), loAscending);
    EXPECT_EQ(S->MandatoryValueList()->Order(), loNone);
    // One source point: the parent keeps that point.
    Source->BeginUpdate();
    Source->AddXY(4, 7);
    Source->EndUpdate();
    ASSERT_EQ(S->Count(), 1);
    EXPECT_EQ(S->GetxValue(0), 4);
    EXPECT_EQ(S->GetyValue(0), 7);
}

TEST_F(Smoothing, HorizontalParentTakesTheSourcePositionsFromItsYValues) {
    Source->AddXY(0, 0);
    Source->AddXY(1, 10);
    Source->AddXY(2, 20);
    TSmoothingFunction* F = nullptr;
    THorizLineSeries* S = Smoothed<THorizLineSeries>(F);
    ASSERT_EQ(S->Count(), 13);
    // Positions come from the source's Y values, values from its mandatory list.
    EXPECT_NEAR(S->GetyValue(0), 0, 1e-9);
    EXPECT_NEAR(S->GetyValue(12), 20, 1e-9);
    EXPECT_EQ(S->MandatoryValueList()->Order(), loAscending);
    EXPECT_EQ(S->NotMandatoryValueList()->Order(), loNone);
}

} // namespace
