// Speed of pies, each a whole repaint copied to the bitmap as a window does:
// - the game's clock: a 168 x 170 chart with a green gradient from the centre, palette 9 and
//   a two-slice 3D pie (48 % depth, elevation 315, rotation 360, zoom 66 %) whose slices shade
//   from colour 14039081 to the slice colour, with its default smooth shadow, repainted as
//   the clock's one-second tick asks for. Goal: under 2 ms;
// - a two-slice flat pie with marks in a 1000 x 700 chart, with its default smooth shadow
//   and without it. Goal: the pie with its shadow within 2 times the pie without (counter
//   "ratio" on the row without the shadow: CPU time with over without).
#include "chart/core/Chart.h"
#include "chart/series/Series.h"
#include "platform/classes/Units.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphics.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include "bench/ChartBenchMain.h"

namespace {

void BM_ClockRepaint(benchmark::State& State) {
    constexpr Integer W = 168, H = 170;
    TPanel Host(nullptr);
    TChart Chart(nullptr);
    PlaceOnHost(Host, Chart, W, H);
    Chart.SetAxisVisible(false);
    Chart.SetChart3DPercent(48);
    TZelGradient* G = Chart.GetGradient();
    G->SetDirection(gdFromCenter);
    G->SetStartColor(clGreen);
    G->SetEndColor(16384);
    G->SetVisible(true);
    Chart.GetLegend()->SetVisible(false);
    Chart.GetTitle()->SetVisible(false);
    Chart.SetView3DWalls(false);
    Chart.SetColorPaletteIndex(9);
    auto* Pie = new TPieSeries(nullptr);
    Chart.AddSeries(Pie);
    TView3DOptions* V = Chart.View3DOptions();
    V->SetZoom(66);
    Pie->GetMarks()->SetVisible(false);
    Pie->SetShowInLegend(false);
    TZelGradient* PG = Pie->GetCircleGradient();
    PG->SetEndColor(38071);
    PG->SetStartColor(14039081);
    PG->SetVisible(true);
    Pie->GetPiePen()->SetVisible(false);
    Pie->Add(1.0);
    Pie->Add(59.0);

    TBitmap Bmp;
    WindowSurface(Bmp, W, H);
    Integer Second = 0;
    for (auto _ : State) {
        // The tick: both values written in place, then a full repaint.
        Second = (Second + 1) % 60;
        Pie->YValues()->Value[0] = 60 - Second;
        Pie->YValues()->Value[1] = Second;
        Pie->YValues()->Modified = true;
        RepaintInto(Chart, Bmp);
    }
}
BENCHMARK(BM_ClockRepaint)->Unit(benchmark::kMicrosecond);

// The flat pie of two slices with their marks, as a new chart shows it.
void FlatPie(benchmark::State& State, bool Shadow) {
    constexpr Integer W = 1000, H = 700;
    TPanel Host(nullptr);
    TChart Chart(nullptr);
    PlaceOnHost(Host, Chart, W, H);
    Chart.SetView3D(false);
    auto* Pie = new TPieSeries(nullptr);
    Chart.AddSeries(Pie);
    Pie->GetShadow()->SetVisible(Shadow);
    Pie->Add(40.0, "Apples");
    Pie->Add(60.0, "Pears");
    TBitmap Bmp;
    WindowSurface(Bmp, W, H);
    RepaintInto(Chart, Bmp);
    const double T = TimeRepaints(State, [&] { RepaintInto(Chart, Bmp); });
    RowTimes()[Shadow ? "pie shadow" : "pie"] = T;
    if (!Shadow) ReportRatio(State, "pie shadow", T);
}

void BM_FlatPieShadow(benchmark::State& State) { FlatPie(State, true); }
void BM_FlatPieNoShadow(benchmark::State& State) { FlatPie(State, false); }
BENCHMARK(BM_FlatPieShadow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlatPieNoShadow)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return RunChartBenchmarks(argc, argv); }
