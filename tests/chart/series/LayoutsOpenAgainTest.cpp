// Layouts the program writes open again and write the same text: series owned by the window
// and by its charts, named afresh, mixed on the charts; changes of class with series that take
// their points from the changed one; data sources that a chart owns; and values that the
// writer writes last because a stored rule leaves them out; clones of tools; series that copy
// another of any class.
#include "chart/core/Chart.h"
#include "chart/core/chart/Registries.h"
#include "chart/core/engine/Functions.h"
#include "chart/core/engine/Tools.h"
#include "chart/series/Series.h"
#include "chart/series/ZelPoin3.h"
#include "chart/series/ZelSurfa.h"
#include "platform/classes/TypInfo.h"
#include "tests/chart/series/GalleryTables.h"
#include "tests/chart/series/SeriesLayoutFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace {

bool IsGrid(TClass C) {
    return C->InheritsFrom(TCustom3DGridSeries::StaticClass());
}

class LayoutsOpenAgain : public TwoChartWindowFixture {
protected:
    // Every series of both charts.
    std::vector<TChartSeries*> AllSeries() const {
        std::vector<TChartSeries*> R;
        for (TChart* C : Charts)
            for (Integer I = 0; I < C->SeriesCount(); ++I)
                R.push_back(C->GetSeries(I));
        return R;
    }
};

// ---- Series of the window and of its charts ----------------------------------------------------

// Who owns a new series: the window, a chart, or nobody (CreateNewSeries then gives it to the
// chart it joins).
enum TOwnerPick { oWindow, oChart1, oChart2, oNone };

struct TNewSeries {
    TOwnerPick Owner;
    Integer Chart; // 0 or 1
    bool Bar;      // a bar series, else a line series
};

TEST_F(LayoutsOpenAgain, SeriesOfTheWindowAndOfItsChartsHaveNamesFreeInTheWholeLayout) {
    const struct {
        const char* Name;
        std::vector<TNewSeries> Steps;
    } Cases[] = {
        {"window's, then chart's, on one chart", {{oWindow, 0, false}, {oChart1, 0, true}}},
        {"chart's, then window's, on one chart", {{oChart1, 0, false}, {oWindow, 0, true}}},
        {"each chart's own on it", {{oChart1, 0, false}, {oChart2, 1, true}}},
        {"a chart's on the other chart", {{oChart2, 0, false}, {oWindow, 1, true}}},
        {"none given, then the window's", {{oNone, 0, false}, {oWindow, 1, false}, {oNone, 1, true}}},
        {"all mixed",
         {{oWindow, 0, false},
          {oChart1, 0, true},
          {oWindow, 1, true},
          {oChart2, 1, false},
          {oNone, 0, true},
          {oChart1, 1, false}}},
    };
    for (const auto& C : Cases) {
        NewWindow();
        for (const TNewSeries& N : C.Steps) {
            TComponent* Owner = N.Owner == oWindow   ? static_cast<TComponent*>(Form.get())
                                : N.Owner == oChart1 ? Charts[0]
                                : N.Owner == oChart2 ? Charts[1]
                                                     : nullptr;
            const TClass Class =
                N.Bar ? TBarSeries::StaticClass() : TLineSeries::StaticClass();
            TChartSeries* S = CreateNewSeries(Owner, Charts[N.Chart], Class);
            S->FillSampleValues(4);
            // Each with a function too: a function is read into the window as well.
            if (N.Owner == oChart1 || N.Owner == oWindow)
                CreateNewZelFunction(S, TZelMovingFunction::StaticClass());
        }
        std::set<String> Names;
        for (TChartSeries* S : AllSeries()) {
            EXPECT_TRUE(Names.insert(UpperCase(S->GetName())).second)
                << C.Name << ": " << S->GetName() << " twice";
            if (S->GetFunction() != nullptr) {
                EXPECT_TRUE(Names.insert(UpperCase(S->GetFunction()->GetName())).second)
                    << C.Name << ": " << S->GetFunction()->GetName() << " twice";
            }
        }
        EXPECT_EQ(OpensAgain(Form.get()), "") << C.Name;

        // A change of class of each series is no refusal, and the layout still opens.
        for (TChartSeries* S : AllSeries()) {
            TChartSeries* Changed = S;
            const String Name = S->GetName();
            TComponent* Owner = S->Owner();
            EXPECT_NO_THROW(ChangeSeriesType(Changed, TAreaSeries::StaticClass())) << C.Name;
            ASSERT_NE(Changed, nullptr) << C.Name;
            EXPECT_EQ(Changed->GetName(), Name) << C.Name;
            EXPECT_EQ(Changed->Owner(), Owner) << C.Name;
        }
        EXPECT_EQ(OpensAgain(Form.get()), "") << C.Name << ", after the changes of class";
    }
}

