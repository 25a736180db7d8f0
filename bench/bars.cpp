// Speed of bar charts: one whole repaint of the records chart (seven gradient bars in an
// orthogonal 3D chart with marks, title and axes, 371 x 365 pixels; goal under 2 ms), and a
// bar series of 10,000 bars in a 1000 x 700 chart (goal under 20 ms), in a new chart's 3D
// look and flat. The raw QPainter rows fill as many rectangles straight on a QImage.
#include "chart/core/Chart.h"
#include "chart/series/Series.h"
#include "platform/classes/Units.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

#include <QApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include "bench/ChartBenchMain.h"

namespace {

// The records chart as the main window's layout sets it.
std::unique_ptr<TChart> RecordsChart() {
    auto C = std::make_unique<TChart>(nullptr);
    C->SetChart3DPercent(70);
    C->SetClipPoints(false);
    C->SetView3DWalls(false);
    C->GetLegend()->SetVisible(false);
    C->GetTitle()->GetText()->SetText("Highest scores");
    C->GetGradient()->SetDirection(gdFromCenter);
    C->GetGradient()->SetStartColor(clGreen);
    C->GetGradient()->SetEndColor(16384);
    C->GetGradient()->SetVisible(true);
    C->GetBackWall()->SetColor(clGreen);
    C->GetBottomAxis()->SetMinimumOffset(26);
    C->GetBottomAxis()->SetMaximumOffset(26);
    C->GetBottomAxis()->GetAxisTitle()->SetCaption("Players");
    C->GetLeftAxis()->SetAutomaticMinimum(false);
    C->GetLeftAxis()->SetMaximumOffset(37);
    C->GetLeftAxis()->GetAxisTitle()->SetCaption("Points");
    C->GetRightAxis()->SetVisible(false);
    C->GetTopAxis()->SetVisible(false);
    TView3DOptions* V = C->View3DOptions();
    V->SetElevation(336);
    V->SetRotation(335);
    V->SetPerspective(1);
    V->SetZoom(94);
    V->SetOrthogonal(true);
    auto* S = new TBarSeries(C.get());
    C->AddSeries(S);
    S->SetColorEachPoint(true);
    S->GetMarks()->SetStyle(smsValue);
    S->SetBarStyle(bsRectGradient);
    S->GetGradient()->SetEndColor(6519581);
    S->GetGradient()->SetVisible(true);
    const char* Nicks[] = {"AAA", "BOB", "CAT", "DAN", "EVE", "FOX", "YOU"};
    const double Points[] = {120, 340, 560, 780, 990, 1500, 640};
    for (Integer I = 0; I < 7; ++I)
        S->AddBar(Points[I], Nicks[I], clDefault);
    return C;
}

std::unique_ptr<TChart> ManyBars(Integer N, bool Is3D) {
    auto C = std::make_unique<TChart>(nullptr);
    C->SetView3D(Is3D);
    C->GetLegend()->SetVisible(false);
    auto* S = new TBarSeries(C.get());
    C->AddSeries(S);
    S->GetMarks()->SetVisible(false);
    for (Integer I = 0; I < N; ++I)
        S->AddBar((I * 7919) % 1000, "", clDefault);
    return C;
}

void Repaint(benchmark::State& State, TChart* C, Integer W, Integer H) {
    TBitmap Bmp;
    WindowSurface(Bmp, W, H);
    TPanel Host(nullptr);
    PlaceOnHost(Host, *C, W, H);
    for (auto _ : State)
        RepaintInto(*C, Bmp);
    // The chart belongs to the caller: off the host before the host goes.
    C->SetParent(nullptr);
}

void BM_RecordsChart(benchmark::State& State) {
    auto C = RecordsChart();
    Repaint(State, C.get(), 371, 365);
}
BENCHMARK(BM_RecordsChart)->Unit(benchmark::kMillisecond);

// The same chart with its bar series switched off: the share of the bars is the difference.
void BM_RecordsChartWithoutBars(benchmark::State& State) {
    auto C = RecordsChart();
    C->GetSeries(0)->SetActive(false);
    Repaint(State, C.get(), 371, 365);
}
BENCHMARK(BM_RecordsChartWithoutBars)->Unit(benchmark::kMillisecond);

// A new chart's default look (3D), and flat.
void BM_TenThousandBars(benchmark::State& State) {
    auto C = ManyBars(10000, true);
    Repaint(State, C.get(), 1000, 700);
}
BENCHMARK(BM_TenThousandBars)->Unit(benchmark::kMillisecond);

void BM_TenThousandBars2D(benchmark::State& State) {
    auto C = ManyBars(10000, false);
    Repaint(State, C.get(), 1000, 700);
}
BENCHMARK(BM_TenThousandBars2D)->Unit(benchmark::kMillisecond);

// The chart without its series: what the bars add.
void BM_EmptyChart(benchmark::State& State) {
    auto C = ManyBars(0, true);
    Repaint(State, C.get(), 1000, 700);
}
BENCHMARK(BM_EmptyChart)->Unit(benchmark::kMillisecond);

// The same count of outlined rectangles straight through QPainter, gradient-filled like the
// records or solid like a new series.
void RawBars(benchmark::State& State, Integer N, Integer W, Integer H, bool Gradient) {
    QImage Image(W, H, QImage::Format_RGB32);
    for (auto _ : State) {
        QPainter P(&Image);
        P.fillRect(0, 0, W, H, Qt::white);
        const double Step = double(W - 40) / N;
        for (Integer I = 0; I < N; ++I) {
            const int X = 20 + int(I * Step), Top = 40 + (I * 7919) % (H - 80);
            const QRect R(X, Top, std::max(1, int(Step * 0.7)), H - 40 - Top);
            if (Gradient) {
                QLinearGradient G(R.topLeft(), R.bottomLeft());
                G.setColorAt(0, QColor(0, 0, 200));
                G.setColorAt(1, Qt::white);
                P.fillRect(R, G);
            } else {
                P.fillRect(R, QColor(0, 0, 200));
            }
            P.setPen(Qt::black);
            P.drawRect(R);
        }
    }
}

void BM_RawQPainter7Bars(benchmark::State& State) {
    RawBars(State, 7, 371, 365, true);
}
BENCHMARK(BM_RawQPainter7Bars)->Unit(benchmark::kMillisecond);

void BM_RawQPainter10000Bars(benchmark::State& State) {
    RawBars(State, 10000, 1000, 700, false);
}
BENCHMARK(BM_RawQPainter10000Bars)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunChartBenchmarks(argc, argv); }
