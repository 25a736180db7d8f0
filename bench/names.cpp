// Fresh names: CreateNewSeries of many line series on one chart of a window, each named
// "Series" with the first free number. A fresh name should cost the same in a full window as
// in an empty one; the same series made with no name show the cost of the rest. Named series
// joining from outside the window should cost no walk of it either.
// Release build, 8 cores at a load of about 26: 250/500/1,000/2,000 named series took
// 12.7/69.7/234/1446 ms when every fresh name walked the window, 2.2/6.0/16.6/40 ms since it
// starts where the last one ended (unnamed: 0.6/1.7/5.0/23 ms).
// Joins from outside the window (release build, 8 cores at a load of 6 to 15): 250/500/1,000/
// 2,000 series of no owner took 43/176/706/3096 ms when each join walked the window, 0.5/
// 0.9-1.5/2.1-3.6/5-8 ms since the window's known names take each join in; series of another
// window 74/361/1583/9036 ms, now 1.2-1.7/3.8-4.8/10.6/48-69 ms (the rest is the other window
// checking each new name among its own components).
#include "bench/ChartBenchMain.h"
#include "chart/core/chart/Registries.h"
#include "tests/chart/LayoutText.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

// "Form1" holding an empty "Chart1".
std::unique_ptr<TForm> NewWindow() {
    auto Form = std::make_unique<TForm>(nullptr);
    Form->SetName("Form1");
    auto* Chart = new TChart(Form.get());
    Chart->SetName("Chart1");
    Chart->SetParent(Form.get());
    return Form;
}

TChart* ChartOf(TForm* Form) {
    return static_cast<TChart*>(Form->FindComponent("Chart1"));
}

void MakeSeries(benchmark::State& State, bool Named) {
    const int Count = int(State.range(0));
    for (auto _ : State) {
        auto Form = NewWindow();
        TChart* Chart = ChartOf(Form.get());
        const auto Start = std::chrono::steady_clock::now();
        for (int I = 0; I < Count; ++I) {
            if (Named)
                CreateNewSeries(Form.get(), Chart, TLineSeries::StaticClass());
            else
                (new TLineSeries(Form.get()))->SetParentChart(Chart);
        }
        const std::chrono::duration<double> T = std::chrono::steady_clock::now() - Start;
        State.SetIterationTime(T.count());
        benchmark::DoNotOptimize(Chart->SeriesCount());
        Form.reset();
    }
}

void BM_CreateNewSeries(benchmark::State& State) {
    MakeSeries(State, true);
}
void BM_UnnamedSeries(benchmark::State& State) {
    MakeSeries(State, false);
}
// Named series joining a chart from outside its window, of no owner or of another window, each
// under a name the window already has (it holds as many series of its own): each takes a fresh
// name, free in the series' own window too.
void JoinSeries(benchmark::State& State, bool OfAnotherWindow) {
    const int Count = int(State.range(0));
    for (auto _ : State) {
        auto Form = NewWindow();
        TChart* Chart = ChartOf(Form.get());
        for (int I = 0; I < Count; ++I)
            CreateNewSeries(Form.get(), Chart, TLineSeries::StaticClass());
        auto Other = std::make_unique<TForm>(nullptr);
        Other->SetName("Form2");
        std::vector<std::unique_ptr<TLineSeries>> Loose;
        std::vector<TLineSeries*> Joining;
        for (int I = 0; I < Count; ++I) {
            auto* S = new TLineSeries(OfAnotherWindow ? Other.get() : nullptr);
            if (!OfAnotherWindow) Loose.emplace_back(S);
            // Names in another window must differ there.
            S->SetName(OfAnotherWindow ? "Series" + std::to_string(I + 1) : String("Series1"));
            Joining.push_back(S);
        }
        const auto Start = std::chrono::steady_clock::now();
        for (TLineSeries* S : Joining)
            S->SetParentChart(Chart);
        const std::chrono::duration<double> T = std::chrono::steady_clock::now() - Start;
        State.SetIterationTime(T.count());
        benchmark::DoNotOptimize(Chart->SeriesCount());
        Loose.clear();
        Other.reset();
        Form.reset();
    }
}

void BM_JoinFromNoWindow(benchmark::State& State) {
    JoinSeries(State, false);
}
void BM_JoinFromAnotherWindow(benchmark::State& State) {
    JoinSeries(State, true);
}