// A series that no component of the window owns is written with the chart it joins and read
// into the window: when the window has its name (or its function's) by then, it takes another;
// a series of the window keeps its name.
TEST_F(LayoutsOpenAgain, SeriesFromOutsideTheWindowJoinsUnderAFreeName) {
    auto Other = std::make_unique<TForm>(nullptr);
    Other->SetName("Form2");
    const struct {
        const char* Name;
        std::function<TChartSeries*(TChartSeries* Original)> Make;
    } Cases[] = {
        {"no owner, named as a series of the window",
         [](TChartSeries*) {
             auto* S = new TLineSeries(nullptr);
             S->SetName("Series1");
             return S;
         }},
        {"a clone with no owner and no chart",
         [](TChartSeries* O) { return CloneChartSeries(O, nullptr, nullptr); }},
        {"no owner, with a function named as the window's",
         [](TChartSeries*) {
             TChartSeries* S = CreateNewSeries(nullptr, nullptr, TLineSeries::StaticClass(),
                                               TZelMovingFunction::StaticClass());
             S->SetName("Series9");
             return S;
         }},
        {"owned by another window",
         [&Other](TChartSeries*) {
             return CreateNewSeries(Other.get(), nullptr, TLineSeries::StaticClass());
         }},
    };
    for (const auto& C : Cases)
        for (const bool ByAddSeries : {false, true}) {
            NewWindow();
            TChartSeries* Original = CreateNewSeries(Form.get(), Charts[0],
                                                     TLineSeries::StaticClass(),
                                                     TZelMovingFunction::StaticClass());
            ASSERT_EQ(Original->GetName(), "Series1");
            ASSERT_EQ(Original->GetFunction()->GetName(), "ZelFunction1");
            TChartSeries* Joining = C.Make(Original);
            const String What = String(C.Name) + (ByAddSeries ? ", AddSeries" : ", SetParentChart");
            if (ByAddSeries)
                Charts[1]->AddSeries(Joining);
            else
                Joining->SetParentChart(Charts[1]);
            EXPECT_EQ(Original->GetName(), "Series1") << What;
            EXPECT_NE(UpperCase(Joining->GetName()), "SERIES1") << What;
            if (Joining->GetFunction() != nullptr) {
                EXPECT_NE(UpperCase(Joining->GetFunction()->GetName()), "ZELFUNCTION1") << What;
            }
            EXPECT_EQ(OpensAgain(Form.get()), "") << What;
            delete Joining;
        }
}

// Two series named by their code, one owned by the window and one by the chart (names alike
// are refused when given): a change of class of either keeps its name and owner, and is not
// refused.
TEST_F(LayoutsOpenAgain, ChangeOfClassKeepsTheOwnerOfTheSeries) {
    for (int Which = 0; Which < 2; ++Which) {
        NewWindow();
        auto* ByWindow = new TLineSeries(Form.get());
        ByWindow->SetName("Series1");
        ByWindow->SetParentChart(Charts[0]);
        auto* ByChart = new TBarSeries(Charts[0]);
        ByChart->SetName("Series2");
        ByChart->SetParentChart(Charts[0]);
        TChartSeries* S = Which == 0 ? static_cast<TChartSeries*>(ByWindow) : ByChart;
        TComponent* Owner = S->Owner();
        const String Name = S->GetName();
        ASSERT_NO_THROW(ChangeSeriesType(S, TPointSeries::StaticClass())) << Which;
        EXPECT_EQ(S->ClassType(), TPointSeries::StaticClass());
        EXPECT_EQ(S->GetName(), Name);
        EXPECT_EQ(S->Owner(), Owner);
        EXPECT_EQ(Charts[0]->SeriesCount(), 2);
        EXPECT_EQ(Charts[0]->SeriesList()->IndexOf(S), Which);
    }
}

// ---- Data sources that a chart owns -------------------------------------------------------------

TEST_F(LayoutsOpenAgain, DataSourcesOwnedByAChartReadBack) {
    const struct {
        const char* Name;
        TOwnerPick SourceOwner;
        Integer SourceChart;
        Integer Sources; // 1: the published DataSource; 2: the list of several
    } Cases[] = {
        {"chart's source on its chart", oChart1, 0, 1},
        {"chart's source on the other chart", oChart2, 0, 1},
        {"chart's sources, several", oChart1, 0, 2},
        {"other chart's sources, several", oChart2, 1, 2},
        {"window's source", oWindow, 1, 1},
    };
    for (const auto& C : Cases) {
        NewWindow();
        TComponent* Owner = C.SourceOwner == oWindow   ? static_cast<TComponent*>(Form.get())
                            : C.SourceOwner == oChart1 ? Charts[0]
                                                       : Charts[1];
        std::vector<TChartSeries*> Sources;
        for (Integer I = 0; I < C.Sources; ++I) {
            TChartSeries* Source =
                CreateNewSeries(Owner, Charts[C.SourceChart], TBarSeries::StaticClass());
            Source->FillSampleValues(5);
            Sources.push_back(Source);
        }
        TChartSeries* Fed = CreateNewSeries(Form.get(), Charts[1], TLineSeries::StaticClass());
        if (C.Sources > 1) CreateNewZelFunction(Fed, TZelMovingFunction::StaticClass());
        for (TChartSeries* Source : Sources)
            Fed->GetDataSources()->Add(Source);
        ASSERT_EQ(Fed->GetDataSources()->Count(), C.Sources) << C.Name;

        const TRoundTrip R = RoundTrip(Form.get());
        EXPECT_EQ(R.Error, "") << C.Name << "\n" << R.First;
        EXPECT_EQ(R.First, R.Second) << C.Name;
        EXPECT_EQ(R.First.find("Chart1.Series"), String::npos) << C.Name;
        EXPECT_EQ(R.First.find("Chart2.Series"), String::npos) << C.Name;
        if (R.Error.empty()) {
            auto Again = ReadLayoutText(R.First);
            auto* ReadFed = dynamic_cast<TChartSeries*>(Again->FindComponent(Fed->GetName()));
            ASSERT_NE(ReadFed, nullptr) << C.Name;
            ASSERT_EQ(ReadFed->GetDataSources()->Count(), C.Sources) << C.Name;
            for (Integer I = 0; I < C.Sources; ++I)
                EXPECT_EQ(ReadFed->GetDataSources()->Get(I)->GetName(), Sources[I]->GetName())
                    << C.Name;
        }
    }
}

