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
    // One side-wall quadrilateral: Points 0 and 1 at depth Z0, 2 and 3 at Z1.
    virtual void DrawSidePortion(TPoint (&Points)[4], Integer Z0, Integer Z1);
    virtual void PrepareCalcPos();
    // True when the canvas draws whole surfaces itself (a canvas that rotates freely).
    virtual bool ShouldDrawFast();
    // The points (X - 1, Z) and (X, Z) for such a canvas: pixel X, unrounded pixel Y and
    // depth, and their colours unless all cells share the brush; False when one is missing.
    bool FastCalcPoints(Integer X, Integer Z, TPoint3DFloat& P0, TPoint3DFloat& P1,
                        TColor& Color0, TColor& Color1);
    // True when the side walls have a fill or an outline to draw.
    virtual bool ShouldDrawSides() const;
    // The side walls that face away from the viewer (Back) or towards it.
    void DrawSides(bool Back);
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
    void SetWaterFall(bool Value) { SetBooleanProperty(FWaterFall, Value); }
    // The side walls' fill (clear by default) and outline (hidden by default).
    TChartBrush* GetSideBrush() const { return FSideBrush; }
    void SetSideBrush(TChartBrush* Value) { FSideBrush->Assign(Value); }
    TChartHiddenPen* GetSideLines() const { return FSideLines; }
    void SetSideLines(TChartHiddenPen* Value) { FSideLines->Assign(Value); }
    // The vertical lines under the points in water-fall mode.
    TChartPen* GetWaterLines() const { return FWaterLines; }
    void SetWaterLines(TChartPen* Value) { FWaterLines->Assign(Value); }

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
    void ParentChartChanged() override;
    void DrawWaterFallCell(Integer X, Integer Z);
    void DrawFast();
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
    TChartBrush* FSideBrush = nullptr;
    TChartHiddenPen* FSideLines = nullptr;
    TChartPen* FWaterLines = nullptr;

private:
    void WalkColumns(const TWalk& W, std::vector<Integer>& Columns);
    // Screen positions and depths of all points, computed once per drawing so that the
    // cells, which share their corners, look them up.
    void CachePositions();
    bool PointUsable(Integer ValueIndex) const;
    void PointPos(Integer ValueIndex, TPoint& P) const;
    Integer PointZPos(Integer ValueIndex);
    struct TPointPos {
        TPoint P;
        Integer Z = 0;
        bool Valid = false;
    };
    std::vector<TPointPos> FPos;
    bool FPosCached = false;
    std::vector<Integer> FColumns;

protected:
    TZelBlend* FBlend = nullptr;
    HDC FFastDC = nullptr;
    // Cached once per drawing: axes and value arrays.
    TChartAxis* FHorizAxis = nullptr;
    TChartAxis* FVertAxis = nullptr;
    const Double* FXs = nullptr;
    const Double* FYs = nullptr;
};
