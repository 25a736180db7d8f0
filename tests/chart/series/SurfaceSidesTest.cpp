// The surface's side-wall settings object: its brush is the owner's SideBrush, its own pen
// and Levels repaint the owner, and it copies only what it owns.
#include "chart/series/ZelSurfa.h"
#include "tests/chart/ChartTestSupport.h"

#include <memory>

namespace {

// Each test gets a fresh engine, a counting chart holding one surface series S, and a sides object
// built on S; the series belongs to the chart, while the fixture owns the sides object.
class SurfaceSides : public ChartTexts {
protected:
    void SetUp() override {
        ChartTexts::SetUp();
        ZeEngine_Initialize();
        Chart = std::make_unique<TCountingChart>(nullptr);
        S = new TSurfaceSeries(Chart.get());
        Chart->AddSeries(S);
        Sides = std::make_unique<TSurfaceSides>(S);
    }
    // Releases the sides object before the chart, because the sides reach into S's side brush and
    // pen and the chart deletes S; the engine is finalized only after both are gone.
    void TearDown() override {
        Sides.reset();
        Chart.reset();
        ZeEngine_Finalize();
        ChartTexts::TearDown();
    }
    std::unique_ptr<TCountingChart> Chart;
    TSurfaceSeries* S = nullptr;
    std::unique_ptr<TSurfaceSides> Sides;
};

TEST_F(SurfaceSides, BrushIsTheOwnersSideBrush) {
    EXPECT_EQ(Sides->GetBrush(), S->GetSideBrush());
    EXPECT_EQ(S->GetSideBrush()->GetStyle(), bsClear);
    Sides->GetBrush()->SetStyle(bsSolid);
    EXPECT_EQ(S->GetSideBrush()->GetStyle(), bsSolid);
    S->GetSideBrush()->SetColor(clRed);
    EXPECT_EQ(Sides->GetBrush()->GetColor(), clRed);

    // Writing the brush copies into the owner's object, which stays the same one.
    TChartBrush Other{TNotifyEvent()};
    Other.SetColor(clBlue);
    Other.SetStyle(bsDiagCross);
    // SetBrush copies colour and style into the owner's side brush; the pointer it returns stays
    // the one S holds.
    Sides->SetBrush(&Other);
    EXPECT_EQ(Sides->GetBrush(), S->GetSideBrush());
    EXPECT_EQ(S->GetSideBrush()->GetColor(), clBlue);
    EXPECT_EQ(S->GetSideBrush()->GetStyle(), bsDiagCross);
}

TEST_F(SurfaceSides, PenAndLevelsRepaintTheOwner) {
    EXPECT_TRUE(Sides->GetLevels());
    EXPECT_FALSE(Sides->GetPen()->Visible());
    int Before = Chart->Invalidations;
    Sides->GetPen()->SetColor(clRed);
    EXPECT_GT(Chart->Invalidations, Before);
    Before = Chart->Invalidations;
    Sides->SetLevels(false);
    EXPECT_GT(Chart->Invalidations, Before);
    Before = Chart->Invalidations;
    // Setting Levels to the value it already has must not repaint, so the count stays put.
    Sides->SetLevels(false);
    EXPECT_EQ(Chart->Invalidations, Before);
}

TEST_F(SurfaceSides, AssignCopiesLevelsAndPenButNotTheBrush) {
    auto* S2 = new TSurfaceSeries(Chart.get());
    Chart->AddSeries(S2);
    TSurfaceSides Other(S2);
    Other.SetLevels(false);
    Other.GetPen()->SetVisible(true);
    Other.GetPen()->SetColor(clGreen);
    Other.GetBrush()->SetStyle(bsSolid);
    // Levels and pen come across from Other, but the brush is S's own SideBrush, so it keeps
    // bsClear even though Other's brush is solid.
    Sides->Assign(&Other);
    EXPECT_FALSE(Sides->GetLevels());
    EXPECT_TRUE(Sides->GetPen()->Visible());
    EXPECT_EQ(Sides->GetPen()->GetColor(), clGreen);
    EXPECT_EQ(Sides->GetBrush()->GetStyle(), bsClear);

    // Anything else is refused.
    TChartBrush Brush{TNotifyEvent()};
    // Any source that is not a sides object makes Assign throw EConvertError.
    EXPECT_THROW(Sides->Assign(&Brush), EConvertError);
}

} // namespace