// A source the layout does not hold (a series taken off its chart, a series without a name) is
// not named in it: the layout would not read.
TEST_F(LayoutsOpenAgain, SourceOutsideTheLayoutIsNotNamed) {
    for (int Sources = 1; Sources <= 2; ++Sources) {
        NewWindow();
        TChartSeries* Gone = CreateNewSeries(Form.get(), Charts[0], TBarSeries::StaticClass());
        TChartSeries* Kept = CreateNewSeries(Form.get(), Charts[0], TBarSeries::StaticClass());
        TChartSeries* Fed = CreateNewSeries(Form.get(), Charts[1], TLineSeries::StaticClass());
        Fed->GetDataSources()->Add(Gone);
        if (Sources == 2) {
            auto* Unnamed = static_cast<TChartSeries*>(
                CreateComponent(TBarSeries::StaticClass(), Form.get()));
            Unnamed->SetParentChart(Charts[0]);
            TChartSeries* Other = CreateNewSeries(Form.get(), Charts[0], TAreaSeries::StaticClass());
            for (TChartSeries* S : {Kept, Unnamed, Other})
                Fed->GetDataSources()->Add(S);
        }
        Charts[0]->RemoveSeries(Gone);
        ASSERT_EQ(Fed->GetDataSources()->Count(), Sources == 1 ? 1 : 4);
        const TRoundTrip R = RoundTrip(Form.get());
        EXPECT_EQ(R.Error, "") << Sources << "\n" << R.First;
        EXPECT_EQ(R.First, R.Second) << Sources;
        EXPECT_EQ(R.First.find(Gone->GetName() + "'"), String::npos) << R.First;
        EXPECT_EQ(R.First.find("= " + Gone->GetName()), String::npos) << R.First;
        EXPECT_EQ(R.First.find("''"), String::npos) << R.First;
    }
}

// Several sources of which at most one can be named in the layout: the one is written the way
// a single source is, as the series read back writes it, and none leaves no trace.
TEST_F(LayoutsOpenAgain, OnlyOneSourceInTheLayoutIsWrittenAsTheSingleSource) {
    // 'W' a source in the layout, 'G' one taken off its chart, 'U' one without a name.
    const char* const Cases[] = {"WG", "GW", "UWG", "GUW", "GU"};
    for (const String Kinds : Cases) {
        NewWindow();
        TChartSeries* Fed = CreateNewSeries(Form.get(), Charts[1], TLineSeries::StaticClass());
        CreateNewZelFunction(Fed, TZelMovingFunction::StaticClass());
        TChartSeries* Written = nullptr;
        TChartSeries* First = nullptr;
        std::vector<TChartSeries*> Gone;
        for (char K : Kinds) {
            TChartSeries* Source;
            if (K == 'U') {
                Source = static_cast<TChartSeries*>(
                    CreateComponent(TBarSeries::StaticClass(), Form.get()));
                Source->SetParentChart(Charts[0]);
            } else
                Source = CreateNewSeries(Form.get(), Charts[0], TBarSeries::StaticClass());
            Source->FillSampleValues(3);
            if (K == 'W') Written = Source;
            if (K == 'G') Gone.push_back(Source);
            if (First == nullptr) First = Source;
            Fed->GetDataSources()->Add(Source);
        }
        for (TChartSeries* G : Gone)
            Charts[0]->RemoveSeries(G);
        ASSERT_EQ(Fed->GetDataSources()->Count(), static_cast<Integer>(Kinds.size())) << Kinds;

        const TRoundTrip R = RoundTrip(Form.get());
        EXPECT_EQ(R.Error, "") << Kinds << "\n" << R.First;
        EXPECT_EQ(R.First, R.Second) << Kinds;
        EXPECT_EQ(R.First.find("DataSources"), String::npos) << Kinds << "\n" << R.First;
        EXPECT_EQ(R.First.find("DataSource = ") != String::npos, Written != nullptr)
            << Kinds << "\n" << R.First;
        if (!R.Error.empty()) continue;
        auto Again = ReadLayoutText(R.First);
        auto* ReadFed = dynamic_cast<TChartSeries*>(Again->FindComponent(Fed->GetName()));
        ASSERT_NE(ReadFed, nullptr) << Kinds;
        EXPECT_EQ(ReadFed->GetDataSource() != nullptr ? ReadFed->GetDataSource()->GetName() : "",
                  Written != nullptr ? Written->GetName() : "")
            << Kinds;
        EXPECT_EQ(ReadFed->GetDataSources()->Count(), Written != nullptr ? 1 : 0) << Kinds;
        // The live series keeps all its sources, and names its first one as before.
        EXPECT_EQ(Fed->GetDataSources()->Count(), static_cast<Integer>(Kinds.size())) << Kinds;
        EXPECT_EQ(GetObjectProp(Fed, "DataSource"), First) << Kinds;
    }
}

