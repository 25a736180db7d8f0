// The per-point visual blocks of a series and the replacement of its value lists.
#include "chart/core/engine/VisualsList.h"
#include "tests/chart/ChartTestSupport.h"

#include <memory>

namespace {

// A concrete visual block whose drawing and editing hooks do nothing, so the list's copying,
// ownership and freeing can be checked without painting.
class TTestBlock : public TVisualBlock {
    ZEL_CLASS(TTestBlock, TVisualBlock)
public:
    explicit TTestBlock(TComponent* AOwner) : TVisualBlock(AOwner) {}
    void SetFormatting(TChartPen*, TChartBrush*, bool, TColor, Byte) override {}
    void Repaint() override {}
    void Editor(TComponent*, bool) override {}
};

// Each test gets a series with no owner, added to a counting chart and given three Y values, plus
// the series' visuals list V.
class SeriesVisuals : public ChartTexts {
protected:
    void SetUp() override {
        ChartTexts::SetUp();
        Chart = std::make_unique<TCountingChart>(nullptr);
        S = new TChartSeries(nullptr);
        Chart->AddSeries(S);
        for (double Y : {1, 2, 3})
            S->AddY(Y);
        V = S->Visuals();
    }
    void TearDown() override {
        // S was created with no owner, so the fixture frees it itself, before the chart it was
        // added to.
        delete S;
        Chart.reset();
        ChartTexts::TearDown();
    }
    std::unique_ptr<TCountingChart> Chart;
    TChartSeries* S = nullptr;
    TVisualsList* V = nullptr;
};

TEST_F(SeriesVisuals, TemplateCopiesOnDemand) {
    // With no template, asking for an index past the end returns null and leaves the list empty.
    EXPECT_EQ(V->GetVisual(7), nullptr);
    EXPECT_EQ(V->Count(), 0) << "no template: the list stays as it is";

    TTestBlock Template(nullptr);
    Template.GetSize()->SetX(42);
    V->SetTemplate(&Template);
    // With an active template, asking for index 2 makes a copy of the template's class and size.
    // The series owns the copy, and the list grows to index + 1 = 3 entries.
    TVisualBlock* B = V->GetVisual(2);
    ASSERT_NE(B, nullptr);
    EXPECT_NE(B, &Template);
    EXPECT_EQ(B->ClassType(), TTestBlock::StaticClass());
    EXPECT_EQ(B->GetSize()->GetX(), 42);
    EXPECT_EQ(B->Owner(), S);
    EXPECT_EQ(V->Count(), 3);
    EXPECT_EQ(V->GetVisual(2), B) << "stored";

    // With CopyOnDemand off, each SetTemplate still clears the list, but no copies are made.
    Template.CopyOnDemand = false;
    V->SetTemplate(nullptr);
    EXPECT_EQ(V->Count(), 0) << "a new template clears the list";
    V->SetTemplate(&Template);
    EXPECT_EQ(V->GetVisual(0), nullptr) << "an inactive template gives nothing";
    V->SetTemplate(nullptr);
}

TEST_F(SeriesVisuals, BlocksFollowTheirPoints) {
    auto* A = new TTestBlock(S);
    TTestBlock Foreign(nullptr);
    V->SetVisual(0, A);
    V->SetVisual(2, &Foreign);
    // Swapping two points' values swaps their blocks as well.
    S->SwapValueIndex(0, 2);
    EXPECT_EQ(V->GetVisual(0), &Foreign);
    EXPECT_EQ(V->GetVisual(2), A);
    S->Delete(2); // frees the block the series owns
    EXPECT_EQ(V->Count(), 2);
    // A was the only component the series owned, so a count of 0 shows it was freed along with its
    // point.
    EXPECT_EQ(S->ComponentCount(), 0);
    S->Delete(0); // a block someone else owns stays alive
    // Foreign can still be read after its point is deleted; 100 is its size, which this test never
    // changed.
    EXPECT_EQ(Foreign.GetSize()->GetX(), 100);
    V->SetVisual(0, &Foreign);
    // Clear empties the list no matter who owns the blocks.
    S->Clear();
    EXPECT_EQ(V->Count(), 0);

    // A block freed elsewhere leaves the list.
    S->AddY(1);
    {
        // Short is destroyed at the end of this block while it is still in the list.
        TTestBlock Short(nullptr);
        V->SetVisual(0, &Short);
    }
    EXPECT_EQ(V->GetVisual(0), nullptr);
}

TEST_F(SeriesVisuals, ReplaceListTakesNameRoleAndPlace) {
    // A value list created with S as its owner adds itself to the series at once, so the count is
    // 3 before any replacement.
    auto* NewY = new TChartValueList(S, "Temp");
    ASSERT_EQ(S->ValuesList()->Count(), 3);
    NewY->Value = {7, 8, 9};
    NewY->SetCount(3);
    // ReplaceList drops the old Y list and puts NewY in its slot at index 1. NewY takes the name
    // "Y" and the mandatory role and keeps its own data, so point 1 reads 8.
    S->ReplaceList(S->YValues(), NewY);
    EXPECT_EQ(S->ValuesList()->Count(), 2);
    EXPECT_EQ(S->YValues(), NewY);
    EXPECT_EQ(S->MandatoryValueList(), NewY);
    EXPECT_EQ(S->ValuesList()->Get(1), NewY);
    EXPECT_EQ(NewY->Name(), "Y");
    EXPECT_EQ(S->GetyValue(1), 8);
    // Replacing a list with itself changes nothing.
    S->ReplaceList(S->YValues(), S->YValues()); // nothing
    EXPECT_EQ(S->YValues(), NewY);
}

TEST_F(SeriesVisuals, MandatoryAxis) {
    // The mandatory axis follows the series' orientation: a vertical series uses the left axis, a
    // horizontal one the bottom axis.
    EXPECT_EQ(S->MandatoryAxis(), Chart->GetLeftAxis());
    S->SetHorizontal();
    EXPECT_EQ(S->MandatoryAxis(), Chart->GetBottomAxis());
}

} // namespace
