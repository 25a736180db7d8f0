#pragma once
// The iso-surface: a surface whose cells are cut into the colour bands of the palette, each
// region between two consecutive palette values filled with the upper value's colour, with
// optional level lines between the bands (BandPen). In 3D the bands follow the heights, or
// lie flat at YPosition; in 2D the series is a filled contour map of X across and Z up.
#include "chart/series/grid/SurfaceSeries.h"

#include <vector>

class TIsoSurfaceSeries : public TSurfaceSeries {
    ZEL_CLASS(TIsoSurfaceSeries, TSurfaceSeries)
public:
    explicit TIsoSurfaceSeries(TComponent* AOwner);
    ~TIsoSurfaceSeries() override;
    void Assign(TPersistent* Source) override;
    String GetEditorClass() const { return "TIsoSurfaceEditor"; }

    // ---- Drawing
    void DrawAllValues() override;
    void DrawCell(Integer X, Integer Z) override;
    // In 2D the vertical positions are those of the Z values.
    void PrepareCalcPos() override;

    // ---- Statistics: in a flat map (or without a chart) the vertical axis spans Z.
    TChartValue MaxYValue() override;
    TChartValue MinYValue() override;

    // ---- Settings
    TChartPen* GetBandPen() const { return FBandPen; }
    void SetBandPen(TChartPen* Value);
    bool GetUseYPosition() const { return FUseYPosition; }
    void SetUseYPosition(bool Value) { SetBooleanProperty(FUseYPosition, Value); }
    Double GetYPosition() const { return FYPosition; }
    void SetYPosition(Double Value) { SetDoubleProperty(FYPosition, Value); }

    // ---- Gallery
    void PrepareForGallery(bool IsEnabled) override;

    static void Publish(TPublisher<TIsoSurfaceSeries>& P);

private:
    friend class TIsoSurfaceTarget;
    // The chart shows 2D: a flat map.
    bool IsFlat() const;
    // The canvas brush for a band's colour.
    void SetBandBrush(TColor Color);
    // Selects the device's colour brush again after the canvas brush changed.
    void RenewFastBrush();

    TChartPen* FBandPen = nullptr;
    bool FUseYPosition = false;
    Double FYPosition = 0;

    // Set at the start of each drawing.
    bool FHasImage = false;
    bool FBlendCells = false;
    bool FFlat = false;
    Integer FYPositionPixel = 0;
    // The 2D points of one band polygon, reused for every polygon of a drawing.
    std::vector<TPoint> FPoints2D;
};
