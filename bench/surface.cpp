// One repaint of a 1000x700 chart holding a surface of N x N cells in a rotated perspective
// view: solid cells coloured by height, a wire frame and a water-fall; two sizes show how the cost grows
// with the cell count. The raw QPainter peer fills the same number of coloured
// quadrilaterals straight into a QImage, for scale.
#include "chart/core/Chart.h"
#include "chart/series/Series.h"
#include "chart/series/ZelSurfa.h"
#include "platform/classes/Units.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphics.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>

namespace {

constexpr Integer W = 1000, H = 700;

enum TKind { kSolid, kWire, kWaterFall };

void RunSurface(benchmark::State& State, TKind Kind) {
    const Integer N = static_cast<Integer>(State.range(0));
    TPanel Host(nullptr);
    Host.SetBounds(0, 0, W, H);
    TChart Chart(nullptr);
    Chart.SetParent(&Host);
    Chart.SetBounds(0, 0, W, H);
    Chart.SetView3D(true);
    Chart.SetChart3DPercent(100);
    Chart.GetLegend()->SetVisible(false);
    TView3DOptions* V = Chart.View3DOptions();
    V->SetOrthogonal(false);
    V->SetRotation(335);
    V->SetElevation(340);
    V->SetPerspective(40);
    TSurfaceSeries* S = Kind == kWaterFall ? new TWaterFallSeries(nullptr)
                                           : new TSurfaceSeries(nullptr);
    Chart.AddSeries(S);
    S->GetMarks()->SetVisible(false);
    S->BeginUpdate();
    for (Integer Z = 1; Z <= N + 1; ++Z)
        for (Integer X = 1; X <= N + 1; ++X)
            S->AddXYZ(X, std::sin(X * 0.1) * std::cos(Z * 0.07), Z);
    S->EndUpdate();
    S->SetWireFrame(Kind == kWire);
    TBitmap Bmp;
    Bmp.SetPixelFormat(pf24bit);
    Bmp.SetSize(W, H);
    for (auto _ : State) {
        Chart.Canvas()->Invalidate();
        Chart.Draw(Bmp.GetCanvas(), TRect{0, 0, W, H});
        benchmark::DoNotOptimize(Bmp.GetCanvas()->GetPixel(W / 2, H / 2));
    }
    State.counters["cells"] = double(N) * N;
}

void BM_SurfaceSolid(benchmark::State& State) {
    RunSurface(State, kSolid);
}
BENCHMARK(BM_SurfaceSolid)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_SurfaceWire(benchmark::State& State) {
    RunSurface(State, kWire);
}
BENCHMARK(BM_SurfaceWire)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// Curtains with their top lines and the water lines under every point.
void BM_WaterFall(benchmark::State& State) {
    RunSurface(State, kWaterFall);
}
BENCHMARK(BM_WaterFall)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

// The same number of outlined, coloured quadrilaterals over the same area, raw.
void BM_RawQPainterQuads(benchmark::State& State) {
    const int N = static_cast<int>(State.range(0));
    QImage Img(W, H, QImage::Format_RGB32);
    for (auto _ : State) {
        Img.fill(Qt::white);
        QPainter P(&Img);
        P.setPen(QPen(Qt::black));
        const double CW = 800.0 / N, CH = 500.0 / N;
        for (int Z = 0; Z < N; ++Z)
            for (int X = 0; X < N; ++X) {
                const double X0 = 100 + X * CW + Z * 0.5, Y0 = 100 + Z * CH;
                QPolygon Q;
                Q << QPoint(int(X0), int(Y0)) << QPoint(int(X0 + CW), int(Y0 + 1))
                  << QPoint(int(X0 + CW + 0.5), int(Y0 + CH)) << QPoint(int(X0 + 0.5), int(Y0 + CH));
                P.setBrush(QColor::fromRgb((X * 255) / N, (Z * 255) / N, 128));
                P.drawPolygon(Q);
            }
        P.end();
        benchmark::DoNotOptimize(Img.pixel(W / 2, H / 2));
    }
}
BENCHMARK(BM_RawQPainterQuads)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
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