// Layouts written before still read: a list that names one source (written again as the
// single source), and a source that a chart owned, named through the chart.
TEST_F(LayoutsOpenAgain, SourcesNamedInEarlierFormsRead) {
    const struct {
        const char* Line;
        const char* WrittenAgain; // a line the layout written again holds, or null
    } Cases[] = {
        {"      DataSources = (\n        'Series1')\n", "DataSource = Series1"},
        {"      DataSource = Chart1.Series1\n", nullptr},
    };
    for (const auto& C : Cases) {
        const String Text = String("object Form1: TForm\n"
                                   "  object Chart1: TChart\n"
                                   "    object Series1: TBarSeries\n"
                                   "    end\n"
                                   "    object Series2: TLineSeries\n") +
                            C.Line +
                            "    end\n"
                            "  end\n"
                            "end\n";
        std::unique_ptr<TForm> Read;
        ASSERT_NO_THROW(Read = ReadLayoutText(Text)) << C.Line;
        auto* Fed = dynamic_cast<TChartSeries*>(Read->FindComponent("Series2"));
        ASSERT_NE(Fed, nullptr) << C.Line;
        EXPECT_EQ(Fed->GetDataSource(), Read->FindComponent("Series1")) << C.Line;
        EXPECT_EQ(Fed->GetDataSources()->Count(), 1) << C.Line;
        if (C.WrittenAgain != nullptr) {
            const String Again = WriteLayoutText(Read.get());
            EXPECT_NE(Again.find(C.WrittenAgain), String::npos) << Again;
        }
        EXPECT_EQ(OpensAgain(Read.get()), "") << C.Line;
    }
}

// A chart written alone names a source on the other chart of its window by the window's name
// ("Form1.Series2"), where a copy read while the window is open finds it; a source on no chart
// is not named. The window's layout, which holds both charts, names it by its own name.
TEST_F(LayoutsOpenAgain, ChartWrittenAloneNamesOtherSourcesByTheirWindow) {
    for (int Sources = 1; Sources <= 2; ++Sources) {
        NewWindow();
        TChartSeries* Own = CreateNewSeries(Form.get(), Charts[0], TBarSeries::StaticClass());
        TChartSeries* Other = CreateNewSeries(Form.get(), Charts[1], TBarSeries::StaticClass());
        TChartSeries* Fed = CreateNewSeries(Form.get(), Charts[0], TLineSeries::StaticClass());
        Fed->GetDataSources()->Add(Other);
        if (Sources == 2) Fed->GetDataSources()->Add(Own);
        const String What = IntToStr(Sources) + " sources";

        const String Alone = WriteLayoutText(Charts[0]);
        EXPECT_NE(Alone.find("Form1." + Other->GetName()), String::npos) << What << "\n" << Alone;
        std::unique_ptr<TChart> Copy(new TChart(nullptr));
        ASSERT_NO_THROW(ReadLayoutInto(Copy.get(), Alone)) << What << "\n" << Alone;
        auto* CopyFed = dynamic_cast<TChartSeries*>(Copy->FindComponent(Fed->GetName()));
        ASSERT_NE(CopyFed, nullptr) << What;
        EXPECT_EQ(CopyFed->GetDataSources()->Get(0), Other) << What;
        EXPECT_EQ(CopyFed->GetDataSources()->Count(), Sources) << What;
        EXPECT_EQ(WriteLayoutText(Copy.get()), Alone) << What;
        Copy.reset();

        const String Window = WriteLayoutText(Form.get());
        EXPECT_EQ(Window.find("." + Other->GetName()), String::npos) << What;
        EXPECT_EQ(OpensAgain(Form.get()), "") << What;
        // The live series keeps every source.
        EXPECT_EQ(Fed->GetDataSources()->Count(), Sources) << What;
        // A source on no chart is not named.
        Charts[1]->RemoveSeries(Other);
        EXPECT_EQ(WriteLayoutText(Charts[0]).find(Other->GetName()), String::npos) << What;
    }
}

