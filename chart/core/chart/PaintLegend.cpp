// One series' legend symbol drawn outside the chart's own drawing pass.
#include "chart/core/chart/PaintLegend.h"

#include <memory>
#include <typeinfo>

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

    // A canvas that rotates freely, or of another kind, draws elsewhere than on a class-library
    // canvas: the chart is lent a plain 3D canvas for the while. A plain one keeps drawing,
    // with its buffer bitmap set aside.
    TCanvas3D* SetAside = nullptr;
    std::unique_ptr<TZelCanvas3D> Lent;
    TCanvas3D* Own = Chart->Canvas();
    if (Own == nullptr) {
        if (Temp) Series->SetParentChart(nullptr);
        return;
    }
    if (Own->GetSupportsFullRotation() || typeid(*Own) != typeid(TZelCanvas3D)) {
        Lent = std::make_unique<TZelCanvas3D>();
        SetAside = Chart->ExchangeCanvas(Lent.get());
    }
    TCanvas3D* C = Chart->Canvas();
    auto* Buffered = dynamic_cast<TZelCanvas3D*>(C);
    TBitmap* Buffer = Buffered != nullptr ? Buffered->GetBitmap() : nullptr;
    if (Buffered != nullptr) Buffered->SetBitmap(nullptr);
    TCanvas* OldTarget = C->TargetCanvas;
    C->SetCanvas(Canvas);
    // The target, the buffer, the chart and the canvas are given back whatever happens.
    auto Restore = [&] {
        C->SetCanvas(OldTarget);
        if (Buffered != nullptr) Buffered->SetBitmap(Buffer);
        if (Temp) Series->SetParentChart(nullptr);
        if (Lent) Chart->ExchangeCanvas(SetAside);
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
