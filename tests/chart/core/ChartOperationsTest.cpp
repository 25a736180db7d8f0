// Operations of the chart's lists: adding series by class and the moment a series settles in,
// exchanging series also between charts, the axes list and the custom axes, the series list,
// a series' value list settings, the page-change notification, the editor hooks and the
// editor pictures of the embedded resources.
#include "tests/chart/ChartTestSupport.h"
#include "chart/core/engine/DataSources.h"
#include "chart/core/procs/Utils.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

#include <memory>
#include <vector>

namespace {

// Records where it stood when the chart let it settle in.
class TSettlingSeries : public TChartSeries {
    ZEL_CLASS(TSettlingSeries, TChartSeries)
public:
    explicit TSettlingSeries(TComponent* AOwner) : TChartSeries(AOwner) {}
    // Calls the base first so the series is set up as usual, then records the chart, the series'
    // own index in the chart's series list and the chart's series count at that moment. The first
    // test reads these to show that the series settles in before it joins the list.
    void Added() override {
        TChartSeries::Added();
        ChartWhenAdded = ParentChart();
        IndexWhenAdded = ParentChart()->SeriesList()->IndexOf(this);
        CountWhenAdded = ParentChart()->SeriesCount();
    }
    TCustomAxisPanel* ChartWhenAdded = nullptr;
    // Starts at -2 rather than -1: -1 is the value expected from IndexOf while the series is not
    // yet listed, so -2 left here means Added never ran.
    Integer IndexWhenAdded = -2;
    Integer CountWhenAdded = -1;
};

// Each test gets a fresh owner and a chart owned by it. Series made through NewSeries are owned by
// the same owner, so resetting it in TearDown frees the chart and those series together.
class ChartOperations : public ChartTexts {
protected:
    void SetUp() override {
        ChartTexts::SetUp();
        Owner = std::make_unique<TComponent>(nullptr);
        // Owned by Owner and never deleted directly. The raw pointer is valid only until Owner is
        // reset.
        Chart = new TChart(Owner.get());
    }
    void TearDown() override {
        // Frees the chart and every series the owner holds before the base fixture tears down.
        Owner.reset();
        ChartTexts::TearDown();
    }
    // The series is owned by the fixture's owner, not by the chart. AChart may be nullptr, which
    // gives a series on no chart that the caller frees itself. AddY(I) appends Y = I, so with
    // Points = 3 the Y values are 0, 1 and 2.
    TChartSeries* NewSeries(TCustomAxisPanel* AChart, const char* Name, Integer Points = 0) {
        auto* S = new TChartSeries(Owner.get());
        S->SetName(Name);
        S->SetParentChart(AChart);
        for (Integer I = 0; I < Points; ++I)
            S->AddY(I);
        return S;
    }
    // Collects names in series-list order, so the exchange tests can compare order as a plain
    // vector.
    std::vector<String> Names(TCustomAxisPanel* AChart) const {
        std::vector<String> R;
        for (Integer I = 0; I < AChart->SeriesCount(); ++I)
            R.push_back(AChart->GetSeries(I)->GetName());
        return R;
    }
    std::unique_ptr<TComponent> Owner;
    TChart* Chart = nullptr;
};

TEST_F(ChartOperations, AddSeriesOfAClassAndTheMomentItSettlesIn) {
    // Makes one series first, so the series made by class should land at index 1 and the count
    // seen while it settles in is 1.
    NewSeries(Chart, "First");
    std::vector<TChartSeriesEvent> Events;
    Chart->OnSeriesEvent = [&](TCustomChartSeries*, TChartSeriesEvent E) { Events.push_back(E); };
    // AddSeries creates the instance from the class. The dynamic_cast below proves the object is
    // of the requested subclass, not a plain TChartSeries.
    TChartSeries* S = Chart->AddSeries(TSettlingSeries::StaticClass());
    auto* Settled = dynamic_cast<TSettlingSeries*>(S);
    ASSERT_NE(Settled, nullptr);
    EXPECT_EQ(S->Owner(), Owner.get()) << "owned by the chart's owner";
    EXPECT_EQ(S->ParentChart(), Chart);
    EXPECT_EQ(Chart->SeriesCount(), 2);
    EXPECT_EQ(Chart->GetSeries(1), S);
    // The series settles in (colour, axes, data) before it joins the list.
    EXPECT_EQ(Settled->ChartWhenAdded, Chart);
    // -1 with a count of 1: when Added ran, the chart was already set, but only "First" was in the
    // list.
    EXPECT_EQ(Settled->IndexWhenAdded, -1);
    EXPECT_EQ(Settled->CountWhenAdded, 1);
    EXPECT_EQ(Events, (std::vector<TChartSeriesEvent>{seChangeColor, seAdd}))
        << "the colour is chosen while settling in";

    // A class that is no series is refused and leaves nothing behind.
    const Integer Components = Owner->ComponentCount();
    // TComponent is no series class, so the call throws. The unchanged component count shows no
    // half-made object stays with the owner.
    EXPECT_THROW(Chart->AddSeries(TComponent::StaticClass()), EInvalidCast);
    EXPECT_EQ(Chart->SeriesCount(), 2);
    EXPECT_EQ(Owner->ComponentCount(), Components);
}

TEST_F(ChartOperations, ExchangeSeriesInOneChartAndBetweenTwo) {
    TChartSeries* A = NewSeries(Chart, "A");
    TChartSeries* B = NewSeries(Chart, "B");
    NewSeries(Chart, "C");
    // Inside one chart the two series swap places: A, B, C becomes B, A, C.
    Chart->ExchangeSeries(A, B);
    EXPECT_EQ(Names(Chart), (std::vector<String>{"B", "A", "C"}));

    auto* Other = new TChart(Owner.get());
    TChartSeries* D = NewSeries(Other, "D");
    NewSeries(Other, "E");
    std::vector<TChartSeriesEvent> Events;
    Chart->OnSeriesEvent = [&](TCustomChartSeries*, TChartSeriesEvent E) { Events.push_back(E); };
    // Across charts the series do not swap places. A leaves Chart and is appended to Other, D
    // leaves Other and is appended to Chart. So Chart goes from B, A, C to B, C, D, and Other from
    // D, E to E, A. Chart's events are A's removal followed by D joining.
    Chart->ExchangeSeries(A, D);
    EXPECT_EQ(A->ParentChart(), Other);
    EXPECT_EQ(D->ParentChart(), Chart);
    EXPECT_EQ(Names(Chart), (std::vector<String>{"B", "C", "D"}));
    EXPECT_EQ(Names(Other), (std::vector<String>{"E", "A"}));
    EXPECT_EQ(Events,
              (std::vector<TChartSeriesEvent>{seRemove, seAfterRemove, seChangeColor, seAdd}));
}

// Between two charts the second move may be refused (a series of the window joining a chart
// under it, with a name the window's layout already holds): the first series is back at its
// place, and neither chart has changed.
TEST_F(ChartOperations, ExchangeRefusedBetweenTwoChartsChangesNothing) {
    NewSeries(Chart, "A");
    TChartSeries* X = NewSeries(Chart, "X");
    // A chart of no owner: a layout of its own, showing a series of the window named B; then
    // a series of the chart takes that name in the window's layout.
    auto Other = std::make_unique<TChart>(nullptr);
    // Y is named B and owned by the fixture's owner but shown on the ownerless chart. OfChart,
    // owned by Chart, then also takes the name B.
    TChartSeries* Y = NewSeries(Other.get(), "B");
    auto* OfChart = new TChartSeries(Chart);
    OfChart->SetName("B");
    OfChart->SetParentChart(Chart);
    // Owned by the ownerless chart, so it is freed when Other goes out of scope.
    auto* Z = new TChartSeries(Other.get());
    Z->SetName("Z");
    Z->SetParentChart(Other.get());
    // Runs both argument orders on the same objects. The second pass also confirms the first
    // refused exchange left every list as it found it.
    for (const bool YFirst : {false, true}) {
        SCOPED_TRACE(YFirst ? "the refused move first" : "the refused move second");
        EXPECT_THROW(YFirst ? Chart->ExchangeSeries(Y, X) : Chart->ExchangeSeries(X, Y),
                     EComponentError);
        EXPECT_EQ(X->ParentChart(), Chart);
        EXPECT_EQ(Y->ParentChart(), Other.get());
        EXPECT_EQ(Names(Chart), (std::vector<String>{"A", "X", "B"}));
        EXPECT_EQ(Names(Other.get()), (std::vector<String>{"B", "Z"}));
    }
}

TEST_F(ChartOperations, AxesListActsOnTheChartAndEveryAxis) {
    TChartAxes* Axes = Chart->GetAxes();
    EXPECT_EQ(Axes->Chart(), Chart);
    EXPECT_EQ(Axes->BottomAxis(), Chart->GetBottomAxis());
    EXPECT_EQ(Axes->TopAxis(), Chart->GetTopAxis());
    EXPECT_EQ(Axes->LeftAxis(), Chart->GetLeftAxis());
    EXPECT_EQ(Axes->RightAxis(), Chart->GetRightAxis());
    EXPECT_EQ(Axes->DepthAxis(), Chart->GetDepthAxis());
    EXPECT_EQ(Axes->DepthTopAxis(), Chart->GetDepthTopAxis());

    Axes->SetBehind(false);
    EXPECT_FALSE(Chart->GetAxisBehind());
    EXPECT_FALSE(Axes->GetBehind());
    EXPECT_TRUE(Axes->GetVisible());
    // Hide works like SetVisible(false): the chart's own flag follows.
    Axes->Hide();
    EXPECT_FALSE(Chart->GetAxisVisible());
    Axes->SetVisible(true);
    EXPECT_TRUE(Chart->GetAxisVisible());

    // Reset makes every axis scale itself again.
    auto* Custom = new TChartAxis(Chart->GetCustomAxes());
    Chart->GetLeftAxis()->SetMinMax(2, 8);
    Custom->SetMinMax(1, 3);
    Chart->GetBottomAxis()->SetAutomaticMaximum(false);
    // Undoes a fixed range (SetMinMax) and a single automatic flag alike.
    Axes->Reset();
    for (Integer I = 0; I < Axes->Count(); ++I)
        EXPECT_TRUE(Axes->Get(I)->GetAutomatic()) << Axes->Get(I)->AxisName;
}

TEST_F(ChartOperations, FastCalcMakesTheAxesChooseTheirFunctionsAgain) {
    auto* Custom = new TChartAxis(Chart->GetCustomAxes());
    TChartAxis* Bottom = Chart->GetBottomAxis();
    TChartAxis* Left = Chart->GetLeftAxis();
    Left->SetLogarithmic(true);
    // Without fast calc, an axis maps through the checking function.
    EXPECT_EQ(Bottom->XPosFunc, &TChartAxis::XPosValueCheck);
    Chart->GetAxes()->SetFastCalc(true);
    EXPECT_TRUE(Chart->GetAxes()->GetFastCalc());
    // With fast calc, each listed non-logarithmic axis takes the plain mapping. PosFunc follows
    // the direction: X for the horizontal bottom axis, Y for the custom axis, which is vertical
    // until set otherwise.
    for (TChartAxis* A : {Bottom, Chart->GetTopAxis(), Chart->GetRightAxis(), Custom}) {
        EXPECT_EQ(A->XPosFunc, &TChartAxis::XPosValue) << A->AxisName;
        EXPECT_EQ(A->YPosFunc, &TChartAxis::YPosValue) << A->AxisName;
    }
    EXPECT_EQ(Bottom->PosFunc, &TChartAxis::XPosValue);
    EXPECT_EQ(Custom->PosFunc, &TChartAxis::YPosValue);
    EXPECT_EQ(Left->YPosFunc, &TChartAxis::LogYPosValue) << "a logarithmic axis keeps its own";
    EXPECT_EQ(Chart->GetDepthAxis()->XPosFunc, &TChartAxis::InternalCalcDepthPosValue);
    // Turning it off brings back the checking variants, including in PosFunc.
    Chart->GetAxes()->SetFastCalc(false);
    EXPECT_EQ(Bottom->XPosFunc, &TChartAxis::XPosValueCheck);
    EXPECT_EQ(Custom->PosFunc, &TChartAxis::YPosValueCheck);
}

TEST_F(ChartOperations, ClearingTheAxesListOfALiveChartIsRefusedAndTheChartFreesThemOnce) {
    new TChartAxis(Chart->GetCustomAxes());
    new TChartAxis(Chart->GetCustomAxes());
    NewSeries(Chart, "A", 5);
    // Eight axes: the six standard and depth axes plus the two custom ones.
    ASSERT_EQ(Chart->GetAxes()->Count(), 8);
    // The chart holds its standard axes for its whole life: freeing them here would leave it
    // reading freed axes on the next paint.
    EXPECT_THROW(Chart->GetAxes()->Clear(), ChartException);
    EXPECT_EQ(Chart->GetAxes()->Count(), 8);
    EXPECT_EQ(Chart->GetCustomAxes()->Count(), 2);
    EXPECT_EQ(Chart->GetLeftAxis()->AxisName, "Left");
    TBitmap B;
    B.SetSize(200, 150);
    // Drawing after the refused Clear shows the axes are still usable.
    Chart->Draw(B.GetCanvas(), TRect{0, 0, 200, 150});

    // A list that belongs to no chart frees its axes (the sanitizer build tells a leak).
    TChartAxes Loose;
    // An axis of no panel, held only by this list, so Clear is what frees it.
    Loose.Add(new TChartAxis(static_cast<TCustomAxisPanel*>(nullptr)));
    Loose.Clear();
    EXPECT_EQ(Loose.Count(), 0);

    // The chart frees every axis once, standard and custom (the sanitizer build tells a
    // double free).
    Owner.reset();
}

TEST_F(ChartOperations, PutCopiesAnAxisIntoACustomAxis) {
    TChartCustomAxes* Customs = Chart->GetCustomAxes();
    auto* Custom = new TChartAxis(Customs);
    TChartAxis Model(static_cast<TCustomAxisPanel*>(nullptr));
    Model.SetInverted(true);
    Model.SetHorizontal(true);
    // Put copies Model's settings into the existing item. Model stays on the stack and is not
    // taken by the collection.
    Customs->Put(0, &Model);
    EXPECT_EQ(Customs->Get(0), Custom) << "the item stays, its settings change";
    EXPECT_TRUE(Custom->GetInverted());
    EXPECT_TRUE(Custom->GetHorizontal());
    EXPECT_EQ(Custom->PosFunc, &TChartAxis::XPosValueCheck) << "it maps along X now";
    // Only one custom axis exists, so index 1 and -1 are both out of range.
    EXPECT_THROW(Customs->Put(1, &Model), EListError);
    EXPECT_THROW(Customs->Put(-1, &Model), EListError);
}

TEST_F(ChartOperations, SeriesListOperations) {
    TChartSeriesList* List = Chart->SeriesList();
    // With no series, no series is inactive, so the answer is true.
    EXPECT_TRUE(List->GetAllActive()) << "no series: all active";
    // The list is empty.
    EXPECT_THROW(List->First(), EListError);
    EXPECT_THROW(List->Last(), EListError);
    TChartSeries* A = NewSeries(Chart, "A", 3);
    TChartSeries* B = NewSeries(Chart, "B", 2);
    TChartSeries* C = NewSeries(Chart, "C", 4);
    EXPECT_EQ(List->First(), A);
    EXPECT_EQ(List->Last(), C);

    B->SetActive(false);
    EXPECT_FALSE(List->GetAllActive());
    List->SetAllActive(true);
    EXPECT_TRUE(A->Active() && B->Active() && C->Active());
    List->SetAllActive(false);
    EXPECT_FALSE(A->Active() || B->Active() || C->Active());
    EXPECT_FALSE(List->GetAllActive());

    List->ClearValues();
    EXPECT_EQ(A->Count() + B->Count() + C->Count(), 0);
    // Each series gets six values, whatever count it held before.
    List->FillSampleValues(6);
    EXPECT_EQ(A->Count(), 6);
    EXPECT_EQ(B->Count(), 6);
    EXPECT_EQ(C->Count(), 6);

    // Put replaces the entry at an index. Putting B back afterwards restores A, B, C for what
    // follows.
    List->Put(1, C);
    EXPECT_EQ(List->Get(1), C);
    // Index 3 is one past the three series.
    EXPECT_THROW(List->Put(3, A), EListError);
    List->Put(1, B);

    // Assign copies the groups, not the series.
    TChartSeriesList Other(Chart);
    Other.AddGroup("Pair");
    Other.AddGroup("Rest");
    // Only the groups cross over. The series list keeps its three series, and Other still holds
    // none.
    List->Assign(&Other);
    ASSERT_EQ(List->Groups()->Count(), 2);
    EXPECT_EQ(List->Groups()->Get(1)->GetName(), "Rest");
    EXPECT_EQ(List->Count(), 3);
    EXPECT_EQ(Other.Count(), 0);
}

TEST_F(ChartOperations, SetChartValueListCopiesTheSettingsOnly) {
    TChartSeries* A = NewSeries(Chart, "A", 3);
    // On no chart and freed at the end of the test, not left to the owner.
    TChartSeries* Model = NewSeries(nullptr, "Model", 1);
    Model->XValues()->SetOrder(loNone);
    Model->XValues()->SetDateTime(true);
    // Copies order and date-time settings from Model's X list into A's. A's three points keep
    // their values.
    A->SetChartValueList(A->XValues(), Model->XValues());
    EXPECT_EQ(A->XValues()->Order(), loNone);
    EXPECT_TRUE(A->XValues()->DateTime());
    EXPECT_EQ(A->Count(), 3) << "the values stay";
    // AddY leaves X as the point's index, so point 2 has X = 2.
    EXPECT_EQ(A->GetxValue(2), 2);
    delete Model;
}

// Counts the page changes a chart tells its listeners.
class TPageListener : public IZelEventListener {
public:
    void ReceiveEvent(TZelEvent* Event) override {
        // Counts only page-change events and ignores every other event the chart sends.
        if (dynamic_cast<TChartChangePage*>(Event) != nullptr) ++Pages;
    }
    int Pages = 0;
};

TEST_F(ChartOperations, PageChangesAreToldOncePerSetting) {
    // 25 points at 10 per page make 3 pages, which is the last page the steps expect.
    NewSeries(Chart, "A", 25);
    TPageListener Listener;
    // Removed again at the end, so the chart no longer calls a listener that leaves scope with the
    // test.
    Chart->Listeners()->Add(&Listener);
    int Fired = 0;
    Chart->OnPageChange = [&](TObject* Sender) {
        // The notice comes from the page object, not from the chart.
        EXPECT_EQ(Sender, Chart->GetPages());
        ++Fired;
    };
    TChartPage* P = Chart->GetPages();
    // Heard counts listener notices, Fired counts OnPageChange calls, and Current is the page
    // expected afterwards.
    struct Step {
        const char* What;
        std::function<void()> Do;
        int Heard;
        int Fired;
        Integer Current;
    };
    // Setting points per page notifies listeners even when the value is the same, but never fires
    // OnPageChange. Moving the page does both, and only when the page really changes: 9 is clamped
    // to 3, and NextPage stays on 3. Turning paging off gives two notices and one OnPageChange
    // call.
    const Step Steps[] = {
        {"points per page", [&] { P->SetPointsPerPage(10); }, 1, 0, 1},
        {"the same points per page", [&] { P->SetPointsPerPage(10); }, 1, 0, 1},
        {"page 3", [&] { P->SetCurrent(3); }, 1, 1, 3},
        {"page 3 again", [&] { P->SetCurrent(3); }, 0, 0, 3},
        {"page 9, clamped to 3", [&] { P->SetCurrent(9); }, 0, 0, 3},
        {"next page at the end", [&] { P->NextPage(); }, 0, 0, 3},
        {"previous page", [&] { P->PreviousPage(); }, 1, 1, 2},
        // Paging off: the page moves to 1 (told), then the setting is told.
        {"no paging", [&] { P->SetPointsPerPage(0); }, 2, 1, 1},
    };
    for (const Step& S : Steps) {
        // Reset per step, so each row counts only the notices of its own action.
        Listener.Pages = 0;
        Fired = 0;
        S.Do();
        EXPECT_EQ(Listener.Pages, S.Heard) << S.What;
        EXPECT_EQ(Fired, S.Fired) << S.What;
        EXPECT_EQ(P->GetCurrent(), S.Current) << S.What;
    }
    Chart->RemoveListener(&Listener);
}

TEST_F(ChartOperations, EditorHooksOfTheChart) {
    EXPECT_EQ(Chart->Form3DClass(), nullptr);
    // The design owner is the chart's owner.
    EXPECT_EQ(Chart->GetDesignOwner(), Owner.get());
    EXPECT_EQ(TZelSeriesSource::Editor(), nullptr);
    TChartSeries* Source = NewSeries(Chart, "Source", 2);
    TChartSeries* Fed = NewSeries(Chart, "Fed");
    std::vector<String> Items;
    const TGetStrProc Collect = [&](const String& S) { Items.push_back(S); };
    Chart->FillSeriesSourceItems(Fed, Collect);
    EXPECT_TRUE(Items.empty());
    // Fed has no data source yet, so no value names are offered.
    Chart->FillValueSourceItems(Fed->YValues(), Collect);
    EXPECT_TRUE(Items.empty()) << "no source series";
    Fed->SetDataSource(Source);
    // With a source series set, the items are the value-list names of that source.
    Chart->FillValueSourceItems(Fed->YValues(), Collect);
    EXPECT_EQ(Items, (std::vector<String>{"X", "Y"}));
}

// ---- Editor pictures of the embedded resources -------------------------------------------------

class TProbeSeries : public TChartSeries {
    ZEL_CLASS(TProbeSeries, TChartSeries)
public:
    // Adds nothing to TChartSeries, so it has no picture under its own class name, and the lookup
    // must fall back to the parent class.
    explicit TProbeSeries(TComponent* AOwner) : TChartSeries(AOwner) {}
};

// The test program embeds "TCHARTSERIES", a 2 x 1 bitmap (red, blue), and "NOTABITMAP".
TEST(EditorPictures, LoadBitmapTakesTheFirstBitmapResourceFound) {
    struct Case {
        const char* Name;
        const char* Alternative;
        bool Loaded;
    };
    // Names match regardless of case. The alternative is tried when the first name is missing or
    // is not a bitmap, and a missing or empty pair loads nothing.
    const Case Cases[] = {
        {"TChartSeries", "", true},
        {"tchartseries", "NoSuchPicture", true},
        {"NoSuchPicture", "TChartSeries", true},
        {"NotABitmap", "TChartSeries", true},
        {"NotABitmap", "", false},
        {"NoSuchPicture", "NoSuchPictureEither", false},
        {"", "", false},
    };
    for (const Case& C : Cases) {
        TBitmap B;
        // Preset to 5 x 4, so a failed load can be seen to leave the size alone.
        B.SetSize(5, 4);
        EXPECT_EQ(ZelLoadBitmap(&B, C.Name, C.Alternative), C.Loaded) << C.Name;
        if (C.Loaded) {
            // Asserted first, because reading pixel 1 needs a width of 2.
            ASSERT_EQ(B.GetWidth(), 2) << C.Name;
            EXPECT_EQ(B.GetCanvas()->GetPixel(0, 0), clRed) << C.Name;
            EXPECT_EQ(B.GetCanvas()->GetPixel(1, 0), clBlue) << C.Name;
        } else {
            EXPECT_EQ(B.GetWidth(), 5) << "left as it was: " << C.Name;
            EXPECT_EQ(B.GetHeight(), 4) << C.Name;
        }
    }
}

TEST(EditorPictures, AnElementShowsThePictureOfItsClassOrItsParentClass) {
    TProbeSeries Probe(nullptr);
    TBitmap Picture;
    // TProbeSeries has no resource of its own, so the TChartSeries picture, 2 pixels wide, is
    // used.
    EXPECT_TRUE(ZelGetBitmapEditor(&Probe, &Picture)) << "TProbeSeries has none, TChartSeries has";
    EXPECT_EQ(Picture.GetWidth(), 2);
    TComponent Plain(nullptr);
    EXPECT_FALSE(ZelGetBitmapEditor(&Plain, &Picture));

    TBitmap Target;
    Target.SetSize(4, 3);
    // Draws the 2 x 1 picture with its left pixel at (1, 2): red at (1, 2), blue at (2, 2).
    ZelDrawBitmapEditor(Target.GetCanvas(), &Probe, 1, 2);
    EXPECT_EQ(Target.GetCanvas()->GetPixel(1, 2), clRed);
    EXPECT_EQ(Target.GetCanvas()->GetPixel(2, 2), clBlue);
    // Pixels to the left of and above the picture keep the bitmap's white background.
    EXPECT_EQ(Target.GetCanvas()->GetPixel(0, 2), clWhite);
    EXPECT_EQ(Target.GetCanvas()->GetPixel(1, 1), clWhite);
}

} // namespace
