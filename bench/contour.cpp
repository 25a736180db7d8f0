// One repaint of a 1000x700 chart holding a contour of N x N cells with 20 levels: tracing
// the level lines and drawing them, flat in 2D, with and without filled bands; two sizes
// show how the cost grows with the cells. Tracing alone is measured too. The raw QPainter peer draws the same number of line
// pieces straight into a QImage, for scale.
#include "bench/ChartBenchMain.h"
#include "chart/series/ZelSurfa.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

#include <QImage>
#include <QPainter>
#include <cmath>

namespace {

constexpr Integer W = 1000, H = 700;

Double Height(Integer X, Integer Z) {
    return std::sin(X * 0.05) * std::cos(Z * 0.04) * 10 + X * 0.02;
}

void Fill(TContourSeries* S, Integer N) {
    S->BeginUpdate();
    for (Integer Z = 0; Z <= N; ++Z)
        for (Integer X = 0; X <= N; ++X)
            S->AddXYZ(X, Height(X, Z), Z);
    S->EndUpdate();
    S->SetNumLevels(20);
}

Integer CountPieces(TContourSeries* S) {
    Integer N = 0;
    for (Integer L = 0; L < S->GetLevels()->Count(); ++L)
        for (const TLevelSegment& Seg : S->GetLevels()->Get(L)->Segments())
            N += Seg.Count() - 1;
    return N;
}

// Prepares the levels of S and traces all of them once per benchmark iteration.
std::vector<TContourSeries::TLevelEntry> TraceRepeatedly(benchmark::State& State,
                                                         TContourSeries* S) {
    S->DoBeforeDrawChart();
    std::vector<TContourSeries::TLevelEntry> Entries;
    for (Integer L = 0; L < S->GetLevels()->Count(); ++L) {
        TContourSeries::TLevelEntry E;
        E.Level = S->GetLevels()->Get(L);
        E.Value = E.Level->GetUpToValue();
        Entries.push_back(E);
    }
    for (auto _ : State) {
        for (auto& E : Entries)
            E.Level->ClearSegments();
        S->TraceLevels(Entries);
        benchmark::DoNotOptimize(Entries[0].Level->SegmentCount());
    }
    return Entries;
}

void RunRepaint(benchmark::State& State, bool Filled) {
    const Integer N = static_cast<Integer>(State.range(0));
    TPanel Host(nullptr);
    TChart Chart(nullptr);
    PlaceOnHost(Host, Chart, W, H);
    Chart.SetView3D(false);
    Chart.GetLegend()->SetVisible(false);
    auto* S = new TContourSeries(nullptr);
    Chart.AddSeries(S);
    S->GetMarks()->SetVisible(false);
    Fill(S, N);
    if (Filled) S->GetBrush()->SetStyle(bsSolid);
    TBitmap Bmp;
    WindowSurface(Bmp, W, H);
    for (auto _ : State) {
        RepaintInto(Chart, Bmp);
    }
    State.counters["cells"] = double(N) * N;
    State.counters["pieces"] = CountPieces(S);
}

void BM_ContourRepaint(benchmark::State& State) {
    RunRepaint(State, false);
}
BENCHMARK(BM_ContourRepaint)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// The bands between the levels filled, under the lines.
void BM_ContourFilledRepaint(benchmark::State& State) {
    RunRepaint(State, true);
}
BENCHMARK(BM_ContourFilledRepaint)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// Tracing only: the segment lists of 20 levels over N x N cells.
void BM_ContourTrace(benchmark::State& State) {
    const Integer N = static_cast<Integer>(State.range(0));
    TPanel Host(nullptr);
    TChart Chart(nullptr);
    PlaceOnHost(Host, Chart, W, H);
    Chart.SetView3D(false);
    auto* S = new TContourSeries(nullptr);
    Chart.AddSeries(S);
    Fill(S, N);
    TraceRepeatedly(State, S);
    State.counters["cells"] = double(N) * N;
}
BENCHMARK(BM_ContourTrace)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// Bad input at full size: every cell a saddle on every level (a checkerboard of 0 and 1,
// 21 levels), which yields a multitude of short lines to join.
void BM_ContourTraceSaddles(benchmark::State& State) {
    const Integer N = static_cast<Integer>(State.range(0));
    TPanel Host(nullptr);
    TChart Chart(nullptr);
    PlaceOnHost(Host, Chart, W, H);
    Chart.SetView3D(false);
    auto* S = new TContourSeries(nullptr);
    Chart.AddSeries(S);
    S->BeginUpdate();
    for (Integer Z = 0; Z <= N; ++Z)
        for (Integer X = 0; X <= N; ++X)
            S->AddXYZ(X, (X + Z) % 2, Z);
    S->EndUpdate();
    S->SetNumLevels(21);
    const auto Entries = TraceRepeatedly(State, S);
    State.counters["cells"] = double(N) * N;
    State.counters["lines"] = Entries[3].Level->SegmentCount();
}
BENCHMARK(BM_ContourTraceSaddles)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// The same number of line pieces as the 200 x 200 contour, drawn as polylines over the same
// area, raw.
void BM_RawQPainterLines(benchmark::State& State) {
    const int N = static_cast<int>(State.range(0));
    // About 20 levels, each crossing some 2.5 N cells with two pieces per cell.
    const int PiecesPerLine = 5 * N;
    QImage Img(W, H, QImage::Format_RGB32);
    std::vector<QPoint> Line(static_cast<size_t>(PiecesPerLine) + 1);
    for (auto _ : State) {
        Img.fill(Qt::white);
        QPainter P(&Img);
        for (int L = 0; L < 20; ++L) {
            P.setPen(QPen(QColor::fromRgb((L * 47) % 256, (L * 91) % 256, 128)));
            for (int I = 0; I <= PiecesPerLine; ++I)
                Line[static_cast<size_t>(I)] =
                    QPoint(100 + (I * 800) / PiecesPerLine,
                           100 + L * 25 + int(10 * std::sin(I * 0.05)));
            P.drawPolyline(Line.data(), int(Line.size()));
        }
        P.end();
        benchmark::DoNotOptimize(Img.pixel(W / 2, H / 2));
    }
}
BENCHMARK(BM_RawQPainterLines)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunChartBenchmarks(argc, argv);
}