// ---- Changes of class with a series fed by the changed one --------------------------------------

// A series S of each gallery class (one test each), fed by a surface and feeding a grid series
// when its class can, changed to every other gallery class: the links the new class can hold
// move to it, the others are let go, and the layout opens again.
class LayoutsOpenAgainFrom : public LayoutsOpenAgain,
                             public ::testing::WithParamInterface<TGalleryRow> {};

TEST_P(LayoutsOpenAgainFrom, ChangeOfClassKeepsOnlyTheLinksTheNewClassCanHold) {
    const TClass From = GetParam()();
    const std::vector<TClass> Classes = GallerySeriesClasses();
    const auto At = std::find(Classes.begin(), Classes.end(), From);
    ASSERT_NE(At, Classes.end());
    std::vector<TClass> Grids;
    for (TClass C : Classes)
        if (IsGrid(C)) Grids.push_back(C);
    ASSERT_GE(Grids.size(), 6u);
    // The dependents take the grid classes in turn over all the pairs, in gallery order.
    size_t Case = static_cast<size_t>(At - Classes.begin()) * (Classes.size() - 1);
    for (TClass To : Classes) {
        if (From == To) continue;
        NewWindow();
        const String What = String(From->Name) + " to " + To->Name;
        TChart* Chart = Charts[0];
        TChartSeries* Feeder = CreateNewSeries(Form.get(), Chart, TSurfaceSeries::StaticClass());
        TChartSeries* S = CreateNewSeries(Form.get(), Chart, From);
        try {
            S->SetDataSource(Feeder);
        } catch (const Exception&) {
        }
        // The dependent: a grid series of each class in turn, when S can feed one.
        const TClass DependentClass = Grids[Case++ % Grids.size()];
        TChartSeries* Dependent = CreateNewSeries(Form.get(), Charts[1], DependentClass);
        try {
            Dependent->SetDataSource(S);
        } catch (const Exception&) {
        }
        const bool WasFed = S->GetDataSource() == Feeder;
        const bool WasFeeding = Dependent->GetDataSource() == S;
        EXPECT_EQ(WasFeeding, IsGrid(From)) << What;

        // What a new series of the class accepts, as setting a source would.
        std::unique_ptr<TChartSeries> Probe(
            static_cast<TChartSeries*>(CreateComponent(To, nullptr)));
        Probe->SetParentChart(Chart);
        const bool CanBeFed = Chart->IsValidDataSource(Probe.get(), Feeder);
        const bool CanFeed = Charts[1]->IsValidDataSource(Dependent, Probe.get());
        Probe.reset();

        TChartSeries* Changed = S;
        ASSERT_NO_THROW(ChangeSeriesType(Changed, To)) << What;
        ASSERT_EQ(Changed->ClassType(), To) << What;
        EXPECT_EQ(Changed->GetDataSource() == Feeder, WasFed && CanBeFed) << What;
        EXPECT_EQ(Dependent->GetDataSource() == Changed, WasFeeding && CanFeed) << What;
        if (WasFeeding && !CanFeed) {
            EXPECT_FALSE(Dependent->HasDataSources()) << What;
        }
        EXPECT_EQ(OpensAgain(Form.get()), "") << What;
    }
}

INSTANTIATE_TEST_SUITE_P(Gallery, LayoutsOpenAgainFrom, ::testing::ValuesIn(GalleryRows),
                         GalleryRowName);

// A series fed by two grid series and a change of one of them to a class that cannot feed it:
// only that link goes, the other still feeds it.
TEST_F(LayoutsOpenAgain, ChangeOfClassLetsGoOnlyTheLinkItCannotHold) {
    TChartSeries* A = CreateNewSeries(Form.get(), Charts[0], TSurfaceSeries::StaticClass());
    TChartSeries* B = CreateNewSeries(Form.get(), Charts[0], TContourSeries::StaticClass());
    TChartSeries* Fed = CreateNewSeries(Form.get(), Charts[0], TColorGridSeries::StaticClass());
    Fed->GetDataSources()->Add(A);
    Fed->GetDataSources()->Add(B);
    ASSERT_EQ(Fed->GetDataSources()->Count(), 2);
    TChartSeries* Changed = A;
    ASSERT_NO_THROW(ChangeSeriesType(Changed, TLineSeries::StaticClass()));
    ASSERT_EQ(Fed->GetDataSources()->Count(), 1);
    EXPECT_EQ(Fed->GetDataSources()->Get(0), B);
    EXPECT_EQ(Changed->LinkedSeries()->IndexOf(Fed), -1);
    EXPECT_GE(B->LinkedSeries()->IndexOf(Fed), 0);
    EXPECT_EQ(OpensAgain(Form.get()), "");
}

