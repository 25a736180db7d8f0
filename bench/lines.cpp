// Speed of the line family, each a whole repaint of a 1000 x 700 chart on a host panel copied
// to a 32-bit surface, as a window does:
// - a fast line of 10^6 points reduced to each pixel column's range (DrawAllPoints off,
//   daMinMax): goal under 3 ms and at most 3,000 line segments reaching the canvas (counter
//   "segments");
// - the same fast line drawing every point, against raw QPainter drawing the same polyline
//   into an image of the same size in the same run: goal at most 1.5 times (counter "ratio"
//   on the Qt row);
// - 10^5 points added one by one to a fast line with AutoRepaint off, each drawn at once as a
//   segment: goal under 100 ms in all;
// - a line series of 10^4 points with pointers and a stacked area of 4 x 10^4 points: goal under
//   20 ms each; raw QPainter drawing the same segments, squares and area pieces at the chart's
//   pixels runs next to each (counter "ratio" on the Qt rows).
#include "chart/core/Chart.h"
#include "chart/series/Series.h"
#include "chart/series/line/FastLineSeries.h"
#include "platform/classes/Units.h"
#include "platform/forms/Forms.h"
#include "platform/gdi/private/GdiQt.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/Graphics.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <ctime>
#include <memory>
#include <vector>
#include "bench/ChartBenchMain.h"

