// Fresh names: CreateNewSeries of many line series on one chart of a window, each named
// "Series" with the first free number. A fresh name should cost the same in a full window as
// in an empty one; the same series made with no name show the cost of the rest.
// Release build, 8 cores at a load of about 26: 250/500/1,000/2,000 named series took
// 12.7/69.7/234/1446 ms when every fresh name walked the window, 2.2/6.0/16.6/40 ms since it
// starts where the last one ended (unnamed: 0.6/1.7/5.0/23 ms).
#include "bench/ChartBenchMain.h"
#include "chart/core/chart/Registries.h"

#include <chrono>
#include <memory>

namespace {

void MakeSeries(benchmark::State& State, bool Named) {
    const int Count = int(State.range(0));
    for (auto _ : State) {
        auto Form = std::make_unique<TForm>(nullptr);
        Form->SetName("Form1");
        auto* Chart = new TChart(Form.get());
        Chart->SetName("Chart1");
        Chart->SetParent(Form.get());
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
BENCHMARK(BM_CreateNewSeries)
    ->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)
    ->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnnamedSeries)
    ->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)
    ->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunChartBenchmarks(argc, argv);
}
