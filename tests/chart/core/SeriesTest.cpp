// Series data: adding in order, deleting, clearing, colours, labels, ColorRange, sorting and
// the notifications to the chart.
#include "tests/chart/ChartTestSupport.h"

#include <memory>

namespace {

class SeriesData : public ChartTexts {
protected:
    void SetUp() override {
        ChartTexts::SetUp();
        S = std::make_unique<TChartSeries>(nullptr);
    }
    void TearDown() override {
        S.reset();
        ChartTexts::TearDown();
    }
    // Collects the Y values in index order so a whole series can be compared in one line.
    std::vector<double> Ys() const {
        std::vector<double> R;
        for (Integer I = 0; I < S->Count(); ++I)
            R.push_back(S->GetyValue(I));
        return R;
    }
    std::unique_ptr<TChartSeries> S;
};

TEST_F(SeriesData, NewSeriesListsAndDefaults) {
    EXPECT_EQ(S->XValues()->Name(), "X");
    EXPECT_EQ(S->YValues()->Name(), "Y");
    EXPECT_EQ(S->XValues()->Order(), loAscending);
    EXPECT_EQ(S->YValues()->Order(), loNone);
    EXPECT_EQ(S->ValuesList()->Count(), 2);
    EXPECT_EQ(S->GetValueFormat(), "#,##0.###");
    EXPECT_EQ(S->GetPercentFormat(), "##0.## %");
    EXPECT_EQ(S->GetDepth(), -1);
    EXPECT_TRUE(S->GetActive());
    EXPECT_FALSE(S->HasPointColors());
}

TEST_F(SeriesData, AddYKeepsInsertionOrder) {
    // AddY returns the new index, and the position given to the point equals that index.
    EXPECT_EQ(S->AddY(5), 0);
    EXPECT_EQ(S->AddY(3), 1);
    EXPECT_EQ(S->GetxValue(0), 0);
    EXPECT_EQ(S->GetxValue(1), 1);
    EXPECT_EQ(Ys(), (std::vector<double>{5, 3}));
}

TEST_F(SeriesData, AddXYPlacesColourAndLabelWithThePoint) {
    S->AddXY(2, 10, "b", clRed);
    // X values are kept ascending, so x = 1 goes in before x = 2 and its label and colour move
    // with it to index 0.
    EXPECT_EQ(S->AddXY(1, 20, "a", clBlue), 0);
    EXPECT_EQ(Ys(), (std::vector<double>{20, 10}));
    EXPECT_EQ(S->GetXLabel(0), "a");
    EXPECT_EQ(S->GetXLabel(1), "b");
    EXPECT_EQ(S->InternalColor(0), clBlue);
    EXPECT_EQ(S->InternalColor(1), clRed);
}

TEST_F(SeriesData, PointColoursAreMadeOnFirstRealColour) {
    for (int I = 0; I < 3; ++I)
        S->AddY(I, "", clDefault);
    EXPECT_FALSE(S->HasPointColors());
    // The colour list is made on the first colour other than clDefault, and the earlier points are
    // filled with clDefault.
    S->AddY(9, "", clGreen);
    EXPECT_TRUE(S->HasPointColors());
    for (int I = 0; I < 3; ++I)
        EXPECT_EQ(S->InternalColor(I), clDefault);
    EXPECT_EQ(S->InternalColor(3), clGreen);
    // A default colour on a series without colours changes nothing.
    auto T = std::make_unique<TChartSeries>(nullptr);
    T->AddY(1);
    T->SetValueColor(0, clDefault);
    EXPECT_FALSE(T->HasPointColors());
}

TEST_F(SeriesData, ValueColourFallsBackToSeriesAndPalette) {
    S->AddY(1);
    // clNone as the colour makes the point null.
    S->AddY(2, "", clNone);
    S->SetSeriesColor(clTeal);
    EXPECT_EQ(S->GetValueColor(0), clTeal);
    EXPECT_TRUE(S->IsNull(1));
    S->SetColorEachPoint(true);
    // With ColorEachPoint each point takes the default colour of its index instead of the series
    // colour; a null point stays clNone.
    EXPECT_EQ(S->GetValueColor(0), GetDefaultColor(0));
    EXPECT_EQ(S->GetValueColor(1), clNone);
    S->SetNull(1, false);
    EXPECT_EQ(S->GetValueColor(1), GetDefaultColor(1));
}

TEST_F(SeriesData, ColorRangeIsInclusiveAndSkipsNulls) {
    for (double V : {5.0, 10.0, 15.0, 20.0, 25.0})
        S->AddY(V);
    S->SetNull(2);
    // Both bounds count: 10 and 20 are coloured, 5 and 25 keep clDefault, and the null point keeps
    // clNone.
    S->ColorRange(S->YValues(), 10, 20, clPurple);
    const TColor Expected[] = {clDefault, clPurple, clNone, clPurple, clDefault};
    for (int I = 0; I < 5; ++I)
        EXPECT_EQ(S->InternalColor(I), Expected[I]) << I;
}

TEST_F(SeriesData, DeleteOutsidePointsRaisesChartException) {
    for (int I = 0; I < 3; ++I)
        S->AddY(I);
    try {
        S->Delete(3);
        FAIL() << "no exception";
    } catch (const ChartException& E) {
        EXPECT_EQ(E.Message(), "Series Delete: ValueIndex 3 out of bounds (0 to 2).");
    }
    EXPECT_THROW(S->Delete(-1), ChartException);
    // A failed delete leaves all three points in place.
    EXPECT_EQ(S->Count(), 3);
}

TEST_F(SeriesData, DeleteRemovesThePointFromEveryList) {
    S->AddY(1, "a");
    S->AddY(2, "b", clRed);
    S->AddY(3);
    S->Delete(1);
    EXPECT_EQ(Ys(), (std::vector<double>{1, 3}));
    // The third point had no label or colour, so after it moves to index 1 it reads back "" and
    // clDefault.
    EXPECT_EQ(S->GetXLabel(1), "");
    EXPECT_EQ(S->InternalColor(1), clDefault);
    // A point beyond the end of the labels leaves the labels as they are.
    S->Delete(1);
    EXPECT_EQ(S->GetXLabel(0), "a");
    EXPECT_EQ(S->Labels()->Count(), 1);
}

TEST_F(SeriesData, RangeDelete) {
    for (int I = 0; I < 5; ++I)
        S->AddY(I * 10, "", I == 4 ? clRed : clDefault);
    // Points 1 and 2 (Y 10 and 20) go, and true renumbers the positions of the points after them.
    S->Delete(1, 2, true);
    EXPECT_EQ(Ys(), (std::vector<double>{0, 30, 40}));
    EXPECT_EQ(S->GetxValue(2), 2) << "the gap is closed";
    EXPECT_EQ(S->InternalColor(2), clRed);
    try {
        S->Delete(0, 0);
        FAIL() << "no assertion";
    } catch (const EAssertionFailed& E) {
        // rfind with start 0 checks only that the message begins with this text.
        EXPECT_EQ(E.Message().rfind(
                      "Quantity of data points to delete must be greater than zero. (ZeEngine", 0),
                  0u);
    }
    // Three points remain, so three points from index 1 would run past the end.
    EXPECT_THROW(S->Delete(1, 3), EAssertionFailed);
    EXPECT_EQ(S->Count(), 3);
}

TEST_F(SeriesData, ClearEmptiesEverythingAndTellsHandlers) {
    int Cleared = 0;
    S->OnClearValues = [&](TChartSeries*) { ++Cleared; };
    S->AddY(1, "a", clRed);
    S->Clear();
    EXPECT_EQ(S->Count(), 0);
    EXPECT_FALSE(S->HasPointColors());
    EXPECT_EQ(S->Labels()->Count(), 0);
    EXPECT_EQ(Cleared, 1);
    // The series outlives this test's counter, and freeing it clears it once more.
    S->OnClearValues = nullptr;
}

TEST_F(SeriesData, BeforeAddVetoAndAfterAdd) {
    std::vector<Integer> Added;
    S->OnAfterAdd = [&](TChartSeries*, Integer I) { Added.push_back(I); };
    S->OnBeforeAdd = [](TChartSeries*) { return false; };
    // OnBeforeAdd returning false vetoes the point and AddXY returns -1.
    EXPECT_EQ(S->AddXY(1, 2), -1);
    EXPECT_EQ(S->Count(), 0);
    S->OnBeforeAdd = nullptr;
    S->AddY(4);
    S->BeginUpdate();
    S->AddY(5);
    S->EndUpdate();
    // Only the point with Y 4, at index 0, is reported; the point added between BeginUpdate and
    // EndUpdate is not.
    EXPECT_EQ(Added, (std::vector<Integer>{0})) << "no add event inside an update block";
}

TEST_F(SeriesData, SortByLabels) {
    S->AddY(2, "b");
    S->AddY(1, "a");
    S->AddY(3, "c");
    // Sorting by labels carries the Y values along, and the positions are numbered again from 0.
    S->SortByLabels(loAscending);
    EXPECT_EQ(S->GetXLabel(0), "a");
    EXPECT_EQ(S->GetXLabel(2), "c");
    EXPECT_EQ(Ys(), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(S->GetxValue(2), 2);

    auto T = std::make_unique<TChartSeries>(nullptr);
    T->AddY(0, "b");
    T->AddY(1, "B");
    T->AddY(2, "a");
    T->SortByLabels(loAscending);
    // Without case sensitivity the comparison is on character codes, so uppercase "B" comes first.
    EXPECT_EQ(T->GetXLabel(0), "B") << "by character codes";
    T->Labels()->SetCaseSensitive(true);
    T->SortByLabels(loAscending);
    // With case sensitivity the order becomes a, B, b.
    EXPECT_EQ(T->GetXLabel(0), "a");
    EXPECT_EQ(T->GetXLabel(1), "B");
    EXPECT_EQ(T->GetXLabel(2), "b");
}

// Sorting moves labels with their points, also when the labels stop early.
TEST_F(SeriesData, CheckOrderKeepsLabelsWithPoints) {
    S->YValues()->SetOrder(loAscending);
    S->AddY(3, "three");
    S->AddY(1, "one");
    S->AddY(2);
    // CheckOrder sorts by Y because the Y list is now ascending; the point without a label lands
    // between the two labelled ones and still reads "".
    S->CheckOrder();
    EXPECT_EQ(Ys(), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(S->GetXLabel(0), "one");
    EXPECT_EQ(S->GetXLabel(1), "");
    EXPECT_EQ(S->GetXLabel(2), "three");
}

// A dependent series follows its source's adds, deletes and clears.
TEST_F(SeriesData, DependentSeriesFollowsItsSource) {
    auto D = std::make_unique<TChartSeries>(nullptr);
    // D copies S's points, labels and colours as S changes.
    D->SetDataSource(S.get());
    S->AddY(4, "x", clRed);
    S->AddY(6);
    EXPECT_EQ(D->Count(), 2);
    EXPECT_EQ(D->GetXLabel(0), "x");
    EXPECT_EQ(D->InternalColor(0), clRed);
    EXPECT_EQ(D->InternalColor(1), clDefault);
    S->Delete(0);
    EXPECT_EQ(D->Count(), 1);
    // A value changed on S itself reaches D.
    S->YValues()->SetValue(0, 8);
    EXPECT_EQ(D->GetyValue(0), 8);
    S->Clear();
    EXPECT_EQ(D->Count(), 0);
    D.reset();
    S->AddY(1); // the freed dependent is no longer told
}

// ---- Chart elements and the chart --------------------------------------------------------------

class ChartNotifications : public ChartTexts {
protected:
    void SetUp() override {
        ChartTexts::SetUp();
        Chart = std::make_unique<TCountingChart>(nullptr);
        Chart->OnSeriesEvent = [this](TCustomChartSeries* S, TChartSeriesEvent E) {
            Events.push_back({S, E});
        };
    }
    void TearDown() override {
        Chart.reset();
        ChartTexts::TearDown();
    }
    std::unique_ptr<TCountingChart> Chart;
    std::vector<std::pair<TCustomChartSeries*, TChartSeriesEvent>> Events;
};

// S has no owner; the chart takes it in and gives it index 0.
TEST_F(ChartNotifications, AddingAndRemovingSeries) {
    auto* S = new TChartSeries(nullptr);
    Chart->AddSeries(S);
    EXPECT_EQ(Chart->SeriesCount(), 1);
    EXPECT_EQ(S->GetIndex(), 0);
    ASSERT_FALSE(Events.empty());
    EXPECT_EQ(Events.back().second, seAdd);
    const size_t N = Events.size();
    // Adding a series already in the chart leaves the count and the events as they were.
    Chart->AddSeries(S);
    EXPECT_EQ(Chart->SeriesCount(), 1);
    EXPECT_EQ(Events.size(), N) << "adding it again changes nothing";

    Events.clear();
    Chart->OnRemoveSeries = [&](TCustomChartSeries* R) {
        // Between the two broadcasts, with the series already out of the list.
        EXPECT_EQ(R, S);
        EXPECT_EQ(Events.size(), 1u);
        EXPECT_EQ(Chart->SeriesCount(), 0);
    };
    Chart->RemoveSeries(S);
    ASSERT_EQ(Events.size(), 2u);
    EXPECT_EQ(Events[0].second, seRemove);
    EXPECT_EQ(Events[1].second, seAfterRemove);
    EXPECT_EQ(S->ParentChart(), nullptr);
    EXPECT_EQ(Chart->SeriesCount(), 0);
    // After removal S belongs to no chart and no owner, so the test frees it.
    delete S;
}

TEST_F(ChartNotifications, SeriesTakesFirstFreePaletteColour) {
    auto* A = new TChartSeries(nullptr);
    auto* B = new TChartSeries(nullptr);
    auto* C = new TChartSeries(nullptr);
    C->SetSeriesColor(clYellow);
    Chart->AddSeries(A);
    Chart->AddSeries(B);
    Chart->AddSeries(C);
    // Series without their own colour take the chart's default colours in the order they are
    // added.
    EXPECT_EQ(A->SeriesColor(), Chart->GetDefaultColor(0));
    EXPECT_EQ(B->SeriesColor(), Chart->GetDefaultColor(1));
    EXPECT_EQ(C->SeriesColor(), clYellow) << "an own colour stays";
    // A colour taken from the palette is not stored.
    EXPECT_FALSE(A->IsColorStored());
    // Freeing a series takes it out of its chart.
    delete B;
    EXPECT_EQ(Chart->SeriesCount(), 2);
    EXPECT_EQ(Chart->GetSeries(1), C);
    // After B is freed, C moves to index 1 and index 2 no longer exists.
    EXPECT_THROW(Chart->GetSeries(2), EListError);
}

TEST_F(ChartNotifications, ChangesRepaintOnlyWhenValuesDiffer) {
    auto* S = new TChartSeries(nullptr);
    Chart->AddSeries(S);
    Chart->Invalidations = 0;
    // Each of these setters receives the value the series already has, so nothing is repainted.
    S->SetActive(true);
    S->SetDepth(-1);
    S->SetTitle("");
    EXPECT_EQ(Chart->Invalidations, 0);
    S->SetDepth(10);
    EXPECT_EQ(Chart->Invalidations, 1);
    S->SetActive(false);
    EXPECT_EQ(Chart->Invalidations, 2);
    ASSERT_FALSE(Events.empty());
    EXPECT_EQ(Events.back().second, seChangeActive);
    S->GetPen()->SetWidth(3);
    S->GetBrush()->SetColor(clRed);
    // Pen width and brush colour each add one repaint, so two more after the earlier two.
    EXPECT_EQ(Chart->Invalidations, 4) << "pen and brush changes repaint";

    S->SetTitle("Records");
    EXPECT_EQ(Events.back().second, seChangeTitle);
    Events.clear();
    S->SetSeriesColor(clLime);
    ASSERT_FALSE(Events.empty());
    EXPECT_EQ(Events.back().second, seChangeColor);

    Chart->Invalidations = 0;
    Chart->AutoRepaint = false;
    S->SetDepth(20);
    Chart->AutoRepaint = true;
    EXPECT_EQ(Chart->Invalidations, 0) << "no request while AutoRepaint is off";
}

TEST_F(ChartNotifications, AddsDeletesAndClearsRepaint) {
    auto* S = new TChartSeries(nullptr);
    Chart->AddSeries(S);
    Chart->Invalidations = 0;
    S->AddY(1);
    EXPECT_EQ(Chart->Invalidations, 1);
    S->Delete(0);
    EXPECT_EQ(Chart->Invalidations, 2);
    S->AddY(2);
    S->Clear();
    // AddY and Clear add two more invalidations to the two from the first add and delete.
    EXPECT_EQ(Chart->Invalidations, 4);
    Events.clear();
    S->BeginUpdate();
    S->AddY(1);
    S->AddY(2);
    S->EndUpdate();
    // The two adds inside the update block are reported once, as seDataChanged, when the block
    // ends.
    ASSERT_EQ(Events.size(), 1u);
    EXPECT_EQ(Events[0].second, seDataChanged);
    S->EndUpdate(); // an extra end at 0 does nothing
}

// Element setters compare exactly.
class TProbeElement : public TCustomChartElement {
public:
    using TCustomChartElement::TCustomChartElement;
    // SetDoubleProperty assigns V to D and repaints the parent chart only when V differs exactly
    // from D.
    void SetD(Double V) { SetDoubleProperty(D, V); }
    Double D = 1.0;
};

TEST_F(ChartNotifications, DoublePropertyComparesExactly) {
    TProbeElement E(nullptr);
    E.SetD(2.0); // without a chart nothing is painted
    E.SetParentChart(Chart.get());
    Chart->Invalidations = 0;
    E.SetD(2.0);
    EXPECT_EQ(Chart->Invalidations, 0);
    // The value differs in the tenth decimal place, and that is enough for one repaint.
    E.SetD(2.0000000001);
    EXPECT_EQ(Chart->Invalidations, 1);
    // E is detached from the chart before it is destroyed at the end of the test.
    E.SetParentChart(nullptr);
}

TEST_F(ChartNotifications, ThreeDPercentRange) {
    // 0 and 101 lie just outside the accepted range of 1 to 100, and both ends of that range are
    // then accepted.
    for (Integer V : {0, 101}) {
        try {
            Chart->SetChart3DPercent(V);
            FAIL() << V;
        } catch (const Exception& E) {
            EXPECT_EQ(E.Message(), "3D effect percent must be between 1 and 100");
        }
    }
    Chart->SetChart3DPercent(1);
    Chart->SetChart3DPercent(100);
    EXPECT_EQ(Chart->GetChart3DPercent(), 100);
}

TEST_F(ChartNotifications, StandardAxesAndTitles) {
    // The chart holds six standard axes, with the bottom axis at index 0.
    ASSERT_EQ(Chart->GetAxes()->Count(), 6);
    EXPECT_EQ(Chart->GetAxes()->Get(0), Chart->BottomAxis());
    EXPECT_TRUE(Chart->BottomAxis()->GetHorizontal());
    EXPECT_TRUE(Chart->TopAxis()->GetOtherSide());
    EXPECT_FALSE(Chart->GetDepthAxis()->GetVisible());
    Chart->BottomAxis()->GetAxisTitle()->SetCaption("Players");
    EXPECT_EQ(Chart->BottomAxis()->Title()->Caption(), "Players");
    Chart->GetTitle()->SetCaption("Highest scores");
    EXPECT_EQ(Chart->GetTitle()->GetText()->Count(), 1);
    EXPECT_EQ(Chart->GetTitle()->Caption(), "Highest scores");

    Chart->LeftAxis()->SetMaximum(10);
    try {
        Chart->LeftAxis()->SetMinimum(11);
        FAIL();
    } catch (const AxisException& E) {
        EXPECT_EQ(E.Message(), "Axis Minimum Value must be <= Maximum");
    }
    // A negative maximum and a negative increment raise AxisException as well.
    EXPECT_THROW(Chart->LeftAxis()->SetMaximum(-1), AxisException);
    EXPECT_THROW(Chart->LeftAxis()->SetIncrement(-1), AxisException);
    Chart->LeftAxis()->SetAutomaticMinimum(false);
    // Turning the automatic minimum off also makes the axis report that it is not automatic.
    EXPECT_FALSE(Chart->LeftAxis()->GetAutomatic());
    Chart->LeftAxis()->SetAutomaticMinimum(true);
    EXPECT_TRUE(Chart->LeftAxis()->GetAutomatic());
}

TEST_F(ChartNotifications, ViewOptions) {
    Chart->Invalidations = 0;
    Chart->View3DOptions()->SetOrthogonal(true);
    // Orthogonal is already true, so setting it again changes nothing; setting it to false
    // repaints.
    EXPECT_EQ(Chart->Invalidations, 0);
    Chart->View3DOptions()->SetOrthogonal(false);
    EXPECT_EQ(Chart->Invalidations, 1);
    Chart->View3DOptions()->SetPerspective(250);
    // A perspective of 250 is clamped to 100.
    EXPECT_EQ(Chart->View3DOptions()->GetPerspective(), 100);
    Chart->View3DOptions()->SetRotationF(345.5);
    // Rotation is rounded half to even: 345.5 gives 346 and 344.5 gives 344.
    EXPECT_EQ(Chart->View3DOptions()->GetRotation(), 346);
    Chart->View3DOptions()->SetRotationF(344.5);
    EXPECT_EQ(Chart->View3DOptions()->GetRotation(), 344);
}

} // namespace
