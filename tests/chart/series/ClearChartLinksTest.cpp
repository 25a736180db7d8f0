// A chart emptied while its series feed one another (ClearChart, FreeAllSeries,
// RemoveAllSeries): whatever owns the source and the fed series, whichever joined the chart
// first and whichever is freed first afterwards, nothing reads a freed series, no series left
// names a freed source and no source left lists a freed dependent. Run under the sanitizers,
// a series that keeps a freed source is a report.
#include "chart/core/Chart.h"
#include "chart/core/chart/Registries.h"
#include "chart/core/engine/DataSources.h"
#include "chart/core/engine/Functions.h"
#include "chart/series/Series.h"
#include "chart/series/ZelSurfa.h"
#include "tests/chart/series/SeriesLayoutFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Notes every followed component when it is freed, by whatever frees it.
class TFreeWatch : public TComponent {
public:
    TFreeWatch() : TComponent(nullptr) {}
    void Follow(TComponent* C) { C->FreeNotification(this); }
    bool Freed(const void* C) const {
        return std::find(FFreed.begin(), FFreed.end(), C) != FFreed.end();
    }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove) FFreed.push_back(AComponent);
    }

private:
    std::vector<const void*> FFreed;
};

// What a live series still names that is freed: sources and dependents, by pointer only.
std::string FreedLinks(TChartSeries* S, const TFreeWatch& Watch) {
    std::string R;
    if (S->HasDataSources())
        for (Integer I = 0; I < S->GetDataSources()->Count(); ++I)
            if (Watch.Freed(S->GetDataSources()->Get(I))) R += "a freed source; ";
    for (Integer I = 0; I < S->LinkedSeries()->Count(); ++I)
        if (Watch.Freed(S->LinkedSeries()->Get(I))) R += "a freed dependent; ";
    return R;
}

bool Names(TChartSeries* S, TComponent* Source) {
    return S->HasDataSources() && S->GetDataSources()->IndexOf(Source) >= 0;
}

bool Lists(TChartSeries* Source, TChartSeries* S) {
    return Source->LinkedSeries()->IndexOf(S) >= 0;
}

enum class TOwnerKind { None, Window, Chart };
enum class TEmptying { ClearChart, FreeAllSeries, RemoveAllSeries };

const char* OwnerName(TOwnerKind O) {
    switch (O) {
    case TOwnerKind::None:
        return "no owner";
    case TOwnerKind::Window:
        return "the window";
    case TOwnerKind::Chart:
        return "the chart";
    }
    return "?";
}

const char* EmptyingName(TEmptying E) {
    switch (E) {
    case TEmptying::ClearChart:
        return "ClearChart";
    case TEmptying::FreeAllSeries:
        return "FreeAllSeries";
    case TEmptying::RemoveAllSeries:
        return "RemoveAllSeries";
    }
    return "?";
}

// A source class, the class of the series it feeds and the function that series has (if any).
struct TPair {
    TClass Source;
    TClass Fed;
    TClass Function;
};

// A sanitizer stops the program without the test's trace: with LINKS_TRACE set in the
// environment, each case names itself on the error output before it runs.
void ShowCase(const std::string& Case) {
    if (std::getenv("LINKS_TRACE") != nullptr) std::fprintf(stderr, "CASE %s\n", Case.c_str());
}

class ClearChartLinks : public SeriesLayoutFixture {
protected:
    void SetUp() override {
        SeriesLayoutFixture::SetUp();
        RegisterZelStandardSeries();
        RegisterClass(TZelMovingFunction::StaticClass());
    }
    void TearDown() override {
        Watch.reset();
        UnRegisterClass(TZelMovingFunction::StaticClass());
        SeriesLayoutFixture::TearDown();
    }

    // A window (of the application or of nobody) with two charts; Charts[0] is emptied.
    void NewWindow(bool OfApplication) {
        // A fresh watch: a new series may take the address of one freed in an earlier case.
        Watch = std::make_unique<TFreeWatch>();
        Form = new TForm(OfApplication ? static_cast<TComponent*>(Application) : nullptr);
        Form->SetBounds(0, 0, 640, 240);
        for (Integer I = 0; I < 2; ++I) {
            Charts[I] = new TChart(Form);
            Charts[I]->SetParent(Form);
            Charts[I]->SetBounds(I * 320, 0, 300, 200);
        }
    }

    // A series of the class owned as asked, followed by the watch, on no chart yet.
    TChartSeries* NewSeries(TClass Class, TOwnerKind Owner, TClass Function = nullptr) {
        TChartSeries* S = nullptr;
        if (Owner == TOwnerKind::None)
            S = static_cast<TChartSeries*>(CreateComponent(Class, nullptr));
        else
            S = CreateNewSeries(Owner == TOwnerKind::Window ? static_cast<TComponent*>(Form)
                                                            : Charts[0],
                                nullptr, Class);
        if (Function != nullptr) CreateNewZelFunction(S, Function);
        Watch->Follow(S);
        return S;
    }

