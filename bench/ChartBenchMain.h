#pragma once
// The main of the chart benchmarks: a Qt application on the offscreen platform (unless a
// platform is set), the units a chart needs, then the registered benchmarks.
#include "chart/core/Chart.h"
#include "chart/series/Series.h"
#include "platform/classes/Classes.h"
#include "platform/classes/Units.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Graphics.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>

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
