// Tools and animations hearing the chart, and series groups.
#include "tests/chart/ChartTestSupport.h"
#include "platform/classes/Streams.h"

#include <memory>

namespace {

class TLogTool : public TZelCustomTool {
public:
    explicit TLogTool(TComponent* AOwner) : TZelCustomTool(AOwner) {}
    // Records every event in arrival order, so tests can compare the whole sequence.
    void ChartEvent(TChartToolEvent Event) override { Events.push_back(Event); }
    std::vector<TChartToolEvent> Events;
};

// Adds nothing to the base class; it exists so a series tool can be created.
class TLogSeriesTool : public TZelCustomToolSeries {
public:
    explicit TLogSeriesTool(TComponent* AOwner) : TZelCustomToolSeries(AOwner) {}
};

class TLogAxisTool : public TZelCustomToolAxis {
public:
    explicit TLogAxisTool(TComponent* AOwner) : TZelCustomToolAxis(AOwner) {}
    // Exposes the protected DefineProperties so a filer can capture the properties the tool
    // announces.
    void WriteTo(TFiler* F) { DefineProperties(F); }
};

// An animation whose target is hit left of x = 100.
class THoverAnimation : public TZelCustomAnimation {
public:
    // Targeting the series part makes the hover and click logic below depend on DoCalcClickedPart.
    explicit THoverAnimation(TComponent* AOwner) : TZelCustomAnimation(AOwner) {
        TargetPart = cpSeries;
    }
    int Drawn = 0;

protected:
    void DoCalcClickedPart(const TPoint& P, TChartClickedPart& Part) override {
        // Y is ignored; only X decides the hit.
        Part.Part = P.X < 100 ? cpSeries : cpNone;
    }
    void DoDrawing() override { ++Drawn; }
};

// Two counting charts per test: tools and axes move from A to B, and Invalidations counts
// repaints.
class ToolsFixture : public ChartTexts {
protected:
    void SetUp() override {
        ChartTexts::SetUp();
        A = std::make_unique<TCountingChart>(nullptr);
        B = std::make_unique<TCountingChart>(nullptr);
    }
    void TearDown() override {
        A.reset();
        B.reset();
        ChartTexts::TearDown();
    }
    std::unique_ptr<TCountingChart> A, B;
};

TEST_F(ToolsFixture, ParentChartMovesTheToolBetweenLists) {
    auto* T = new TLogTool(nullptr);
    // Adding to a chart's tool list also sets the tool's parent chart.
    A->GetTools()->Add(T);
    EXPECT_EQ(T->ParentChart(), A.get());
    EXPECT_EQ(A->GetTools()->Count(), 1);
    T->SetParentChart(A.get());
    EXPECT_EQ(A->GetTools()->Count(), 1) << "the same chart changes nothing";
    T->SetParentChart(B.get());
    EXPECT_EQ(A->GetTools()->Count(), 0);
    EXPECT_EQ(B->GetTools()->IndexOf(T), 0);
    const int Before = B->Invalidations;
    // Detaching removes the tool from B's list and repaints B.
    T->SetParentChart(nullptr);
    EXPECT_EQ(B->GetTools()->Count(), 0);
    EXPECT_GT(B->Invalidations, Before) << "the former chart repaints";
    // The tool was created without an owner and now has no chart, so the test frees it.
    delete T;
}

TEST_F(ToolsFixture, ClearFreesTheToolsAndBroadcastSkipsInactiveOnes) {
    auto* T1 = new TLogTool(nullptr);
    auto* T2 = new TLogTool(nullptr);
    A->GetTools()->Add(T1);
    A->GetTools()->Add(T2);
    T2->SetActive(false);
    // Only active tools hear a broadcast; T2 was deactivated and records nothing.
    A->BroadcastToolEvent(cteBeforeDraw);
    EXPECT_EQ(T1->Events, std::vector<TChartToolEvent>{cteBeforeDraw});
    EXPECT_TRUE(T2->Events.empty());
    // Clear empties the list; the test does not delete T1 or T2 afterwards.
    A->GetTools()->Clear();
    EXPECT_EQ(A->GetTools()->Count(), 0);
}

// A series tool takes its axes from its series. Once that series is freed it forgets it, and then
// takes the horizontal axis from the chart's series: bottom while the chart has none, top once a
// series on the top axis is added.
TEST_F(ToolsFixture, SeriesToolForgetsAFreedSeriesAndFallsBackOnStandardAxes) {
    auto* S = new TChartSeries(nullptr);
    A->AddSeries(S);
    auto* T = new TLogSeriesTool(nullptr);
    A->GetTools()->Add(T);
    T->SetSeries(S);
    S->SetVertAxis(aRightAxis);
    // The tool follows the series' own axis setting, here the right axis.
    EXPECT_EQ(T->GetVertAxis(), A->RightAxis());
    delete S;
    EXPECT_EQ(T->GetSeries(), nullptr);
    EXPECT_EQ(T->GetHorizAxis(), A->BottomAxis()) << "no active series: the default";
    auto* Top = new TChartSeries(nullptr);
    Top->SetHorizAxis(aTopAxis);
    A->AddSeries(Top);
    EXPECT_EQ(T->GetHorizAxis(), A->TopAxis());
    delete Top;
    delete T;
}

// Captures the defined properties an object announces.
class TCaptureFiler : public TFiler {
public:
    TCaptureFiler() : TFiler(nullptr, 0) {}
    // Keeps only the AxisID definition; its reader, writer and whether it has data to store.
    void DefineProperty(const String& Name, const TReaderProc& ReadData,
                        const TWriterProc& WriteData, bool HasData) override {
        if (Name != "AxisID") return;
        Found = true;
        Read = ReadData;
        Write = WriteData;
        Stored = HasData;
    }
    void DefineBinaryProperty(const String&, const TStreamProc&, const TStreamProc&,
                              bool) override {}
    bool Found = false, Stored = false;
    TReaderProc Read;
    TWriterProc Write;
};

// The axis tool stores its axis as a position. A tool without an axis announces AxisID but stores
// nothing. Reading that position into a tool on another chart resolves it against that chart's
// axes.
TEST_F(ToolsFixture, AxisToolStoresItsAxisByPosition) {
    auto* T = new TLogAxisTool(nullptr);
    TCaptureFiler None;
    T->WriteTo(&None);
    EXPECT_TRUE(None.Found);
    EXPECT_FALSE(None.Stored) << "a tool without axis stores nothing";
    T->SetAxis(A->RightAxis());
    EXPECT_EQ(T->ParentChart(), A.get()) << "the axis brings its chart";
    TCaptureFiler F;
    T->WriteTo(&F);
    ASSERT_TRUE(F.Stored);
    TMemoryStream S;
    {
        TWriter W(&S);
        F.Write(&W);
    }
    // Read back by a tool of the second chart: position 3 is its right axis.
    auto* U = new TLogAxisTool(nullptr);
    // The tool needs its parent chart before reading, so the stored position can be turned into
    // one of B's axes.
    U->SetParentChart(B.get());
    TCaptureFiler G;
    U->WriteTo(&G);
    S.SetPosition(0);
    {
        TReader R(&S);
        G.Read(&R);
    }
    EXPECT_EQ(U->GetAxis(), B->RightAxis());
    delete U;
    // A chart going away clears the axis of its axis tools first.
    A.reset();
    EXPECT_EQ(T->GetAxis(), nullptr);
    delete T;
}

TEST_F(ToolsFixture, HoverAnimationRepaintsOnEnterAndLeaveOnly) {
    // An animation joins the chart's animation list, not its tool list.
    auto* H = new THoverAnimation(nullptr);
    H->SetParentChart(A.get());
    EXPECT_EQ(A->GetAnimations()->Count(), 1);
    EXPECT_EQ(A->GetTools()->Count(), 0);
    const int Start = A->Invalidations;
    struct Step {
        Integer X;
        bool Running;
        int Repaints;
    };
    // The moves run: 200 misses, 50 hits and starts with one repaint, 60 is still inside with no
    // repaint, 300 leaves and stops with a second repaint, and 310 changes nothing.
    for (const Step& St : {Step{200, false, 0}, Step{50, true, 1}, Step{60, true, 1},
                           Step{300, false, 2}, Step{310, false, 2}}) {
        H->ChartMouseEvent(cmeMove, mbLeft, TShiftState(), St.X, 10);
        EXPECT_EQ(H->Running, St.Running) << St.X;
        EXPECT_EQ(A->Invalidations - Start, St.Repaints) << St.X;
    }
    // X 10 starts the animation again, so the after-draw broadcast reaches a running animation.
    H->ChartMouseEvent(cmeMove, mbLeft, TShiftState(), 10, 10);
    A->BroadcastAnimationEvent(cteAfterDraw);
    EXPECT_EQ(H->Drawn, 1) << "a running animation draws after the chart";
    delete H;
    // Deleting the animation takes it out of the chart's list.
    EXPECT_EQ(A->GetAnimations()->Count(), 0);
}

TEST_F(ToolsFixture, ClickAnimationStopsAtTheRelease) {
    auto* H = new THoverAnimation(nullptr);
    // With OnHover off, only a press on the target starts the animation.
    H->OnHover = false;
    H->SetParentChart(A.get());
    H->ChartMouseEvent(cmeMove, mbLeft, TShiftState(), 10, 10);
    EXPECT_FALSE(H->Running) << "moves do nothing in click mode";
    H->ChartMouseEvent(cmeDown, mbLeft, TShiftState(), 10, 10);
    EXPECT_TRUE(H->Running);
    // The release stops it even at X 500, outside the target.
    H->ChartMouseEvent(cmeUp, mbLeft, TShiftState(), 500, 10);
    EXPECT_FALSE(H->Running);
    delete H;
}

// ---- Series groups -----------------------------------------------------------------------------

class GroupsFixture : public ToolsFixture {
protected:
    // Adds a series to chart A and keeps ownership in Owned.
    TChartSeries* Add() {
        auto* S = new TChartSeries(nullptr);
        A->AddSeries(S);
        Owned.emplace_back(S);
        return S;
    }
    void TearDown() override {
        // The series are freed here, before the base TearDown resets chart A.
        Owned.clear();
        ToolsFixture::TearDown();
    }
    std::vector<std::unique_ptr<TChartSeries>> Owned;
};

TEST_F(GroupsFixture, NamesActiveStateAndLookup) {
    TSeriesGroups* G = A->GetSeriesGroups();
    // New groups are named Group1, Group2, … in order of creation.
    TSeriesGroup* G1 = G->Add();
    TSeriesGroup* G2 = G->Add();
    EXPECT_EQ(G1->GetName(), "Group1");
    EXPECT_EQ(G2->GetName(), "Group2");
    EXPECT_EQ(G1->GetActive(), gaYes) << "an empty group";
    TChartSeries* S1 = Add();
    TChartSeries* S2 = Add();
    TChartSeries* S3 = Add();
    for (TChartSeries* S : {S1, S2, S3})
        G1->Add(S);
    S3->SetActive(false);
    // A mix of active and inactive series reads as gaSome, and setting gaSome leaves every series
    // as it was.
    EXPECT_EQ(G1->GetActive(), gaSome);
    G1->SetActive(gaSome);
    EXPECT_FALSE(S3->Active()) << "gaSome changes nothing";
    G1->Hide();
    EXPECT_EQ(G1->GetActive(), gaNo);
    G1->Show();
    EXPECT_TRUE(S1->Active() && S2->Active() && S3->Active());
    // Contains returns the index of the first group holding the series, or -1 for a series in no
    // group.
    EXPECT_EQ(G->Contains(S2), 0);
    EXPECT_EQ(G->Contains(Add()), -1);
    G2->SetName("GROUP1");
    // With false, the match ignores case and returns the first group found, G1. With true, the
    // case must match exactly, so only G2 is found.
    EXPECT_EQ(G->FindByName("group1", false), G1) << "the first match";
    EXPECT_EQ(G->FindByName("group1", true), nullptr);
    EXPECT_EQ(G->FindByName("GROUP1", true), G2);
}

TEST_F(GroupsFixture, ExchangingSeriesOfOneGroupSwapsTheirGroupOrder) {
    TSeriesGroup* G = A->SeriesList()->AddGroup("Pair");
    TChartSeries* S1 = Add();
    TChartSeries* S2 = Add();
    G->Add(S1);
    G->Add(S2);
    // Exchanging two series of one group swaps them both in the chart's list and in the group's
    // own list.
    A->ExchangeSeries(0, 1);
    EXPECT_EQ(A->GetSeries(0), S2);
    EXPECT_EQ(G->Series()->Get(0), S2);
    EXPECT_EQ(G->Series()->Get(1), S1);
}

} // namespace
