#pragma once
// The surface: a grid series drawn cell by cell as quadrilaterals in the chart's 3D space,
// back to front (in grid order, or sorted by depth in front and back views), solid, as a
// wire frame or as dots, coloured by height, optionally transparent; and the click test on
// its cells.
#include "chart/series/grid/GridSeries.h"

class TZelBlend;

class TSurfaceSeries : public TCustom3DGridSeries {
    ZEL_CLASS(TSurfaceSeries, TCustom3DGridSeries)
public:
    explicit TSurfaceSeries(TComponent* AOwner);
    ~TSurfaceSeries() override;
    void Assign(TPersistent* Source) override;
    String GetEditorClass() const { return "TSurfaceSeriesEditor"; }

    // The order in which the grid walk visits the cells: X is the outer loop.
    struct TWalk {
        Integer XStart = 0, XEnd = 0, XStep = 0;
        Integer ZStart = 0, ZEnd = 0, ZStep = 0;
    };

    // ---- Drawing
    void DrawAllValues() override;
    void DrawValue(Integer ValueIndex) override;
    virtual void DrawCell(Integer X, Integer Z);
    virtual void PrepareCalcPos();
    // Sets CellStepX, CellStepZ and the walk from the view (back-faced or not, drawing
    // forward or not).
    void CellsOrientation(TWalk& Walk);
    // The grid positions of the cells in the order the grid walk draws them, whether or not
    // the cell has its four corners.
    std::vector<TPoint> WalkOrder();
    // The screen position (X from the horizontal axis, Y from the vertical) of a point.
    void CalcPointPos(Integer ValueIndex, TPoint& P) const;
    // ExistFourGridIndex, and when True the corners' screen positions into CellPoints.
    bool FourGridIndex(Integer X, Integer Z);
    // CellPoints 0 and 1 at depth Z0 and 2 and 3 at Z1, projected to the screen.
    void PointsTo2D(Integer Z0, Integer Z1, TPoint (&Points)[4]);
    void SetBrushColor(TColor Color);
    // The value index of the first corner of the cell under the screen point, -1 for none.
    Integer Clicked(Integer X, Integer Y) override;

    // ---- Settings
    bool GetDotFrame() const { return FDotFrame; }
    void SetDotFrame(bool Value);
    bool GetWireFrame() const { return FWireFrame; }
    void SetWireFrame(bool Value);
    bool GetFastBrush() const { return FFastBrush; }
    void SetFastBrush(bool Value) { SetBooleanProperty(FFastBrush, Value); }
    bool GetHideCells() const { return FHideCells; }
    void SetHideCells(bool Value) { SetBooleanProperty(FHideCells, Value); }
    bool GetSmoothPalette() const { return FSmoothPalette; }
    void SetSmoothPalette(bool Value) { SetBooleanProperty(FSmoothPalette, Value); }
    Integer GetTransparency() const { return FTransparency; }
    void SetTransparency(Integer Value);
    bool GetWaterFall() const { return FWaterFall; }

    // ---- Gallery
    void PrepareForGallery(bool IsEnabled) override;
    void CreateSubGallery(const TAddSubGallery& AddSubChart) override;
    void SetSubGallery(TChartSeries* ASeries, Integer Index) override;

    static void Publish(TPublisher<TSurfaceSeries>& P);

    // All cells take the series brush (no colour range, no palette, or a picture brush).
    bool SameBrush = false;
    TPoint CellPoints[4];
    bool FastBrushInUse = false;

protected:
    void DrawCellsSorted();
    void DrawCellsWalk();
    void PreparePenBrush();

    bool FDotFrame = false;
    bool FFastBrush = false;
    bool FHideCells = false;
    bool FSmoothPalette = false;
    Integer FTransparency = 0;
    bool FWaterFall = false;
    bool FWireFrame = false;

protected:
    TZelBlend* FBlend = nullptr;
    HDC FFastDC = nullptr;
    // Cached once per drawing: axes and value arrays.
    TChartAxis* FHorizAxis = nullptr;
    TChartAxis* FVertAxis = nullptr;
    const Double* FXs = nullptr;
    const Double* FYs = nullptr;
};
