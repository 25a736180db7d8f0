// Large windows: reading a window's layout of N series, writing the window and freeing it,
// measured apart, for windows of plain series, of series fed by series of the same window, and
// of series fed by the series of another open window; and N links across windows set up by
// code. A window is read as the program opens one: owned by the Application, its layout read
// from a file by the form reader, its series owned by the window and shown on its one chart.
// Each should cost in proportion to N: "x1000" is the time of the row over the time of the same
// row at 1,000 series (run in the same process).
// Release build, CPU time, 8 cores shared with other builds (load 33 to 57). Reading 10,000
// series took about 20 s (0.07 s at 1,000, as reported) while each name was looked for among
// every component of the window and each insertion was told to every one of them; since owners
// find names in a map and tell only the components that may react, 1,000/2,000/8,000/10,000
// took 10-13/16-18/132-140/195 ms once warm (the first read of 8,000 in a process: 1.2 s).
// Freeing: 6.4/10-14/63-80/106-109 ms. Links by code: 26/51/2,150 ms (30-40 s at 10,000 before).
// Since the reader sets its links without taking each from the front of its list, and free
// notification lists, the loaded list and a chart's series list find an entry without a walk
// (same sitting, load 23 to 25, 10,000 against 1,000, before -> after): a window of 10,000
// series fed inside it read in 2,837 ms (78 times 1,000) -> 798 ms (54 times); its free
// 196 -> 175 ms (13.5 -> 10.3 times); closing the sources of a window fed across windows
// 248 -> 222 ms (14.1 -> 10.9 times). The instructions of a read now grow with the window
// (valgrind --tool=callgrind: 65.6 thousand for a fed series and its source, 60 thousand for a
// series fed across windows, alike at 1,000 and at 10,000); what still grows faster in time is
// memory (each value list takes room for 1,000 values at its first), and a chart freeing its
// series from the first moves the rest of its list and of their owner's at each.
#include "bench/ChartBenchMain.h"
#include "chart/core/chart/Registries.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// What a window's series are: plain line series of three points; line series each fed by a
// bar series of three points of the same window (twice the series, Count links); or line
// series each fed by a bar series of the open window "Form1" (Count links across windows).
enum TWindowKind { wkPlain, wkLinked, wkAcross };

const char* const Points =
    "      Data = {\n        0003000000000000000000F03F00000000000000400000000000000840}\n";

// "Form1" holding "Chart1" with Count series of the kind; for wkAcross, "Form2" fed by Form1.
std::string WindowLayout(TWindowKind Kind, int Count) {
    std::string Text = std::string("object ") + (Kind == wkAcross ? "Form2" : "Form1") +
                       ": TForm\n  Left = 0\n  Top = 0\n  Width = 640\n  Height = 480\n"
                       "  object Chart1: TChart\n    Left = 0\n    Top = 0\n    Width = 600\n"
                       "    Height = 400\n";
    if (Kind == wkLinked)
        for (int I = 1; I <= Count; ++I)
            Text += "    object Source" + std::to_string(I) + ": TBarSeries\n" + Points + "    end\n";
    for (int I = 1; I <= Count; ++I) {
        Text += "    object Series" + std::to_string(I) + ": TLineSeries\n";
        if (Kind == wkPlain)
            Text += Points;
        else
            Text += "      DataSource = " + std::string(Kind == wkAcross ? "Form1.Series" : "Source") +
                    std::to_string(I) + "\n";
        Text += "    end\n";
    }
    return Text + "  end\nend\n";
}

// "Form1" holding "Chart1" with Count bar series of three points: the sources of wkAcross.
std::string SourceLayout(int Count) {
    std::string Text = "object Form1: TForm\n  object Chart1: TChart\n";
    for (int I = 1; I <= Count; ++I)
        Text += "    object Series" + std::to_string(I) + ": TBarSeries\n" + Points + "    end\n";
    return Text + "  end\nend\n";
}

std::filesystem::path LayoutPath(const std::string& Tag, int Count) {
    return std::filesystem::temp_directory_path() /
           ("zel-bench-window-" + std::to_string(getpid()) + "-" + Tag + "-" +
            std::to_string(Count) + ".txt");
}

// The layout in a file of its own, written once.
std::string LayoutFile(const std::string& Tag, int Count, const std::string& Text) {
    const std::filesystem::path File = LayoutPath(Tag, Count);
    if (!std::filesystem::exists(File)) std::ofstream(File) << Text;
    return File.string();
}

