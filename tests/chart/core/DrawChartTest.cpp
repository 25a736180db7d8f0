// The chart component: saved axis scales, clearing back to a new chart, its children and
// the series events its listeners hear.
#include "tests/chart/LayoutText.h"
#include "tests/chart/ChartTestSupport.h"

#include <memory>

namespace {

// Each test gets a fresh TChart with no owner. It is created after the base setup and destroyed
// before the base teardown, the reverse order, so the chart exists only inside what ChartTexts
// prepares.
class ChartComponent : public ChartTexts {
protected:
    void SetUp() override {
        ChartTexts::SetUp();
        Chart = std::make_unique<TChart>(nullptr);
    }
    void TearDown() override {
        Chart.reset();
        ChartTexts::TearDown();
    }
    std::unique_ptr<TChart> Chart;
};

// Only the left axis is given fixed scales here, 5..50 and not automatic. The depth axis gets
// -3..3, but the saved entry records nothing for it. After the scales are changed again and
// restored, the left axis gets back its saved values and the depth axis keeps the 7 set after
// saving.
TEST_F(ChartComponent, SavedScalesComeBackAndLeaveDepthAxesAlone) {
    TChartAxis* L = Chart->LeftAxis();
    L->SetMinMax(5, 50);
    L->SetAutomatic(false);
    Chart->GetDepthAxis()->SetMinMax(-3, 3);
    TAllAxisSavedScales Saved = Chart->SaveScales();
    // SaveScales yields exactly one entry per axis in the chart's axis list, so the saved list can
    // be indexed like that list.
    ASSERT_EQ(static_cast<Integer>(Saved.size()), Chart->GetAxes()->Count());
    // The message ties entry 4 to a depth axis. Its Max is 0 even though -3..3 was set before
    // saving.
    EXPECT_DOUBLE_EQ(Saved[4].Max, 0) << "depth axes stay zeroed";
    L->SetMinMax(0, 1);
    L->SetAutomatic(true);
    Chart->GetDepthAxis()->SetMinMax(-7, 7);
    // RestoreScales is expected to consume the list it gets, as the next check shows. Restoring
    // from the same variable a second time would have nothing to apply.
    Chart->RestoreScales(Saved);
    EXPECT_TRUE(Saved.empty());
    EXPECT_FALSE(L->GetAutomatic());
    EXPECT_DOUBLE_EQ(L->GetMinimum(), 5);
    EXPECT_DOUBLE_EQ(L->GetMaximum(), 50);
    EXPECT_DOUBLE_EQ(Chart->GetDepthAxis()->GetMaximum(), 7) << "untouched";
    // Restoring also sets ScalesUnchanged on the chart.
    EXPECT_TRUE(Chart->ScalesUnchanged);
}

// A concrete tool with no behaviour of its own, so that a tool can be created and put in a chart's
// tool list.
class TTool : public TZelCustomTool {
public:
    explicit TTool(TComponent* AOwner) : TZelCustomTool(AOwner) {}
};

// Dirties every area that ClearChart resets: two series with a link between them, a tool, a title,
// a 3D percent and a custom item on the left axis. It then expects each of them back at its
// new-chart state.
TEST_F(ChartComponent, ClearChartCutsLinksAndReturnsToANewChart) {
    auto* A = new TChartSeries(nullptr);
    auto* B = new TChartSeries(nullptr);
    Chart->AddSeries(A);
    Chart->AddSeries(B);
    A->AddLinkedSeries(B);
    Chart->GetTools()->Add(new TTool(nullptr));
    Chart->GetTitle()->SetCaption("Old");
    // 40 differs from the 15 that clearing must give, so the later check shows a reset and not an
    // untouched value.
    Chart->SetChart3DPercent(40);
    Chart->LeftAxis()->GetItems()->Add(5, "five");
    Chart->ClearChart();
    EXPECT_EQ(Chart->SeriesCount(), 0);
    EXPECT_EQ(Chart->GetTools()->Count(), 0);
    // The "Old" caption is kept as lines of title text, so an empty title shows as a line count of
    // 0.
    EXPECT_EQ(Chart->GetTitle()->GetText()->Count(), 0);
    EXPECT_EQ(Chart->GetChart3DPercent(), 15);
    EXPECT_EQ(Chart->LeftAxis()->GetItems()->Count(), 0);
    // Removing the custom items also makes the axis label its own items again.
    EXPECT_TRUE(Chart->LeftAxis()->GetItems()->Automatic);
}

TEST_F(ChartComponent, ChildrenAreSeriesThenToolsAndListenersHearSeriesEvents) {
    // TListener keeps only series events. The dynamic_cast yields null for other event kinds,
    // which are dropped.
    struct TListener : IZelEventListener {
        std::vector<TChartSeriesEvent> Heard;
        void ReceiveEvent(TZelEvent* E) override {
            if (auto* S = dynamic_cast<TZelSeriesEvent*>(E)) Heard.push_back(S->Event);
        }
    } L;
    // L is a local registered by address, so it is taken off the list at the end before it goes
    // out of scope.
    Chart->Listeners()->Add(&L);
    auto* S = new TChartSeries(Chart.get());
    S->SetParentChart(Chart.get());
    auto* T = new TTool(Chart.get());
    Chart->GetTools()->Add(T);
    std::vector<TComponent*> Children;
    // GetChildren calls the lambda once per child. The series and then the tool are expected as
    // the last two, and the size check guards that indexing.
    Chart->GetChildren([&](TComponent* C) { Children.push_back(C); }, nullptr);
    ASSERT_GE(Children.size(), 2u);
    EXPECT_EQ(Children[Children.size() - 2], S);
    EXPECT_EQ(Children.back(), T);
    // Joining produced seChangeColor and seAdd, and removing produces seRemove and seAfterRemove.
    // Together these are the four events expected next.
    Chart->RemoveSeries(S);
    // Joining, the series takes its colour first.
    EXPECT_EQ(L.Heard, (std::vector<TChartSeriesEvent>{seChangeColor, seAdd, seRemove,
                                                       seAfterRemove}));
    // With MuteSeriesEvents set, adding S again sends nothing, so the listener still holds 4
    // events.
    Chart->MuteSeriesEvents = true;
    Chart->AddSeries(S);
    EXPECT_EQ(L.Heard.size(), 4u) << "muted";
    Chart->Listeners()->Remove(&L);
}

} // namespace

