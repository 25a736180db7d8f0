// One repaint of a 1000x700 chart holding a tower series of N x N cubes in a rotated 3D
// view, coloured by height; two sizes show how the cost grows with the tower count, and the
// large one without outlines shows what the outlines cost. The raw QPainter peer fills (and
// outlines) the very polygons one repaint of the towers draws (taken from a recording canvas
// once), straight into a QImage, for scale.
#include "bench/ChartBenchMain.h"
#include "chart/series/ZelSurfa.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <vector>

namespace {

constexpr Integer W = 1000, H = 700;

// Remembers the polygons drawn while the towers draw, with their fill colour.
class TPolygonCanvas : public TZelCanvas3D {
public:
    using TZelCanvas3D::Polygon;
    struct Shape {
        std::vector<TPoint> Points;
        TColor Color;
    };
    std::vector<Shape> Shapes;
    bool Recording = false;
    void Polygon(const TPoint* P, Integer High) override {
        if (Recording) Shapes.push_back({std::vector<TPoint>(P, P + High + 1), Brush->GetColor()});
        TZelCanvas3D::Polygon(P, High);
    }
};

void SetUpChart(TChart& Chart, Integer N, bool Pen) {
    Chart.SetBounds(0, 0, W, H);
    Chart.SetView3D(true);
    Chart.SetChart3DPercent(100);
    Chart.GetLegend()->SetVisible(false);
    TView3DOptions* V = Chart.View3DOptions();
    V->SetOrthogonal(false);
    V->SetRotation(335);
    V->SetElevation(340);
    V->SetPerspective(40);
    V->SetZoom(80);
    auto* S = new TTowerSeries(nullptr);
    Chart.AddSeries(S);
    S->GetMarks()->SetVisible(false);
    S->SetPercWidth(80);
    S->SetPercDepth(80);
    S->GetPen()->SetVisible(Pen);
    // The library's own sample heights, as the gallery shows them.
    S->AddSampleValues(N);
}

void BM_TowerCubes(benchmark::State& State) {
    const Integer N = static_cast<Integer>(State.range(0));
    TPanel Host(nullptr);
    TChart Chart(nullptr);
    PlaceOnHost(Host, Chart, W, H);
    SetUpChart(Chart, N, State.range(1) != 0);
    TBitmap Bmp;
    WindowSurface(Bmp, W, H);
    for (auto _ : State) {
        RepaintInto(Chart, Bmp);
    }
    State.counters["towers"] = double(N) * N;
}
// Second argument: 1 outlines the faces, 0 fills them only (the "No Border" style).
BENCHMARK(BM_TowerCubes)
    ->Args({20, 1})
    ->Args({50, 1})
    ->Args({50, 0})
    ->Unit(benchmark::kMillisecond);

// The polygons of the towers of one repaint of the chart above.
std::vector<TPolygonCanvas::Shape> TowerPolygons(Integer N, bool Pen) {
    TPanel Host(nullptr);
    TChart Chart(nullptr);
    PlaceOnHost(Host, Chart, W, H);
    auto* C = new TPolygonCanvas();
    Chart.SetInternalCanvas(C);
    SetUpChart(Chart, N, Pen);
    auto* S = Chart.GetSeries(0);
    S->BeforeDrawValues = [C](TObject*) { C->Recording = true; };
    S->AfterDrawValues = [C](TObject*) { C->Recording = false; };
    TBitmap Bmp;
    WindowSurface(Bmp, W, H);
    Chart.Draw(Bmp.GetCanvas(), TRect{0, 0, W, H});
    return C->Shapes;
}

void BM_RawQPainterTowerPolygons(benchmark::State& State) {
    const Integer N = static_cast<Integer>(State.range(0));
    std::vector<QPolygon> Polygons;
    std::vector<QColor> Colors;
    const bool Pen = State.range(1) != 0;
    for (const auto& S : TowerPolygons(N, Pen)) {
        QPolygon Q;
        for (const TPoint& P : S.Points)
            Q << QPoint(P.X, P.Y);
        Polygons.push_back(Q);
        const TColor C = ColorToRGB(S.Color);
        Colors.push_back(QColor(GetRValue(C), GetGValue(C), GetBValue(C)));
    }
    QImage Img(W, H, QImage::Format_RGB32);
    for (auto _ : State) {
        Img.fill(Qt::white);
        QPainter P(&Img);
        if (Pen)
            P.setPen(QPen(Qt::black));
        else
            P.setPen(Qt::NoPen);
        for (size_t I = 0; I < Polygons.size(); ++I) {
            P.setBrush(Colors[I]);
            P.drawPolygon(Polygons[I]);
        }
        P.end();
        benchmark::DoNotOptimize(Img.pixel(W / 2, H / 2));
    }
    State.counters["polygons"] = double(Polygons.size());
}
BENCHMARK(BM_RawQPainterTowerPolygons)
    ->Args({20, 1})
    ->Args({50, 1})
    ->Args({50, 0})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunChartBenchmarks(argc, argv);
}
