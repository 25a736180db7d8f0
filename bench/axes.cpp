// Computing and drawing the four axes of a 1000x700 chart with their grids: ranges, the room
// each axis takes, positions, labels, ticks, minor ticks and grid lines, into a bitmap through
// the chart canvas (goal: under 1 ms). The raw QPainter peer draws the same number of lines
// and texts straight into a QImage, for scale.
#include "chart/core/Chart.h"
#include "chart/core/ZelProcs.h"
#include "chart/texts/Zelconst.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

struct AxesChart {
    AxesChart() {
        Chart = std::make_unique<TChart>(nullptr);
        Chart->SetView3D(false);
        Bmp.SetPixelFormat(pf24bit);
        Bmp.SetSize(1000, 700);
        auto* C = static_cast<TZelCanvas3D*>(Chart->Canvas());
        C->SetUseBuffer(false);
        C->InitWindow(Bmp.GetCanvas(), nullptr, clWhite, false, TRect{0, 0, 1000, 700});
        C->ResetState();
        auto* A = new TChartSeries(Chart.get());
        A->SetParentChart(Chart.get());
        for (int I = 0; I < 200; ++I) A->AddXY(I * 0.5, 50 + 40 * std::sin(I / 15.0));
        auto* B = new TChartSeries(Chart.get());
        B->SetParentChart(Chart.get());
        B->SetHorizAxis(aTopAxis);
        B->SetVertAxis(aRightAxis);
        for (int I = 0; I < 50; ++I) B->AddXY(I, 1 + I * I * 10.0);
        Chart->GetRightAxis()->SetLogarithmic(true);
        Axes = {Chart->GetLeftAxis(), Chart->GetBottomAxis(), Chart->GetRightAxis(), Chart->GetTopAxis()};
        for (TChartAxis* X : Axes) {
            X->IsShown = true;
            X->GetGrid()->SetVisible(true);
        }
        Chart->GetLeftAxis()->GetAxisTitle()->SetCaption("Left");
        Chart->GetBottomAxis()->GetAxisTitle()->SetCaption("Bottom");
    }
    void Paint(bool DrawThem = true) {
        const TRect Bounds{10, 10, 990, 690};
        Chart->ChartRect = Bounds;
        Chart->ReCalcWidthHeight();
        for (TChartAxis* X : Axes) {
            X->InternalCalcPositions();
            X->AdjustMaxMin();
        }
        TRect R = Bounds;
        for (TChartAxis* X : Axes) X->CalcRect(R, true);
        Chart->ChartRect = R;
        Chart->ReCalcWidthHeight();
        for (TChartAxis* X : Axes) {
            X->InternalCalcPositions();
            X->AdjustMaxMin();
            TRect F = R;
            X->CalcRect(F, false);
        }
        if (DrawThem)
            for (TChartAxis* X : Axes) X->Draw(false);
    }
    TBitmap Bmp;
    std::unique_ptr<TChart> Chart;
    std::vector<TChartAxis*> Axes;
};

void BM_FourAxes(benchmark::State& State) {
    Zelconst_Initialize();
    ZeCanvas_Initialize();
    {
        AxesChart A;
        Integer Labels = 0, Lines = 0;
        for (auto _ : State) {
            A.Paint();
            benchmark::ClobberMemory();
        }
        for (TChartAxis* X : A.Axes) {
            Labels += X->GetItems()->Count();
            Lines += static_cast<Integer>(X->TickPositions.size());
        }
        State.counters["labels"] = Labels;
        State.counters["ticks"] = Lines;
    }
    ZeCanvas_Finalize();
    Zelconst_Finalize();
}
BENCHMARK(BM_FourAxes)->Unit(benchmark::kMicrosecond);

// Only the computing part: ranges, increments, label sizes, the room and the positions.
void BM_FourAxesLayoutOnly(benchmark::State& State) {
    Zelconst_Initialize();
    ZeCanvas_Initialize();
    {
        AxesChart A;
        for (auto _ : State) {
            A.Paint(false);
            benchmark::ClobberMemory();
        }
    }
    ZeCanvas_Finalize();
    Zelconst_Finalize();
}
BENCHMARK(BM_FourAxesLayoutOnly)->Unit(benchmark::kMicrosecond);

// The same amount of drawing with raw QPainter: per label a text, a tick and a grid line,
// plus the four axis lines, for the label counts the chart above makes.
void BM_FourAxesRawQPainter(benchmark::State& State) {
    QImage Img(1000, 700, QImage::Format_RGB888);
    Img.fill(Qt::white);
    const int Labels = int(State.range(0));
    QFont F("Arial");
    F.setPixelSize(11);
    for (auto _ : State) {
        QPainter P(&Img);
        P.setFont(F);
        QPen Grid(QColor(128, 128, 128));
        Grid.setStyle(Qt::DotLine);
        for (int I = 0; I < Labels; ++I) {
            const int V = 60 + (I * 577) % 600;
            P.setPen(Qt::black);
            P.drawText(QRect(5, V - 7, 40, 14), Qt::AlignRight | Qt::AlignVCenter, QString::number(I * 10));
            P.drawLine(46, V, 50, V);
            P.setPen(Grid);
            P.drawLine(51, V, 950, V);
        }
        P.setPen(QPen(Qt::black, 2));
        P.drawLine(50, 50, 50, 650);
        P.drawLine(50, 650, 950, 650);
        P.drawLine(950, 50, 950, 650);
        P.drawLine(50, 50, 950, 50);
        P.end();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FourAxesRawQPainter)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