// ---- Stored form ---------------------------------------------------------------------------------

#include "platform/classes/Streams.h"
#include "platform/classes/Units.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Graphics.h"

namespace {

// Registers TForm and TChartSeries so that layout text naming these classes can be read back into
// objects. ReadForm and WriteForm convert between such text and a form.
class ChartStoredForm : public StartedChartUnits {
protected:
    void SetUp() override {
        StartedChartUnits::SetUp();
        RegisterClasses({TForm::StaticClass(), TChartSeries::StaticClass()});
    }
    static std::unique_ptr<TForm> ReadForm(const String& Text) { return ReadLayoutText(Text); }
    static String WriteForm(TForm* Form) { return WriteLayoutText(Form); }
};

// The group stores its series as positions '1' then '0', and these resolve to the chart's second
// and first series in that order. MaxPointsPerPage and ScaleLastPage, written directly on the
// chart, are read into the chart's Pages object. Writing the form back uses only the
// Pages-prefixed names.
TEST_F(ChartStoredForm, GroupsNameTheirSeriesByPositionAndOldPagingIsRead) {
    std::unique_ptr<TForm> Form = ReadForm(R"(object Form1: TForm
  object Chart1: TChart
    MaxPointsPerPage = 10
    ScaleLastPage = False
    SeriesGroups = <
      item
        Name = 'Pair'
        Series = (
          '1'
          '0')
      end>
    object Series1: TChartSeries
    end
    object Series2: TChartSeries
    end
  end
end
)");
    auto* Chart = dynamic_cast<TChart*>(Form->FindComponent("Chart1"));
    ASSERT_NE(Chart, nullptr);
    EXPECT_EQ(Chart->GetPages()->GetMaxPointsPerPage(), 10);
    EXPECT_FALSE(Chart->GetPages()->GetScaleLastPage());
    ASSERT_EQ(Chart->GetSeriesGroups()->Count(), 1);
    TSeriesGroup* G = Chart->GetSeriesGroups()->Get(0);
    ASSERT_EQ(G->Series()->Count(), 2);
    // Position '1' is the chart's second series, so it becomes the group's first member.
    EXPECT_EQ(G->Series()->Get(0), Chart->GetSeries(1));
    EXPECT_EQ(G->Series()->Get(1), Chart->GetSeries(0));
    // Once the positions are resolved to series, the group no longer holds its stored list.
    EXPECT_EQ(G->StoredSeries(), nullptr) << "the stored list is freed";
    const String Text = WriteForm(Form.get());
    EXPECT_NE(Text.find("'1'"), String::npos) << Text;
    // The leading space matches only the bare name. In "Pages.MaxPointsPerPage = 10" the name
    // follows a dot, so that line does not match here.
    EXPECT_EQ(Text.find(" MaxPointsPerPage = "), String::npos) << "old names are not written";
    EXPECT_EQ(Text.find(" ScaleLastPage = "), String::npos) << "old names are not written";
    EXPECT_NE(Text.find("Pages.MaxPointsPerPage = 10"), String::npos) << Text;
    EXPECT_NE(Text.find("Pages.ScaleLastPage = False"), String::npos) << Text;
}

// A position that is not a number makes reading the form throw. Any exception type passes this
// check.
TEST_F(ChartStoredForm, AGroupWithANonNumberRaisesTheConversionError) {
    EXPECT_ANY_THROW(ReadForm(R"(object Form1: TForm
  object Chart1: TChart
    SeriesGroups = <
      item
        Series = (
          'x')
      end>
  end
end
)"));
}

} // namespace
