// Reading a small window while links of another window wait for a window that is not open:
// 0, 300 or 1,000 series of "Form2" fed by series of "Form1", which is closed. A read looks
// once for each window waited for, not once for each link, so it should cost the same
// whatever the number waiting.
// Release build, 8 cores at a load of about 1 to 3 (a fuzzer on three of them): 0/300/1,000
// links waiting, 0.044/0.042/0.040 ms a read. When every read looked up every waiting link, a
// sanitizer build took 0.5/3.9/15 ms.
#include "bench/ChartBenchMain.h"
#include "chart/core/chart/Registries.h"
#include "platform/classes/WaitingLinks.h"
#include "platform/classes/WindowNames.h"
#include "tests/chart/LayoutText.h"

#include <memory>

namespace {

// "Form2" with Count line series, each fed by a series of the closed "Form1".
String WaitingWindow(int Count) {
    String Text = "object Form2: TForm\n  object Chart1: TChart\n";
    for (int I = 1; I <= Count; ++I)
        Text += "    object Series" + std::to_string(I) +
                ": TLineSeries\n      DataSource = Form1.Series" + std::to_string(I) +
                "\n    end\n";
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

} // namespace

int main(int argc, char** argv) {
    return RunChartBenchmarks(argc, argv);
}