    // Frees the window, then every series of no owner still alive.
    void FreeAll(std::initializer_list<TChartSeries*> Unowned) {
        delete Form;
        Form = nullptr;
        for (TChartSeries* S : Unowned)
            if (!Watch->Freed(S)) delete S;
    }

    TForm* Form = nullptr;
    TChart* Charts[2] = {};
    std::unique_ptr<TFreeWatch> Watch;
};

const TPair Pairs[] = {
    {TWaterFallSeries::StaticClass(), TSurfaceSeries::StaticClass(), nullptr},
    {TLineSeries::StaticClass(), TBarSeries::StaticClass(), nullptr},
    {TPieSeries::StaticClass(), TLineSeries::StaticClass(), nullptr},
    {TSurfaceSeries::StaticClass(), TContourSeries::StaticClass(), nullptr},
    {TBarSeries::StaticClass(), TLineSeries::StaticClass(), TZelMovingFunction::StaticClass()},
};

constexpr TOwnerKind Owners[] = {TOwnerKind::None, TOwnerKind::Window, TOwnerKind::Chart};
constexpr TEmptying Emptyings[] = {TEmptying::ClearChart, TEmptying::FreeAllSeries,
                                   TEmptying::RemoveAllSeries};

void Empty(TChart* C, TEmptying E) {
    switch (E) {
    case TEmptying::ClearChart:
        C->ClearChart();
        break;
    case TEmptying::FreeAllSeries:
        C->FreeAllSeries();
        break;
    case TEmptying::RemoveAllSeries:
        C->RemoveAllSeries();
        break;
    }
}

// Source and fed series both on the emptied chart. ClearChart and FreeAllSeries free both;
// RemoveAllSeries frees neither and leaves the fed series naming its (live) source. The two
// are then freed one by one in the order they joined the chart, and the window last.
TEST_F(ClearChartLinks, SourceAndFedSeriesOnTheEmptiedChart) {
    for (bool OfApplication : {false, true})
        for (TEmptying E : Emptyings)
            for (const TPair& Pair : Pairs)
                for (TOwnerKind SourceOwner : Owners)
                    for (TOwnerKind FedOwner : Owners)
                        for (bool SourceFirst : {true, false}) {
                            const std::string What =
                                std::string(EmptyingName(E)) + ": " + Pair.Source->Name + " of " +
                                OwnerName(SourceOwner) + " feeds " + Pair.Fed->Name +
                                (Pair.Function != nullptr ? " (with a function)" : "") + " of " +
                                OwnerName(FedOwner) +
                                (SourceFirst ? ", source added first" : ", fed added first") +
                                (OfApplication ? ", window of the application" : "");
                            SCOPED_TRACE(What);
                            ShowCase(What);
                            NewWindow(OfApplication);
                            TChart* Chart = Charts[0];
                            TChartSeries* Source = NewSeries(Pair.Source, SourceOwner);
                            Source->FillSampleValues(6);
                            TChartSeries* Fed = NewSeries(Pair.Fed, FedOwner, Pair.Function);
                            TChartSeries* First = SourceFirst ? Source : Fed;
                            TChartSeries* Second = SourceFirst ? Fed : Source;
                            Chart->AddSeries(First);
                            Chart->AddSeries(Second);
                            Fed->SetDataSource(Source);
                            ASSERT_TRUE(Names(Fed, Source));
                            ASSERT_TRUE(Lists(Source, Fed));

                            Empty(Chart, E);
                            EXPECT_EQ(Chart->SeriesCount(), 0);
                            const bool Frees = E != TEmptying::RemoveAllSeries;
                            EXPECT_EQ(Watch->Freed(Source), Frees);
                            EXPECT_EQ(Watch->Freed(Fed), Frees);
                            if (!Frees) {
                                // Off the chart, the fed series still names its source but
                                // no longer follows it.
                                EXPECT_TRUE(Names(Fed, Source));
                                EXPECT_FALSE(Lists(Source, Fed));
                                EXPECT_EQ(FreedLinks(Source, *Watch), "");
                                EXPECT_EQ(FreedLinks(Fed, *Watch), "");
                                delete First;
                                EXPECT_EQ(FreedLinks(Second, *Watch), "");
                                EXPECT_FALSE(Names(Second, First));
                            }
                            FreeAll({SourceOwner == TOwnerKind::None ? Source : nullptr,
                                     FedOwner == TOwnerKind::None ? Fed : nullptr});
                        }
}

// One of the two on the emptied chart, the other elsewhere: on the window's other chart, on no
// chart, or owned by a third series of the emptied chart that joined it before the fed one
// (freed with it, while the fed series is still on the chart).
enum class TElsewhere {
    SourceOnOtherChart,
    SourceOnNoChart,
    SourceOwnedBySeries,
    FedOnOtherChart,
    FedOnNoChart
};

