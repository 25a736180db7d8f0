// Series fed by other series, by series sources and by functions.
#include "platform/classes/FreeWatch.h"
#include "platform/classes/Units.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Graphics.h"
#include "tests/chart/ChartTestSupport.h"
#include "tests/chart/CanvasUnitRestart.h"
#include "tests/chart/LayoutText.h"

#include <memory>
#include <numeric>

namespace {

class TMovingMean : public TZelMovingFunction {
    ZEL_CLASS(TMovingMean, TZelMovingFunction)
public:
    explicit TMovingMean(TComponent* AOwner) : TZelMovingFunction(AOwner) {}
    Double CalculateValue(const TChartValues& V) override {
        return V.empty() ? 0 : std::accumulate(V.begin(), V.end(), 0.0) / V.size();
    }
};

// Loads three fixed points into its series.
class TFixedSource : public TZelSeriesSource {
    ZEL_CLASS(TFixedSource, TZelSeriesSource)
public:
    explicit TFixedSource(TComponent* AOwner) : TZelSeriesSource(AOwner) {}
    // Clears the series before adding, so opening the source again replaces its points and does
    // not append to them; the Y values added are 0, 2 and 4.
    void Load() override {
        GetSeries()->Clear();
        for (int I = 0; I < 3; ++I)
            GetSeries()->AddY(I * 2);
    }
};

using Points = std::vector<std::pair<double, double>>;

// Collects the (X, Y) pairs in index order, so a test can compare a whole series with one expected
// list; an empty series gives an empty list.
Points PointsOf(TChartSeries* S) {
    Points R;
    for (Integer I = 0; I < S->Count(); ++I)
        R.emplace_back(S->GetxValue(I), S->GetyValue(I));
    return R;
}

// Every chart, series and function the tests make is owned by Owner, so TearDown frees whatever a
// test did not delete itself; Source is a series named "Source" already on Chart.
class DataSources : public ChartTexts {
protected:
    void SetUp() override {
        ChartTexts::SetUp();
        Owner = std::make_unique<TComponent>(nullptr);
        Chart = new TChart(Owner.get());
        Source = NewSeries("Source");
    }
    void TearDown() override {
        // Frees all owned components before the base fixture tears down.
        Owner.reset();
        ChartTexts::TearDown();
    }
    // The series is owned by Owner and put on Chart, so it can be a data source for the other
    // series of that chart.
    TChartSeries* NewSeries(const String& Name) {
        auto* S = new TChartSeries(Owner.get());
        S->SetName(Name);
        S->SetParentChart(Chart);
        return S;
    }
    // A series of the chart filled by a mean function from Source.
    TChartSeries* Mean(TZelFunction* F, bool OnePoint = true) {
        // The chart's series count makes the name: with only Source on the chart, the new series
        // is "Mean1".
        TChartSeries* S = NewSeries("Mean" + IntToStr(Chart->SeriesCount()));
        S->OnePointResult = OnePoint;
        S->SetFunction(F);
        S->SetDataSource(Source);
        return S;
    }
    std::unique_ptr<TComponent> Owner;
    TChart* Chart = nullptr;
    TChartSeries* Source = nullptr;
};

// ---- Functions ---------------------------------------------------------------------------------

TEST_F(DataSources, FunctionResultsByPeriod) {
    // Each case sets the X values of Source, while its Y values are the point indexes 0, 1, 2 and
    // so on.
    struct Case {
        const char* Name;
        std::vector<double> X;
        double Period;
        TFunctionPeriodStyle Style;
        TFunctionPeriodAlign Align;
        bool OnePoint;
        Points Expected;
    };
    const std::vector<double> X4{0, 1, 2, 3}, X5{0, 1, 2, 3, 4};
    const Case Cases[] = {
        {"all points, one result", X4, 0, psNumPoints, paCenter, true, {{1.5, 1.5}}},
        {"all points, level line", X4, 0, psNumPoints, paCenter, false, {{0, 1.5}, {3, 1.5}}},
        {"two points per period", X5, 2, psNumPoints, paCenter, true, {{0.5, 0.5}, {2.5, 2.5}}},
        {"aligned at the first point", X5, 2, psNumPoints, paFirst, true, {{0, 0.5}, {2, 2.5}}},
        {"period larger than the data", X5, 10, psNumPoints, paCenter, true, {}},
        {"a huge period", X5, 1e12, psNumPoints, paCenter, true, {}},
        {"period rounding to no point counts one", {0, 1, 2}, 0.3, psNumPoints, paFirst, true,
         {{0, 0}, {1, 1}, {2, 2}}},
        {"by X range, an empty period gives 0", {0, 3, 25}, 10, psRange, paFirst, true,
         {{0, 0.5}, {10, 0}, {20, 2}}},
    };
    // "two points per period": X 0..4 with Y 0..4 group as {0,1} and {2,3}, means 0.5 and 2.5 at
    // the centres 0.5 and 2.5; the fifth point makes no full period and gives nothing. By range
    // with period 10, X 0 and 3 fall in [0,10) for a mean of 0.5, [10,20) is empty and gives 0,
    // and X 25 alone gives 2.
    for (const Case& C : Cases) {
        Source->Clear();
        for (size_t I = 0; I < C.X.size(); ++I)
            Source->AddXY(C.X[I], static_cast<double>(I));
        auto* F = new TMeanFunction(Owner.get());
        F->SetPeriod(C.Period);
        F->SetPeriodStyle(C.Style);
        F->SetPeriodAlign(C.Align);
        TChartSeries* S = Mean(F, C.OnePoint);
        EXPECT_EQ(PointsOf(S), C.Expected) << C.Name;
        // Deleting the result series leaves only Source on the chart, so the next case starts
        // again from one series.
        delete S;
    }
}

// X and Y are equal here, so the first range [0,10) holds the values 0 and 3 and their mean is
// 1.5.
TEST_F(DataSources, RangePeriodsCentreBetweenStartAndEnd) {
    for (double X : {0.0, 3.0, 25.0})
        Source->AddXY(X, X);
    auto* F = new TMeanFunction(Owner.get());
    F->SetPeriodStyle(psRange);
    F->SetPeriod(10);
    TChartSeries* S = Mean(F);
    ASSERT_EQ(S->Count(), 3);
    // The period [0, 10) ends just before 10.
    EXPECT_DOUBLE_EQ(S->GetxValue(0), (0 + 10 - 0.01) / 2);
    EXPECT_DOUBLE_EQ(S->GetyValue(0), 1.5);
}

// A window of 3 over Y 1..5 gives means 2, 3 and 4; paLast puts each at the X of the window's last
// point (2, 3, 4) and paFirst at that of its first (0, 1, 2).
TEST_F(DataSources, MovingFunction) {
    for (double Y : {1, 2, 3, 4, 5})
        Source->AddY(Y);
    auto* F = new TMovingMean(Owner.get());
    // The defaults of a moving function are a window of one point aligned at its last point.
    EXPECT_EQ(F->GetPeriod(), 1);
    EXPECT_EQ(F->GetPeriodAlign(), paLast);
    F->SetPeriod(3);
    TChartSeries* S = Mean(F);
    EXPECT_EQ(PointsOf(S), (Points{{2, 2}, {3, 3}, {4, 4}}));
    F->SetPeriodAlign(paFirst);
    EXPECT_EQ(PointsOf(S), (Points{{0, 2}, {1, 3}, {2, 4}})) << "recalculated on a change";
    F->SetPeriod(6);
    EXPECT_EQ(S->Count(), 0) << "fewer points than the window";
    F->SetPeriod(0);
    // Period 0 is treated as a window of one point, so each of the five points gives its own
    // result.
    EXPECT_EQ(S->Count(), 5) << "a window of no point counts one";
}

// The null point keeps the value 100, so it only changes the mean when nulls are included.
TEST_F(DataSources, NullsAndBadPeriods) {
    Source->AddY(2);
    Source->AddNull(100.0);
    Source->AddY(4);
    auto* F = new TMeanFunction(Owner.get());
    TChartSeries* S = Mean(F);
    // With the null point: (2 + 100 + 4) / 3 = 106 / 3.
    EXPECT_EQ(S->GetyValue(0), 106.0 / 3) << "nulls count by default";
    F->SetIncludeNulls(false);
    // Without it: (2 + 4) / 2 = 3.
    EXPECT_EQ(S->GetyValue(0), 3.0);
    EXPECT_EQ(F->LastSize, 2) << "the null point is left out of the array";

    F->SetPeriod(2);
    // A negative period and NaN are both refused with the same message, and the period set before
    // them stays.
    for (double Bad : {-1.0, std::numeric_limits<double>::quiet_NaN()}) {
        try {
            F->SetPeriod(Bad);
            ADD_FAILURE() << "no error for " << Bad;
        } catch (const ChartException& E) {
            EXPECT_EQ(E.Message(), "Function Period should be >= 0");
        }
        EXPECT_EQ(F->GetPeriod(), 2) << "the old period stays";
    }
}

// Source has three points and Other five, so the by-index results run over Other's five indexes.
TEST_F(DataSources, SeveralSources) {
    TChartSeries* Other = NewSeries("Other");
    for (double Y : {1, 2, 3})
        Source->AddY(Y);
    for (double Y : {10, 20, 30, 40, 50})
        Other->AddY(Y, Y == 40 ? "forty" : "");
    auto* F = new TMeanFunction(Owner.get());
    TChartSeries* S = Mean(F);
    S->DataSources()->Add(Other);
    // By index: the longest source is the reference; each result uses the values there are.
    EXPECT_EQ(PointsOf(S), (Points{{0, 5.5}, {1, 11}, {2, 16.5}, {3, 20}, {4, 25}}));
    // The labels come from the longest source, Other.
    EXPECT_EQ(S->GetXLabel(3), "forty");
    // By X value: every X once; a point missing in a source gives a null point.
    Source->XValues()->Value[2] = 7;
    F->SetCalcByValue(true);
    ASSERT_EQ(S->Count(), 6);
    EXPECT_EQ(S->GetxValue(2), 2);
    EXPECT_TRUE(S->IsNull(2)) << "X 2 only in Other";
    EXPECT_FALSE(S->IsNull(0));
    EXPECT_EQ(S->GetyValue(0), 5.5);
    F->SetIncludeNulls(false);
    // Only X 0 and 1 are in both sources, so two points remain.
    EXPECT_EQ(S->Count(), 2) << "only the X values every source has";
}

TEST_F(DataSources, FunctionFollowsItsSource) {
    Source->AddY(2);
    auto* F = new TMeanFunction(Owner.get());
    TChartSeries* S = Mean(F);
    Source->AddY(4);
    // Adding a point on its own leaves the result at the mean of the single point 2.
    EXPECT_EQ(S->GetyValue(0), 2) << "an added point alone does not recalculate";
    Source->YValues()->SetValue(0, 6);
    // Changing a value recalculates over both points: (6 + 4) / 2 = 5.
    EXPECT_EQ(S->GetyValue(0), 5) << "a modified value does";
    Source->BeginUpdate();
    Source->AddY(8);
    EXPECT_EQ(S->GetyValue(0), 5);
    Source->EndUpdate();
    // The three points 6, 4 and 8 give a mean of 6 once EndUpdate runs.
    EXPECT_EQ(S->GetyValue(0), 6) << "the end of an update refreshes";
    F->BeginUpdate();
    F->SetPeriod(1);
    // Without the update bracket, period 1 would make one result per point at once.
    EXPECT_EQ(S->Count(), 1) << "no recalculation while updating";
    F->EndUpdate();
    // After EndUpdate each of the three points is its own period.
    EXPECT_EQ(S->Count(), 3);
    Source->Clear();
    EXPECT_EQ(S->Count(), 0);
    // The function goes with its series; freeing the function leaves the series without.
    auto* G = new TMeanFunction(Owner.get());
    S->SetFunction(G);
    EXPECT_EQ(G->GetParentSeries(), S);
    delete G;
    EXPECT_EQ(S->GetFunction(), nullptr);
}

// PrepareForGallery hides the marks of every series on the chart, not only those with a function.
TEST_F(DataSources, GalleryLookForEverySeries) {
    TChartSeries* Other = NewSeries("Other");
    Source->GetMarks()->SetVisible(true);
    Other->GetMarks()->SetVisible(true);
    TZelFunction::PrepareForGallery(Chart);
    EXPECT_FALSE(Source->GetMarks()->GetVisible());
    EXPECT_FALSE(Other->GetMarks()->GetVisible());
}

// ---- Data sources ------------------------------------------------------------------------------

TEST_F(DataSources, InvalidSourcesAreRefused) {
    // Each case must throw with its message and leave the series' source as it was; Loose has no
    // chart and Plain is a component that is not a series.
    TChartSeries* A = NewSeries("A");
    TChartSeries* B = NewSeries("B");
    TChartSeries* C = NewSeries("C");
    TChartSeries Loose(nullptr);
    TComponent Plain(nullptr);
    struct Case {
        const char* Name;
        TChartSeries* Series;
        TComponent* Value;
        const char* Message;
    };
    // B is fed by A and C by Source and B, so giving A either B or C as its source would close a
    // loop, directly or through C's second source.
    B->SetDataSource(A);
    C->DataSources()->Add(Source);
    C->DataSources()->Add(B);
    const Case Cases[] = {
        {"itself", A, A, "No valid DataSource: A"},
        {"a plain component", A, &Plain, "No valid DataSource: TComponent"},
        {"without a chart", &Loose, &Plain, "No ParentChart to validate DataSource"},
        {"a loop back", A, B, "Circular Series dependences are not allowed"},
        {"a loop through a second source", A, C, "Circular Series dependences are not allowed"},
    };
    for (const Case& T : Cases) {
        TComponent* Before = T.Series->GetDataSource();
        try {
            T.Series->SetDataSource(T.Value);
            ADD_FAILURE() << T.Name;
        } catch (const ChartException& E) {
            EXPECT_EQ(E.Message(), T.Message) << T.Name;
        }
        EXPECT_EQ(T.Series->GetDataSource(), Before) << T.Name << ": sources unchanged";
    }
    // The same source twice stays one entry.
    EXPECT_EQ(C->DataSources()->Add(B), -1);
    EXPECT_EQ(C->DataSources()->Count(), 2);
    // The chart's handler has the last word.
    TChartSeries* Veto = NewSeries("Veto");
    // The handler turns down only a component named "Veto"; the throw keeps A without a source,
    // and a source the handler lets through is still taken.
    Chart->OnValidDataSource = [](TCustomAxisPanel*, TCustomChartSeries*, TComponent* Source,
                                  bool& Valid) { Valid = Source->GetName() != "Veto"; };
    EXPECT_THROW(A->SetDataSource(Veto), ChartException);
    EXPECT_EQ(A->GetDataSource(), nullptr);
    A->SetDataSource(Source);
    EXPECT_EQ(A->GetDataSource(), Source);
}

// D takes the points, the labels and the colours of Source, is not marked as manual data, and
// keeps following points added to Source.
TEST_F(DataSources, SourcesAttachAndDetach) {
    Source->AddY(1, "one", clRed);
    Source->AddY(2);
    TChartSeries* D = NewSeries("D");
    D->SetDataSource(Source);
    EXPECT_EQ(PointsOf(D), (Points{{0, 1}, {1, 2}}));
    EXPECT_EQ(D->GetXLabel(0), "one");
    EXPECT_EQ(D->InternalColor(0), clRed);
    EXPECT_FALSE(D->ManualData);
    Source->AddY(3);
    EXPECT_EQ(D->Count(), 3);

    // Assign takes the sources, not a copy of the points.
    TChartSeries* Copy = NewSeries("Copy");
    // Copy gets Source as its data source, so it follows the point added next: 4 points, like
    // Source.
    Copy->Assign(D);
    EXPECT_EQ(Copy->GetDataSource(), Source);
    Source->AddY(4);
    EXPECT_EQ(Copy->Count(), 4);

    // Removed from the chart, a series stops following its sources.
    Chart->SetCursor(crCross);
    Copy->SetCursor(crCross);
    Chart->SavedCursor = crArrow;
    Copy->SetParentChart(nullptr);
    EXPECT_EQ(Chart->GetCursor(), crArrow) << "the chart's own cursor is back";
    Source->AddY(5);
    // Still 4: the fifth point of Source is not followed, and Copy is gone from Source's linked
    // series.
    EXPECT_EQ(Copy->Count(), 4);
    EXPECT_LT(Source->LinkedSeries()->IndexOf(Copy), 0);
    delete Copy;

    // No source: the points taken from it go too.
    D->SetDataSource(nullptr);
    // Taking the source away clears D and removes it from Source's linked series, so the later
    // AddY(6) does not reach it.
    EXPECT_EQ(D->Count(), 0);
    EXPECT_EQ(Source->LinkedSeries()->Count(), 0);
    Source->AddY(6);
    EXPECT_EQ(D->Count(), 0);
}

// A series taken off its chart stops following its source series but still names them; a
// source freed later, in any order and with any owner, leaves no name behind.
TEST_F(DataSources, RemovedSeriesForgetsASourceFreedLater) {
    // The same steps run once for a series moved to another chart and once for one taken off every
    // chart.
    for (const bool ToOtherChart : {false, true}) {
        SCOPED_TRACE(ToOtherChart ? "moved to another chart" : "taken off every chart");
        auto* Other = new TChart(Owner.get());
        TChartSeries* Feed = NewSeries("Feed");
        Feed->AddY(1);
        Feed->AddY(2);
        auto* Fed = new TChartSeries(nullptr); // owned by nobody, so no owner tells it
        Fed->SetParentChart(Chart);
        Fed->SetDataSource(Feed);
        ASSERT_EQ(Fed->Count(), 2);
        Fed->SetParentChart(ToOtherChart ? Other : nullptr);
        Feed->AddY(3);
        EXPECT_EQ(Fed->Count(), 2) << "no longer follows";
        EXPECT_EQ(Fed->GetDataSource(), Feed) << "still names its source";
        delete Feed;
        // Freeing Feed clears the source Fed names, and nothing is left for the layout to store.
        EXPECT_EQ(Fed->GetDataSource(), nullptr);
        EXPECT_FALSE(Fed->IsDataSourceStored());
        delete Fed;
        delete Other;
    }
}

// A source taken by another owner leaves the series of its old owner that it fed, however
// they follow it.
TEST_F(DataSources, ASourceTakenByAnotherOwnerIsDropped) {
    // Each case moves the source X to another owner, for a fed series on or off its chart, and
    // expects the series to lose X as its source.
    struct TCase {
        const char* What;
        bool SeriesSource; // a series source component, else a series
        bool OffChart;     // the fed series taken off its chart first
    };
    const TCase Cases[] = {
        {"a series fed by a series", false, false},
        {"a series off its chart fed by a series", false, true},
        {"a series fed by a series source", true, false},
        {"a series off its chart fed by a series source", true, true},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        auto Other = std::make_unique<TComponent>(nullptr);
        TChartSeries* Fed = NewSeries("Fed");
        TComponent* X = nullptr;
        if (C.SeriesSource) {
            X = new TFixedSource(Owner.get());
        } else {
            TChartSeries* S = NewSeries("Feed");
            S->AddY(1);
            X = S;
        }
        X->SetName("X");
        Fed->SetDataSource(X);
        ASSERT_EQ(Fed->GetDataSource(), X);
        if (C.OffChart) Fed->SetParentChart(nullptr);
        // Inserting X into Other takes it away from its old owner, which clears Fed's data source.
        Other->InsertComponent(X);
        EXPECT_EQ(Fed->GetDataSource(), nullptr);
        delete Fed;
        // Freeing Other frees X along with it.
        Other.reset();
    }
}

// With Source at 1 and Other at 3, the mean of the two sources is 2.
TEST_F(DataSources, SourcesFreedWhileInUse) {
    Source->AddY(1);
    TChartSeries* Other = NewSeries("Other");
    Other->AddY(3);
    auto* F = new TMeanFunction(Owner.get());
    TChartSeries* S = Mean(F);
    S->DataSources()->Add(Other);
    EXPECT_EQ(S->GetyValue(0), 2);
    delete Other;
    // Freeing Other removes it from the list, and the result is recalculated from Source alone.
    ASSERT_EQ(S->DataSources()->Count(), 1);
    EXPECT_EQ(S->GetyValue(0), 1) << "recalculated from the source that is left";
    delete Source;
    Source = nullptr;
    // Freeing the last source empties both the list and the result.
    EXPECT_EQ(S->DataSources()->Count(), 0);
    EXPECT_EQ(S->Count(), 0);

    // A series source component.
    TChartSeries* T = NewSeries("T");
    auto* Src = new TFixedSource(Owner.get());
    Src->SetSeries(T);
    // Giving the series source a series makes the source that series' data source.
    EXPECT_EQ(T->GetDataSource(), Src);
    Src->Open();
    EXPECT_EQ(T->Count(), 3);
    EXPECT_TRUE(Src->HasSeries(T));
    Src->Close();
    // Close clears the points that Open loaded.
    EXPECT_EQ(T->Count(), 0) << "closing clears the series";
    Src->Open();
    delete Src;
    // Freeing the open source clears the series' data source.
    EXPECT_EQ(T->GetDataSource(), nullptr);
    // The source goes when the series goes.
    auto* Src2 = new TFixedSource(Owner.get());
    Src2->SetSeries(T);
    delete T;
    // Freeing the series leaves the source with no series.
    EXPECT_EQ(Src2->GetSeries(), nullptr);
}

// A window whose layout binds series events to its handlers by name.
class TEventsForm : public TForm {
    ZEL_CLASS(TEventsForm, TForm)
public:
    explicit TEventsForm(TComponent* AOwner) : TForm(AOwner) {}
    // Mark text becomes "#" followed by the point index, so index 3 gives "#3".
    void MarkText(TChartSeries*, Integer ValueIndex, String& Text) {
        Text = "#" + IntToStr(ValueIndex);
    }
    void SeriesClick(TChartSeries*, Integer, TMouseButton, TShiftState, Integer, Integer) {}
    void Drawn(TObject*) {}
    // Publishes the three handlers under the names a layout uses to refer to them, as in
    // SeriesEventsBindByName.
    static void Publish(TPublisher<TEventsForm>& P) {
        P.Method<&TEventsForm::MarkText>("MarkText");
        P.Method<&TEventsForm::SeriesClick>("SeriesClick");
        P.Method<&TEventsForm::Drawn>("Drawn");
    }
};

// ---- Stored sources ----------------------------------------------------------------------------

class StoredSources : public ::testing::Test {
protected:
    // Registers the units and classes the layout reader needs to build components from their class
    // names; TearDown unregisters the same classes and finalizes the units.
    void SetUp() override {
        RegisterClassesUnit();
        RegisterGraphicsUnit();
        RegisterFormsUnit();
        RegisterZelconstUnit();
        RegisterChartUnit();
        RegisterZelprocoUnit();
        InitializeUnits();
        RegisterClasses({TForm::StaticClass(), TChartSeries::StaticClass(),
                         TMovingMean::StaticClass(), TEventsForm::StaticClass()});
    }
    void TearDown() override {
        UnRegisterClasses({TForm::StaticClass(), TChartSeries::StaticClass(),
                           TMovingMean::StaticClass(), TEventsForm::StaticClass()});
        FinalizeUnits();
        RestartCanvasUnit();
        ZelMsg_ZelExtension = "zel";
    }
};

TEST_F(StoredSources, OneSourceAndAFunctionSurviveTheLayout) {
    TChartWindow W = NewChartWindow();
    TChartSeries* A = W.AddSeries("A");
    // Manual data lets A's own points go into the layout; the copy's computed values at the end
    // are made from them.
    A->ManualData = true;
    for (double Y : {1, 2, 3, 4})
        A->AddY(Y);
    TChartSeries* B = W.AddSeries("B");
    auto* F = new TMovingMean(W.Form.get());
    F->SetName("ZelFunction1");
    F->SetPeriod(2);
    B->SetFunction(F);
    B->SetDataSource(A);
    // A window of 2 over four points gives three results.
    ASSERT_EQ(B->Count(), 3);

    String Text;
    std::unique_ptr<TForm> Copy = RoundTripWindow(W.Form.get(), &Text);
    // A single source is written as one DataSource property and not as a DataSources list.
    EXPECT_NE(Text.find("DataSource = A"), String::npos) << Text;
    EXPECT_EQ(Text.find("DataSources"), String::npos) << Text;
    auto* CA = dynamic_cast<TChartSeries*>(Copy->FindComponent("A"));
    auto* CB = dynamic_cast<TChartSeries*>(Copy->FindComponent("B"));
    ASSERT_TRUE(CA && CB);
    EXPECT_EQ(CB->GetDataSource(), CA);
    ASSERT_NE(CB->GetFunction(), nullptr);
    EXPECT_EQ(CB->GetFunction()->GetPeriod(), 2);
    // The copy recalculates the moving mean: (1 + 2) / 2 = 1.5 at X 1, and so on, each at the X of
    // its window's last point.
    EXPECT_EQ(PointsOf(CB), (Points{{1, 1.5}, {2, 2.5}, {3, 3.5}}));
}

// A series source joins a series and parts from it however the list of sources changes: it
// feeds one series, that series alone lists it, and neither keeps the other after parting.
// Whatever is freed afterwards, in any order, nothing names what went: the window writes a
// layout that reads back the same after every step.
TEST_F(StoredSources, ASeriesSourceFeedsTheSeriesThatListsIt) {
    // Every owner, every change and every order of freeing are combined: 4 × 6 × 6 = 144 runs,
    // each in a new window.
    enum TOwner { oWindow, oChart, oSeries, oNothing };
    const char* const OwnerNames[] = {"source of the window", "source of the chart",
                                      "source of the series", "source of no owner"};
    enum TChange { cHandedOver, cOtherSource, cCleared, cInserted, cDeleted, cAddedElsewhere };
    const struct {
        TChange Change;
        const char* Name;
        // Which series lists the source afterwards (and is fed by it): 'A', 'B' or none.
        char Fed;
    } Changes[] = {
        {cHandedOver, "handed over to another series", 'B'},
        {cOtherSource, "the series given another source", 0},
        {cCleared, "the series' sources cleared", 0},
        {cInserted, "inserted into the list", 'A'},
        {cDeleted, "deleted from the list", 0},
        {cAddedElsewhere, "added to another series' list", 'B'},
    };
    // The orders in which A, B and the source are freed afterwards.
    const char* const Orders[] = {"ABS", "ASB", "BAS", "BSA", "SAB", "SBA"};
    // Registered only for this test, so the reader can build the source by its class name;
    // unregistered at the end.
    RegisterClass(TFixedSource::StaticClass());
    for (TOwner O : {oWindow, oChart, oSeries, oNothing})
        for (const auto& K : Changes)
            for (const char* Order : Orders) {
                SCOPED_TRACE(std::string(OwnerNames[O]) + ", " + K.Name + ", freed in order " +
                             Order);
                TChartWindow W = NewChartWindow();
                TChartSeries* A = W.AddSeries("A");
                TChartSeries* B = W.AddSeries("B");
                TChartSeries* Other = W.AddSeries("Other");
                Other->ManualData = true;
                Other->AddY(5);
                // With oSeries the source is owned by A, so freeing A frees the source too; with
                // oNothing only the test frees it.
                TComponent* SourceOwner = O == oWindow  ? static_cast<TComponent*>(W.Form.get())
                                          : O == oChart ? static_cast<TComponent*>(W.Chart)
                                          : O == oSeries ? static_cast<TComponent*>(A)
                                                         : nullptr;
                auto* Src = new TFixedSource(SourceOwner);
                Src->SetName("Src1");
                // Watch tells which of A, B and the source are still alive, since freeing an owner
                // also frees what it owns.
                TFreeWatch Watch;
                for (TComponent* C : std::initializer_list<TComponent*>{A, B, Src})
                    Watch.Watch(C);
                // Every change but an insertion starts from the source feeding A; the insertion
                // starts from a source that feeds no series.
                if (K.Change != cInserted) {
                    Src->SetSeries(A);
                    Src->Open();
                    ASSERT_EQ(A->Count(), 3);
                }
                switch (K.Change) {
                case cHandedOver:
                    Src->SetSeries(B);
                    break;
                case cOtherSource:
                    A->SetDataSource(Other);
                    break;
                case cCleared:
                    A->GetDataSources()->Clear();
                    break;
                case cInserted:
                    A->GetDataSources()->Insert(0, Src);
                    break;
                case cDeleted:
                    A->GetDataSources()->Delete(0);
                    break;
                case cAddedElsewhere:
                    B->GetDataSources()->Add(Src);
                    break;
                }
                // The layout of the window writes a source the window owns and names it; one of
                // the chart or of a series is written by no layout, so it is left out: either
                // way the layout reads back the same.
                const auto CheckLayout = [&] {
                    EXPECT_EQ(OpensAgain(W.Form.get()), "");
                    if (O == oChart || O == oSeries)
                        EXPECT_EQ(WriteLayoutText(W.Form.get()).find("Src1"), String::npos);
                };
                // Fed is the one series that must both list the source and be its series; the
                // other series must do neither.
                TChartSeries* Fed = K.Fed == 'A' ? A : K.Fed == 'B' ? B : nullptr;
                EXPECT_EQ(Src->GetSeries(), Fed);
                EXPECT_EQ(A->GetDataSources()->IndexOf(Src) >= 0, Fed == A);
                EXPECT_EQ(B->GetDataSources()->IndexOf(Src) >= 0, Fed == B);
                CheckLayout();

                for (const char* C = Order; *C != 0; ++C) {
                    TComponent* Victim = *C == 'A' ? static_cast<TComponent*>(A)
                                         : *C == 'B' ? static_cast<TComponent*>(B)
                                                     : static_cast<TComponent*>(Src);
                    // A victim already freed with its owner is skipped, so nothing is deleted
                    // twice.
                    if (!Watch.Alive(Victim)) continue; // went with its owner
                    delete Victim;
                    CheckLayout();
                    // While the source lives, any series it names must still be alive.
                    if (Watch.Alive(Src) && Src->GetSeries() != nullptr) {
                        EXPECT_TRUE(Watch.Alive(Src->GetSeries()));
                    }
                }
            }
    UnRegisterClass(TFixedSource::StaticClass());
}

// The layout names handlers only, which the reader binds to the methods TEventsForm publishes
// under those names.
TEST_F(StoredSources, SeriesEventsBindByName) {
    const char* Text = R"(object Form1: TEventsForm
  object Chart1: TChart
    object A: TChartSeries
      AfterDrawValues = Drawn
      OnClick = SeriesClick
      OnDblClick = SeriesClick
      OnGetMarkText = MarkText
    end
  end
end
)";
    TStringStream In(Text);
    TMemoryStream Binary;
    // The layout text is turned into its binary form before the reader reads it.
    ObjectTextToBinary(&In, &Binary);
    Binary.SetPosition(0);
    auto Form = std::make_unique<TEventsForm>(nullptr);
    TReader Reader(&Binary);
    Reader.ReadRootComponent(Form.get());
    auto* A = dynamic_cast<TChartSeries*>(Form->FindComponent("A"));
    ASSERT_NE(A, nullptr);
    EXPECT_TRUE(A->AfterDrawValues && A->OnClick && A->OnDblClick);
    // An event the layout does not name stays unset.
    EXPECT_FALSE(A->OnMouseEnter);
    String Mark;
    // Calling the bound handler shows it is MarkText: index 3 gives "#3".
    A->OnGetMarkText(A, 3, Mark);
    EXPECT_EQ(Mark, "#3");
}