// A grid series fed by another grid series takes its points and its grid from the source; its
// points are not written, so what it writes of its grid must come out the same once the
// layout is read and the series is filled from the source again. Each grid class is fed by
// each other one, as it is and after a change of the source's class.
TEST_F(LayoutsOpenAgain, GridFedByGridWritesItsGridAgain) {
    std::vector<TClass> Grids;
    for (TClass C : GallerySeriesClasses())
        if (IsGrid(C)) Grids.push_back(C);
    ASSERT_GE(Grids.size(), 6u);
    for (TClass SourceClass : Grids)
        for (TClass DependentClass : Grids)
            for (const bool Change : {false, true}) {
                if (Change && SourceClass == DependentClass) continue;
                NewWindow();
                const String What = String(SourceClass->Name) + " feeding " +
                                    DependentClass->Name + (Change ? ", changed" : "");
                TChartSeries* Source = CreateNewSeries(Form.get(), Charts[0],
                                                       Change ? DependentClass : SourceClass);
                Source->FillSampleValues(6);
                TChartSeries* Dependent =
                    CreateNewSeries(Form.get(), Charts[1], DependentClass);
                ASSERT_NO_THROW(Dependent->SetDataSource(Source)) << What;
                if (Change) {
                    ASSERT_NO_THROW(ChangeSeriesType(Source, SourceClass)) << What;
                    ASSERT_EQ(Dependent->GetDataSource(), Source) << What;
                }
                EXPECT_EQ(OpensAgain(Form.get()), "") << What;
            }
}

// ---- Values the writer writes last ---------------------------------------------------------------

ZEL_ENUM(TLateStyle, lsClear, lsSolid)
ZEL_ENUM(TLateHatch, lhNone, lhCross, lhDiagonal)

// A fill that starts clear and leaves a clear style out of a layout: a colour makes it solid,
// and making it clear again drops its hatch.
class TLateFill : public TPersistent {
    ZEL_CLASS(TLateFill, TPersistent)
public:
    Integer Color = 0;
    TLateStyle Style = lsClear;
    TLateHatch Hatch = lhNone;
    void SetColor(Integer V) {
        Color = V;
        Style = lsSolid;
    }
    void SetStyle(TLateStyle V) {
        Style = V;
        if (V == lsClear) Hatch = lhNone;
    }
    bool IsStyleStored() const { return Style != lsClear; }
    static void Publish(TPublisher<TLateFill>& P) {
        P.Property("Color", &TLateFill::Color, &TLateFill::SetColor).Default(0);
        P.Property("Hatch", &TLateFill::Hatch, &TLateFill::Hatch).Default(lhNone);
        P.Property("Style", &TLateFill::Style, &TLateFill::SetStyle)
            .StoredBy<TLateFill>(&TLateFill::IsStyleStored);
    }
};

class TLateHolder : public TComponent {
    ZEL_CLASS(TLateHolder, TComponent)
public:
    explicit TLateHolder(TComponent* AOwner) : TComponent(AOwner) {}
    TLateFill* GetFill() { return &FFill; }
    static void Publish(TPublisher<TLateHolder>& P) {
        P.Property("Fill", &TLateHolder::GetFill);
    }

private:
    TLateFill FFill;
};

// A value written last, after the values its stored rule depends on, must not undo a value
// written before it: the fill below is clear with a hatch, which only a hatch set after the
// style gives.
TEST_F(LayoutsOpenAgain, ValueWrittenLastKeepsTheValuesWrittenBeforeIt) {
    RegisterClass(TLateHolder::StaticClass());
    const struct {
        Integer Color;
        TLateHatch Hatch;
    } Cases[] = {{5, lhCross}, {5, lhNone}, {0, lhDiagonal}};
    for (const auto& C : Cases) {
        NewWindow();
        auto* Holder = new TLateHolder(Form.get());
        Holder->SetName("Holder1");
        TLateFill* Fill = Holder->GetFill();
        if (C.Color != 0) Fill->SetColor(C.Color);
        Fill->SetStyle(lsClear);
        Fill->Hatch = C.Hatch;
        const String What = "colour " + IntToStr(C.Color) + " hatch " + IntToStr(C.Hatch);
        const TRoundTrip R = RoundTrip(Form.get());
        ASSERT_EQ(R.Error, "") << What;
        EXPECT_EQ(R.First, R.Second) << What;
        auto Again = ReadLayoutText(R.First);
        auto* Read = dynamic_cast<TLateHolder*>(Again->FindComponent("Holder1"));
        ASSERT_NE(Read, nullptr) << What;
        EXPECT_EQ(Read->GetFill()->Color, C.Color) << What << "\n" << R.First;
        EXPECT_EQ(Read->GetFill()->Style, lsClear) << What << "\n" << R.First;
        EXPECT_EQ(Read->GetFill()->Hatch, C.Hatch) << What << "\n" << R.First;
    }
    Form.reset();
    UnRegisterClass(TLateHolder::StaticClass());
}

// ---- Clones of tools ---------------------------------------------------------------------------

