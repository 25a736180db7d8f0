// One repaint of a 1000x700 chart (3D, the default view) holding one grid series of the
// largest grid its counts allow (2^24 cells): 2^24 columns x 1 row, 1 column x 2^24 rows and
// 4096 x 4096. A sparse grid holds only the points at its corners, as a stored layout of a
// few points can; a full grid holds a point in every cell. The colour grid draws its default
// grid lines, one per column and row. A raw QPainter peer draws as many distinct grid lines
// as the chart's plot has pixel columns and rows: what the picture of grid lines needs at most.
// A 2D chart zoomed on 100 of a million (four million) columns shows what the columns
// outside the plot cost.
#include "chart/series/ZelSurfa.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

#include "ChartBenchMain.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr Integer W = 1000, H = 700;

enum TKind { kColorGrid, kSurface, kContour, kWaterFall, kIsoSurface, kTower };
enum TShape { kColumns, kRows, kSquare, kF14 };

TCustom3DGridSeries* MakeSeries(TKind Kind) {
    switch (Kind) {
    case kColorGrid: return new TColorGridSeries(nullptr);
    case kSurface: return new TSurfaceSeries(nullptr);
    case kContour: return new TContourSeries(nullptr);
    case kWaterFall: return new TWaterFallSeries(nullptr);
    case kIsoSurface: return new TIsoSurfaceSeries(nullptr);
    case kTower: return new TTowerSeries(nullptr);
    }
    return nullptr;
}

// Columns and rows of a shape.
void ShapeSize(TShape Shape, Integer& NX, Integer& NZ) {
    switch (Shape) {
    case kColumns: NX = 1 << 24, NZ = 1; break;
    case kRows: NX = 1, NZ = 1 << 24; break;
    case kSquare: NX = NZ = 4096; break;
    // The stored layout of two points at X = 1 and X = 8,388,607 (one row).
    case kF14: NX = 8388607, NZ = 1; break;
    }
}

Double Height(Integer X, Integer Z) {
    return ((X * 7 + Z * 13) & 1023) * 0.001;
}

struct TGridScene {
    TPanel Host{nullptr};
    TChart Chart{nullptr};
    TCustom3DGridSeries* S = nullptr;
    TBitmap Bmp;
    TGridScene(TKind Kind, TShape Shape, bool Full, bool Is3D = true) {
        Integer NX = 0, NZ = 0;
        ShapeSize(Shape, NX, NZ);
        Make(Kind, NX, NZ, Full, Is3D);
    }
    TGridScene(TKind Kind, Integer NX, Integer NZ, bool Full, bool Is3D) {
        Make(Kind, NX, NZ, Full, Is3D);
    }
    void Make(TKind Kind, Integer NX, Integer NZ, bool Full, bool Is3D) {
        PlaceOnHost(Host, Chart, W, H);
        Chart.SetView3D(Is3D);
        Chart.GetLegend()->SetVisible(false);
        S = MakeSeries(Kind);
        Chart.AddSeries(S);
        S->GetMarks()->SetVisible(false);
        S->BeginUpdate();
        if (Full) {
            for (Integer Z = 1; Z <= NZ; ++Z)
                for (Integer X = 1; X <= NX; ++X)
                    S->AddXYZ(X, Height(X, Z), Z);
        } else {
            S->AddXYZ(1, 0.25, 1);
            if (NX > 1) S->AddXYZ(NX, 0.75, 1);
            if (NZ > 1) S->AddXYZ(1, 0.5, NZ);
            if (NX > 1 && NZ > 1) S->AddXYZ(NX, 1, NZ);
        }
        S->EndUpdate();
        WindowSurface(Bmp, W, H);
    }
    void Draw() { RepaintInto(Chart, Bmp); }
};

void RunGrid(benchmark::State& State, TKind Kind, TShape Shape, bool Full, bool Is3D = true) {
    TGridScene Scene(Kind, Shape, Full, Is3D);
    const double T = TimeRepaints(State, [&] { Scene.Draw(); });
    State.counters["cpu_ms"] = T * 1000;
    State.counters["columns"] = Scene.S->GetNumXValues();
    State.counters["rows"] = Scene.S->GetNumZValues();
    State.counters["points"] = Scene.S->Count();
}

// Series x shape, sparse: every series, every shape.
void BM_SparseGrid(benchmark::State& State) {
    RunGrid(State, TKind(State.range(0)), TShape(State.range(1)), false);
}
BENCHMARK(BM_SparseGrid)
    ->ArgsProduct({{kColorGrid, kSurface, kContour, kWaterFall, kIsoSurface, kTower},
                   {kColumns, kRows, kSquare, kF14}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The layout of the report that took seconds, in a 2D chart.
void BM_ColorGridF14Flat(benchmark::State& State) {
    RunGrid(State, kColorGrid, kF14, false, false);
}
BENCHMARK(BM_ColorGridF14Flat)->Iterations(1)->Unit(benchmark::kMillisecond);

// A 2D chart of one row of N columns, a point in every cell, its bottom axis zoomed on the 100
// columns in the middle: the grid lines of the columns outside the plot change no pixel, and
// the drawing must not cost more for them than walking the columns does.
void BM_ZoomedColumns(benchmark::State& State) {
    const Integer N = static_cast<Integer>(State.range(0));
    TGridScene Scene(kColorGrid, N, 1, true, false);
    const Double From = N / 2;
    Scene.Chart.GetBottomAxis()->SetMinMax(From, From + 100);
    Scene.Draw();
    const double T = TimeRepaints(State, [&] { Scene.Draw(); });
    State.counters["cpu_ms"] = T * 1000;
    State.counters["columns"] = Scene.S->GetNumXValues();
}
BENCHMARK(BM_ZoomedColumns)->Arg(1000000)->Arg(4000000)->Unit(benchmark::kMillisecond);

// A point in every cell: 2^24 points, one drawing each.
void BM_FullGrid(benchmark::State& State) {
    RunGrid(State, TKind(State.range(0)), TShape(State.range(1)), true);
}
BENCHMARK(BM_FullGrid)
    ->ArgsProduct({{kColorGrid, kSurface, kContour, kWaterFall, kIsoSurface, kTower},
                   {kColumns, kRows, kSquare}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The floor for grid lines: one vertical line per pixel column and one horizontal line per
// pixel row of the plot, drawn raw into a 32-bit image of the chart's size.
void BM_RawQPainterGridLines(benchmark::State& State) {
    QImage Img(W, H, QImage::Format_RGB32);
    const double T = TimeRepaints(State, [&] {
        Img.fill(Qt::white);
        QPainter P(&Img);
        P.setPen(QPen(Qt::black, 0));
        for (int X = 0; X < W; ++X)
            P.drawLine(X, 0, X, H - 1);
        for (int Y = 0; Y < H; ++Y)
            P.drawLine(0, Y, W - 1, Y);
        P.end();
        benchmark::DoNotOptimize(Img.pixel(W / 2, H / 2));
    });
    State.counters["cpu_ms"] = T * 1000;
}
BENCHMARK(BM_RawQPainterGridLines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunChartBenchmarks(argc, argv);
}
