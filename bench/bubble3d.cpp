// One repaint of a 1000x700 chart holding a 3D bubble series of N bubbles (each a circle
// filled in its own colour with an outline, at its depth): goal under 30 ms for 10,000. The
// raw QPainter peer fills and outlines the same number of circles of the same pixel sizes
// straight into a QImage in the same run; its row carries the ratio chart / raw.
#include "chart/series/ZelPoin3.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>
#include "bench/ChartBenchMain.h"

namespace {

constexpr Integer W = 1000, H = 700;

// Mean seconds per repaint of the chart, by bubble count, for the peer's ratio.
double& ChartTime(int64_t N) {
    static double T[2] = {0, 0};
    return T[N >= 10000 ? 1 : 0];
}

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct TBubbleData {
    std::vector<Double> Y, Z, Radius;
};

// The same bubbles in every run: Y in 0..1000, Z in 0..200, radius 5..25.
TBubbleData MakeBubbles(Integer N) {
    TBubbleData D;
    RandSeed = 1234;
    for (Integer I = 0; I < N; ++I) {
        D.Y.push_back(Random(1000));
        D.Z.push_back(Random(200));
        D.Radius.push_back(5 + Random(21));
    }
    return D;
}

void BM_Bubble3D(benchmark::State& State) {
    const Integer N = static_cast<Integer>(State.range(0));
    TPanel Host(nullptr);
    TChart Chart(nullptr);
    PlaceOnHost(Host, Chart, W, H);
    Chart.SetView3D(true);
    Chart.GetLegend()->SetVisible(false);
    auto* S = new TBubble3DSeries(&Chart);
    Chart.AddSeries(S);
    S->GetMarks()->SetVisible(false);
    const TBubbleData D = MakeBubbles(N);
    S->BeginUpdate();
    for (Integer I = 0; I < N; ++I)
        S->AddBubble(I, D.Y[I], D.Z[I], D.Radius[I]);
    S->EndUpdate();
    TBitmap Bmp;
    WindowSurface(Bmp, W, H);
    double Total = 0;
    int64_t Runs = 0;
    for (auto _ : State) {
        const double T0 = Now();
        RepaintInto(Chart, Bmp);
        Total += Now() - T0;
        ++Runs;
    }
    State.counters["px_radius_max"] = Chart.GetLeftAxis()->CalcSizeValue(25);
    ChartTime(N) = Runs > 0 ? Total / double(Runs) : 0;
}
BENCHMARK(BM_Bubble3D)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Raw QPainter: the same circles, outlined and filled each in its own colour, with pixel radii
// as the chart's vertical axis gives them (about 0.52 pixel per unit here).
void Qt_Circles(benchmark::State& State) {
    const int N = static_cast<int>(State.range(0));
    const TBubbleData D = MakeBubbles(N);
    std::vector<QRect> Boxes;
    std::vector<QColor> Colors;
    for (int I = 0; I < N; ++I) {
        const int R = int(D.Radius[I] * 0.52);
        const int X = 60 + int(double(I) * (W - 120) / N), Y = 40 + int(D.Y[I] * 0.6);
        Boxes.emplace_back(X - R, Y - R, 2 * R, 2 * R);
        Colors.push_back(QColor::fromHsv((I * 37) % 360, 200, 220));
    }
    QImage Img(W, H, QImage::Format_RGB32);
    double Total = 0;
    int64_t Runs = 0;
    for (auto _ : State) {
        const double T0 = Now();
        Img.fill(Qt::white);
        QPainter P(&Img);
        P.setPen(QPen(Qt::black));
        for (int I = 0; I < N; ++I) {
            P.setBrush(Colors[I]);
            P.drawEllipse(Boxes[I]);
        }
        P.end();
        benchmark::DoNotOptimize(Img.pixel(W / 2, H / 2));
        Total += Now() - T0;
        ++Runs;
    }
    if (Runs > 0 && Total > 0 && ChartTime(N) > 0)
        State.counters["ratio"] = ChartTime(N) / (Total / double(Runs));
}
BENCHMARK(Qt_Circles)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunChartBenchmarks(argc, argv);
}
