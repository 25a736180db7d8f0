// The water-fall series: the surface in water-fall mode.
#include "chart/series/grid/WaterFallSeries.h"
#include "chart/texts/Zelconst.h"

TWaterFallSeries::TWaterFallSeries(TComponent* AOwner) : TSurfaceSeries(AOwner) {
    // Set after the base constructor has run, so the series starts as a water-fall.
    FWaterFall = true;
}

void TWaterFallSeries::Assign(TPersistent* Source) {
    TSurfaceSeries::Assign(Source);
    // Set again after the surface copy, which may bring over a flag that is off.
    FWaterFall = true;
}

void TWaterFallSeries::GalleryChanged3D(bool Is3D) {
    TSurfaceSeries::GalleryChanged3D(Is3D);
    // The gallery's 3D choice also sets the view of the chart that owns the series, when there is
    // one.
    if (FParentChart != nullptr) FParentChart->SetView3D(Is3D);
}

void TWaterFallSeries::CreateSubGallery(const TAddSubGallery& AddSubChart) {
    TSurfaceSeries::CreateSubGallery(AddSubChart);
    AddSubChart(ZelMsg_NoLines);
}

void TWaterFallSeries::SetSubGallery(TChartSeries* ASeries, Integer Index) {
    auto* S = dynamic_cast<TWaterFallSeries*>(ASeries);
    // Index 6 hides a water-fall's water lines; any other index, or a series of another class,
    // goes to the surface handling.
    if (S != nullptr && Index == 6)
        S->GetWaterLines()->SetVisible(false);
    else
        TSurfaceSeries::SetSubGallery(ASeries, Index);
}

void TWaterFallSeries::Publish(TPublisher<TWaterFallSeries>& P) {
    using T = TWaterFallSeries;
    P.Property("WaterFall", &T::GetWaterFall, &T::SetWaterFall).Default(true);
    P.Property("WaterLines", &T::GetWaterLines, &T::SetWaterLines);
}