TEST_F(StoredSources, ALoopOfStoredSourcesIsRefused) {
    // A is fed by B and B by C and A, so A and B feed each other and reading has to fail.
    const char* Text = R"(object Form1: TForm
  object Chart1: TChart
    object A: TChartSeries
      DataSource = B
    end
    object B: TChartSeries
      DataSources = (
        'C'
        'A')
    end
    object C: TChartSeries
    end
  end
end
)";
    TStringStream In(Text);
    TMemoryStream Binary;
    ObjectTextToBinary(&In, &Binary);
    Binary.SetPosition(0);
    auto Form = std::make_unique<TForm>(nullptr);
    TReader Reader(&Binary);
    EXPECT_THROW(Reader.ReadRootComponent(Form.get()), Exception);
}

} // namespace

namespace {

// FillSeriesItems replaces what the list held, leaves out a series hidden from the editor, and by
// default shows a series' title, with the series as the item's object.
TEST_F(DataSources, SeriesPickerItems) {
    TChartSeries* A = NewSeries("A");
    A->SetTitle("First");
    TChartSeries* Hidden = NewSeries("Hidden");
    Hidden->ShowInEditor = false;
    TStringList Items;
    Items.Add("old");
    FillSeriesItems(&Items, Chart->SeriesList());
    ASSERT_EQ(Items.Count(), 2);
    // Source has no title set, so its item shows the name "Source".
    EXPECT_EQ(Items.Get(0), "Source");
    EXPECT_EQ(Items.Get(1), "First");
    EXPECT_EQ(Items.Objects(1), A);
    FillSeriesItems(&Items, Chart->SeriesList(), false);
    // With false as the third argument the items show series names instead of titles.
    EXPECT_EQ(Items.Get(1), "A");
}

} // namespace
