// A handler run while a series is filled from its source frees the series, its window, the
// source or the source's window: the fill stops, nothing freed is touched again (under the
// sanitizers a touch is a report), a series left alive keeps no points half-copied from a
// source that went, and the windows left go on working.
#include "chart/core/engine/FreeWatch.h"
#include "tests/chart/ChartTestSupport.h"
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

class FreedWhileFilled : public CrossWindowFixture {};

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
                    switch (V) {
                    case vFilled:
                        delete Filled;
                        break;
                    case vFilledWindow:
                        this->Free(Form2);
                        break;
                    case vSource:
                        delete Source;
                        break;
                    case vSourceWindow:
                        this->Free(Form1);
                        break;
                    }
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

} // namespace
