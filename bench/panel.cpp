// Speed of the chart panel's paint against raw QPainter doing the same work in the same run:
// - the copy of a 1000 x 700 buffer bitmap to the window (BitBlt; goal: at most 1.5 times
//   the painter's drawImage),
// - a 300 x 200 constant-alpha blend (AlphaBlend; goal: at most 2 times the painter's
//   drawImage with opacity),
// - one whole paint of every chart panel of the game's windows at its layout size, with its
//   background (goal for the board chart Chart2 of Form1: under 2 ms), against the painter
//   filling the same size with a radial gradient, stretching the same back picture over it
//   and copying the result to a window-sized image.
// Compare the DC_* / Qt_* rows of each kind; the ratio of their mean thread CPU times (the
// machine may be shared) is reported as "ratio" on the Qt row.
#include "chart/core/Chart.h"
#include "game/Program.h"
#include "game/Unit1.h"
#include "platform/classes/Units.h"
#include "platform/forms/Forms.h"
#include "platform/gdi/private/GdiQt.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Jpeg.h"

#include <QApplication>
#include <QPainter>
#include <QRadialGradient>
#include <benchmark/benchmark.h>
#include "bench/ThreadTime.h"
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// Mean time per iteration of the DC row, keyed by kind, for the ratio shown on the Qt row.
std::map<std::string, double>& DCTimes() {
    static std::map<std::string, double> T;
    return T;
}

void Ratio(benchmark::State& State, const std::string& Kind, double QtTime) {
    auto It = DCTimes().find(Kind);
    if (It != DCTimes().end() && QtTime > 0) State.counters["ratio"] = It->second / QtTime;
}

// A buffer bitmap like the panel's, filled with a pattern.
std::unique_ptr<TBitmap> Buffer(Integer W, Integer H, TPixelFormat Format) {
    auto B = std::make_unique<TBitmap>();
    B->SetPixelFormat(Format);
    B->SetSize(W, H);
    for (Integer Y = 0; Y < H; Y += 7)
        for (Integer X = 0; X < W; X += 5)
            B->GetCanvas()->SetPixel(X, Y, TColor((X * 7 + Y * 13) & 0xFFFFFF));
    return B;
}

// ---- The buffer copy --------------------------------------------------------------------------

void DC_BufferCopy(benchmark::State& State) {
    auto Src = Buffer(1000, 700, pfDevice);
    QImage Window(1000, 700, QImage::Format_RGB32);
    HDC DC = CreateImageDC(&Window);
    HDC S = Src->GetCanvas()->GetHandle();
    DCTimes()["copy"] = TimeLoop(State, [&] {
        BitBlt(DC, 0, 0, 1000, 700, S, 0, 0, SRCCOPY);
        DCFlush(DC);
        benchmark::DoNotOptimize(Window.constBits());
    });
    DeleteDC(DC);
}

void Qt_BufferCopy(benchmark::State& State) {
    auto Src = Buffer(1000, 700, pfDevice);
    const QImage Image = *DCImage(Src->GetCanvas()->GetHandle());
    QImage Window(1000, 700, QImage::Format_RGB32);
    const double T = TimeLoop(State, [&] {
        QPainter P(&Window);
        P.setCompositionMode(QPainter::CompositionMode_Source);
        P.drawImage(0, 0, Image);
        P.end();
        benchmark::DoNotOptimize(Window.constBits());
    });
    Ratio(State, "copy", T);
}

// ---- A transparent area ------------------------------------------------------------------------

void DC_Blend(benchmark::State& State) {
    auto Back = Buffer(400, 300, pfDevice);
    auto Front = Buffer(300, 200, pf24bit);
    HDC D = Back->GetCanvas()->GetHandle();
    HDC S = Front->GetCanvas()->GetHandle();
    BLENDFUNCTION BF{AC_SRC_OVER, 0, 128, 0};
    DCTimes()["blend"] = TimeLoop(State, [&] {
        AlphaBlend(D, 50, 50, 300, 200, S, 0, 0, 300, 200, BF);
        DCFlush(D);
    });
}