void RemoveLayoutFiles() {
    for (const char* Tag : {"plain", "linked", "across", "sources"})
        for (int Count : {100, 1000, 2000, 10000})
            std::filesystem::remove(LayoutPath(Tag, Count));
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

// The window holds its Count series on its chart, the last one fed when it should be.
bool HoldsSeries(TForm* Form, TWindowKind Kind, int Count) {
    auto* Chart = dynamic_cast<TChart*>(Form->FindComponent("Chart1"));
    auto* Last = dynamic_cast<TChartSeries*>(Form->FindComponent("Series" + std::to_string(Count)));
    return Chart != nullptr && Last != nullptr &&
           Chart->SeriesCount() == (Kind == wkLinked ? 2 * Count : Count) &&
           (Kind == wkPlain) == (Last->GetDataSource() == nullptr);
}

// The time of this row against the same row at 1,000 series, kept under Row.
void ReportScale(benchmark::State& State, const std::string& Row, int Count, double T) {
    if (Count == 1000) RowTimes()[Row] = T;
    auto It = RowTimes().find(Row);
    if (It != RowTimes().end() && It->second > 0) State.counters["x1000"] = T / It->second;
    State.counters["ms"] = T * 1e3;
}

// What a row measures: reading the window's layout, writing the window, or freeing it (for
// wkAcross, freeing "Form1", whose closing makes Count links wait, is wpFreeSources).
enum TWindowStep { wpRead, wpWrite, wpFree, wpFreeSources };

// CPU seconds of the step, a mean over the iterations. The window is read as the program opens
// one: owned by the Application, its layout read from a file by the form reader, its series
// owned by the window and shown on its one chart; for wkAcross, Form1 is open while Form2 is
// read, written and freed.
void WindowStep(benchmark::State& State, TWindowKind Kind, TWindowStep Step) {
    RegisterZelStandardSeries();
    const int Count = int(State.range(0));
    static const char* const Tags[] = {"plain", "linked", "across"};
    const std::string File = LayoutFile(Tags[Kind], Count, WindowLayout(Kind, Count));
    const std::string Sources =
        Kind == wkAcross ? LayoutFile("sources", Count, SourceLayout(Count)) : std::string();
    // The first read of a kind in the process pays for what is made once (class tables,
    // fonts): a small window of the kind is read and freed first.
    static bool Warm[3] = {};
    if (!Warm[Kind]) {
        Warm[Kind] = true;
        TForm* Form1 = Kind == wkAcross ? ReadWindow(LayoutFile("sources", 100, SourceLayout(100)))
                                        : nullptr;
        delete ReadWindow(LayoutFile(Tags[Kind], 100, WindowLayout(Kind, 100)));
        delete Form1;
    }
    double Total = 0;
    int64_t N = 0;
    for (auto _ : State) {
        TForm* Form1 = Kind == wkAcross ? ReadWindow(Sources) : nullptr;
        double T0 = CpuSeconds();
        TForm* Form = ReadWindow(File);
        double T = CpuSeconds() - T0;
        if (!HoldsSeries(Form, Kind, Count)) {
            delete Form;
            delete Form1;
            State.SkipWithError("the window does not hold its series");
            return;
        }
        if (Step == wpWrite) {
            TMemoryStream Out;
            T0 = CpuSeconds();
            Out.WriteComponent(Form);
            T = CpuSeconds() - T0;
            benchmark::DoNotOptimize(Out.GetSize());
        }
        if (Step == wpFreeSources) {
            T0 = CpuSeconds();
            delete Form1;
            T = CpuSeconds() - T0;
            Form1 = nullptr;
        }
        T0 = CpuSeconds();
        delete Form;
        if (Step == wpFree) T = CpuSeconds() - T0;
        delete Form1;
        State.SetIterationTime(T);
        Total += T;
        ++N;
    }
    static const char* const Steps[] = {"read", "write", "free", "free sources"};
    ReportScale(State, std::string(Tags[Kind]) + " " + Steps[Step], Count, Total / double(N));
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

// Each at 1,000 series first: the rows at more report their time against it ("x1000").
#define ZEL_WINDOW_ROWS(Fn)                                                                    \
    BENCHMARK(Fn)->Arg(1000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond); \
    BENCHMARK(Fn)->Arg(2000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond); \
    BENCHMARK(Fn)->Arg(10000)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond)
// One benchmark of a window kind and step, with its rows.
#define ZEL_WINDOW_BENCH(Name, Kind, Step)                                                      \
    void Name(benchmark::State& State) { WindowStep(State, Kind, Step); }                     \
    ZEL_WINDOW_ROWS(Name)
ZEL_WINDOW_BENCH(BM_ReadWindow, wkPlain, wpRead);
ZEL_WINDOW_BENCH(BM_WriteWindow, wkPlain, wpWrite);
ZEL_WINDOW_BENCH(BM_FreeWindow, wkPlain, wpFree);
ZEL_WINDOW_BENCH(BM_ReadLinkedWindow, wkLinked, wpRead);
ZEL_WINDOW_BENCH(BM_WriteLinkedWindow, wkLinked, wpWrite);
ZEL_WINDOW_BENCH(BM_FreeLinkedWindow, wkLinked, wpFree);
ZEL_WINDOW_BENCH(BM_ReadWindowFedAcross, wkAcross, wpRead);
ZEL_WINDOW_BENCH(BM_WriteWindowFedAcross, wkAcross, wpWrite);
ZEL_WINDOW_BENCH(BM_FreeWindowFedAcross, wkAcross, wpFree);
ZEL_WINDOW_BENCH(BM_FreeSourcesOfWindowFedAcross, wkAcross, wpFreeSources);
BENCHMARK(BM_LinkWindowsByCode)
    ->Arg(1000)->Arg(2000)->Arg(10000)->Iterations(1)
    ->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    const int R = RunChartBenchmarks(argc, argv);
    RemoveLayoutFiles();
    return R;
}
