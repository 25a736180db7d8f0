// The chart panel: the chart rectangle inside border, bevels and margins, and its
// normalisation.
#include "tests/chart/ChartTestSupport.h"

#include <memory>

namespace {

// Both bevels are turned off so that only the margins, the border and the shadow, as each test
// sets them, move the chart rectangle.
class PanelRect : public ChartTexts {
protected:
    void SetUp() override {
        ChartTexts::SetUp();
        Chart = std::make_unique<TCountingChart>(nullptr);
        Chart->SetBevelOuter(bvNone);
        Chart->SetBevelInner(bvNone);
    }
    void TearDown() override {
        Chart.reset();
        ChartTexts::TearDown();
    }
    std::unique_ptr<TCountingChart> Chart;
};

// Compares all four edges of the two rectangles; the checks use it inside EXPECT_TRUE.
bool Same(const TRect& A, const TRect& B) {
    return A.Left == B.Left && A.Top == B.Top && A.Right == B.Right && A.Bottom == B.Bottom;
}

// With the default margins the rectangle is inset by 12 left and right and by 10 at top and bottom
// within 400 x 250; each later step adds onto the margins that come before it.
TEST_F(PanelRect, MarginsBevelsAndBorder) {
    const TRect Bounds{0, 0, 400, 250};
    EXPECT_EQ(Chart->GetWidth(), 400);
    EXPECT_EQ(Chart->GetHeight(), 250);
    EXPECT_TRUE(Same(Chart->CalcChartRect(Bounds), TRect{12, 10, 388, 240}))
        << "percent margins truncate";
    Chart->SetMarginUnits(muPixels);
    for (Integer I = 0; I < 4; ++I)
        Chart->SetMargin(I, 10);
    EXPECT_TRUE(Same(Chart->CalcChartRect(Bounds), TRect{10, 10, 390, 240}));
    Chart->SetBevelOuter(bvRaised);
    Chart->SetBevelWidth(1);
    Chart->SetBorderWidth(2);
    // A raised outer bevel of width 1 plus a border width of 2 add 3 on each side: 10 + 3 = 13 and
    // 400 - 13 = 387.
    EXPECT_TRUE(Same(Chart->CalcChartRect(Bounds), TRect{13, 13, 387, 237}));
    Chart->GetBorder()->SetWidth(4);
    Chart->GetBorder()->Show();
    // A visible border pen of width 4 adds 4 more on each side: 13 + 4 = 17.
    EXPECT_TRUE(Same(Chart->CalcChartRect(Bounds), TRect{17, 17, 383, 233}));
}

// Against the plain {12, 10, 388, 240}, a shadow of 3 across and -2 down moves the right edge in
// by 6 and the top down by 4; with the shadow hidden, an emboss of 1 moves the left edge out by 2,
// from 12 to 10.
TEST_F(PanelRect, ShadowShrinksAndEmbossGrows) {
    const TRect Bounds{0, 0, 400, 250};
    Chart->GetShadow()->SetHorizSize(3);
    Chart->GetShadow()->SetVertSize(-2);
    EXPECT_TRUE(Same(Chart->CalcChartRect(Bounds), TRect{12, 14, 382, 240}));
    Chart->GetShadow()->SetVisible(false);
    Chart->GetEmboss()->SetHorizSize(1);
    Chart->GetEmboss()->SetVisible(true);
    EXPECT_TRUE(Same(Chart->CalcChartRect(Bounds), TRect{10, 10, 388, 240}));
}

// ReCalcWidthHeight is expected to repair {50, 20, 40, 20}: Right < Left gives Right = Left + 1 =
// 51 and a width of 1, and Bottom == Top gives Bottom = 20 + 250. A negative Left is clamped to 0,
// so the centre of 0..100 is 50.
TEST_F(PanelRect, InsideOutRectangleIsNormalised) {
    Chart->ChartBounds = TRect{0, 0, 400, 250};
    Chart->ChartRect = TRect{50, 20, 40, 20};
    Chart->ReCalcWidthHeight();
    EXPECT_EQ(Chart->ChartRect.Right, 51) << "inside out: one pixel wide";
    EXPECT_EQ(Chart->ChartRect.Bottom, 20 + Chart->GetHeight())
        << "collapsed: the control's height";
    EXPECT_EQ(Chart->ChartWidth, 1);
    Chart->ChartRect = TRect{-5, -5, 100, 100};
    Chart->ReCalcWidthHeight();
    EXPECT_EQ(Chart->ChartRect.Left, 0);
    EXPECT_EQ(Chart->ChartXCenter, 50);
}

// Setting View3D to its current value and setting a margin are expected to add no invalidation;
// the three later changes each add one.
TEST_F(PanelRect, AutoRepaintGatesRequests) {
    Chart->Invalidations = 0;
    Chart->SetView3D(true);
    Chart->SetMargin(0, 3);
    EXPECT_EQ(Chart->Invalidations, 0);
    Chart->SetView3D(false);
    Chart->GetGradient()->SetVisible(true);
    Chart->GetBorder()->SetVisible(true);
    EXPECT_EQ(Chart->Invalidations, 3);
}

} // namespace
