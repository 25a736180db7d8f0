// A handler run while a series is filled from its source frees the series, its window, the
// source or the source's window: the fill stops, nothing freed is touched again (under the
// sanitizers a touch is a report), a series left alive keeps no points half-copied from a
// source that went, and the windows left go on working.
#include "chart/core/engine/DataSources.h"
#include "platform/classes/FreeWatch.h"
#include "tests/chart/ChartTestSupport.h"
#include "platform/classes/WaitingLinks.h"
#include "tests/chart/series/CrossWindowFixture.h"

#include <functional>
#include <string>

namespace {

using namespace CrossWindow;

enum THandler { hClearValues, hBeforeAdd, hAfterAdd };
enum TTrigger { tSourceChanged, tSourceChecked, tPointAdded, tSourceCleared };
// Which handler of the series filled runs, and what fills it.
struct TFill {
    const char* Name;
    THandler Handler;
    TTrigger Trigger;
    Integer SourcePoints; // the source's points after the trigger (4 before)
} const Fills[] = {
    {"OnClearValues, the source's points changed", hClearValues, tSourceChanged, 5},
    {"OnClearValues, the series checks its source", hClearValues, tSourceChecked, 4},
    {"OnClearValues, the source cleared", hClearValues, tSourceCleared, 0},
    {"OnBeforeAdd of a function's points, the source's points changed", hBeforeAdd, tSourceChanged,
     5},
    {"OnBeforeAdd of a function's points, the series checks its source", hBeforeAdd, tSourceChecked,
     4},
    {"OnAfterAdd, a point added to the source", hAfterAdd, tPointAdded, 5},
};

enum TVictim { vFilled, vFilledWindow, vSource, vSourceWindow };
const char* const VictimNames[] = {"frees the series filled", "frees its window",
                                   "frees its source", "frees the source's window"};

class FreedWhileFilled : public CrossWindowFixture {
protected:
    // Frees what V names: the series filled, its window (Form2), the source or its window (Form1).
    void FreeVictim(TVictim V, TChartSeries* Filled, TChartSeries* Source, TForm* Form1,
                    TForm* Form2) {
        switch (V) {
        case vFilled:
            delete Filled;
            break;
        case vFilledWindow:
            Free(Form2);
            break;
        case vSource:
            delete Source;
            break;
        case vSourceWindow:
            Free(Form1);
            break;
        }
    }
};

TEST_F(FreedWhileFilled, AHandlerThatFreesWhatIsFilledStopsTheFill) {
    for (bool SameWindow : {false, true})
        for (const TFill& K : Fills)
            for (TVictim V : {vFilled, vFilledWindow, vSource, vSourceWindow}) {
                const THandler H = K.Handler;
                const TTrigger T = K.Trigger;
                SCOPED_TRACE(std::string(SameWindow ? "one window, " : "two windows, ") + K.Name +
                             ": " + VictimNames[V]);
                TForm* Form1 = NewWindow(woApplication, "Form1");
                TForm* Form2 = SameWindow ? Form1 : NewWindow(woApplication, "Form2");
                TChartSeries* Source = NewSource(soWindow, Form1, "Source1", 4);
                TChart* FilledChart = SameWindow ? new TChart(Form1) : ChartIn(Form2, "Chart1");
                if (SameWindow) {
                    FilledChart->SetName("Chart2");
                    FilledChart->SetParent(Form1);
                }
                TChartSeries* Filled = NewLine(Form2, FilledChart, "Filled1");
                if (H == hBeforeAdd) Filled->SetFunction(new TMeanFunction(Form2));
                Filled->SetDataSource(Source);
                ASSERT_EQ(Filled->Count(), H == hBeforeAdd ? 2 : 4);
                // A second series fed by the source, told after the first.
                TChartSeries* Next = NewLine(Form2, FilledChart, "Next1");
                Next->SetDataSource(Source);

                // Another series of the source's window, which must stay as it is.
                TChartSeries* Bystander = NewSource(soWindow, Form1, "Other1", 2);
                TFreeWatch FilledWatch(Filled), SourceWatch(Source), NextWatch(Next);
                bool Armed = true;
                auto FreeVictim = [&] {
                    if (!Armed) return;
                    Armed = false;
                    this->FreeVictim(V, Filled, Source, Form1, Form2);
                };
                switch (H) {
                case hClearValues:
                    Filled->OnClearValues = [&](TChartSeries*) { FreeVictim(); };
                    break;
                case hAfterAdd:
                    Filled->OnAfterAdd = [&](TChartSeries*, Integer) { FreeVictim(); };
                    break;
                case hBeforeAdd:
                    Filled->OnBeforeAdd = [&](TChartSeries*) {
                        FreeVictim();
                        return true;
                    };
                    break;
                }

                switch (T) {
                case tSourceChanged:
                    Source->BeginUpdate();
                    Source->AddXY(4, 20);
                    Source->EndUpdate();
                    break;
                case tSourceChecked:
                    Filled->CheckDataSource();
                    break;
                case tPointAdded:
                    Source->AddXY(4, 20);
                    break;
                case tSourceCleared:
                    Source->Clear();
                    break;
                }
                EXPECT_FALSE(Armed) << "the handler did not run";

                const bool WindowsShared = SameWindow && (V == vFilledWindow || V == vSourceWindow);
                const bool FilledGone = V == vFilled || V == vFilledWindow || WindowsShared;
                const bool SourceGone = V == vSource || V == vSourceWindow || WindowsShared;
                EXPECT_EQ(FilledWatch.Freed(), FilledGone);
                EXPECT_EQ(SourceWatch.Freed(), SourceGone);
                if (!FilledGone) {
                    // Nothing is left of a source that went, as when it goes at any other time.
                    EXPECT_EQ(Filled->Count(), 0);
                    EXPECT_EQ(Filled->GetDataSource(), nullptr);
                    // The series is filled again from a new source as before.
                    Filled->OnClearValues = nullptr;
                    Filled->OnBeforeAdd = nullptr;
                    Filled->OnAfterAdd = nullptr;
                    TForm* Window = V == vSourceWindow ? Form2 : Form1;
                    TChartSeries* Again = NewSource(soWindow, Window, "Source2", 3);
                    Filled->SetDataSource(Again);
                    EXPECT_EQ(Filled->Count(), H == hBeforeAdd ? 2 : 3);
                }
                // The second series shows its source's points, or none when the source went.
                EXPECT_EQ(NextWatch.Freed(), V == vFilledWindow || WindowsShared);
                if (!NextWatch.Freed()) {
                    EXPECT_EQ(Next->Count(), SourceGone ? 0 : K.SourcePoints);
                    EXPECT_EQ(Next->GetDataSource(), SourceGone ? nullptr : Source);
                }
                if (!SourceGone) {
                    EXPECT_EQ(Source->LinkedSeries()->IndexOf(Filled), -1);
                    EXPECT_EQ(Source->Count(), K.SourcePoints);
                    // The source changes again, with only the second series left to fill.
                    Source->AddXY(9, 9);
                    if (!NextWatch.Freed()) EXPECT_EQ(Next->Count(), K.SourcePoints + 1);
                    EXPECT_EQ(Bystander->Count(), 2);
                }
                FreeAll();
            }
}

// The function's OnBeforeAdd freeing the series when points are added by a caller: the
// caller learns that the series is gone instead of adding to it.
TEST_F(FreedWhileFilled, AddingToASeriesItsHandlerFreesRaises) {
    TForm* Form1 = NewWindow(woApplication, "Form1");
    TChartSeries* S = NewLine(Form1, "Line1");
    S->OnBeforeAdd = [&](TChartSeries*) {
        Free(Form1);
        return true;
    };
    try {
        S->AddXY(1, 2);
        ADD_FAILURE() << "no error";
    } catch (const ChartException& E) {
        EXPECT_EQ(E.Message(), "Line1 was freed while a point was added to it");
    }
    EXPECT_TRUE(Windows.empty());
}

// The chart's OnValidDataSource frees the series being given a source, its window, the source
// or the source's window: the source is not set, the caller learns why, and what is left
// keeps the source it had.
TEST_F(FreedWhileFilled, AHandlerThatFreesWhileASourceIsCheckedRaises) {
    for (bool SameWindow : {false, true})
        for (bool ByList : {false, true})
            for (TVictim V : {vFilled, vFilledWindow, vSource, vSourceWindow}) {
                SCOPED_TRACE(std::string(SameWindow ? "one window, " : "two windows, ") +
                             (ByList ? "added to the list: " : "set: ") + VictimNames[V]);
                TForm* Form1 = NewWindow(woApplication, "Form1");
                TForm* Form2 = SameWindow ? Form1 : NewWindow(woApplication, "Form2");
                TChartSeries* Source = NewSource(soWindow, Form1, "Source1", 4);
                TChart* FilledChart = SameWindow ? new TChart(Form1) : ChartIn(Form2, "Chart1");
                if (SameWindow) {
                    FilledChart->SetName("Chart2");
                    FilledChart->SetParent(Form1);
                }
                TChartSeries* Filled = NewLine(Form2, FilledChart, "Filled1");
                TChartSeries* Old = NewSource(soWindow, Form2, FilledChart, "Old1", 3);
                Filled->SetDataSource(Old);
                ASSERT_EQ(Filled->Count(), 3);
                TFreeWatch FilledWatch(Filled), SourceWatch(Source);
                bool Armed = true, Done = false;
                FilledChart->OnValidDataSource = [&](TCustomAxisPanel*, TCustomChartSeries*,
                                                     TComponent* C, bool&) {
                    if (!Armed || C != Source) return;
                    Armed = false;
                    FreeVictim(V, Filled, Source, Form1, Form2);
                    // The handler goes on after the free: it runs while its chart may be gone.
                    Done = true;
                };
                const bool WindowsShared = SameWindow && (V == vFilledWindow || V == vSourceWindow);
                const bool FilledGone = V == vFilled || V == vFilledWindow || WindowsShared;
                const bool SourceGone = V == vSource || V == vSourceWindow || WindowsShared;
                try {
                    if (ByList)
                        Filled->GetDataSources()->Add(Source);
                    else
                        Filled->SetDataSource(Source);
                    ADD_FAILURE() << "no error";
                } catch (const ChartException& E) {
                    EXPECT_EQ(E.Message(), FilledGone
                                               ? "Filled1 was freed while its source Source1 was checked"
                                               : "Source1 was freed while it was checked as a "
                                                 "source of Filled1");
                }
                EXPECT_TRUE(Done) << "the handler did not end";
                EXPECT_EQ(FilledWatch.Freed(), FilledGone);
                EXPECT_EQ(SourceWatch.Freed(), SourceGone);
                if (!FilledGone) {
                    EXPECT_EQ(Filled->GetDataSources()->Count(), 1);
                    EXPECT_EQ(Filled->GetDataSource(), Old);
                    EXPECT_EQ(Filled->Count(), 3);
                    Old->AddXY(7, 7);
                    EXPECT_EQ(Filled->Count(), 4);
                }
                if (!SourceGone) {
                    EXPECT_EQ(Source->LinkedSeries()->Count(), 0);
                    EXPECT_EQ(Source->Count(), 4);
                    // The source still feeds a series given it now.
                    TChartSeries* Next = NewLine(Form1, "Next1");
                    Next->SetDataSource(Source);
                    EXPECT_EQ(Next->Count(), 4);
                }
                FreeAll();
            }
}

// Loads four points into its series.
class TFourPointSource : public TZelSeriesSource {
    ZEL_CLASS(TFourPointSource, TZelSeriesSource)
public:
    explicit TFourPointSource(TComponent* AOwner) : TZelSeriesSource(AOwner) {}
    void Load() override {
        for (Integer I = 0; I < 4; ++I)
            if (GetSeries()->AddXY(I, 10 + I) < 0) return;
    }
};

// A series loses its source (freed, replaced, its sources cleared, or its series source handed
// to another series), and a handler run meanwhile (its OnClearValues, its OnBeforeAdd while its
// function refills from the new source, the chart's OnValidDataSource) frees the series, its
// window, its chart, or another series fed by the same source. What is freed is not touched
// again (under the sanitizers a touch is a report), the caller learns of a source that could
// not be set, what is left is fed as before, and every window left writes a layout that reads
// back the same.
TEST_F(FreedWhileFilled, AHandlerThatFreesWhileASourceGoesOrIsReplaced) {
    enum TLoss { lFreed, lReplaced, lCleared, lHandedOver };
    const char* const LossNames[] = {"the source freed", "the source replaced",
                                     "the sources cleared", "the series source handed over"};
    enum TRun { rClearValues, rBeforeAdd, rValidSource };
    const char* const RunNames[] = {"OnClearValues", "OnBeforeAdd", "OnValidDataSource"};
    enum TGone { gFilled, gFilledWindow, gFilledChart, gNext };
    const char* const GoneNames[] = {"frees the series", "frees its window", "frees its chart",
                                     "frees another series of the source"};
    const struct {
        TRun Run;
        TLoss Loss;
    } Cases[] = {
        {rClearValues, lFreed},      {rClearValues, lReplaced},  {rClearValues, lCleared},
        {rClearValues, lHandedOver}, {rBeforeAdd, lReplaced},    {rValidSource, lReplaced},
        {rValidSource, lHandedOver},
    };
    RegisterClasses({TFourPointSource::StaticClass(), TMeanFunction::StaticClass()});
    for (const auto& K : Cases)
        for (TGone G : {gFilled, gFilledWindow, gFilledChart, gNext}) {
            SCOPED_TRACE(std::string(RunNames[K.Run]) + ", " + LossNames[K.Loss] + ": " +
                         GoneNames[G]);
            const bool ByComponent = K.Loss == lHandedOver;
            TForm* Form1 = NewWindow(woApplication, "Form1");
            TForm* Form2 = NewWindow(woApplication, "Form2");
            TChart* Chart = ChartIn(Form2, "Chart1");
            TChartSeries* Filled = NewLine(Form2, "Filled1");
            if (K.Run == rBeforeAdd) Filled->SetFunction(new TMeanFunction(Form2));
            TChartSeries* Next = NewLine(Form2, "Next1");
            // The series a series source is handed to, on the same chart.
            TChartSeries* Taker = NewLine(Form2, "Taker1");
            // The series source feeds one series: the other is fed by a series of Form1.
            TChartSeries* Source = NewSource(soWindow, Form1, "Source1", 4);
            TFourPointSource* Component = nullptr;
            if (ByComponent) {
                Component = new TFourPointSource(Form1);
                Component->SetName("Points1");
                Component->SetSeries(Filled);
                Component->Open();
            } else {
                Filled->SetDataSource(Source);
            }
            Next->SetDataSource(Source);
            ASSERT_EQ(Filled->Count(), K.Run == rBeforeAdd ? 2 : 4); // a mean: a level line
            TChartSeries* Again = NewSource(soWindow, Form1, "Again1", 3);
            TFreeWatch Watch;
            for (TComponent* C :
                 std::initializer_list<TComponent*>{Filled, Next, Taker, Form2, Chart})
                Watch.Watch(C);
            bool Armed = true;
            auto FreeVictim = [&] {
                if (!Armed) return;
                Armed = false;
                switch (G) {
                case gFilled:
                    delete Filled;
                    break;
                case gFilledWindow:
                    this->Free(Form2);
                    break;
                case gFilledChart:
                    delete Chart;
                    break;
                case gNext:
                    delete Next;
                    break;
                }
            };
            switch (K.Run) {
            case rClearValues:
                Filled->OnClearValues = [&](TChartSeries*) { FreeVictim(); };
                break;
            case rBeforeAdd:
                Filled->OnBeforeAdd = [&](TChartSeries*) {
                    FreeVictim();
                    return true;
                };
                break;
            case rValidSource:
                Chart->OnValidDataSource = [&](TCustomAxisPanel*, TCustomChartSeries*,
                                               TComponent*, bool&) { FreeVictim(); };
                break;
            }
            bool Refused = false;
            try {
                switch (K.Loss) {
                case lFreed:
                    delete Source;
                    Source = nullptr;
                    break;
                case lReplaced:
                    Filled->SetDataSource(Again);
                    break;
                case lCleared:
                    Filled->GetDataSources()->Clear();
                    break;
                case lHandedOver:
                    Component->SetSeries(Taker);
                    break;
                }
            } catch (const ChartException&) {
                Refused = true;
            }
            EXPECT_FALSE(Armed) << "the handler did not run";
            const bool FilledGone = G != gNext;
            const bool NextGone = G != gFilled;
            EXPECT_EQ(!Watch.Alive(Filled), FilledGone);
            EXPECT_EQ(!Watch.Alive(Next), NextGone);
            EXPECT_EQ(!Watch.Alive(Form2), G == gFilledWindow);
            // A source is refused only when the series or the source went while it was set.
            if (Refused) {
                EXPECT_TRUE(FilledGone);
            }
            if (Watch.Alive(Filled)) {
                Filled->OnClearValues = nullptr;
                Filled->OnBeforeAdd = nullptr;
                if (K.Loss == lReplaced) {
                    EXPECT_EQ(Filled->GetDataSource(), Again);
                    EXPECT_EQ(Filled->Count(), K.Run == rBeforeAdd ? 2 : 3);
                } else {
                    EXPECT_EQ(Filled->GetDataSource(), nullptr);
                    EXPECT_EQ(Filled->Count(), 0);
                }
            }
            if (Watch.Alive(Next) && Source != nullptr) {
                Source->AddXY(9, 9);
                EXPECT_EQ(Next->Count(), 5);
            }
            if (ByComponent) {
                // It feeds the series it was handed to, or none when that one went.
                EXPECT_EQ(Component->GetSeries(), Watch.Alive(Taker) ? Taker : nullptr);
                if (Watch.Alive(Taker)) {
                    EXPECT_EQ(Taker->GetDataSource(), Component);
                }
                if (Watch.Alive(Filled)) {
                    EXPECT_LT(Filled->GetDataSources()->IndexOf(Component), 0);
                }
            }
            if (Watch.Alive(Chart)) Chart->OnValidDataSource = nullptr;
            // The windows left write layouts that read back the same, the source's first.
            std::vector<String> Texts;
            for (TComponent* F : Windows)
                Texts.push_back(WriteLayoutText(F));
            FreeAll();
            for (const String& T : Texts)
                if (TForm* F = Read(woApplication, T, "read back")) {
                    EXPECT_EQ(WriteLayoutText(F), T);
                }
            FreeAll();
        }
    UnRegisterClasses({TFourPointSource::StaticClass(), TMeanFunction::StaticClass()});
}

// A series freed in any way runs no handler of its own as it goes: its class (a line's pointer,
// a bar's width) may be destroyed already, and a handler that frees the series would free it
// twice. A series it fed still clears its points and runs its handler.
TEST_F(FreedWhileFilled, NoHandlerRunsOnASeriesBeingFreed) {
    enum TWay { wDelete, wFree, wWindow, wChart };
    const char* const WayNames[] = {"deleted", "freed", "its window freed", "its chart freed"};
    for (bool Bar : {false, true})
        for (TWay Way : {wDelete, wFree, wWindow, wChart}) {
            SCOPED_TRACE(std::string(Bar ? "a bar, " : "a line, ") + WayNames[Way]);
            TForm* Form1 = NewWindow(woApplication, "Form1");
            TForm* Form2 = NewWindow(woApplication, "Form2");
            TChartSeries* S = Bar ? NewSource(soWindow, Form1, "Source1", 4) : NewLine(Form1, "Source1");
            if (!Bar)
                for (Integer I = 0; I < 4; ++I)
                    S->AddXY(I, I);
            TChartSeries* Fed = NewLine(Form2, "Fed1");
            Fed->SetDataSource(S);
            ASSERT_EQ(Fed->Count(), 4);
            int Ran = 0, FedRan = 0;
            S->OnClearValues = [&Ran, Bar](TChartSeries* Sender) {
                ++Ran;
                if (Bar)
                    (void)static_cast<TBarSeries*>(Sender)->GetBarWidthPercent();
                else
                    (void)static_cast<TLineSeries*>(Sender)->GetPointer()->GetStartZ();
                delete Sender;
            };
            Fed->OnClearValues = [&FedRan](TChartSeries*) { ++FedRan; };
            switch (Way) {
            case wDelete:
                delete S;
                break;
            case wFree:
                S->Free();
                break;
            case wWindow:
                Free(Form1);
                break;
            case wChart:
                delete ChartIn(Form1, "Chart1");
                break;
            }
            EXPECT_EQ(Ran, 0);
            EXPECT_EQ(FedRan, 1);
            EXPECT_EQ(Fed->Count(), 0);
            EXPECT_EQ(Fed->GetDataSource(), nullptr);
            FreeAll();
        }
}

// A function that makes its three points itself, without a source.
class TOwnPointsFunction : public TZelFunction {
    ZEL_CLASS(TOwnPointsFunction, TZelFunction)
public:
    explicit TOwnPointsFunction(TComponent* AOwner) : TZelFunction(AOwner) {
        FNoSourceRequired = true;
    }
    void AddPoints(TChartSeries*) override {
        for (Integer I = 0; I < 3; ++I)
            if (ParentSeries()->AddXY(I, 2 * I) < 0) return;
    }
};

// A series filled by a function that needs no source: its OnClearValues or OnBeforeAdd frees
// the series or its window. The fill stops quietly, and the other window goes on working.
TEST_F(FreedWhileFilled, AHandlerThatFreesASeriesFilledByItsFunctionStopsTheFill) {
    for (THandler H : {hClearValues, hBeforeAdd})
        for (bool Recalculated : {false, true})
            for (TVictim V : {vFilled, vFilledWindow}) {
                SCOPED_TRACE(std::string(H == hClearValues ? "OnClearValues, " : "OnBeforeAdd, ") +
                             (Recalculated ? "the function recalculates: " : "the function set: ") +
                             VictimNames[V]);
                TForm* Form1 = NewWindow(woApplication, "Form1");
                TForm* Form2 = NewWindow(woApplication, "Form2");
                TChartSeries* Other = NewSource(soWindow, Form1, "Other1", 2);
                TChartSeries* Filled = NewLine(Form2, "Filled1");
                auto* F = new TOwnPointsFunction(Form2);
                if (Recalculated) {
                    Filled->SetFunction(F);
                    ASSERT_EQ(Filled->Count(), 3);
                }
                TFreeWatch FilledWatch(Filled), FunctionWatch(F);
                bool Armed = true;
                auto FreeVictim = [&] {
                    if (!Armed) return;
                    Armed = false;
                    if (V == vFilled)
                        delete Filled;
                    else
                        this->Free(Form2);
                };
                if (H == hClearValues)
                    Filled->OnClearValues = [&](TChartSeries*) { FreeVictim(); };
                else
                    Filled->OnBeforeAdd = [&](TChartSeries*) {
                        FreeVictim();
                        return true;
                    };
                if (Recalculated)
                    EXPECT_NO_THROW(F->ReCalculate());
                else
                    EXPECT_NO_THROW(Filled->SetFunction(F));
                EXPECT_FALSE(Armed) << "the handler did not run";
                EXPECT_TRUE(FilledWatch.Freed());
                EXPECT_TRUE(FunctionWatch.Freed());
                EXPECT_EQ(Other->Count(), 2);
                TChartSeries* Next = NewLine(Form1, "Next1");
                Next->SetDataSource(Other);
                EXPECT_EQ(Next->Count(), 2);
                FreeAll();
            }
}

// A series read while its source's window is closed waits for it; when that window is read,
// the chart's OnValidDataSource frees the series waiting, its window or the source. The read
// succeeds, what is freed is not touched, and the links left are set.
TEST_F(FreedWhileFilled, AHandlerThatFreesWhileAWaitingLinkIsSetLeavesTheOthers) {
    for (TVictim V : {vFilled, vFilledWindow, vSource}) {
        SCOPED_TRACE(VictimNames[V]);
        TForm* Src = NewWindow(woApplication, "Form1");
        TChartSeries* S1 = NewSource(soWindow, Src, "Source1", 4);
        TChartSeries* S3 = NewSource(soWindow, Src, "Source3", 2);
        TForm* Fed = NewWindow(woApplication, "Form2");
        NewLine(Fed, "Filled1")->SetDataSource(S1);
        NewLine(Fed, "Next1")->SetDataSource(S3);
        const String SrcText = WriteLayoutText(Src);
        const String FedText = WriteLayoutText(Fed);
        FreeAll();

        TForm* ReadFed = Read(woApplication, FedText, VictimNames[V]);
        ASSERT_NE(ReadFed, nullptr);
        TChartSeries* Filled = SeriesIn(ReadFed, "Filled1");
        ASSERT_NE(Filled, nullptr);
        ASSERT_FALSE(Filled->WaitingSources().empty());
        TFreeWatch FilledWatch(Filled), FedWatch(ReadFed);
        bool Armed = true;
        ChartIn(ReadFed, "Chart1")->OnValidDataSource =
            [&](TCustomAxisPanel*, TCustomChartSeries*, TComponent* C, bool&) {
                if (!Armed || C->GetName() != "Source1") return;
                Armed = false;
                switch (V) {
                case vFilled:
                    delete Filled;
                    break;
                case vFilledWindow:
                    this->Free(ReadFed);
                    break;
                default:
                    delete C;
                    break;
                }
            };
        TForm* ReadSrc = nullptr;
        EXPECT_NO_THROW(ReadSrc = ReadWindow(woApplication, SrcText));
        EXPECT_FALSE(Armed) << "the handler did not run";
        EXPECT_TRUE(V == vSource || FilledWatch.Freed());
        EXPECT_EQ(FedWatch.Freed(), V == vFilledWindow);
        EXPECT_EQ(WaitingLinkCount(), 0u);
        if (ReadSrc == nullptr) continue;
        EXPECT_EQ(SeriesIn(ReadSrc, "Source1") == nullptr, V == vSource);
        if (!FedWatch.Freed()) {
            TChartSeries* Next = SeriesIn(ReadFed, "Next1");
            ASSERT_NE(Next, nullptr);
            EXPECT_EQ(Next->GetDataSource(), SeriesIn(ReadSrc, "Source3"));
            EXPECT_EQ(Next->Count(), 2);
            if (V == vSource) {
                EXPECT_EQ(Filled->GetDataSource(), nullptr);
                EXPECT_EQ(Filled->Count(), 0);
            }
        }
        FreeAll();
    }
}

// A series copies one fed by a source, and the chart's OnValidDataSource, asked whether the
// copy may take that source, frees the copy, its window, the series copied or the source
// (whose window holds the series copied): nothing is copied, and the caller learns why.
TEST_F(FreedWhileFilled, AHandlerThatFreesWhileACopyTakesTheSourcesRaises) {
    enum TCopyVictim { cCopy, cCopyWindow, cCopied, cSource, cSourceWindow };
    const struct {
        TCopyVictim Victim;
        const char* Message;
    } Cases[] = {
        {cCopy, "Copy1 was freed while it took the sources of Copied1"},
        {cCopyWindow, "Copy1 was freed while it took the sources of Copied1"},
        {cCopied, "Copied1 was freed while Copy1 took its sources"},
        {cSource, "A source of Copied1 was freed while Copy1 took it"},
        {cSourceWindow, "Copied1 was freed while Copy1 took its sources"},
    };
    for (const auto& K : Cases) {
        SCOPED_TRACE(K.Message);
        TForm* Form1 = NewWindow(woApplication, "Form1");
        TForm* Form2 = NewWindow(woApplication, "Form2");
        TChartSeries* Source = NewSource(soWindow, Form1, "Source1", 4);
        TChartSeries* Copied = NewLine(Form1, "Copied1");
        Copied->SetDataSource(Source);
        TChartSeries* Copy = NewLine(Form2, "Copy1");
        Copy->AddXY(1, 1);
        Copy->AddXY(2, 2);
        TFreeWatch CopyWatch(Copy), CopiedWatch(Copied), SourceWatch(Source);
        bool Armed = true;
        ChartIn(Form2, "Chart1")->OnValidDataSource =
            [&](TCustomAxisPanel*, TCustomChartSeries*, TComponent* C, bool&) {
                if (!Armed || C != Source) return;
                Armed = false;
                switch (K.Victim) {
                case cCopy:
                    delete Copy;
                    break;
                case cCopyWindow:
                    this->Free(Form2);
                    break;
                case cCopied:
                    delete Copied;
                    break;
                case cSource:
                    delete Source;
                    break;
                case cSourceWindow:
                    this->Free(Form1);
                    break;
                }
            };
        try {
            Copy->Assign(Copied);
            ADD_FAILURE() << "no error";
        } catch (const ChartException& E) {
            EXPECT_EQ(E.Message(), K.Message);
        }
        EXPECT_FALSE(Armed) << "the handler did not run";
        EXPECT_EQ(CopyWatch.Freed(), K.Victim == cCopy || K.Victim == cCopyWindow);
        EXPECT_EQ(CopiedWatch.Freed(), K.Victim == cCopied || K.Victim == cSourceWindow);
        EXPECT_EQ(SourceWatch.Freed(), K.Victim == cSource || K.Victim == cSourceWindow);
        if (!CopyWatch.Freed()) {
            EXPECT_EQ(Copy->GetDataSource(), nullptr);
            EXPECT_EQ(Copy->Count(), 2);
        }
        if (!CopiedWatch.Freed()) {
            EXPECT_EQ(Copied->GetDataSource(), SourceWatch.Freed() ? nullptr : Source);
            EXPECT_EQ(Copied->Count(), SourceWatch.Freed() ? 0 : 4);
        }
        FreeAll();
    }
}

} // namespace
