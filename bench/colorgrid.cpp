// One repaint of a 1000x700 chart holding a regular colour grid: the cells become one picture
// of one pixel per cell, stretched over the grid's rectangle. The 10 x 10 grid shows what the
// chart itself (axes, walls, labels) costs around the cells. The raw QPainter peer stretches
// an image of the same size into the grid's rectangle of an image of the chart's size. Goal
// for 1000 x 1000 cells: within 3 times the peer (counter "ratio" on the peer's row, CPU time
// of the chart's repaint over the peer's). The large case holds 10,000 x 10,000 cells and
// reports the memory the process took (peak resident size) and the memory the drawing itself
// added.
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
    TPanel Host{nullptr};
    TChart Chart{nullptr};
    TColorGridSeries* S = nullptr;
    TBitmap Bmp;
    explicit TGridChart(Integer N, Double (*GetY)(TChartSeries*, Integer, Integer) = &Height) {
        PlaceOnHost(Host, Chart, W, H);
        Chart.SetView3D(false);
        Chart.GetLegend()->SetVisible(false);
        S = new TColorGridSeries(nullptr);
        Chart.AddSeries(S);
        S->GetMarks()->SetVisible(false);
        // Cells only: a grid line between every two cells would hide them.
        S->GetPen()->SetVisible(false);
        S->OnGetYValue = TChartSurfaceGetY(GetY);
        S->CreateValues(N, N);
        WindowSurface(Bmp, W, H);
    }
    void Draw() { RepaintInto(Chart, Bmp); }
};

void BM_ColorGrid(benchmark::State& State) {
    const Integer N = static_cast<Integer>(State.range(0));
    TGridChart G(N);
    G.Draw();
    RowTimes()["grid " + std::to_string(N)] = TimeRepaints(State, [&] { G.Draw(); });
    State.counters["cells"] = double(N) * N;
    State.counters["one_picture"] = G.S->PictureDrawn ? 1 : 0;
}
BENCHMARK(BM_ColorGrid)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same image size stretched raw into the grid's rectangle of the chart, in an image of
// the chart's size; "ratio" is the chart's repaint over this.
void BM_RawQPainterStretch(benchmark::State& State) {
    const int N = static_cast<int>(State.range(0));
    QRect Into;
    {
        TGridChart G(N);
        G.Draw();
        const TRect& P = G.S->GridRect;
        Into = QRect(QPoint(std::min(P.Left, P.Right), std::min(P.Top, P.Bottom)),
                     QPoint(std::max(P.Left, P.Right) - 1, std::max(P.Top, P.Bottom) - 1));
    }
    QImage Cells(N, N, QImage::Format_RGB888);
    for (int Y = 0; Y < N; ++Y)
        for (int X = 0; X < N; ++X)
            Cells.setPixel(X, Y, qRgb((X * 255) / N, (Y * 255) / N, 128));
    QImage Target(W, H, QImage::Format_RGB888);
    Target.fill(Qt::white);
    const double T = TimeRepaints(State, [&] {
        QPainter P(&Target);
        P.drawImage(Into, Cells);
        P.end();
        benchmark::DoNotOptimize(Target.pixel(W / 2, H / 2));
    });
    ReportRatio(State, "grid " + std::to_string(N), T);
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