void Qt_Blend(benchmark::State& State) {
    auto Back = Buffer(400, 300, pfDevice);
    auto Front = Buffer(300, 200, pf24bit);
    QImage B = *DCImage(Back->GetCanvas()->GetHandle());
    const QImage F = *DCImage(Front->GetCanvas()->GetHandle());
    const double T = TimeLoop(State, [&] {
        QPainter P(&B);
        P.setOpacity(128 / 255.0);
        P.drawImage(50, 50, F);
        P.end();
        benchmark::DoNotOptimize(B.constBits());
    });
    Ratio(State, "blend", T);
}

// ---- Whole paints of the game's chart panels ---------------------------------------------------

std::vector<TCustomChart*> GameCharts() {
    std::vector<TCustomChart*> Charts;
    for (Integer I = 0; I < Screen->FormCount(); ++I) {
        TCustomForm* F = Screen->Forms(I);
        for (Integer C = 0; C < F->ComponentCount(); ++C)
            if (auto* Chart = dynamic_cast<TCustomChart*>(F->Components(C))) Charts.push_back(Chart);
    }
    return Charts;
}

std::string ChartName(TCustomChart* C) {
    auto* Owner = dynamic_cast<TComponent*>(C->GetOwner());
    return (Owner != nullptr ? Owner->GetName() : String()) + "." + C->GetName();
}

void DC_ChartPaint(benchmark::State& State) {
    TCustomChart* C = GameCharts().at(size_t(State.range(0)));
    State.SetLabel(ChartName(C) + " " + std::to_string(C->GetWidth()) + "x" +
                   std::to_string(C->GetHeight()));
    DCTimes()[ChartName(C)] = TimeLoop(State, [&] {
        C->Canvas()->Invalidate();
        C->Draw();
    });
}

void Qt_ChartPaint(benchmark::State& State) {
    TCustomChart* C = GameCharts().at(size_t(State.range(0)));
    State.SetLabel(ChartName(C));
    const int W = C->GetWidth(), H = C->GetHeight();
    QImage Picture;
    if (C->HasBackImage()) {
        if (auto* J = dynamic_cast<TJPEGImage*>(C->GetBackImage()->GetGraphic()))
            Picture = *DCImage(J->GetBitmap()->GetCanvas()->GetHandle());
    }
    QImage Buffer(W, H, QImage::Format_RGB32), Window(W, H, QImage::Format_RGB32);
    const double T = TimeLoop(State, [&] {
        QPainter P(&Buffer);
        QRadialGradient G(W / 2.0, H / 2.0, std::max(W, H) / 2.0);
        G.setColorAt(0, QColor(0, 128, 0));
        G.setColorAt(1, QColor(0, 64, 0));
        P.fillRect(0, 0, W, H, G);
        if (!Picture.isNull()) P.drawImage(QRect(0, 0, W, H), Picture);
        P.end();
        QPainter Q(&Window);
        Q.setCompositionMode(QPainter::CompositionMode_Source);
        Q.drawImage(0, 0, Buffer);
        Q.end();
        benchmark::DoNotOptimize(Window.constBits());
    });
    Ratio(State, ChartName(C), T);
}

void EachChart(benchmark::internal::Benchmark* B) {
    B->ArgName("chart");
    for (int I = 0; I < 7; ++I)
        B->Arg(I);
    B->Unit(benchmark::kMicrosecond);
}

BENCHMARK(DC_BufferCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(Qt_BufferCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(DC_Blend)->Unit(benchmark::kMicrosecond);
BENCHMARK(Qt_Blend)->Unit(benchmark::kMicrosecond);
BENCHMARK(DC_ChartPaint)->Apply(EachChart);
BENCHMARK(Qt_ChartPaint)->Apply(EachChart);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    QApplication App(argc, argv);
    const auto Dir = std::filesystem::temp_directory_path() / "zel-bench-panel";
    std::filesystem::create_directories(Dir);
    std::filesystem::current_path(Dir);
    RegisterProgramUnits();
    InitializeUnits();
    Application->Initialize();
    CreateGameForms();
    // Every chart on a shown window, so that its paint reaches a window surface.
    for (Integer I = 0; I < Screen->FormCount(); ++I)
        Screen->Forms(I)->Show();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DoneApplication();
    FinalizeUnits();
    return 0;
}
