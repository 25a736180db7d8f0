// Large windows: reading a window's layout of N line series, and freeing the window, measured
// apart; and N links across windows set up by code. A window is read as the program opens one:
// owned by the Application, its layout read from a file by the form reader, its series owned by
// the window and shown on its one chart. Each should cost in proportion to N: "x1000" is the
// time of the row over the time of the same row at 1,000 series (run in the same process).
// Release build, CPU time, 8 cores shared with other builds (load 33 to 57). Reading 10,000
// series took about 20 s (0.07 s at 1,000, as reported) while each name was looked for among
// every component of the window and each insertion was told to every one of them; since owners
// find names in a map and tell only the components that may react, 1,000/2,000/8,000/10,000
// took 10-13/16-18/132-140/195 ms once warm (the first read of 8,000 in a process: 1.2 s).
// Freeing: 6.4/10-14/63-80/106-109 ms. Links by code: 26/51/2,150 ms (30-40 s at 10,000 before).
#include "bench/ChartBenchMain.h"
#include "chart/core/chart/Registries.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// "Form1" holding "Chart1" with Count line series of three points each.
std::string WindowLayout(int Count) {
    std::string Text = "object Form1: TForm\n  Left = 0\n  Top = 0\n  Width = 640\n  Height = 480\n"
                       "  object Chart1: TChart\n    Left = 0\n    Top = 0\n    Width = 600\n"
                       "    Height = 400\n";
    for (int I = 1; I <= Count; ++I)
        Text += "    object Series" + std::to_string(I) +
                ": TLineSeries\n      Data = {\n        "
                "0003000000000000000000F03F00000000000000400000000000000840}\n"
                "    end\n";
    return Text + "  end\nend\n";
}

// The layout of Count series in a file of its own, written once.
std::string LayoutFile(int Count) {
    const std::string File = (std::filesystem::temp_directory_path() /
                              ("zel-bench-window-" + std::to_string(getpid()) + "-" +
                               std::to_string(Count) + ".txt"))
                                 .string();
    if (!std::filesystem::exists(File)) std::ofstream(File) << WindowLayout(Count);
    return File;
}

void RemoveLayoutFiles() {
    for (int Count : {1000, 2000, 8000, 10000})
        std::filesystem::remove(std::filesystem::temp_directory_path() /
                                ("zel-bench-window-" + std::to_string(getpid()) + "-" +
                                 std::to_string(Count) + ".txt"));
}

TForm* ReadWindow(const std::string& File) {
    auto* Form = new TForm(Application);
    try {
        ReadComponentResFile(File, Form);
    } catch (...) {
        delete Form;
        throw;
    }
    return Form;
}

bool HoldsSeries(TForm* Form, int Count) {
    auto* Chart = dynamic_cast<TChart*>(Form->FindComponent("Chart1"));
    return Chart != nullptr && Chart->SeriesCount() == Count &&
           Form->FindComponent("Series" + std::to_string(Count)) != nullptr;
}

// The time of this row against the same row at 1,000 series, kept under Row.
void ReportScale(benchmark::State& State, const std::string& Row, int Count, double T) {
    if (Count == 1000) RowTimes()[Row] = T;
    auto It = RowTimes().find(Row);
    if (It != RowTimes().end() && It->second > 0) State.counters["x1000"] = T / It->second;
    State.counters["ms"] = T * 1e3;
}

// Reading the window (Free = false) or freeing it (Free = true): CPU seconds of the measured step.
void ReadOrFree(benchmark::State& State, bool Free) {
    RegisterZelStandardSeries();
    const int Count = int(State.range(0));
    const std::string File = LayoutFile(Count);
    double Total = 0;
    int64_t N = 0;
    for (auto _ : State) {
        double T0 = CpuSeconds();
        TForm* Form = ReadWindow(File);
        double Read = CpuSeconds() - T0;
        if (!HoldsSeries(Form, Count)) {
            delete Form;
            State.SkipWithError("the window does not hold its series");
            return;
        }
        T0 = CpuSeconds();
        delete Form;
        const double Freed = CpuSeconds() - T0;
        const double T = Free ? Freed : Read;
        State.SetIterationTime(T);
        Total += T;
        ++N;
    }
    ReportScale(State, Free ? "free" : "read", Count, Total / double(N));
}

void BM_ReadWindow(benchmark::State& State) {
    ReadOrFree(State, false);
}
void BM_FreeWindow(benchmark::State& State) {
    ReadOrFree(State, true);
}

// Count line series of "Form2" each fed by a bar series of "Form1", all made by code
// (CreateNewSeries, SetDataSource), then both windows freed: CPU seconds of making the links,
// and of freeing.
void BM_LinkWindowsByCode(benchmark::State& State) {
    RegisterZelStandardSeries();
    const int Count = int(State.range(0));
    double Total = 0, TotalFree = 0;
    int64_t N = 0;
    for (auto _ : State) {
        const double T0 = CpuSeconds();
        auto Window = [](const String& Name) {
            auto* Form = new TForm(Application);
            Form->SetName(Name);
            auto* Chart = new TChart(Form);
            Chart->SetName("Chart1");
            Chart->SetParent(Form);
            return std::make_pair(Form, Chart);
        };
        auto [Form1, Chart1] = Window("Form1");
        auto [Form2, Chart2] = Window("Form2");
        for (int I = 0; I < Count; ++I) {
            TChartSeries* Source = CreateNewSeries(Form1, Chart1, TBarSeries::StaticClass());
            Source->AddXY(0, I);
            CreateNewSeries(Form2, Chart2, TLineSeries::StaticClass())->SetDataSource(Source);
        }
        const double T = CpuSeconds() - T0;
        const double T1 = CpuSeconds();
        delete Form2;
        delete Form1;
        TotalFree += CpuSeconds() - T1;
        State.SetIterationTime(T);
        Total += T;
        ++N;
    }
    ReportScale(State, "links", Count, Total / double(N));
    State.counters["free_ms"] = TotalFree / double(N) * 1e3;
}

BENCHMARK(BM_ReadWindow)
    ->Arg(1000)->Arg(2000)->Iterations(5)
    ->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWindow)
    ->Arg(8000)->Arg(10000)->Iterations(1)
    ->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeWindow)
    ->Arg(1000)->Arg(2000)->Iterations(5)
    ->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeWindow)
    ->Arg(8000)->Arg(10000)->Iterations(1)
    ->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinkWindowsByCode)
    ->Arg(1000)->Arg(2000)->Arg(10000)->Iterations(1)
    ->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    const int R = RunChartBenchmarks(argc, argv);
    RemoveLayoutFiles();
    return R;
}
