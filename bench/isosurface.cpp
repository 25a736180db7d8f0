// One repaint of a 1000x700 chart holding an iso-surface of N x N cells cut into 20 colour
// bands with level lines: in a rotated perspective 3D view and as a flat 2D map; two sizes
// show how the cost grows with the cell count. The raw QPainter peer fills as many coloured
// polygons as the iso-surface draws (counted by cutting the same cells) straight into a
// QImage, with a line for each, for scale.
#include "bench/ChartBenchMain.h"
#include "chart/series/ZelSurfa.h"
#include "chart/series/grid/IsoSurfaceBands.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <cmath>

namespace {

constexpr Integer W = 1000, H = 700, Levels = 20;

Double Height(Integer X, Integer Z, Integer N) {
    return std::sin(X * 12.0 / N) * std::cos(Z * 9.0 / N) + 0.3 * std::sin((X + Z) * 20.0 / N);
}

void Fill(TIsoSurfaceSeries* S, Integer N) {
    S->BeginUpdate();
    for (Integer Z = 1; Z <= N + 1; ++Z)
        for (Integer X = 1; X <= N + 1; ++X)
            S->AddXYZ(X, Height(X, Z, N), Z);
    S->EndUpdate();
    S->SetPaletteSteps(Levels);
}

void RunIsoSurface(benchmark::State& State, bool Is3D) {
    const Integer N = static_cast<Integer>(State.range(0));
    TPanel Host(nullptr);
    TChart Chart(nullptr);
    PlaceOnHost(Host, Chart, W, H);
    Chart.SetView3D(Is3D);
    Chart.SetChart3DPercent(100);
    Chart.GetLegend()->SetVisible(false);
    TView3DOptions* V = Chart.View3DOptions();
    V->SetOrthogonal(false);
    V->SetRotation(335);
    V->SetElevation(340);
    V->SetPerspective(40);
    auto* S = new TIsoSurfaceSeries(nullptr);
    Chart.AddSeries(S);
    S->GetMarks()->SetVisible(false);
    Fill(S, N);
    TBitmap Bmp;
    WindowSurface(Bmp, W, H);
    for (auto _ : State) {
        RepaintInto(Chart, Bmp);
    }
    State.counters["cells"] = double(N) * N;
}

void BM_IsoSurface3D(benchmark::State& State) {
    RunIsoSurface(State, true);
}
BENCHMARK(BM_IsoSurface3D)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_IsoSurfaceMap2D(benchmark::State& State) {
    RunIsoSurface(State, false);
}
BENCHMARK(BM_IsoSurfaceMap2D)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// Counts the band polygons of the cells.
struct TCounter : TIsoBandTarget {
    void SetBand(Integer) override {}
    Integer LevelHeight(Double) override { return 0; }
    void BandPolygon(const TPoint3D*, Integer) override { ++Polygons; }
    void LevelLine(const TPoint3D&, const TPoint3D&) override {}
    long Polygons = 0;
};

// As many filled polygons (five corners each) per cell as the iso-surface cuts, with a
// line each, raw.
void BM_RawQPainterBands(benchmark::State& State) {
    const int N = static_cast<int>(State.range(0));
    // The palette the series generates: 20 steps over the value range.
    Double Lo = 1e300, Hi = -1e300;
    for (Integer Z = 1; Z <= N + 1; ++Z)
        for (Integer X = 1; X <= N + 1; ++X) {
            Lo = std::min(Lo, Height(X, Z, N));
            Hi = std::max(Hi, Height(X, Z, N));
        }
    std::vector<TGridPalette> Palette;
    for (Integer I = 0; I < Levels; ++I)
        Palette.push_back({Lo + I * (Hi - Lo) / (Levels - 1), 0});
    // The polygons of each cell.
    std::vector<int> PerCell;
    long Total = 0;
    for (Integer Z = 1; Z <= N; ++Z)
        for (Integer X = 1; X <= N; ++X) {
            const TIsoCorner C[4] = {{Height(X, Z, N), {}},
                                     {Height(X + 1, Z, N), {}},
                                     {Height(X + 1, Z + 1, N), {}},
                                     {Height(X, Z + 1, N), {}}};
            TCounter Count;
            TIsoBands(C, Palette.data(), Levels, true).Cut(Count);
            PerCell.push_back(static_cast<int>(Count.Polygons));
            Total += Count.Polygons;
        }
    QImage Img(W, H, QImage::Format_RGB32);
    for (auto _ : State) {
        Img.fill(Qt::white);
        QPainter P(&Img);
        const double CW = 800.0 / N, CH = 500.0 / N;
        for (int Z = 0; Z < N; ++Z)
            for (int X = 0; X < N; ++X) {
                const double X0 = 100 + X * CW + Z * 0.5, Y0 = 100 + Z * CH;
                const int K = PerCell[Z * N + X];
                for (int I = 0; I < K; ++I) {
                    const double F = double(I + 1) / (K + 1);
                    QPolygon Q;
                    Q << QPoint(int(X0), int(Y0)) << QPoint(int(X0 + CW * F), int(Y0))
                      << QPoint(int(X0 + CW), int(Y0 + CH * F)) << QPoint(int(X0 + CW), int(Y0 + CH))
                      << QPoint(int(X0), int(Y0 + CH));
                    P.setPen(Qt::NoPen);
                    P.setBrush(QColor::fromRgb(I * 255 / K, (Z * 255) / N, 128));
                    P.drawPolygon(Q);
                    P.setPen(QPen(Qt::black));
                    P.drawLine(int(X0), int(Y0 + CH * F), int(X0 + CW * F), int(Y0));
                }
            }
        P.end();
        benchmark::DoNotOptimize(Img.pixel(W / 2, H / 2));
    }
    State.counters["polygons"] = double(Total);
}
BENCHMARK(BM_RawQPainterBands)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunChartBenchmarks(argc, argv);
}
