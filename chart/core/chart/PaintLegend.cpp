// One series' legend symbol drawn outside the chart's own drawing pass.
#include "chart/core/chart/PaintLegend.h"

#include <memory>

void PaintSeriesLegend(TChartSeries* Series, TCanvas* Canvas, const TRect& R) {
    if (Series == nullptr || Canvas == nullptr) return;
    std::unique_ptr<TChart> Temp;
    if (Series->ParentChart() == nullptr) {
        Temp = std::make_unique<TChart>(nullptr);
        Series->SetParentChart(Temp.get());
    }
    auto* Chart = dynamic_cast<TCustomChart*>(Series->ParentChart());
    if (Chart == nullptr) return;
    Canvas->GetBrush()->SetStyle(bsSolid);
    Canvas->GetBrush()->SetColor(Chart->GetLegend()->GetColor());
    Chart->GetLegend()->PrepareSymbolPen();

    // The chart's canvas draws on Canvas for the while: its target and buffer are set aside
    // and given back whatever happens.
    TCanvas3D* C = Chart->Canvas();
    auto* Buffered = dynamic_cast<TZelCanvas3D*>(C);
    TBitmap* Buffer = Buffered != nullptr ? Buffered->GetBitmap() : nullptr;
    if (Buffered != nullptr) Buffered->SetBitmap(nullptr);
    TCanvas* OldTarget = C->TargetCanvas;
    C->SetCanvas(Canvas);
    auto Restore = [&] {
        C->SetCanvas(OldTarget);
        if (Buffered != nullptr) Buffered->SetBitmap(Buffer);
        if (Temp) Series->SetParentChart(nullptr);
    };
    try {
        C->FrontPlaneBegin();
        Series->DrawLegend(-1, R);
        C->FrontPlaneEnd();
    } catch (...) {
        Restore();
        throw;
    }
    Restore();
}