class TCloneSeriesTool : public TZelCustomToolSeries {
    ZEL_CLASS(TCloneSeriesTool, TZelCustomToolSeries)
public:
    explicit TCloneSeriesTool(TComponent* AOwner) : TZelCustomToolSeries(AOwner) {}
};

// Who owns a tool's clone.
enum TCloneOwner { coNone, coWindow, coChart };

// A series tool of the window on Chart1 is cloned twice and the clones join Chart1, each as it
// is made or both once both are made: the chart writes its tools whoever owns them and the
// window reads them all, so the clones' names must be free in the whole window, not only in
// their own owner. A clone of no owner has its name checked only when it joins: one whose name
// is free there keeps it.
TEST_F(LayoutsOpenAgain, ToolClonesHaveNamesFreeInTheWholeLayout) {
    RegisterClass(TCloneSeriesTool::StaticClass());
    const struct {
        TCloneOwner First, Second;
        bool JoinWhenBothMade;
    } Cases[] = {{coNone, coNone, false},  {coWindow, coNone, false}, {coChart, coNone, false},
                 {coWindow, coChart, false}, {coNone, coNone, true},   {coNone, coWindow, true},
                 {coNone, coChart, true}};
    const char* const OwnerNames[] = {"none", "window", "chart"};
    for (const auto& C : Cases) {
        NewWindow();
        const String What = String("owners ") + OwnerNames[C.First] + "/" +
                            OwnerNames[C.Second] +
                            (C.JoinWhenBothMade ? ", joining when both are made" : "");
        TChartSeries* S = CreateNewSeries(Form.get(), Charts[0], TLineSeries::StaticClass());
        auto* Tool = new TCloneSeriesTool(Form.get());
        Tool->SetName("ChartTool1");
        Charts[0]->GetTools()->Add(Tool);
        Tool->SetSeries(S);
        std::vector<std::unique_ptr<TComponent>> Loose; // clones of no owner
        std::vector<TCloneSeriesTool*> Clones;
        for (TCloneOwner O : {C.First, C.Second}) {
            TComponent* Owner = O == coWindow  ? static_cast<TComponent*>(Form.get())
                                : O == coChart ? Charts[0]
                                               : nullptr;
            auto* Clone = dynamic_cast<TCloneSeriesTool*>(CloneChartTool(Tool, Owner));
            ASSERT_NE(Clone, nullptr) << What;
            if (Owner == nullptr) Loose.emplace_back(Clone);
            Clones.push_back(Clone);
            if (!C.JoinWhenBothMade) Charts[0]->GetTools()->Add(Clone);
        }
        const String MadeNames[] = {Clones[0]->GetName(), Clones[1]->GetName()};
        if (C.JoinWhenBothMade)
            for (TCloneSeriesTool* Clone : Clones)
                Charts[0]->GetTools()->Add(Clone);
        // Only a clone whose name another already has is renamed: at most one of the two, and
        // never one with an owner (its name was already in the window when the other joined).
        Integer Renamed = 0;
        for (Integer I = 0; I < 2; ++I)
            if (Clones[I]->GetName() != MadeNames[I]) {
                ++Renamed;
                EXPECT_EQ(Clones[I]->Owner(), nullptr) << What;
            }
        EXPECT_LE(Renamed, C.JoinWhenBothMade ? 1 : 0) << What;
        std::set<String> Names{"CHARTTOOL1"};
        for (TCloneSeriesTool* Clone : Clones) {
            EXPECT_EQ(Clone->GetSeries(), S) << What;
            EXPECT_TRUE(Names.insert(UpperCase(Clone->GetName())).second)
                << What << ": " << Clone->GetName() << " twice";
        }
        EXPECT_EQ(Tool->GetName(), "ChartTool1") << What;
        EXPECT_EQ(OpensAgain(Form.get()), "") << What;
        Loose.clear();
    }
    Form.reset();
    UnRegisterClass(TCloneSeriesTool::StaticClass());
}

// A tool of another window joins Chart1 under a name Chart1's window already has: it takes a
// name free in both windows (its own owner would refuse one its components have).
TEST_F(LayoutsOpenAgain, ToolOfAnotherWindowTakesANameFreeInBothWindows) {
    RegisterClass(TCloneSeriesTool::StaticClass());
    auto* Here = new TCloneSeriesTool(Form.get());
    Here->SetName("ChartTool1");
    Charts[0]->GetTools()->Add(Here);
    auto Other = std::make_unique<TForm>(nullptr);
    Other->SetName("Form2");
    (new TComponent(Other.get()))->SetName("ChartTool2");
    auto* Tool = new TCloneSeriesTool(Other.get());
    Tool->SetName("ChartTool1");
    ASSERT_NO_THROW(Charts[0]->GetTools()->Add(Tool));
    EXPECT_EQ(Tool->GetName(), "ChartTool3");
    EXPECT_EQ(Tool->ParentChart(), Charts[0]);
    EXPECT_EQ(OpensAgain(Form.get()), "");
    Other.reset();
    Form.reset();
    UnRegisterClass(TCloneSeriesTool::StaticClass());
}

