// One repaint of a 1000x700 chart holding a surface of N x N cells in a rotated perspective
// view: solid cells coloured by height, a wire frame and a water-fall; two sizes show how the
// cost grows with the cell count. Two raw QPainter peers, for scale: one fills the same number
// of small coloured quadrilaterals into a QImage, the other replays the very shapes the series
// asked the canvas for (projected, coloured), so that the difference is the chart's own cost.
#include "chart/canvas/ZeCanvas.h"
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
#include <vector>

#include "bench/ChartBenchMain.h"

namespace {

constexpr Integer W = 1000, H = 700;

enum TKind { kSolid, kWire, kWaterFall };

// The shapes the series asks the canvas for, already projected to the screen, with their
// colours: the raw QPainter peer draws exactly these.
struct TShape {
    bool Line;
    int Count;
    QPoint P[4];
    bool Fill, Outline;
    QColor Brush, Pen;
};

class TRecordingCanvas : public TZelCanvas3D {
public:
    bool Active = false;
    std::vector<TShape> Shapes;
    TPoint Pos{0, 0};
    void MoveTo(Integer X, Integer Y) override {
        Pos = TPoint{X, Y};
        TZelCanvas3D::MoveTo(X, Y);
    }
    void LineTo(Integer X, Integer Y) override {
        if (Active) {
            TShape S{true, 2, {QPoint(Pos.X, Pos.Y), QPoint(X, Y)}, false, true, QColor(),
                     Colour(Pen->GetColor())};
            Shapes.push_back(S);
        }
        Pos = TPoint{X, Y};
        TZelCanvas3D::LineTo(X, Y);
    }
    void Polygon(const TPoint* P, Integer High) override {
        if (Active && High <= 3) {
            TShape S{false, int(High + 1), {}, Brush->GetStyle() != bsClear,
                     Pen->GetStyle() != psClear, Colour(Brush->GetColor()), Colour(Pen->GetColor())};
            for (Integer I = 0; I <= High; ++I)
                S.P[I] = QPoint(P[I].X, P[I].Y);
            Shapes.push_back(S);
        }
        TZelCanvas3D::Polygon(P, High);
    }
    static QColor Colour(TColor C) {
        const TColor RGB = ColorToRGB(C);
        return QColor(RGB & 0xFF, (RGB >> 8) & 0xFF, (RGB >> 16) & 0xFF);
    }
};

template <class T> class TRecorded : public T {
public:
    explicit TRecorded(TComponent* AOwner) : T(AOwner) {}
    void DrawAllValues() override {
        if (Rec) Rec->Active = true;
        T::DrawAllValues();
        if (Rec) Rec->Active = false;
    }
    TRecordingCanvas* Rec = nullptr;
};

// A 1000x700 chart with an N x N cell surface in a rotated perspective view.
struct TScene {
    TPanel Host{nullptr};
    TChart Chart{nullptr};
    TBitmap Bmp;
    TRecordingCanvas* Rec = nullptr;
    TScene(TKind Kind, Integer N, bool Record) {
        PlaceOnHost(Host, Chart, W, H);
        if (Record) {
            Rec = new TRecordingCanvas();
            Chart.SetInternalCanvas(Rec);
        }
        Chart.SetView3D(true);
        Chart.SetChart3DPercent(100);
        Chart.GetLegend()->SetVisible(false);
        TView3DOptions* V = Chart.View3DOptions();
        V->SetOrthogonal(false);
        V->SetRotation(335);
        V->SetElevation(340);
        V->SetPerspective(40);
        TSurfaceSeries* S;
        if (Kind == kWaterFall) {
            auto* R = new TRecorded<TWaterFallSeries>(nullptr);
            R->Rec = Rec;
            S = R;
        } else {
            auto* R = new TRecorded<TSurfaceSeries>(nullptr);
            R->Rec = Rec;
            S = R;
        }
        Chart.AddSeries(S);
        S->GetMarks()->SetVisible(false);
        S->BeginUpdate();
        for (Integer Z = 1; Z <= N + 1; ++Z)
            for (Integer X = 1; X <= N + 1; ++X)
                S->AddXYZ(X, std::sin(X * 0.1) * std::cos(Z * 0.07), Z);
        S->EndUpdate();
        S->SetWireFrame(Kind == kWire);
        WindowSurface(Bmp, W, H);
    }
    void Draw() { RepaintInto(Chart, Bmp); }
};

void RunSurface(benchmark::State& State, TKind Kind) {
    const Integer N = static_cast<Integer>(State.range(0));
    TScene Scene(Kind, N, false);
    for (auto _ : State) {
        Scene.Draw();
        benchmark::DoNotOptimize(Scene.Bmp.GetCanvas()->GetPixel(W / 2, H / 2));
    }
    State.counters["cells"] = double(N) * N;
}

// Raw QPainter drawing the very shapes (projected, coloured) that the series drew, with a
// plain one-pixel pen, into a 32-bit image of the chart's size: the floor for the series.
void RunRawSameShapes(benchmark::State& State, TKind Kind) {
    const Integer N = static_cast<Integer>(State.range(0));
    std::vector<TShape> Shapes;
    {
        TScene Scene(Kind, N, true);
        Scene.Draw();
        Shapes = std::move(Scene.Rec->Shapes);
    }
    QImage Img(W, H, QImage::Format_RGB32);
    for (auto _ : State) {
        Img.fill(Qt::white);
        QPainter P(&Img);
        for (const TShape& S : Shapes) {
            P.setPen(S.Outline ? QPen(S.Pen, 1) : QPen(Qt::NoPen));
            if (S.Line) {
                P.drawLine(S.P[0], S.P[1]);
                continue;
            }
            P.setBrush(S.Fill ? QBrush(S.Brush) : QBrush(Qt::NoBrush));
            P.drawPolygon(S.P, S.Count);
        }
        P.end();
        benchmark::DoNotOptimize(Img.pixel(W / 2, H / 2));
    }
    State.counters["shapes"] = double(Shapes.size());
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

void BM_RawSameShapesSolid(benchmark::State& State) {
    RunRawSameShapes(State, kSolid);
}
BENCHMARK(BM_RawSameShapesSolid)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_RawSameShapesWire(benchmark::State& State) {
    RunRawSameShapes(State, kWire);
}
BENCHMARK(BM_RawSameShapesWire)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_RawSameShapesWaterFall(benchmark::State& State) {
    RunRawSameShapes(State, kWaterFall);
}
BENCHMARK(BM_RawSameShapesWaterFall)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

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

int main(int argc, char** argv) { return RunChartBenchmarks(argc, argv); }
