// Writing a window that holds a chart and a line series as a layout, with the option store
// empty and with a full one (4,000 values under 200 keys). The writer compares each value with
// a new object as the reader makes one; making it should not cost more with a full store.
#include "bench/ChartBenchMain.h"
#include "chart/core/ZelProcs.h"
#include "platform/os/Registry.h"

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

const std::string& StoreFile() {
    static const std::string File = (std::filesystem::temp_directory_path() /
                                     ("zel-bench-store-" + std::to_string(getpid()) + ".reg"))
                                        .string();
    return File;
}

// Points the option store at a fresh file, with Keys keys of 20 values each besides the
// library's own key.
void FreshStore(int Keys) {
    const std::string& File = StoreFile();
    std::filesystem::remove(File);
    setenv("ZEL_REGISTRY_FILE", File.c_str(), 1);
    ZelSaveIntegerOption("DefaultPalette", 13);
    for (int K = 0; K < Keys; ++K) {
        TRegistry Reg;
        Reg.OpenKey("SOFTWARE\\Bench\\Key" + std::to_string(K), true);
        for (int V = 0; V < 20; ++V) Reg.WriteInteger("Value" + std::to_string(V), K * 20 + V);
    }
}

void BM_WriteChartWindow(benchmark::State& State) {
    FreshStore(int(State.range(0)));
    auto Form = std::make_unique<TForm>(nullptr);
    Form->SetName("Form1");
    auto* Chart = new TChart(Form.get());
    Chart->SetName("Chart1");
    Chart->SetParent(Form.get());
    auto* S = new TLineSeries(Form.get());
    S->SetName("Series1");
    S->SetParentChart(Chart);
    for (int I = 0; I < 10; ++I) S->AddXY(I, I * I);
    const double T = TimeRepaints(State, [&] {
        TMemoryStream Binary;
        TWriter Writer(&Binary);
        Writer.WriteRootComponent(Form.get());
        benchmark::DoNotOptimize(Binary.GetSize());
    });
    State.counters["ms"] = T * 1000;
}
BENCHMARK(BM_WriteChartWindow)->Arg(0)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    const int R = RunChartBenchmarks(argc, argv);
    std::filesystem::remove(StoreFile());
    return R;
}
