// The gallery, tool and animation registries, series creation and change of class, and the
// start-up of the chart core units.
#include "platform/classes/Units.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Graphics.h"
#include "tests/chart/ChartTestSupport.h"
#include "tests/chart/CanvasUnitRestart.h"

#include <algorithm>
#include <memory>

namespace {

// Two series classes to register and change between.
class TAlphaSeries : public TChartSeries {
    ZEL_CLASS(TAlphaSeries, TChartSeries)
public:
    // Only the class identity matters here; the series adds nothing to TChartSeries.
    explicit TAlphaSeries(TComponent* AOwner) : TChartSeries(AOwner) {}
};
class TBetaSeries : public TChartSeries {
    ZEL_CLASS(TBetaSeries, TChartSeries)
public:
    explicit TBetaSeries(TComponent* AOwner) : TChartSeries(AOwner) {}
};
// Stands in for a function class and a tool class.
class TGammaComponent : public TComponent {
    ZEL_CLASS(TGammaComponent, TComponent)
public:
    explicit TGammaComponent(TComponent* AOwner) : TComponent(AOwner) {}
    // Copies just Tag from another TGammaComponent, which is how CloneChartTool below carries a
    // Tag of 7 over. Any other source goes to TComponent::Assign.
    void Assign(TPersistent* Source) override {
        if (auto* S = dynamic_cast<TGammaComponent*>(Source))
            Tag = S->Tag;
        else
            TComponent::Assign(Source);
    }
};

// The sum of the values handed over.
class TSumFunction : public TZelFunction {
    ZEL_CLASS(TSumFunction, TZelFunction)
public:
    explicit TSumFunction(TComponent* AOwner) : TZelFunction(AOwner) {}
    // Adds up the values of one group. With a period of 2 over 1, 2, 3, 4, the groups give 3 and
    // 7.
    Double CalculateValue(const TChartValues& V) override {
        Double R = 0;
        for (Double X : V)
            R += X;
        return R;
    }
};

// A tool bound to one series.
class TPointerTool : public TZelCustomToolSeries {
    ZEL_CLASS(TPointerTool, TZelCustomToolSeries)
public:
    explicit TPointerTool(TComponent* AOwner) : TZelCustomToolSeries(AOwner) {}
};

// These strings are passed by address, so the registry reads their current text at each lookup.
// GalleryEntries changes GalleryA and then puts it back.
String GalleryA = "Alpha";
String GalleryB = "Beta";
String PageX = "Page X";

class Registries : public ChartTexts {
protected:
    void SetUp() override {
        ChartTexts::SetUp();
        // Sets up the registries that each test fills.
        Chart_Initialize();
    }
    void TearDown() override {
        // Finalizing drops the registries. The test classes are unregistered too, so the next test
        // can register them again.
        Chart_Finalize();
        UnRegisterClasses({TAlphaSeries::StaticClass(), TBetaSeries::StaticClass(),
                           TGammaComponent::StaticClass(), TSumFunction::StaticClass()});
        ChartTexts::TearDown();
    }
};

TEST_F(Registries, GalleryEntries) {
    TClass A = TAlphaSeries::StaticClass();
    TClass G = TGammaComponent::StaticClass();
    // Registers A with its gallery text, page and 3 gallery series, and returns the new entry.
    TZelSeriesType* First = RegisterZelSeries(A, &GalleryA, &PageX, 3);
    // Registering A again returns the first entry, whose description and count stay those of the
    // first call.
    EXPECT_EQ(RegisterZelSeries(A, &GalleryB, &PageX, 1), First) << "the same pair is kept";
    EXPECT_EQ(First->GetDescription(), "Alpha");
    EXPECT_EQ(First->NumGallerySeries, 3);
    EXPECT_EQ(GetClass("TAlphaSeries"), A) << "registered for the form reader";
    // A further entry with a SubIndex, and a series registered with a function.
    TZelSeriesType* Sub = RegisterZelSeriesFunction(A, nullptr, &GalleryB, &PageX, 1, 1);
    EXPECT_NE(Sub, First);
    // Beta is registered only together with function G, and G on its own lands on the standard
    // page with 2 gallery series. That makes four entries in all.
    RegisterZelSeriesFunction(TBetaSeries::StaticClass(), G, &GalleryB, &PageX, 1, 0);
    TZelSeriesType* Std = RegisterZelBasicFunction(G, &GalleryA);
    EXPECT_EQ(Std->GetGalleryPage(), "Standard");
    EXPECT_EQ(Std->NumGallerySeries, 2);
    EXPECT_EQ(ZelSeriesTypes->Count(), 4);

    // The description follows the message variable.
    GalleryA = "Alpha 2";
    TAlphaSeries SA(nullptr);
    TBetaSeries SB(nullptr);
    // The description is found through the class and read from GalleryA as it is now.
    EXPECT_EQ(GetGallerySeriesName(&SA), "Alpha 2");
    GalleryA = "Alpha";
    EXPECT_EQ(GetGallerySeriesName(&SB), "TBetaSeries") << "only registered with a function";

    // Unregistering removes every entry of the class, consecutive ones too.
    UnRegisterZelSeries({A, TChartSeries::StaticClass()});
    // A's two entries go. TChartSeries was never registered and is ignored, which leaves the two
    // entries that use G.
    EXPECT_EQ(ZelSeriesTypes->Count(), 2);
    EXPECT_EQ(ZelSeriesTypes->Find(A), nullptr);
    // Removing function G removes both entries that name it.
    UnRegisterZelFunctions({G});
    ASSERT_EQ(ZelSeriesTypes->Count(), 0);
}

TEST_F(Registries, ToolAndAnimationLists) {
    TClass G = TGammaComponent::StaticClass();
    // Registering the same class twice keeps one entry.
    RegisterZelTools({G, G});
    EXPECT_EQ(ZelToolTypes->Count(), 1);
    EXPECT_EQ(ZelToolTypes->Get(0), G);
    // A class not in the list is ignored when unregistering.
    UnRegisterZelTools({G, TAlphaSeries::StaticClass()});
    EXPECT_EQ(ZelToolTypes->Count(), 0);
    RegisterZelAnimations({G});
    EXPECT_EQ(ZelAnimationTypes->Count(), 1);
    UnRegisterZelAnimations({G});
    EXPECT_EQ(ZelAnimationTypes->Count(), 0);
}

TEST_F(Registries, RegistrationBeforeStartUpKeepsItsList) {
    // After finalizing there is no list, so the first registration creates one.
    Chart_Finalize();
    EXPECT_EQ(ZelSeriesTypes, nullptr);
    RegisterZelSeries(TAlphaSeries::StaticClass(), &GalleryA);
    TZelSeriesTypes* Early = ZelSeriesTypes;
    ASSERT_NE(Early, nullptr);
    // Start-up then keeps that list and its entry rather than replacing them.
    Chart_Initialize();
    EXPECT_EQ(ZelSeriesTypes, Early);
    EXPECT_EQ(ZelSeriesTypes->Count(), 1);
}

TEST_F(Registries, NamesCreationAndClones) {
    TComponent Owner(nullptr);
    auto* Chart = new TChart(&Owner);
    // With no owner to search, the first name is Series1.
    EXPECT_EQ(GetNewSeriesName(nullptr), "Series1");
    auto* S1 = CreateNewSeries(&Owner, Chart, TAlphaSeries::StaticClass());
    EXPECT_EQ(S1->GetName(), "Series1");
    EXPECT_EQ(S1->ParentChart(), Chart);
    auto* S3 = CreateNewSeries(&Owner, Chart, TAlphaSeries::StaticClass());
    S3->SetName("Series3");
    // Names are checked against Owner's components. Series1 and Series3 are taken, so 2 is the
    // smallest free number.
    EXPECT_EQ(GetNewSeriesName(&Owner), "Series2") << "the smallest free number";

    S1->Add(4, "four");
    S1->Add(5);
    // The clone has the same class, sits in the same chart, copies values and labels, and takes
    // the next free name, Series2.
    TChartSeries* Clone = CloneChartSeries(S1);
    EXPECT_EQ(Clone->ClassType(), TAlphaSeries::StaticClass());
    EXPECT_EQ(Clone->GetName(), "Series2");
    EXPECT_EQ(Clone->ParentChart(), Chart);
    ASSERT_EQ(Clone->Count(), 2);
    EXPECT_EQ(Clone->GetyValue(1), 5);
    EXPECT_EQ(Clone->GetXLabel(0), "four");

    // A class that is no series is refused without leaving anything behind.
    const Integer Before = Owner.ComponentCount();
    // TGammaComponent is no TChartSeries, so the cast fails, and nothing is left behind in Owner.
    EXPECT_THROW(CreateNewSeries(&Owner, Chart, TGammaComponent::StaticClass()), EInvalidCast);
    EXPECT_EQ(Owner.ComponentCount(), Before);

    auto* Tool = new TGammaComponent(&Owner);
    Tool->Tag = 7;
    // The clone is named from the tool numbering and copies Tag through TGammaComponent::Assign.
    TComponent* ToolClone = CloneChartTool(Tool, &Owner);
    EXPECT_EQ(ToolClone->GetName(), "ChartTool1");
    EXPECT_EQ(ToolClone->Tag, 7);
    // An animation clone is named from a numbering of its own, which starts at 1.
    EXPECT_EQ(CloneChartAnimation(Tool, &Owner)->GetName(), "ChartAnimation1");
}

TEST_F(Registries, ChangeAllSeriesTypeKeepsOrderNamesEventsAndDependents) {
    TComponent Owner(nullptr);
    auto* Chart = new TChart(&Owner);
    TChartSeries* S[3];
    for (int I = 0; I < 3; ++I) {
        // Three series holding 10, 20 and 30.
        S[I] = CreateNewSeries(&Owner, Chart, TAlphaSeries::StaticClass());
        S[I]->Add(10 * (I + 1));
    }
    S[1]->SetTitle("middle");
    int Cleared = 0;
    // Counts clears, to show that this handler moves to the replacement of S[1].
    S[1]->OnClearValues = [&](TChartSeries*) { ++Cleared; };
    // Every one of the series' eight events goes with it.
    S[2]->AfterDrawValues = [](TObject*) {};
    S[2]->BeforeDrawValues = [](TObject*) {};
    S[2]->OnAfterAdd = [](TChartSeries*, Integer) {};
    S[2]->OnBeforeAdd = [](TChartSeries*) { return true; };
    S[2]->OnClearValues = [](TChartSeries*) {};
    S[2]->OnClick = [](TChartSeries*, Integer, TMouseButton, TShiftState, Integer, Integer) {};
    S[2]->OnDblClick = [](TChartSeries*, Integer, TMouseButton, TShiftState, Integer, Integer) {};
    S[2]->OnGetMarkText = [](TChartSeries*, Integer, String&) {};
    // A tool bound to the middle series, which must follow its replacement.
    auto* Tool = new TPointerTool(&Owner);
    Tool->SetParentChart(Chart);
    Tool->SetSeries(S[1]);
    // A series outside the chart that takes its points from the first one.
    auto* Dependent = new TAlphaSeries(&Owner);
    Dependent->SetDataSource(S[0]);
    Dependent->AddValues(S[0]); // without a chart a new source is not loaded by itself

    TChartSeries* Same = S[2];
    // ChangeSeriesType takes the series by reference. With the class unchanged, the pointer stays
    // the same.
    ChangeSeriesType(Same, TAlphaSeries::StaticClass());
    EXPECT_EQ(Same, S[2]) << "the same class changes nothing";

    // Each series is replaced by a TBetaSeries at the same position, keeping its name, values,
    // title and events.
    ChangeAllSeriesType(Chart, TBetaSeries::StaticClass());
    ASSERT_EQ(Chart->SeriesCount(), 3);
    for (int I = 0; I < 3; ++I) {
        TChartSeries* N = Chart->GetSeries(I);
        EXPECT_EQ(N->ClassType(), TBetaSeries::StaticClass()) << I;
        EXPECT_EQ(N->GetName(), "Series" + IntToStr(I + 1));
        ASSERT_EQ(N->Count(), 1);
        EXPECT_EQ(N->GetyValue(0), 10 * (I + 1));
    }
    EXPECT_EQ(Chart->GetSeries(1)->GetTitle(), "middle");
    // Clearing the replacement fires the handler that was set on the old S[1].
    Chart->GetSeries(1)->Clear();
    EXPECT_GE(Cleared, 1) << "the events moved over";
    TChartSeries* Last = Chart->GetSeries(2);
    EXPECT_TRUE(Last->AfterDrawValues && Last->BeforeDrawValues && Last->OnAfterAdd &&
                Last->OnBeforeAdd && Last->OnClearValues && Last->OnClick && Last->OnDblClick &&
                Last->OnGetMarkText);
    EXPECT_EQ(Tool->GetSeries(), Chart->GetSeries(1)) << "the tool works on the replacement";
    // The dependent now follows the replacement of the first series.
    TChartSeries* NewFirst = Chart->GetSeries(0);
    ASSERT_EQ(Dependent->DataSources()->Count(), 1);
    EXPECT_EQ(Dependent->GetDataSource(), NewFirst);
    // The replacement lists the dependent among its linked series, so a new point reaches it.
    EXPECT_EQ(NewFirst->LinkedSeries()->IndexOf(Dependent), 0);
    NewFirst->Add(99);
    EXPECT_EQ(Dependent->Count(), 2);
}

TEST_F(Registries, FunctionSeriesCloneAndChangeWithTheirSources) {
    TComponent Owner(nullptr);
    auto* Chart = new TChart(&Owner);
    // Four source values, 1 to 4.
    TChartSeries* Source = CreateNewSeries(&Owner, Chart, TAlphaSeries::StaticClass());
    for (double Y : {1, 2, 3, 4})
        Source->AddY(Y);
    // Passing a function class makes the series calculated by a new TSumFunction.
    TChartSeries* Sum = CreateNewSeries(&Owner, Chart, TAlphaSeries::StaticClass(),
                                        TSumFunction::StaticClass());
    TZelFunction* F = Sum->GetFunction();
    ASSERT_NE(F, nullptr);
    // The function is named from a numbering of its own and owned by Owner rather than by the
    // series.
    EXPECT_EQ(F->GetName(), "ZelFunction1");
    EXPECT_EQ(F->Owner(), &Owner);
    EXPECT_EQ(F->GetParentSeries(), Sum);
    // A period of 2 sums pairs: 1 + 2 = 3 and 3 + 4 = 7.
    F->SetPeriod(2);
    Sum->SetDataSource(Source);
    ASSERT_EQ(Sum->Count(), 2);
    EXPECT_EQ(Sum->GetyValue(1), 7);

    // A clone has a function of its own that calculates alike, from the same source.
    TChartSeries* Clone = CloneChartSeries(Sum);
    ASSERT_NE(Clone->GetFunction(), nullptr);
    EXPECT_NE(Clone->GetFunction(), F);
    EXPECT_EQ(Clone->GetFunction()->GetName(), "ZelFunction2");
    EXPECT_EQ(Clone->GetDataSource(), Source);
    EXPECT_EQ(Clone->GetFunction()->GetPeriod(), 2);
    EXPECT_EQ(Clone->Count(), 2);
    // Changing the first value to 11 makes the first sum 11 + 2 = 13.
    Source->YValues()->SetValue(0, 11);
    EXPECT_EQ(Clone->GetyValue(0), 13) << "the clone follows the source";

    // Changing the class keeps the function, the source, the index, the name and the events.
    int Texts = 0;
    Sum->OnGetMarkText = [&](TChartSeries*, Integer, String&) { ++Texts; };
    const Integer Index = Sum->GetIndex();
    // Sum is passed by reference and afterwards points at the replacement.
    ChangeSeriesType(Sum, TBetaSeries::StaticClass());
    EXPECT_EQ(Sum->ClassType(), TBetaSeries::StaticClass());
    EXPECT_EQ(Sum->GetIndex(), Index);
    EXPECT_EQ(Sum->GetName(), "Series2");
    EXPECT_EQ(Sum->GetFunction(), F) << "the function moved over";
    EXPECT_EQ(Sum->GetDataSource(), Source);
    EXPECT_EQ(Sum->Count(), 2);
    // With 11 and 12 as the first two values, the first sum is 23.
    Source->YValues()->SetValue(1, 12);
    EXPECT_EQ(Sum->GetyValue(0), 23);
    EXPECT_TRUE(Sum->OnGetMarkText.Assigned());
    // The source now feeds only the clone and the replacement.
    EXPECT_EQ(Source->LinkedSeries()->Count(), 2) << "the old series let go of its source";
}

// ---- Unit start-up -----------------------------------------------------------------------------

class ChartUnits : public ::testing::Test {
protected:
    // Finalizes every unit, starts the canvas unit again and sets ZelMsg_ZelExtension back to
    // "zel", so the tests that follow find them as they were at start.
    void TearDown() override {
        FinalizeUnits();
        RestartCanvasUnit();
        ZelMsg_ZelExtension = "zel";
    }
};

TEST_F(ChartUnits, StartUpOrderAndWork) {
    // The list is assembled from the start, as the program does, whatever earlier tests
    // entered; the tests after this one enter their units again.
    UnRegisterUnits();
    // Each call adds the units of one area. The order they end up in is read back below.
    RegisterClassesUnit();
    RegisterGraphicsUnit();
    RegisterFormsUnit();
    RegisterChartCoreUnits();
    const TArray<String> Names = RegisteredUnits();
    // Index of Name in the registered list, or -1 when it is absent.
    auto Pos = [&](const char* Name) {
        for (size_t I = 0; I < Names.size(); ++I)
            if (Names[I] == Name) return static_cast<int>(I);
        return -1;
    };
    const char* const Order[] = {"Zelconst", "ZeCanvas", "ZelFilters", "ZelProcs",
                                 "ZeEngine", "Chart",    "Zelproco"};
    // Each neighbouring pair is checked, so the whole list keeps this order. A missing last name
    // also fails, since -1 is never after the name before it.
    for (size_t I = 0; I + 1 < std::size(Order); ++I) {
        ASSERT_GE(Pos(Order[I]), 0) << Order[I];
        EXPECT_LT(Pos(Order[I]), Pos(Order[I + 1])) << Order[I] << " before " << Order[I + 1];
    }

    // Starting the units sets the axis limit and the palette, registers the listed classes and
    // creates the registries.
    InitializeUnits();
    EXPECT_EQ(MaxAxisPixel, 32767);
    EXPECT_EQ(ColorPalette.size(), 20u);
    EXPECT_EQ(GetClass("TSeriesMarks"), TSeriesMarks::StaticClass());
    EXPECT_EQ(GetClass("TChartAxisTitle"), TChartAxisTitle::StaticClass());
    ASSERT_NE(ZelSeriesTypes, nullptr);
    ASSERT_NE(ZelToolTypes, nullptr);
    ASSERT_NE(ZelAnimationTypes, nullptr);
    ASSERT_NE(ColorPalettes, nullptr);
    // The 17 palettes are checked by name at the first, the fourteenth and the last position.
    ASSERT_EQ(ColorPalettes->Count(), 17);
    EXPECT_EQ(ColorPalettes->Get(0), "Zelgraph");
    EXPECT_EQ(ColorPalettes->Get(13), "Opera");
    EXPECT_EQ(ColorPalettes->Get(16), "BlackIsBack");

    // A second start does no work twice; the names were copied from the texts.
    TColorPalettes* Palettes = ColorPalettes;
    // Running Chart_Initialize again keeps the same palette list.
    Chart_Initialize();
    EXPECT_EQ(ColorPalettes, Palettes);
    Chart_Finalize();
    // A second start paired with a finish does not undo the first start, so TSeriesMarks stays
    // registered.
    ZeEngine_Initialize();
    ZeEngine_Finalize();
    EXPECT_EQ(GetClass("TSeriesMarks"), TSeriesMarks::StaticClass()) << "still started once";
    // Palette names were copied when the list was made, so changing the message text afterwards
    // leaves entry 13 as it was.
    ZelMsg_ThemeOpera = "Changed";
    EXPECT_EQ(ColorPalettes->Get(13), "Opera");

    // Finalizing releases the palettes and the series registry, empties the colour palette and
    // unregisters the classes.
    FinalizeUnits();
    EXPECT_EQ(ColorPalettes, nullptr);
    EXPECT_EQ(ZelSeriesTypes, nullptr);
    EXPECT_TRUE(ColorPalette.empty());
    EXPECT_EQ(GetClass("TSeriesMarks"), nullptr);
}

} // namespace