// Links across windows against the same links inside one window, measured in one run: a
// window whose Count line series are each fed by a bar series of another window ("Form1",
// sources owned by the window or by its chart) is written, or read while that window is open;
// the same links inside one window are written or read the same way. "ratio" is the time
// across windows over the time inside one.
// Release build, 8 cores at a load of 12 to 25 (other builds running): at 1,000/2,000 links,
// writing across windows took 7.1/26.7 s (window-owned sources, 19/25 times the same links
// inside one window) and 6.8/35.9 s (chart-owned, 31/79 times) while each name of another
// window walked the layouts several times per link; since one name index per window serves
// them (and holds while the layout is written), 0.049/0.096 s and 0.034/0.065 s, under half
// of the time inside one window (which writes twice the series); at 10,000, 0.72 s and
// 0.62 s (0.44 and 0.49 of inside). Chart-owned sources read back: 0.57/2.1 s before (2.7/2.8
// times inside), 0.064/0.18 s since (0.65/0.39 times).
struct TLinkedWindows {
    std::unique_ptr<TForm> Sources; // Form1: the sources, when the links cross windows
    std::unique_ptr<TForm> Fed;     // Form2, or Form3 holding the sources and the links
};

TLinkedWindows LinkedWindows(int Count, bool Across, bool ChartOwned) {
    TLinkedWindows W;
    auto Window = [](const String& Name) {
        auto Form = NewWindow();
        Form->SetName(Name);
        return Form;
    };
    W.Fed = Window(Across ? "Form2" : "Form3");
    if (Across) W.Sources = Window("Form1");
    TForm* SourceWindow = Across ? W.Sources.get() : W.Fed.get();
    TChart* SourceChart = ChartOf(SourceWindow);
    TChart* FedChart = ChartOf(W.Fed.get());
    std::vector<TChartSeries*> Sources;
    for (int I = 0; I < Count; ++I) {
        TComponent* Owner = ChartOwned ? static_cast<TComponent*>(SourceChart) : SourceWindow;
        TChartSeries* S = CreateNewSeries(Owner, SourceChart, TBarSeries::StaticClass());
        S->AddXY(0, I);
        S->ManualData = true;
        Sources.push_back(S);
    }
    for (int I = 0; I < Count; ++I)
        CreateNewSeries(W.Fed.get(), FedChart, TLineSeries::StaticClass())
            ->SetDataSource(Sources[size_t(I)]);
    return W;
}

double Seconds(std::chrono::steady_clock::time_point Start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

// Seconds to write the window holding the links, or to read its layout into a new window.
double WriteOrRead(int Count, bool Across, bool ChartOwned, bool Read) {
    TLinkedWindows W = LinkedWindows(Count, Across, ChartOwned);
    auto Start = std::chrono::steady_clock::now();
    const String Text = WriteLayoutText(W.Fed.get());
    double T = Seconds(Start);
    if (!Read) return T;
    W.Fed.reset();
    Start = std::chrono::steady_clock::now();
    std::unique_ptr<TForm> Again = ReadLayoutText(Text);
    T = Seconds(Start);
    auto* First = dynamic_cast<TChartSeries*>(Again->FindComponent("Series1"));
    if (Across && (First == nullptr || First->GetDataSource() == nullptr)) return -1;
    return T;
}

void LinksAcrossWindows(benchmark::State& State, bool ChartOwned, bool Read) {
    RegisterZelStandardSeries();
    const int Count = int(State.range(0));
    double Inside = 0, Across = 0;
    for (auto _ : State) {
        Inside = WriteOrRead(Count, false, ChartOwned, Read);
        Across = WriteOrRead(Count, true, ChartOwned, Read);
        if (Across < 0) {
            State.SkipWithError("the link does not read back");
            return;
        }
        State.SetIterationTime(Across);
    }
    State.counters["inside_ms"] = Inside * 1e3;
    State.counters["ratio"] = Inside > 0 ? Across / Inside : 0;
}

void BM_WriteLinksAcrossWindows(benchmark::State& State) {
    LinksAcrossWindows(State, false, false);
}
void BM_WriteChartOwnedLinksAcrossWindows(benchmark::State& State) {
    LinksAcrossWindows(State, true, false);
}
void BM_ReadChartOwnedLinksAcrossWindows(benchmark::State& State) {
    LinksAcrossWindows(State, true, true);
}

BENCHMARK(BM_CreateNewSeries)
    ->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)
    ->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnnamedSeries)
    ->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)
    ->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JoinFromNoWindow)
    ->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)
    ->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JoinFromAnotherWindow)
    ->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)
    ->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteLinksAcrossWindows)
    ->Arg(1000)->Arg(2000)->Arg(10000)
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteChartOwnedLinksAcrossWindows)
    ->Arg(1000)->Arg(2000)->Arg(10000)
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadChartOwnedLinksAcrossWindows)
    ->Arg(1000)->Arg(2000)->Arg(10000)
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunChartBenchmarks(argc, argv);
}