const char* ElsewhereName(TElsewhere W) {
    switch (W) {
    case TElsewhere::SourceOnOtherChart:
        return "source on the other chart";
    case TElsewhere::SourceOnNoChart:
        return "source of no owner on no chart";
    case TElsewhere::SourceOwnedBySeries:
        return "source owned by a series of the chart";
    case TElsewhere::FedOnOtherChart:
        return "fed series on the other chart";
    case TElsewhere::FedOnNoChart:
        return "fed series of no owner on no chart";
    }
    return "?";
}

// The series that is not on the emptied chart survives the emptying (unless its owner is
// freed) with no link to a freed series; then the two are freed one by one, in either order.
TEST_F(ClearChartLinks, SourceOrFedSeriesElsewhere) {
    const TElsewhere Rows[] = {TElsewhere::SourceOnOtherChart, TElsewhere::SourceOnNoChart,
                               TElsewhere::SourceOwnedBySeries, TElsewhere::FedOnOtherChart,
                               TElsewhere::FedOnNoChart};
    for (TEmptying E : Emptyings)
        for (TElsewhere Where : Rows)
            for (const TPair& Pair : {Pairs[0], Pairs[1]})
                for (bool SourceFreedFirst : {true, false}) {
                    const std::string What =
                        std::string(EmptyingName(E)) + ": " + ElsewhereName(Where) + ", " +
                        Pair.Source->Name + " feeds " + Pair.Fed->Name +
                        (SourceFreedFirst ? ", source freed first" : ", fed freed first");
                    SCOPED_TRACE(What);
                    ShowCase(What);
                    NewWindow(false);
                    TChart* Chart = Charts[0];
                    TChartSeries* Holder = nullptr; // owns the source in SourceOwnedBySeries
                    TChartSeries* Source = nullptr;
                    TChartSeries* Fed = nullptr;
                    TChartSeries* Elsewhere = nullptr;
                    switch (Where) {
                    case TElsewhere::SourceOnOtherChart:
                    case TElsewhere::SourceOnNoChart:
                        Source = Elsewhere = NewSeries(
                            Pair.Source, Where == TElsewhere::SourceOnNoChart ? TOwnerKind::None
                                                                              : TOwnerKind::Window);
                        if (Where == TElsewhere::SourceOnOtherChart) Charts[1]->AddSeries(Source);
                        Fed = NewSeries(Pair.Fed, TOwnerKind::Window);
                        Chart->AddSeries(Fed);
                        break;
                    case TElsewhere::SourceOwnedBySeries:
                        Holder = NewSeries(Pair.Fed, TOwnerKind::Window);
                        Chart->AddSeries(Holder);
                        Source = Elsewhere =
                            static_cast<TChartSeries*>(CreateComponent(Pair.Source, Holder));
                        Watch->Follow(Source);
                        Fed = NewSeries(Pair.Fed, TOwnerKind::None);
                        Chart->AddSeries(Fed);
                        break;
                    case TElsewhere::FedOnOtherChart:
                    case TElsewhere::FedOnNoChart:
                        Source = NewSeries(Pair.Source, TOwnerKind::Window);
                        Chart->AddSeries(Source);
                        Fed = Elsewhere = NewSeries(Pair.Fed, Where == TElsewhere::FedOnNoChart
                                                                  ? TOwnerKind::None
                                                                  : TOwnerKind::Window);
                        if (Where == TElsewhere::FedOnOtherChart) Charts[1]->AddSeries(Fed);
                        break;
                    }
                    Source->FillSampleValues(6);
                    Fed->SetDataSource(Source);
                    ASSERT_TRUE(Names(Fed, Source));
                    ASSERT_TRUE(Lists(Source, Fed));

                    Empty(Chart, E);
                    const bool Frees = E != TEmptying::RemoveAllSeries;
                    TChartSeries* OnChart = Elsewhere == Source ? Fed : Source;
                    EXPECT_EQ(Watch->Freed(OnChart), Frees);
                    EXPECT_EQ(Watch->Freed(Elsewhere), Holder != nullptr && Frees);
                    for (TChartSeries* S : {Source, Fed}) {
                        if (!Watch->Freed(S)) {
                            EXPECT_EQ(FreedLinks(S, *Watch), "");
                        }
                    }
                    // A survivor on no chart that was fed by a freed source has lost it.
                    if (!Watch->Freed(Fed) && Watch->Freed(Source)) {
                        EXPECT_FALSE(Names(Fed, Source));
                    }

                    TChartSeries* First = SourceFreedFirst ? Source : Fed;
                    TChartSeries* Second = SourceFreedFirst ? Fed : Source;
                    if (!Watch->Freed(First)) {
                        delete First;
                        if (!Watch->Freed(Second)) {
                            EXPECT_EQ(FreedLinks(Second, *Watch), "");
                            EXPECT_FALSE(Names(Second, First));
                        }
                    }
                    FreeAll({Watch->Freed(Fed) ? nullptr : Fed,
                             Watch->Freed(Source) ? nullptr : Source});
                }
}

} // namespace
