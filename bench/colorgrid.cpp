// One repaint of a 1000x700 chart holding a regular colour grid: the cells become one picture
// of one pixel per cell, stretched over the grid's rectangle. The 10 x 10 grid shows what the
// chart itself (axes, walls, labels) costs around the cells. The raw QPainter peer stretches
// an image of the same size into an image of the chart's size. The large case holds
// 10,000 x 10,000 cells and reports the memory the process took (peak resident size) and
// the memory the drawing itself added.
#include "chart/series/ZelSurfa.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

#include "ChartBenchMain.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <fstream>
#include <string>
#include <sys/resource.h>

namespace {

constexpr Integer W = 1000, H = 700;

// Peak resident size of the process in MB.
double PeakRssMB() {
    rusage U{};
    getrusage(RUSAGE_SELF, &U);
    return U.ru_maxrss / 1024.0;
}

// Current resident size in MB.
double RssMB() {
    std::ifstream F("/proc/self/statm");
    long Pages = 0, Resident = 0;
    F >> Pages >> Resident;
    return Resident * (sysconf(_SC_PAGESIZE) / 1048576.0);
}

Double Height(TChartSeries*, Integer X, Integer Z) {
    return std::sin(X * 0.01) * std::cos(Z * 0.013) + X * 0.0001;
}

// Heights without library calls, for the grid of 100 million cells: making its points
// otherwise takes most of the benchmark's run.
Double CheapHeight(TChartSeries*, Integer X, Integer Z) {
    return ((X * 7 + Z * 13) & 1023) * 0.001;
}

struct TGridChart {
    // The chart sits on a panel, as in a window: a chart without a parent does not reach
    // the bitmap it is drawn into.
    TPanel Host{nullptr};
    TChart Chart{nullptr};
    TColorGridSeries* S = nullptr;
    TBitmap Bmp;
    explicit TGridChart(Integer N, Double (*GetY)(TChartSeries*, Integer, Integer) = &Height) {
        Host.SetBounds(0, 0, W, H);
        Chart.SetParent(&Host);
        Chart.SetBounds(0, 0, W, H);
        Chart.SetView3D(false);
        Chart.GetLegend()->SetVisible(false);
        S = new TColorGridSeries(nullptr);
        Chart.AddSeries(S);
        S->GetMarks()->SetVisible(false);
        // Cells only: a grid line between every two cells would hide them.
        S->GetPen()->SetVisible(false);
        S->OnGetYValue = TChartSurfaceGetY(GetY);
        S->CreateValues(N, N);
        Bmp.SetPixelFormat(pf24bit);
        Bmp.SetSize(W, H);
    }
    void Draw() {
        Chart.Canvas()->Invalidate();
        Chart.Draw(Bmp.GetCanvas(), TRect{0, 0, W, H});
    }
};

void BM_ColorGrid(benchmark::State& State) {
    const Integer N = static_cast<Integer>(State.range(0));
    TGridChart G(N);
    for (auto _ : State) {
        G.Draw();
        benchmark::DoNotOptimize(G.Bmp.GetCanvas()->GetPixel(W / 2, H / 2));
    }
    State.counters["cells"] = double(N) * N;
    State.counters["one_picture"] = G.S->PictureDrawn ? 1 : 0;
}
BENCHMARK(BM_ColorGrid)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same image size stretched into the chart's size, raw.
void BM_RawQPainterStretch(benchmark::State& State) {
    const int N = static_cast<int>(State.range(0));
    QImage Cells(N, N, QImage::Format_RGB888);
    for (int Y = 0; Y < N; ++Y)
        for (int X = 0; X < N; ++X)
            Cells.setPixel(X, Y, qRgb((X * 255) / N, (Y * 255) / N, 128));
    QImage Target(W, H, QImage::Format_RGB888);
    Target.fill(Qt::white);
    for (auto _ : State) {
        QPainter P(&Target);
        P.drawImage(QRect(60, 20, 920, 640), Cells);
        P.end();
        benchmark::DoNotOptimize(Target.pixel(W / 2, H / 2));
    }
}
BENCHMARK(BM_RawQPainterStretch)->Arg(1000)->Unit(benchmark::kMillisecond);

// 10,000 x 10,000 cells: more than the grid index holds, so the picture is filled from the
// points and sampled down to its largest size.
void BM_ColorGridHuge(benchmark::State& State) {
    const Integer N = static_cast<Integer>(State.range(0));
    const double Before = RssMB();
    TGridChart G(N, &CheapHeight);
    const double WithData = RssMB();
    for (auto _ : State) {
        G.Draw();
        benchmark::DoNotOptimize(G.Bmp.GetCanvas()->GetPixel(W / 2, H / 2));
    }
    State.counters["cells"] = double(N) * N;
    State.counters["data_MB"] = WithData - Before;
    State.counters["drawing_MB"] = RssMB() - WithData;
    State.counters["peak_rss_MB"] = PeakRssMB();
    State.counters["picture_px"] =
        double(G.S->GetBitmap()->GetWidth()) * G.S->GetBitmap()->GetHeight();
}
// One drawing: the case is there for its memory, and one drawing shows it.
BENCHMARK(BM_ColorGridHuge)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunChartBenchmarks(argc, argv);
}
