#pragma once
// The main of the chart benchmarks: a Qt application on the offscreen platform (unless a
// platform is set), the units a chart needs, then the registered benchmarks.
#include "chart/core/Chart.h"
#include "chart/series/Series.h"
#include "platform/classes/Classes.h"
#include "platform/classes/Units.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphics.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>

// A chart shows its finished picture only when it sits on a window, so a benchmark chart is
// placed on a host panel (declared before the chart: the host frees its children), filling it.
inline void PlaceOnHost(TPanel& Host, TChart& Chart, Integer W, Integer H) {
    Host.SetBounds(0, 0, W, H);
    Chart.SetParent(&Host);
    Chart.SetBounds(0, 0, W, H);
}

// The surface a repaint is copied to: 32 bits a pixel, as a window's own surface is. (A
// 24-bit bitmap adds a conversion at each copy, and another at each pixel read back, that
// no window makes.)
inline void WindowSurface(TBitmap& Bmp, Integer W, Integer H) {
    Bmp.SetPixelFormat(pfDevice);
    Bmp.SetSize(W, H);
}

// One whole repaint of Chart into Bmp: the chart's buffer is marked stale so that it draws
// anew, and a pixel is read back so that the work cannot be left out.
inline void RepaintInto(TChart& Chart, TBitmap& Bmp) {
    const Integer W = Bmp.GetWidth(), H = Bmp.GetHeight();
    Chart.Canvas()->Invalidate();
    Chart.Draw(Bmp.GetCanvas(), TRect{0, 0, W, H});
    benchmark::DoNotOptimize(Bmp.GetCanvas()->GetPixel(W / 2, H / 2));
}

// The process's CPU time in seconds: the machine may be shared, and waiting is not work.
// Every thread counts: Qt's painter hands large image copies and stretches to helper threads.
inline double CpuSeconds() {
    timespec T{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &T);
    return double(T.tv_sec) + double(T.tv_nsec) * 1e-9;
}

// Runs Body once an iteration; returns the mean CPU seconds of one run.
template <class F> double TimeRepaints(benchmark::State& State, F&& Body) {
    double Total = 0;
    int64_t N = 0;
    for (auto _ : State) {
        const double T0 = CpuSeconds();
        Body();
        Total += CpuSeconds() - T0;
        ++N;
    }
    return N > 0 ? Total / double(N) : 0;
}

// Mean CPU seconds of the rows that ran, by a name of the benchmark's choosing, so
// that a row measured after them in the same run can report how they compare.
inline std::map<std::string, double>& RowTimes() {
    static std::map<std::string, double> Times;
    return Times;
}

// The counter "ratio": the time of the row named Other over this row's time T.
inline void ReportRatio(benchmark::State& State, const std::string& Other, double T) {
    auto It = RowTimes().find(Other);
    if (It != RowTimes().end() && T > 0) State.counters["ratio"] = It->second / T;
}

inline int RunChartBenchmarks(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication App(argc, argv);
    RegisterClassesUnit();
    RegisterGraphicsUnit();
    RegisterFormsUnit();
    RegisterChartCoreUnits();
    RegisterSeriesUnit();
    InitializeUnits();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FinalizeUnits();
    return 0;
}
