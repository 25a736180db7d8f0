// Speed of what surrounds a series, against raw QPainter in the same run where there is a peer
// (counter "ratio": the chart canvas's time over the peer's, in thread CPU time):
// - 40 dotted one-pixel grid lines across 1000 pixels through the chart canvas, against
//   QPainter drawing them with a dotted pen (goal: at most 1.2);
// - a solid one-pixel line of 1,000 segments through the chart canvas, against QPainter's one
//   polyline (goal: at most 1.2);
// - the whole repaint of a fast line chart of 10^4 points (1000x700, default axes and grid),
//   for comparing builds run one after the other (/1; /0 the same with the legend's shadow off).
// With ZEL_BENCH_PNG set to a folder, each chart and canvas benchmark writes its picture there
// once (<name>.png), so that builds can be compared picture by picture.
#include "chart/canvas/canvas/ChartPen.h"
#include "chart/series/line/FastLineSeries.h"
#include "platform/graphics/private/BitmapQt.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <memory>
#include <string>
#include <vector>
#include "bench/ChartBenchMain.h"

namespace {

constexpr int W = 1000, H = 700;

void SavePicture(TBitmap& Bmp, const char* Name) {
    const char* Dir = std::getenv("ZEL_BENCH_PNG");
    if (Dir == nullptr || *Dir == 0) return;
    BitmapToQImage(&Bmp).save(QString::fromStdString(std::string(Dir) + "/" + Name + ".png"), "PNG");
}

// Runs Paint over a cleared image of the chart's size and reports the chart's time over this.
template <class F> void TimeRaw(benchmark::State& State, const std::string& Which, F Paint) {
    QImage Image(W, H, QImage::Format_RGB32);
    const double T = TimeRepaints(State, [&] {
        Image.fill(Qt::white);
        QPainter P(&Image);
        Paint(P);
        P.end();
        benchmark::DoNotOptimize(Image.constBits());
    });
    ReportRatio(State, Which, T);
}

double Wave(int I) {
    return 1000 * std::sin(I * 1e-5) + 150 * std::sin(I * 3e-4) + ((I * 7919LL) % 101 - 50);
}

// A 2D chart of W x H on a host panel, repainted whole into a bitmap as a window does.
struct THostedChart {
    TPanel Host{nullptr};
    TChart Chart{nullptr};
    TBitmap Bmp;
    THostedChart() {
        PlaceOnHost(Host, Chart, W, H);
        Chart.SetView3D(false);
        WindowSurface(Bmp, W, H);
    }
    void Repaint() { RepaintInto(Chart, Bmp); }
};

// ---- Lines through the chart canvas --------------------------------------------------------

// The chart canvas drawing straight on a bitmap of W x H, as the chart draws its parts.
struct TCanvasScene {
    TChart Chart{nullptr};
    TBitmap Bmp;
    TChartPen Pen{TNotifyEvent()};
    TZelCanvas3D* C = nullptr;
    TCanvasScene() {
        Bmp.SetSize(W, H);
        C = static_cast<TZelCanvas3D*>(Chart.Canvas());
        C->SetUseBuffer(false);
        C->InitWindow(Bmp.GetCanvas(), nullptr, clWhite, false, TRect{0, 0, W, H});
        C->ResetState();
    }
    void Clear() {
        C->Brush->SetStyle(bsSolid);
        C->Brush->SetColor(clWhite);
        C->Pen->SetStyle(psClear);
        C->Rectangle(0, 0, W + 1, H + 1);
    }
};

// The rows of 40 grid lines spread over the height.
int GridRow(int I) { return 10 + I * (H - 20) / 40; }

void BM_DottedGrid(benchmark::State& State) {
    TCanvasScene S;
    S.Pen.SetStyle(psDot);
    S.Pen.SetColor(clGray);
    const auto Draw = [&] {
        S.Clear();
        S.C->AssignVisiblePen(&S.Pen);
        for (int I = 0; I < 40; ++I) S.C->Line(0, GridRow(I), W, GridRow(I));
        benchmark::DoNotOptimize(S.Bmp.GetCanvas()->GetPixel(W / 2, GridRow(0)));
    };
    Draw();
    SavePicture(S.Bmp, "dotted-grid");
    RowTimes()["dotted"] = TimeRepaints(State, Draw);
}
BENCHMARK(BM_DottedGrid)->Unit(benchmark::kMicrosecond);

void Qt_DottedGrid(benchmark::State& State) {
    TimeRaw(State, "dotted", [&](QPainter& P) {
        QPen Pen(QColor(128, 128, 128), 1, Qt::DotLine);
        P.setPen(Pen);
        for (int I = 0; I < 40; ++I) P.drawLine(0, GridRow(I), W - 1, GridRow(I));
    });
}
BENCHMARK(Qt_DottedGrid)->Unit(benchmark::kMicrosecond);

// 1,001 points across the width going up and down steeply and gently, both ways.
std::vector<TPoint> ZigZag() {
    std::vector<TPoint> P(1001);
    for (int I = 0; I <= 1000; ++I)
        P[I] = TPoint{I * (W - 1) / 1000, H / 2 + int(std::lround(300 * std::sin(I * 0.07) *
                                                                 std::cos(I * 0.011)))};
    return P;
}

void BM_SolidPolyline(benchmark::State& State) {
    TCanvasScene S;
    const std::vector<TPoint> P = ZigZag();
    const auto Draw = [&] {
        S.Clear();
        S.C->Pen->SetStyle(psSolid);
        S.C->Pen->SetWidth(1);
        S.C->Pen->SetColor(clBlue);
        S.C->Polyline(P.data(), Integer(P.size()) - 1);
        benchmark::DoNotOptimize(S.Bmp.GetCanvas()->GetPixel(W / 2, H / 2));
    };
    Draw();
    SavePicture(S.Bmp, "solid-polyline");
    RowTimes()["polyline"] = TimeRepaints(State, Draw);
}
BENCHMARK(BM_SolidPolyline)->Unit(benchmark::kMicrosecond);

void Qt_SolidPolyline(benchmark::State& State) {
    std::vector<QPoint> Q;
    for (const TPoint& T : ZigZag()) Q.emplace_back(T.X, T.Y);
    TimeRaw(State, "polyline", [&](QPainter& P) {
        P.setPen(QPen(Qt::blue, 1));
        P.drawPolyline(Q.data(), int(Q.size()));
    });
}
BENCHMARK(Qt_SolidPolyline)->Unit(benchmark::kMicrosecond);

// ---- A small fast line chart, whole ------------------------------------------------------

// Argument 0 hides the legend's shadow, to tell its share from the rest of the repaint.
void BM_FastLineChart10000(benchmark::State& State) {
    THostedChart C;
    if (State.range(0) == 0) C.Chart.GetLegend()->GetShadow()->SetVisible(false);
    auto* S = new TFastLineSeries(&C.Chart);
    S->SetParentChart(&C.Chart);
    std::vector<TChartValue> X(10000), Y(10000);
    for (int I = 0; I < 10000; ++I) X[I] = I, Y[I] = Wave(I * 100);
    S->AddArray(X, Y);
    C.Repaint();
    if (State.range(0) != 0) SavePicture(C.Bmp, "fast-line-chart");
    TimeRepaints(State, [&] { C.Repaint(); });
}
BENCHMARK(BM_FastLineChart10000)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunChartBenchmarks(argc, argv); }
