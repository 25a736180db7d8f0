// The chart's titles: their boxes, frames, the room they take and the order of the
// titles-and-legend pass.
#include "tests/chart/ChartTestSupport.h"
#include "platform/graphics/Bitmap.h"

#include <memory>

namespace {

// Fixture: a flat chart with no axes, drawn into a 400 x 250 bitmap. Plain is the chart rectangle
// computed before any title has text, and every check of the room taken compares against it.
class Titles : public ChartTexts {
protected:
    void SetUp() override {
        ChartTexts::SetUp();
        Chart = std::make_unique<TChart>(nullptr);
        Chart->SetView3D(false);
        Chart->SetAxisVisible(false);
        Bmp = std::make_unique<TBitmap>();
        Bmp->SetSize(400, 250);
        Plain = Chart->CalcChartRect(TRect{0, 0, 400, 250});
        // Without a frame the boxes hold just their lines.
        for (TChartTitle* T : {Chart->GetTitle(), Chart->GetSubTitle(), Chart->GetFoot(),
                               Chart->GetSubFoot()})
            T->GetFrame()->SetVisible(false);
    }
    void TearDown() override {
        Chart.reset();
        Bmp.reset();
        ChartTexts::TearDown();
    }
    // Drawing recomputes the title boxes and ChartRect, so every check of ShapeBounds or ChartRect
    // comes after a Draw.
    void Draw() { Chart->Draw(Bmp->GetCanvas(), TRect{0, 0, 400, 250}); }
    static Integer Height(const TRect& R) { return R.Bottom - R.Top; }
    static Integer Width(const TRect& R) { return R.Right - R.Left; }
    // Replaces all of the title's lines with L.
    void Lines(TChartTitle* T, std::initializer_list<const char*> L) {
        T->GetText()->Clear();
        for (const char* S : L)
            T->GetText()->Add(S);
    }
    std::unique_ptr<TChart> Chart;
    std::unique_ptr<TBitmap> Bmp;
    TRect Plain;
};

TEST_F(Titles, CaptionIsTheFirstLineAndSettingItLeavesOneLine) {
    TChartTitle* T = Chart->GetTitle();
    EXPECT_EQ(T->Caption(), "");
    Lines(T, {"first", "second"});
    EXPECT_EQ(T->Caption(), "first");
    // SetCaption stores the whole string as one line, line breaks included, so Count is 1; an
    // empty caption leaves no lines.
    T->SetCaption("one\r\ntwo");
    EXPECT_EQ(T->GetText()->Count(), 1);
    EXPECT_EQ(T->Caption(), "one\r\ntwo");
    T->SetCaption("");
    EXPECT_EQ(T->GetText()->Count(), 0);
    // The title sits at the top and the foot does not.
    EXPECT_TRUE(Chart->GetTitle()->AtTop);
    EXPECT_FALSE(Chart->GetFoot()->AtTop);
    EXPECT_TRUE(T->GetTransparent());
    EXPECT_EQ(T->GetFont()->GetColor(), static_cast<TColor>(0xFF0000));
    EXPECT_EQ(Chart->GetFoot()->GetFont()->GetColor(), static_cast<TColor>(0x0000FF));
}

TEST_F(Titles, AnEmptyOrHiddenTitleTakesNoRoom) {
    // When no title has text, ChartRect matches Plain.
    Draw();
    EXPECT_EQ(Chart->ChartRect.Top, Plain.Top);
    EXPECT_EQ(Chart->ChartRect.Bottom, Plain.Bottom);
    Lines(Chart->GetTitle(), {"hidden"});
    // A hidden title takes no room, even with text.
    Chart->GetTitle()->SetVisible(false);
    Draw();
    EXPECT_EQ(Chart->ChartRect.Top, Plain.Top);
}

TEST_F(Titles, BoxHeightsFramesAndTheRoomTaken) {
    TChartTitle* T = Chart->GetTitle();
    Lines(T, {"one"});
    Draw();
    // H is the height of one line in a bare box; every later height is measured in these units.
    const Integer H = Height(T->ShapeBounds);
    ASSERT_GT(H, 5);
    // F is the extra height expected on each side of the box: the frame width, or 2 when a bevel
    // is on, even together with a frame of 4.
    struct Case {
        int Lines;
        Integer FrameWidth; // 0: no frame
        bool Bevel;
        Integer F;
    };
    for (const Case& C : {Case{2, 0, false, 0}, Case{2, 3, false, 3}, Case{1, 0, true, 2},
                          Case{3, 4, true, 2}}) {
        T->GetText()->Clear();
        for (int I = 0; I < C.Lines; ++I)
            T->GetText()->Add("line");
        T->GetFrame()->SetVisible(C.FrameWidth > 0);
        // The width is at least 1, since a case width of 0 stands for a hidden frame.
        T->GetFrame()->SetWidth(std::max<Integer>(1, C.FrameWidth));
        T->GetFrame()->SetColor(clBlack);
        T->SetBevel(C.Bevel ? bvRaised : bvNone);
        Draw();
        EXPECT_EQ(T->ShapeBounds.Top, Plain.Top) << C.Lines << " " << C.F;
        // Worked case: 2 lines with a frame of 3 give 2H + 6, and ChartRect then starts 5 + 3
        // pixels below the box.
        EXPECT_EQ(Height(T->ShapeBounds), C.Lines * H + 2 * C.F) << C.Lines << " " << C.F;
        EXPECT_EQ(Chart->ChartRect.Top, T->ShapeBounds.Bottom + 5 + C.F);
    }
    // A visible frame of the default colour adds no width; one of width 1 adds 1.
    T->SetBevel(bvNone);
    T->GetFrame()->SetVisible(true);
    T->GetFrame()->SetWidth(3);
    // A visible frame in the default colour is not counted, even with width 3.
    T->GetFrame()->SetColor(clDefault);
    Draw();
    EXPECT_EQ(Height(T->ShapeBounds), T->GetText()->Count() * H);
    T->GetFrame()->SetColor(clBlack);
    T->GetFrame()->SetWidth(1);
    Draw();
    EXPECT_EQ(Height(T->ShapeBounds), T->GetText()->Count() * H + 2);
}

TEST_F(Titles, OpaqueTitlesLeaveRoomForTheirShadow) {
    TChartTitle* T = Chart->GetTitle();
    Lines(T, {"one"});
    // An opaque title with a shadow pushes ChartRect down by the shadow's vertical size 4 on top
    // of the gap of 5.
    T->SetTransparent(false);
    T->GetShadow()->SetVisible(true);
    T->GetShadow()->SetVertSize(4);
    Draw();
    EXPECT_EQ(Chart->ChartRect.Top, T->ShapeBounds.Bottom + 5 + 4);
}

TEST_F(Titles, AlignmentPlacesTheAdjustedBox) {
    TChartTitle* T = Chart->GetTitle();
    Lines(T, {"a wider line of text", "short"});
    Draw();
    const TRect Centred = T->ShapeBounds;
    // Mid is the centre of Plain; the centre of a centred box must lie within one pixel of it.
    const Integer Mid = (Plain.Left + Plain.Right) / 2;
    EXPECT_LE(std::abs((Centred.Left + Centred.Right) / 2 - Mid), 1);
    EXPECT_LT(Width(Centred), Width(Plain)) << "the box fits the widest line";
    T->SetAlignment(taLeftJustify);
    Draw();
    EXPECT_EQ(T->ShapeBounds.Left, Plain.Left);
    const Integer Wt = Width(T->ShapeBounds);
    // The centred box's width is the left-aligned width rounded down to even; for example Wt = 101
    // gives 100.
    EXPECT_EQ(Width(Centred), Wt / 2 * 2) << "centred halves truncate";
    T->SetAlignment(taRightJustify);
    Draw();
    EXPECT_EQ(T->ShapeBounds.Right, Plain.Right);
    // Without AdjustFrame the box spans the full chart width, whatever the alignment.
    T->SetAdjustFrame(false);
    Draw();
    EXPECT_EQ(Width(T->ShapeBounds), Width(Plain)) << "the full chart width";
}

TEST_F(Titles, StackingOrderOfTheFourBlocks) {
    Lines(Chart->GetTitle(), {"Title"});
    Lines(Chart->GetSubTitle(), {"SubTitle"});
    Lines(Chart->GetFoot(), {"Foot"});
    Lines(Chart->GetSubFoot(), {"SubFoot"});
    Draw();
    const TRect T = Chart->GetTitle()->ShapeBounds, S = Chart->GetSubTitle()->ShapeBounds;
    const TRect F = Chart->GetFoot()->ShapeBounds, SF = Chart->GetSubFoot()->ShapeBounds;
    EXPECT_EQ(T.Top, Plain.Top);
    // Title and subtitle stack downward from Plain.Top with 5 pixels between them. Foot and
    // subfoot stack upward from Plain.Bottom. ChartRect keeps a gap of 5 from the innermost box on
    // each side.
    EXPECT_EQ(S.Top, T.Bottom + 5) << "the subtitle below the title";
    EXPECT_EQ(F.Bottom, Plain.Bottom) << "the foot at the bottom";
    EXPECT_LT(SF.Bottom, F.Top) << "the subfoot above the foot";
    EXPECT_EQ(Chart->ChartRect.Top, S.Bottom + 5);
    EXPECT_EQ(Chart->ChartRect.Bottom, SF.Top - 5);
}

TEST_F(Titles, CustomPositionedFootKeepsItsPlaceAndTakesNoRoom) {
    TChartTitle* F = Chart->GetFoot();
    Lines(F, {"here", "and here"});
    // Setting Left or Top turns on the custom position. The box is then anchored at (30, 40), and
    // the chart keeps its full bottom.
    F->SetLeft(30);
    F->SetTop(40);
    EXPECT_TRUE(F->GetCustomPosition());
    Draw();
    EXPECT_EQ(F->ShapeBounds.Top, 40);
    EXPECT_EQ(F->ShapeBounds.Left, 30);
    EXPECT_GT(F->ShapeBounds.Bottom, 40) << "grows downward";
    EXPECT_EQ(Chart->ChartRect.Bottom, Plain.Bottom);
}

TEST_F(Titles, AssignCopiesTextAndPlacementButNotTheSide) {
    TChartTitle* T = Chart->GetTitle();
    Lines(T, {"x", "y"});
    T->SetVertMargin(9);
    T->SetAlignment(taLeftJustify);
    // Assign copies the text, the vertical margin and the alignment, but the foot still does not
    // sit at the top.
    Chart->GetFoot()->Assign(T);
    EXPECT_EQ(Chart->GetFoot()->GetText()->Count(), 2);
    EXPECT_EQ(Chart->GetFoot()->GetVertMargin(), 9);
    EXPECT_EQ(Chart->GetFoot()->GetAlignment(), taLeftJustify);
    EXPECT_FALSE(Chart->GetFoot()->AtTop);
}

TEST_F(Titles, LegendShouldDrawOnlyWithSomethingToList) {
    TChartLegend* L = Chart->GetLegend();
    // ShouldDraw needs both a visible legend and at least one active series.
    EXPECT_FALSE(L->ShouldDraw()) << "no active series";
    TChartSeries S(nullptr);
    Chart->AddSeries(&S);
    EXPECT_TRUE(L->ShouldDraw());
    L->SetVisible(false);
    EXPECT_FALSE(L->ShouldDraw());
    // S lives on the stack, so it is removed before the test ends; the chart lives on until
    // TearDown.
    Chart->RemoveSeries(&S);
}

} // namespace
