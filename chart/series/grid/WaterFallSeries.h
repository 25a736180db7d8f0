#pragma once
// The water-fall: a surface drawn row by row as curtains, each row's line with the area
// under it down to the bottom of the vertical axis, optionally with vertical water lines.
#include "chart/series/grid/SurfaceSeries.h"

class TWaterFallSeries : public TSurfaceSeries {
    ZEL_CLASS(TWaterFallSeries, TSurfaceSeries)
public:
    explicit TWaterFallSeries(TComponent* AOwner);
    // Assigns as a surface, and stays a water-fall.
    void Assign(TPersistent* Source) override;
    String GetEditorClass() const { return "TWaterFallEditor"; }

    void GalleryChanged3D(bool Is3D) override;
    void CreateSubGallery(const TAddSubGallery& AddSubChart) override;
    void SetSubGallery(TChartSeries* ASeries, Integer Index) override;

    static void Publish(TPublisher<TWaterFallSeries>& P);
};
