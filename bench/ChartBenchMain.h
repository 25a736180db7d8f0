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

// A chart shows its finished picture only when it sits on a window, so a benchmark chart is
// placed on a host panel (declared before the chart: the host frees its children).
inline void PlaceOnHost(TPanel& Host, TChart& Chart, Integer W, Integer H) {
    Host.SetBounds(0, 0, W, H);
    Chart.SetParent(&Host);
}

// One whole repaint of Chart into Bmp: the chart's buffer is marked stale so that it draws
// anew, and a pixel is read back so that the work cannot be left out.
inline void RepaintInto(TChart& Chart, TBitmap& Bmp) {
    const Integer W = Bmp.GetWidth(), H = Bmp.GetHeight();
    Chart.Canvas()->Invalidate();
    Chart.Draw(Bmp.GetCanvas(), TRect{0, 0, W, H});
    benchmark::DoNotOptimize(Bmp.GetCanvas()->GetPixel(W / 2, H / 2));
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
