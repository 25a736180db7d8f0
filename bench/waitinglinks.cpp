// Links that wait for a window that is not open ("Form2"'s series fed by series of "Form1"):
// - a small window read while 0, 300 or 1,000 links wait for the closed Form1;
// - Form1, of 2,000 series, read while 100 + 100 or 300 + 300 links wait for it (half name
//   series it lacks), then the next small read;
// - a small window read while 1,000 links wait on an open Form1 that lacks their series;
// - a live series read again from a layout naming the closed Form1 (the waiting links kept).
// A read pays for the links waiting for the window it reads, not for the others.
// Release build, CPU time, 8 cores shared with other builds (load 6 to 16):
//   small read with 0/300/1,000 links waiting:   0.028/0.030/0.030 ms (was 0.031/0.038/0.077)
//   Form1 read, 100 + 100 / 300 + 300 waiting:    202/230 ms          (was 7,074/46,744 ms)
//   small read, 1,000 waiting on an open Form1:   0.030 ms            (was 0.67 ms)
//   live series read 1,000 times: 0.025 ms a read, 1 link waiting     (was 1,001 waiting)
#include "bench/ChartBenchMain.h"
#include "chart/core/chart/Registries.h"
#include "platform/classes/WaitingLinks.h"
#include "platform/classes/WindowNames.h"
#include "tests/chart/LayoutText.h"

#include <memory>

namespace {

// "Form2" with Count line series, Series<I> fed by Form1's Series<First + I - 1>.
String WaitingWindow(int Count, int First = 1) {
    String Text = "object Form2: TForm\n  object Chart1: TChart\n";
    for (int I = 1; I <= Count; ++I)
        Text += "    object Series" + std::to_string(I) +
                ": TLineSeries\n      DataSource = Form1.Series" + std::to_string(First + I - 1) +
                "\n    end\n";
    return Text + "  end\nend\n";
}

// "Form1" with Count bar series of three points each.
String SourceWindow(int Count) {
    String Text = "object Form1: TForm\n  object Chart1: TChart\n";
    for (int I = 1; I <= Count; ++I)
        Text += "    object Series" + std::to_string(I) +
                ": TBarSeries\n      Data = {\n        "
                "0003000000000000000000F03F00000000000000400000000000000840}\n"
                "    end\n";
    return Text + "  end\nend\n";
}

const String SmallWindow =
    "object Form3: TForm\n  object Chart1: TChart\n    object Series1: TLineSeries\n"
    "    end\n  end\nend\n";

void BM_ReadWhileLinksWait(benchmark::State& State) {
    RegisterZelStandardSeries();
    const int Count = int(State.range(0));
    std::unique_ptr<TForm> Waiting = ReadLayoutText(WaitingWindow(Count));
    if (WaitingLinkCount() != size_t(Count)) {
        State.SkipWithError("the links do not wait");
        return;
    }
    const double T =
        TimeRepaints(State, [&] { benchmark::DoNotOptimize(ReadLayoutText(SmallWindow)); });
    State.counters["ms"] = T * 1e3;
    Waiting.reset();
}
BENCHMARK(BM_ReadWhileLinksWait)->Arg(0)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

// Links waiting for Form1 (Count naming series Form1 lacks, Count it has), then Form1 of 2,000
// series read, then a small window: the time of the two reads.
void BM_WindowOpensWhileLinksWait(benchmark::State& State) {
    RegisterZelStandardSeries();
    const int Count = int(State.range(0));
    const String Lacking = WaitingWindow(Count, 100001);
    const String Held = WaitingWindow(Count, 1);
    const String Source = SourceWindow(2000);
    double Total = 0;
    int64_t N = 0;
    for (auto _ : State) {
        State.PauseTiming();
        std::unique_ptr<TForm> A = ReadLayoutText(Lacking);
        A->SetName("Form2a");
        std::unique_ptr<TForm> B = ReadLayoutText(Held);
        State.ResumeTiming();
        const double T0 = CpuSeconds();
        std::unique_ptr<TForm> Form1 = ReadLayoutText(Source);
        benchmark::DoNotOptimize(ReadLayoutText(SmallWindow));
        Total += CpuSeconds() - T0;
        ++N;
        State.PauseTiming();
        A.reset();
        B.reset();
        Form1.reset();
        State.ResumeTiming();
    }
    State.counters["ms"] = N > 0 ? Total / double(N) * 1e3 : 0;
}
BENCHMARK(BM_WindowOpensWhileLinksWait)
    ->Arg(100)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// 1,000 links waiting on an open Form1 that lacks their series: a small read.
void BM_ReadWhileLinksWaitOnAnOpenWindow(benchmark::State& State) {
    RegisterZelStandardSeries();
    std::unique_ptr<TForm> Form1 = ReadLayoutText(SourceWindow(10));
    std::unique_ptr<TForm> Waiting = ReadLayoutText(WaitingWindow(1000, 100001));
    const double T =
        TimeRepaints(State, [&] { benchmark::DoNotOptimize(ReadLayoutText(SmallWindow)); });
    State.counters["ms"] = T * 1e3;
    Waiting.reset();
    Form1.reset();
}
BENCHMARK(BM_ReadWhileLinksWaitOnAnOpenWindow)->Unit(benchmark::kMillisecond);

// A live series read again and again from a layout naming the closed Form1: a read's time, and
// the links left waiting after all of them.
void BM_LiveSeriesReadAgain(benchmark::State& State) {
    RegisterZelStandardSeries();
    std::unique_ptr<TForm> Fed = ReadLayoutText(WaitingWindow(1));
    auto* Series = dynamic_cast<TChartSeries*>(Fed->FindComponent("Series1"));
    if (Series == nullptr) {
        State.SkipWithError("no series");
        return;
    }
    const String Text = "object Series1: TLineSeries\n  DataSource = Form1.Series1\nend\n";
    const double T = TimeRepaints(State, [&] { ReadLayoutInto(Series, Text); });
    State.counters["ms"] = T * 1e3;
    State.counters["waiting"] = double(WaitingLinkCount());
    Fed.reset();
}
BENCHMARK(BM_LiveSeriesReadAgain)->Unit(benchmark::kMillisecond)->Iterations(1000);

} // namespace

int main(int argc, char** argv) {
    return RunChartBenchmarks(argc, argv);
}