class TCloneAnimation : public TZelCustomAnimation {
    ZEL_CLASS(TCloneAnimation, TZelCustomAnimation)
public:
    explicit TCloneAnimation(TComponent* AOwner) : TZelCustomAnimation(AOwner) {}

protected:
    void DoCalcClickedPart(const TPoint&, TChartClickedPart& Part) override { Part.Part = cpNone; }
};

// Animations are written with their chart whoever owns them too: two clones of no owner, both
// made before either joins Chart1, end with names of their own.
TEST_F(LayoutsOpenAgain, AnimationClonesOfNoOwnerHaveNamesFreeInTheWholeLayout) {
    RegisterClass(TCloneAnimation::StaticClass());
    auto* Animation = new TCloneAnimation(Form.get());
    Animation->SetName("ChartAnimation1");
    Animation->SetParentChart(Charts[0]);
    std::unique_ptr<TComponent> Clones[2];
    for (auto& Clone : Clones)
        Clone.reset(CloneChartAnimation(Animation, nullptr));
    for (auto& Clone : Clones)
        static_cast<TCloneAnimation*>(Clone.get())->SetParentChart(Charts[0]);
    ASSERT_EQ(Charts[0]->GetAnimations()->Count(), 3);
    EXPECT_NE(UpperCase(Clones[0]->GetName()), UpperCase(Clones[1]->GetName()));
    EXPECT_EQ(OpensAgain(Form.get()), "");
    for (auto& Clone : Clones)
        Clone.reset();
    Form.reset();
    UnRegisterClass(TCloneAnimation::StaticClass());
}

// ---- Series that copy another ------------------------------------------------------------------

// A series of the window on Chart1 copies one of another class (or of its own): a class that
// makes its marks' callout when a series is made keeps one, since a series read from the
// layout would have it; the layout opens again. One test per class copied from.
constexpr TGalleryRow CopiedClasses[] = {
    &TBarSeries::StaticClass,     &THorizBarSeries::StaticClass, &TPieSeries::StaticClass,
    &TLineSeries::StaticClass,    &TAreaSeries::StaticClass,     &TPointSeries::StaticClass,
    &TPoint3DSeries::StaticClass, &TSurfaceSeries::StaticClass,  &TColorGridSeries::StaticClass};

class LayoutsOpenAgainCopying : public LayoutsOpenAgain,
                                public ::testing::WithParamInterface<TGalleryRow> {};

TEST_P(LayoutsOpenAgainCopying, SeriesThatCopiesAnotherWritesALayoutThatOpensAgain) {
    const TClass From = GetParam()();
    for (TGalleryRow ToRow : CopiedClasses) {
        const TClass To = ToRow();
        NewWindow();
        const String What = String(From->Name) + " into " + To->Name;
        TChartSeries* Source = CreateNewSeries(Form.get(), Charts[0], From);
        TChartSeries* Target = CreateNewSeries(Form.get(), Charts[0], To);
        Source->FillSampleValues(3);
        ASSERT_NO_THROW(Target->Assign(Source)) << What;
        EXPECT_EQ(OpensAgain(Form.get()), "") << What;
        // A clone copies the same way.
        ASSERT_NO_THROW(CloneChartSeries(Target, Form.get(), Charts[1])) << What;
        EXPECT_EQ(OpensAgain(Form.get()), "") << What;
    }
}

INSTANTIATE_TEST_SUITE_P(Classes, LayoutsOpenAgainCopying, ::testing::ValuesIn(CopiedClasses),
                         GalleryRowName);

// ---- Orders of the value lists -----------------------------------------------------------------

// An order set on a series' lists after its points came is written and reads back, with the
// points made by the sample values (not stored) and with points stored in the layout. A grid
// clears itself when the grid counts are read, after the order was set. One test per gallery
// class.
class LayoutsOpenAgainOrder : public LayoutsOpenAgain,
                              public ::testing::WithParamInterface<TGalleryRow> {};

TEST_P(LayoutsOpenAgainOrder, OrderOfTheValueListsReadsBack) {
    const TClass C = GetParam()();
    for (const bool Stored : {false, true})
        for (const TChartListOrder Order : {loAscending, loDescending}) {
            NewWindow();
            const String What = String(C->Name) + (Stored ? ", stored points" : "") +
                                (Order == loAscending ? ", ascending" : ", descending");
            TChartSeries* S = CreateNewSeries(Form.get(), Charts[0], C);
            S->FillSampleValues(4);
            if (Stored) S->ManualData = true;
            for (Integer I = 0; I < S->ValuesList()->Count(); ++I)
                S->ValuesList()->Get(I)->SetOrder(Order);
            EXPECT_EQ(OpensAgain(Form.get()), "") << What;
        }
}

INSTANTIATE_TEST_SUITE_P(Gallery, LayoutsOpenAgainOrder, ::testing::ValuesIn(GalleryRows),
                         GalleryRowName);

} // namespace
