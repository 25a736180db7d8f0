// 3D series with depth values: points added with a depth, the back-face test, marks at their
// own depth, and the depth slots a 3D series claims in the chart.
#include "chart/series/Series.h"
#include "chart/series/ZelSurfa.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/graphics/Bitmap.h"
#include "tests/chart/HostedChartFixture.h"

#include <memory>
#include <vector>

namespace {

class Series3D : public HostedChartFixture<400, 300> {
protected:
    template <class T> T* NewSeries() {
        auto* S = new T(Chart.get());
        Chart->AddSeries(S);
        S->GetMarks()->SetVisible(false);
        return S;
    }
    void Draw() { DrawChart(); }

};

struct XYZ {
    double X, Y, Z;
};

std::vector<XYZ> PointsOf(TCustom3DSeries* S) {
    std::vector<XYZ> R;
    for (Integer I = 0; I < S->Count(); ++I)
        R.push_back({S->XValues()->Value[I], S->YValues()->Value[I], S->GetZValue(I)});
    return R;
}

void ExpectPoints(TCustom3DSeries* S, const std::vector<XYZ>& Expected) {
    const auto Got = PointsOf(S);
    ASSERT_EQ(Got.size(), Expected.size());
    for (size_t I = 0; I < Got.size(); ++I) {
        EXPECT_EQ(Got[I].X, Expected[I].X) << "point " << I;
        EXPECT_EQ(Got[I].Y, Expected[I].Y) << "point " << I;
        EXPECT_EQ(Got[I].Z, Expected[I].Z) << "point " << I;
    }
}

TEST_F(Series3D, PointsKeepTheOrderOfAddition) {
    auto* S = NewSeries<TCustom3DSeries>();
    S->AddArray({{1, 2, 3}, {4, 5}, {}});
    ExpectPoints(S, {{0, 1, 0}, {0, 2, 1}, {0, 3, 2}, {1, 4, 0}, {1, 5, 1}});
    S->Clear();
    S->AddXYZ(5, 1, 2);
    S->AddXYZ(1, 1, 1);
    ExpectPoints(S, {{5, 1, 2}, {1, 1, 1}});
    EXPECT_EQ(S->MinZValue(), 1);
    EXPECT_EQ(S->MaxZValue(), 2);
    // A refused point leaves every list alone, the depth list too.
    S->OnBeforeAdd = [](TChartSeries*) { return false; };
    EXPECT_EQ(S->AddXYZ(7, 7, 7), -1);
    ExpectPoints(S, {{5, 1, 2}, {1, 1, 1}});
}

TEST_F(Series3D, DepthAxisScalesOnTheDepthValues) {
    auto* S = NewSeries<TCustom3DSeries>();
    S->AddXYZ(0, 1, 10);
    S->AddXYZ(1, 2, 30);
    TChartAxis* Depth = Chart->GetDepthAxis();
    EXPECT_TRUE(S->AssociatedToAxis(Depth));
    EXPECT_EQ(S->ValueListOfAxis(Depth), S->ZValues());
    EXPECT_EQ(S->ValueListOfAxis(Chart->GetLeftAxis()), S->YValues());
    Draw();
    EXPECT_EQ(Depth->GetMinimum(), 10);
    EXPECT_EQ(Depth->GetMaximum(), 30);
    // The front and back of the depth.
    EXPECT_NE(S->CalcZPos(0), S->CalcZPos(1));
    EXPECT_EQ(S->CalcZPos(0), Depth->CalcPosValue(10));
}

TEST_F(Series3D, BackFacedByRotationAndInvertedDepthAxis) {
    auto* S = NewSeries<TCustom3DSeries>();
    Chart->View3DOptions()->SetOrthogonal(false);
    const struct {
        Integer Rotation;
        bool Expected;
    } Cases[] = {{0, false}, {90, false}, {91, true}, {180, true}, {269, true}, {270, false},
                 {345, false}};
    for (bool Inverted : {false, true}) {
        Chart->GetDepthAxis()->SetInverted(Inverted);
        for (const auto& C : Cases) {
            Chart->View3DOptions()->SetRotation(C.Rotation);
            EXPECT_EQ(S->BackFaced(), C.Expected != Inverted)
                << "rotation " << C.Rotation << " inverted " << Inverted;
        }
    }
}

TEST_F(Series3D, MarkStandsAtTheDepthOfItsPoint) {
    auto* S = NewSeries<TCustom3DSeries>();
    S->AddXYZ(0, 1, 0);
    S->AddXYZ(1, 2, 5);
    Draw();
    auto Pos = std::make_unique<TSeriesMarkPosition>();
    S->GetMarks()->ZPosition = 1234;
    S->DrawMark(1, "x", Pos.get());
    EXPECT_EQ(S->GetMarks()->ZPosition, S->CalcZPos(1));
}

TEST_F(Series3D, ClaimsItsDepthSlotsAfterItsOwnZOrder) {
    Chart->SetView3D(true);
    // An inverted depth axis keeps the z orders as the pass hands them out.
    Chart->GetDepthAxis()->SetInverted(true);
    // Alone: slots 0 .. 3; an automatic series after it takes 4.
    auto* S = NewSeries<TCustom3DSeries>();
    S->AddXYZ(0, 1, 0);
    auto* After = NewSeries<TBarSeries>();
    After->Add(1);
    Draw();
    EXPECT_EQ(Chart->HighestZOrder, 4);
    EXPECT_EQ(After->GetZOrder(), 4);

    // A 3D series with its own z order far back: assigning TimesZOrder would leave the chart
    // shallower than that z order; it keeps the slots from its z order on instead.
    Chart->RemoveSeries(After);
    delete After;
    S->SetZOrder(6);
    Draw();
    EXPECT_EQ(Chart->HighestZOrder, 9);

    // Behind two plain series the 3D series does not take their slots back.
    S->SetZOrder(-1);
    auto* A = NewSeries<TBarSeries>();
    auto* B = NewSeries<TBarSeries>();
    // Bars side by side would share one z order.
    A->SetMultiBar(mbNone);
    B->SetMultiBar(mbNone);
    A->Add(1);
    B->Add(2);
    Chart->ExchangeSeries(0, 1);
    Chart->ExchangeSeries(1, 2);
    Draw();
    EXPECT_EQ(A->GetZOrder(), 0);
    EXPECT_EQ(B->GetZOrder(), 1);
    EXPECT_EQ(Chart->HighestZOrder, 5);
}

} // namespace
