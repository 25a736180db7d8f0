// One repaint of a stored 400 x 300 chart holding 64 points of a colour grid (rainbow palette
// of 12 steps, grid lines every second column, legend shown), read from its layout as a window
// reads it. Its X and Z values reach about 1e298, so that its cells span far more than the
// plot. The drawing of so few points must cost what the picture costs, whatever the values'
// range: the same points on an ordinary 8 x 8 grid is the row to compare with (counter
// "ratio" on the stored row: its time over the ordinary row's). "first_ms" is the first
// drawing, which makes the cell picture that later drawings keep.
#include "chart/series/ZelSurfa.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "tests/chart/LayoutText.h"

#include "ChartBenchMain.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

String ReadFile(const char* Path) {
    std::ifstream F(Path, std::ios::binary);
    std::stringstream S;
    S << F.rdbuf();
    return S.str();
}

struct TStoredChart {
    std::unique_ptr<TForm> Form;
    TChart* Chart = nullptr;
    TColorGridSeries* S = nullptr;
    TBitmap Bmp;
    explicit TStoredChart(bool Ordinary) {
        Form = ReadLayoutText(ReadFile(ZEL_GRID_VALUES_LAYOUT));
        Chart = dynamic_cast<TChart*>(Form->FindComponent("Chart1"));
        S = dynamic_cast<TColorGridSeries*>(Chart->GetSeries(0));
        if (Ordinary) {
            // The same points on the cells of an 8 x 8 grid: X and Z run 1..8.
            for (Integer I = 0; I < S->Count(); ++I) {
                S->SetXValue(I, I % 8 + 1);
                S->GetZValues()->Value[I] = I / 8 + 1;
            }
            S->GetZValues()->Modified = true;
        }
        WindowSurface(Bmp, Chart->GetWidth(), Chart->GetHeight());
    }
    void Draw() { RepaintInto(*Chart, Bmp); }
};

void BM_StoredColorGrid(benchmark::State& State) {
    const bool Ordinary = State.range(0) == 0;
    TStoredChart G(Ordinary);
    // The first drawing makes the cell picture, which later drawings keep.
    const double T0 = CpuSeconds();
    G.Draw();
    State.counters["first_ms"] = (CpuSeconds() - T0) * 1000;
    const double T = TimeRepaints(State, [&] { G.Draw(); });
    State.counters["cpu_ms"] = T * 1000;
    State.counters["picture_px"] =
        double(G.S->GetBitmap()->GetWidth()) * G.S->GetBitmap()->GetHeight();
    if (Ordinary) {
        RowTimes()["ordinary"] = T;
    } else {
        auto It = RowTimes().find("ordinary");
        if (It != RowTimes().end() && It->second > 0) State.counters["ratio"] = T / It->second;
    }
}
// Arg 0: the same points on an ordinary 8 x 8 grid; arg 1: the values as stored.
BENCHMARK(BM_StoredColorGrid)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunChartBenchmarks(argc, argv);
}
