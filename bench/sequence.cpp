// One whole drawing pass of a 3D chart: background, four titles, walls, axes and a series of
// 1,000 points with a mark on each, hosted as in a window and copied to an 800 x 600 surface.
// Goal: under 10 ms.
#include "chart/core/Chart.h"
#include "chart/core/ZelProcs.h"
#include "chart/texts/Zelconst.h"
#include "chart/core/Zelproco.h"
#include "chart/series/Series.h"
#include "platform/classes/Units.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Bitmap.h"
#include <benchmark/benchmark.h>

#include <memory>
#include "bench/ChartBenchMain.h"

namespace {

// A chart of 800 x 600 on a host panel, with four titles, an opaque back wall, 4-pixel bottom and
// left walls and a bar series of 1,000 points, plus the surface that each pass is copied to.
struct TScene {
    TPanel Host{nullptr};
    std::unique_ptr<TChart> Chart;
    std::unique_ptr<TBitmap> Bitmap;
    TScene(bool Is3D, bool Marks, bool Clip = true) {
        Chart = std::make_unique<TChart>(nullptr);
        PlaceOnHost(Host, *Chart, 800, 600);
        Chart->SetView3D(Is3D);
        Chart->SetClipPoints(Clip);
        Chart->GetTitle()->SetCaption("Drawing pass");
        Chart->GetSubTitle()->SetCaption("one thousand marked points");
        Chart->GetFoot()->SetCaption("foot");
        Chart->GetSubFoot()->SetCaption("sub foot");
        Chart->GetBackWall()->SetTransparent(false);
        Chart->GetBottomWall()->SetSize(4);
        Chart->GetLeftWall()->SetSize(4);
        auto* S = new TBarSeries(Chart.get());
        S->SetParentChart(Chart.get());
        // Heights stay within 100 to 349; for example, I = 10 gives 100 + 370 % 250 = 220.
        for (int I = 0; I < 1000; ++I)
            S->AddXY(I, 100 + (I * 37) % 250);
        S->GetMarks()->SetVisible(Marks);
        S->GetMarks()->SetStyle(smsValue);
        Bitmap = std::make_unique<TBitmap>();
        WindowSurface(*Bitmap, 800, 600);
    }
    void Draw() { RepaintInto(*Chart, *Bitmap); }
};

void BM_Pass(benchmark::State& State) {
    // The arguments come in the order 3D, marks, clip, and each nonzero value turns its part on;
    // the scene is built once before the loop, so only Draw is timed.
    TScene Scene(State.range(0) != 0, State.range(1) != 0, State.range(2) != 0);
    for (auto _ : State)
        Scene.Draw();
}
// Each row differs from the one before it by one switch: in 3D, first the marks are dropped, then
// clipping; the last row compares 2D against 3D, both with marks.
BENCHMARK(BM_Pass)
    ->ArgNames({"3D", "marks", "clip"})
    ->Args({1, 1, 1})
    ->Args({1, 0, 1})
    ->Args({1, 0, 0})
    ->Args({0, 1, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunChartBenchmarks(argc, argv); }
