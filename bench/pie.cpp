// One repaint of the game's clock: a 168 x 170 chart with a green gradient from the centre,
// palette 9 and a two-slice 3D pie (48 % depth, elevation 315, rotation 360, zoom 66 %) whose
// slices shade from colour 14039081 to the slice colour, drawn in full into a bitmap as the
// clock's one-second tick asks for. Goal: under 2 ms.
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
    Chart.SetBounds(0, 0, W, H);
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
    Bmp.SetPixelFormat(pf24bit);
    Bmp.SetSize(W, H);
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

} // namespace

int main(int argc, char** argv) { return RunChartBenchmarks(argc, argv); }