namespace {

constexpr int W = 1000, H = 700;
constexpr int Million = 1000000;

double& FastLineAllTime() {
    static double T = 0;
    return T;
}

// Counts the line segments handed to the canvas.
class TCountingCanvas : public TZelCanvas3D {
public:
    using TZelCanvas3D::Polyline;
    int64_t Segments = 0;
    void LineTo(Integer X, Integer Y) override {
        ++Segments;
        TZelCanvas3D::LineTo(X, Y);
    }
    void Polyline(const TPoint* P, Integer High) override {
        Segments += High;
        TZelCanvas3D::Polyline(P, High);
    }
};

double Wave(int I) {
    return 1000 * std::sin(I * 1e-5) + 150 * std::sin(I * 3e-4) + ((I * 7919LL) % 101 - 50);
}

// The chart on a host panel, as in a window, drawn whole and copied to the bitmap.
struct TScene {
    TPanel Host{nullptr};
    std::unique_ptr<TChart> Chart;
    std::unique_ptr<TBitmap> Bitmap;
    TCountingCanvas* Canvas = nullptr;
    TScene() {
        Chart = std::make_unique<TChart>(nullptr);
        PlaceOnHost(Host, *Chart, W, H);
        Chart->SetView3D(false);
        Canvas = new TCountingCanvas();
        Chart->SetInternalCanvas(Canvas);
        Bitmap = std::make_unique<TBitmap>();
        WindowSurface(*Bitmap, W, H);
    }
    void Draw() { RepaintInto(*Chart, *Bitmap); }
};

TFastLineSeries* AddFastLine(TScene& Scene, int Count) {
    auto* S = new TFastLineSeries(Scene.Chart.get());
    S->SetParentChart(Scene.Chart.get());
    std::vector<TChartValue> X(Count), Y(Count);
    for (int I = 0; I < Count; ++I)
        X[I] = I, Y[I] = Wave(I);
    S->AddArray(X, Y);
    return S;
}

void BM_FastLineMinMax(benchmark::State& State) {
    TScene Scene;
    TFastLineSeries* S = AddFastLine(Scene, Million);
    S->SetDrawAllPoints(false);
    S->SetDrawAllPointsStyle(daMinMax);
    Scene.Draw();
    Scene.Canvas->Segments = 0;
    int64_t N = 0;
    for (auto _ : State) {
        Scene.Draw();
        ++N;
    }
    State.counters["segments"] = N > 0 ? double(Scene.Canvas->Segments) / double(N) : 0;
}
BENCHMARK(BM_FastLineMinMax)->Unit(benchmark::kMillisecond);

// The same chart with a two-point line: the repaint's cost besides the points.
void BM_ChartAlone(benchmark::State& State) {
    TScene Scene;
    TFastLineSeries* S = AddFastLine(Scene, 2);
    S->AddXY(Million, 1200), S->AddXY(Million + 1, -1200);
    Scene.Draw();
    for (auto _ : State)
        Scene.Draw();
}
BENCHMARK(BM_ChartAlone)->Unit(benchmark::kMillisecond);

void BM_FastLineAll(benchmark::State& State) {
    TScene Scene;
    AddFastLine(Scene, Million);
    Scene.Draw();
    double Total = 0;
    int64_t N = 0;
    for (auto _ : State) {
        const double T0 = CpuSeconds();
        Scene.Draw();
        Total += CpuSeconds() - T0;
        ++N;
    }
    FastLineAllTime() = N > 0 ? Total / double(N) : 0;
}
BENCHMARK(BM_FastLineAll)->Unit(benchmark::kMillisecond);

// Raw QPainter: the same points, already in pixels, as one polyline over a cleared image.
void Qt_FastLineAll(benchmark::State& State) {
    std::vector<QPoint> Points(Million);
    double Lo = 1e300, Hi = -1e300;
    for (int I = 0; I < Million; ++I)
        Lo = std::min(Lo, Wave(I)), Hi = std::max(Hi, Wave(I));
    for (int I = 0; I < Million; ++I)
        Points[I] = QPoint(40 + int(std::lround(double(I) * (W - 60) / Million)),
                           H - 30 - int(std::lround((Wave(I) - Lo) * (H - 60) / (Hi - Lo))));
    QImage Image(W, H, QImage::Format_RGB32);
    double Total = 0;
    int64_t N = 0;
    for (auto _ : State) {
        const double T0 = CpuSeconds();
        Image.fill(Qt::white);
        QPainter P(&Image);
        P.setPen(QPen(QColor(0x40, 0x60, 0xA0), 1));
        P.drawPolyline(Points.data(), int(Points.size()));
        P.end();
        benchmark::DoNotOptimize(Image.constBits());
        Total += CpuSeconds() - T0;
        ++N;
    }
    const double T = N > 0 ? Total / double(N) : 0;
    if (T > 0 && FastLineAllTime() > 0) State.counters["ratio"] = FastLineAllTime() / T;
}
BENCHMARK(Qt_FastLineAll)->Unit(benchmark::kMillisecond);

void BM_FastLineAddOneByOne(benchmark::State& State) {
    for (auto _ : State) {
        State.PauseTiming();
        TScene Scene;
        auto* S = new TFastLineSeries(Scene.Chart.get());
        S->SetParentChart(Scene.Chart.get());
        Scene.Chart->GetBottomAxis()->SetMinMax(0, 100000);
        Scene.Chart->GetLeftAxis()->SetMinMax(-1300, 1300);
        S->AddXY(0, Wave(0));
        Scene.Draw();
        S->SetAutoRepaint(false);
        State.ResumeTiming();
        for (int I = 1; I < 100000; ++I)
            S->AddXY(I, Wave(I * 10));
    }
}
BENCHMARK(BM_FastLineAddOneByOne)->Unit(benchmark::kMillisecond);

// Thread CPU seconds per repaint of the last run of a benchmark, for the raw-QPainter ratio.
double& LastTime(int Which) {
    static double T[2] = {0, 0};
    return T[Which];
}

QColor ToQColor(TColor C) {
    const auto RGB = static_cast<unsigned>(ColorToRGB(C));
    return QColor(int(RGB & 0xFF), int((RGB >> 8) & 0xFF), int((RGB >> 16) & 0xFF));
}

// Times repaints of the scene in CPU time.
void TimeDraws(benchmark::State& State, TScene& Scene, int Which) {
    Scene.Draw();
    double Total = 0;
    int64_t N = 0;
    for (auto _ : State) {
        const double T0 = CpuSeconds();
        Scene.Draw();
        Total += CpuSeconds() - T0;
        ++N;
    }
    LastTime(Which) = N > 0 ? Total / double(N) : 0;
}

// Runs Paint over a cleared image of the chart's size, timed like TimeDraws, and reports
// the chart's time over this one.
template <class F> void TimeRaw(benchmark::State& State, int Which, F Paint) {
    QImage Image(W, H, QImage::Format_RGB32);
    double Total = 0;
    int64_t N = 0;
    for (auto _ : State) {
        const double T0 = CpuSeconds();
        Image.fill(Qt::white);
        QPainter P(&Image);
        Paint(P);
        P.end();
        benchmark::DoNotOptimize(Image.constBits());
        Total += CpuSeconds() - T0;
        ++N;
    }
    const double T = N > 0 ? Total / double(N) : 0;
    if (T > 0 && LastTime(Which) > 0) State.counters["ratio"] = LastTime(Which) / T;
}

TLineSeries* AddPointerLine(TScene& Scene) {
    auto* S = new TLineSeries(Scene.Chart.get());
    S->SetParentChart(Scene.Chart.get());
    S->GetPointer()->Show();
    for (int I = 0; I < 10000; ++I)
        S->AddXY(I, Wave(I * 100));
    return S;
}

void BM_Line10000Pointers(benchmark::State& State) {
    TScene Scene;
    AddPointerLine(Scene);
    TimeDraws(State, Scene, 0);
}
BENCHMARK(BM_Line10000Pointers)->Unit(benchmark::kMillisecond);

// Raw QPainter: the same points at the chart's pixels, each segment a line, then a framed
// square for each point (the pointers' shape and size in 2D).
void Qt_Line10000Pointers(benchmark::State& State) {
    TScene Scene;
    TLineSeries* S = AddPointerLine(Scene);
    Scene.Draw();
    std::vector<QPoint> P(S->Count());
    for (int I = 0; I < S->Count(); ++I)
        P[I] = QPoint(S->CalcXPos(I), S->CalcYPos(I));
    const int HS = S->GetPointer()->GetHorizSize(), VS = S->GetPointer()->GetVertSize();
    const QColor Line = ToQColor(S->GetSeriesColor());
    TimeRaw(State, 0, [&](QPainter& Pt) {
        for (size_t I = 1; I < P.size(); ++I) {
            Pt.setPen(QPen(Line, 1));
            Pt.drawLine(P[I - 1], P[I]);
            Pt.setPen(QPen(Qt::black, 1));
            Pt.setBrush(Line);
            Pt.drawRect(P[I - 1].x() - HS, P[I - 1].y() - VS, 2 * HS, 2 * VS);
        }
    });
}
BENCHMARK(Qt_Line10000Pointers)->Unit(benchmark::kMillisecond);

std::vector<TAreaSeries*> AddStackedAreas(TScene& Scene) {
    std::vector<TAreaSeries*> Result;
    for (int K = 0; K < 4; ++K) {
        auto* S = new TAreaSeries(Scene.Chart.get());
        S->SetParentChart(Scene.Chart.get());
        for (int I = 0; I < 10000; ++I)
            S->AddXY(I, 1500 + Wave(I * 100 + K * 7));
        S->SetMultiArea(maStacked);
        Result.push_back(S);
    }
    return Result;
}

void BM_StackedArea4x10000(benchmark::State& State) {
    TScene Scene;
    AddStackedAreas(Scene);
    TimeDraws(State, Scene, 1);
}
BENCHMARK(BM_StackedArea4x10000)->Unit(benchmark::kMillisecond);

// Raw QPainter: the same area pieces with the corners the chart computed, each filled in
// its series' colour and framed, then the line across its top.
void Qt_StackedArea4x10000(benchmark::State& State) {
    TScene Scene;
    std::vector<TAreaSeries*> Areas = AddStackedAreas(Scene);
    Scene.Draw();
    struct TArea {
        QColor Color;
        std::vector<QPoint> Top, Origin;
    };
    std::vector<TArea> A;
    for (TAreaSeries* S : Areas) {
        TArea Area{ToQColor(S->GetSeriesColor()), {}, {}};
        for (int I = 0; I < S->Count(); ++I) {
            Area.Top.emplace_back(S->CalcXPos(I), S->CalcYPos(I));
            Area.Origin.emplace_back(S->CalcXPos(I), S->GetOriginPos(I));
        }
        A.push_back(std::move(Area));
    }
    TimeRaw(State, 1, [&](QPainter& Pt) {
        for (const TArea& Area : A) {
            Pt.setBrush(Area.Color);
            for (size_t I = 1; I < Area.Top.size(); ++I) {
                const QPoint Q[4] = {Area.Origin[I - 1], Area.Top[I - 1], Area.Top[I],
                                     Area.Origin[I]};
                Pt.setPen(QPen(Qt::black, 1));
                Pt.drawPolygon(Q, 4);
                Pt.drawLine(Q[1], Q[2]);
            }
        }
    });
}
BENCHMARK(Qt_StackedArea4x10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunChartBenchmarks(argc, argv); }
