// Remembered mark positions: custom positions put by the program, their use while painting
// (a copy, with the computed arrow start kept on request), automatic positions, and the
// positions of deleted points.
#include "tests/chart/ChartTestSupport.h"

#include <memory>

namespace {

class MarkPositions : public ChartTexts {
protected:
    void SetUp() override {
        ChartTexts::SetUp();
        S = std::make_unique<TChartSeries>(nullptr);
        for (int I = 0; I < 5; ++I)
            S->Add(I);
        L = S->GetMarks()->Positions();
    }
    void TearDown() override {
        S.reset();
        ChartTexts::TearDown();
    }
    static void Place(TSeriesMarkPosition& P, Integer X, Integer Y) {
        P.LeftTop = {X, Y};
        P.ArrowFrom = {X + 5, Y + 30};
        P.ArrowTo = {X + 5, Y + 10};
        P.Width = 10;
        P.Height = 10;
    }
    std::unique_ptr<TChartSeries> S;
    TSeriesMarksPositions* L = nullptr;
};

TEST_F(MarkPositions, PutPadsAndMarksCustom) {
    TSeriesMarkPosition P;
    Place(P, 40, 50);
    L->Put(3, &P);
    EXPECT_EQ(L->Count(), 4);
    EXPECT_EQ(L->Get(0), nullptr);
    EXPECT_EQ(L->Get(9), nullptr);
    ASSERT_NE(L->Get(3), nullptr);
    // The copy takes P's own Custom flag, which is False here.
    EXPECT_FALSE(L->Get(3)->Custom);
    EXPECT_FALSE(L->ExistCustom());
    P.Custom = true;
    L->Put(3, &P);
    EXPECT_TRUE(L->ExistCustom());
    EXPECT_EQ(L->Get(3)->Bounds(), (TRect{40, 50, 50, 60}));
    L->Automatic(3);
    L->Automatic(20); // beyond the list: nothing
    EXPECT_FALSE(L->ExistCustom());
}

TEST_F(MarkPositions, AutomaticPositionIsRememberedAsComputed) {
    TSeriesMarkPosition Computed;
    Place(Computed, 10, 20);
    S->GetMarks()->UsePosition(2, &Computed);
    ASSERT_NE(L->Get(2), nullptr);
    EXPECT_EQ(L->Get(2)->LeftTop, (TPoint{10, 20}));
    EXPECT_FALSE(L->Get(2)->Custom);
    // The next paint computes another place and is remembered again.
    Place(Computed, 11, 21);
    S->GetMarks()->UsePosition(2, &Computed);
    EXPECT_EQ(L->Get(2)->LeftTop, (TPoint{11, 21}));
}

TEST_F(MarkPositions, CustomPositionIsHandedBackAsACopy) {
    TSeriesMarkPosition Custom;
    Place(Custom, 100, 100);
    Custom.Custom = true;
    L->Put(1, &Custom);

    for (bool Fix : {false, true}) {
        TSeriesMarkPosition Computed;
        Place(Computed, 10, 20);
        Computed.ArrowFix = Fix;
        S->GetMarks()->UsePosition(1, &Computed);
        EXPECT_EQ(Computed.LeftTop, (TPoint{100, 100})) << Fix;
        EXPECT_TRUE(Computed.Custom);
        // With ArrowFix on the computed position the arrow keeps starting at the point.
        EXPECT_EQ(Computed.ArrowFrom, Fix ? (TPoint{15, 50}) : (TPoint{105, 130})) << Fix;
        // Drawing moves the handed-back copy; the remembered place does not follow.
        Computed.LeftTop.Y -= 30;
        Computed.ArrowTo.Y -= 30;
        const TSeriesMarkPosition* R = L->Get(1);
        EXPECT_EQ(R->LeftTop, (TPoint{100, 100})) << Fix;
        EXPECT_EQ(R->ArrowFrom, (TPoint{105, 130})) << Fix;
        EXPECT_EQ(R->ArrowTo, (TPoint{105, 110})) << Fix;
    }
}

TEST_F(MarkPositions, DeletingPointsRemovesTheirPositions) {
    for (Integer I = 0; I < 5; ++I) {
        TSeriesMarkPosition P;
        Place(P, I * 10, 0);
        P.Custom = true;
        L->Put(I, &P);
    }
    S->Delete(1);
    ASSERT_EQ(L->Count(), 4);
    // The box of the point that was 2 stays with it, now as point 1.
    EXPECT_EQ(L->Get(1)->LeftTop.X, 20);
    S->Delete(1, 2);
    ASSERT_EQ(L->Count(), 2);
    EXPECT_EQ(L->Get(0)->LeftTop.X, 0);
    EXPECT_EQ(L->Get(1)->LeftTop.X, 40);
    // A point beyond the remembered positions deletes none.
    S->Add(9);
    S->Add(9);
    S->Delete(3);
    EXPECT_EQ(L->Count(), 2);
    S->Clear();
    EXPECT_EQ(L->Count(), 0);
}

} // namespace
