#pragma once
// The colour grid: a grid series shown as a flat grid of cells, the cell of column X and row
// Z painted in the colour of its Y value. The vertical axis scales on the Z values. A regular
// grid is painted as one picture of one pixel per cell stretched over the grid's rectangle;
// an irregular grid cell by cell. Grid lines, a frame, transparency, a smoothed picture and
// the plane that a 3D chart shows the grid in are options; a bitmap can be loaded as data,
// one point per pixel.
#include "chart/series/grid/GridSeries.h"

#include <memory>

class TBitmap;

class TColorGridSeries : public TCustom3DGridSeries {
    ZEL_CLASS(TColorGridSeries, TCustom3DGridSeries)
public:
    explicit TColorGridSeries(TComponent* AOwner);
    ~TColorGridSeries() override;
    void Assign(TPersistent* Source) override;
    String GetEditorClass() const override { return "TColorGridEditor"; }

    // ---- Value ranges: the cells' edges, not the points' values
    // The lower edge of the cell of Value.
    Double CalcMinValue(Double Value) const;
    // The upper edge of the cell of the largest value.
    Double CalcMaxValue(Double Value) const;
    TChartValue MaxXValue() override;
    TChartValue MinXValue() override;
    TChartValue MaxZValue() override;
    TChartValue MinZValue() override;
    // The vertical axis shows the Z values.
    TChartValue MaxYValue() override { return MaxZValue(); }
    TChartValue MinYValue() override { return MinZValue(); }

    // ---- Geometry
    // The centre of the point's cell in pixels (the vertical position from its Z value).
    Integer CalcXPos(Integer ValueIndex) override;
    Integer CalcYPos(Integer ValueIndex) override;
    // The screen rectangle of the cell at column X and row Z (both from 1). Not re-oriented:
    // with a normal vertical axis Bottom lies above Top. An empty rectangle for a cell the
    // grid does not hold.
    TRect CellBounds(Integer X, Integer Z);
    // The same for the cell at the rounded X and Z values of a point.
    TRect CellBounds(Integer ValueIndex);
    // The point whose cell lies under the pixel, -1 for none.
    Integer Clicked(Integer X, Integer Y) override;
    void DrawMark(Integer ValueIndex, const String& Text, TSeriesMarkPosition* Position) override;

    // ---- Drawing
    void DrawAllValues() override;
    // The cell picture of the last drawing (one pixel per cell), owned by the series.
    TBitmap* GetBitmap() const { return FBitmap.get(); }
    // Loads the grid from a bitmap: one point per pixel, X the pixel column + 1, Z the pixel
    // row + 1 (the top row becomes the lowest Z), the colour as the Y value and the colour.
    void SetBitmap(TBitmap* Source);

    // ---- Settings
    bool GetCenteredPoints() const { return FCenteredPoints; }
    void SetCentered(bool Value) { SetBooleanProperty(FCenteredPoints, Value); }
    TCanvas3DPlane GetDrawPlane3D() const { return FDrawPlane3D; }
    void SetPlane3D(TCanvas3DPlane Value);
    TChartHiddenPen* GetFrame() const { return FFrame.get(); }
    void SetFrame(TChartHiddenPen* Value);
    Integer GetDrawPosition() const { return FDrawPosition; }
    void SetPosition(Integer Value) { SetIntegerProperty(FDrawPosition, Value); }
    bool GetSmoothBitmap() const { return FSmoothBitmap; }
    void SetSmoothBitmap(bool Value) { SetBooleanProperty(FSmoothBitmap, Value); }
    Integer GetXGridEvery() const { return FXGridEvery; }
    void SetXGridEvery(Integer Value) { SetIntegerProperty(FXGridEvery, Value); }
    Integer GetZGridEvery() const { return FZGridEvery; }
    void SetZGridEvery(Integer Value) { SetIntegerProperty(FZGridEvery, Value); }
    TZelTransparency GetTransparency() const { return FTransparency; }
    void SetTransparency(TZelTransparency Value);

    // What the last computation of the largest X and Z value found about an irregular grid:
    // whether its steps are uniform, and the step (-1 when not known).
    bool UniformXSteps = false;
    bool UniformZSteps = false;
    Double XStep = -1;
    Double ZStep = -1;

    // ---- Gallery
    void GalleryChanged3D(bool Is3D) override;
    void PrepareForGallery(bool IsEnabled) override;
    void CreateSubGallery(const TAddSubGallery& AddSubChart) override;
    void SetSubGallery(TChartSeries* ASeries, Integer Index) override;

    static void Publish(TPublisher<TColorGridSeries>& P);

    // The visible columns and rows (Left..Right, Top..Bottom, from 1) and the grid's
    // rectangle in pixels that the last drawing used; its picture was drawn as one stretch
    // when PictureDrawn is set. For the tests and tools that look at a drawing.
    TRect VisibleCells;
    TRect GridRect;
    bool PictureDrawn = false;

    // Sides of the cell picture are at most this many pixels: a larger grid is sampled,
    // every pixel showing one of the cells it covers (no screen shows more).
    static constexpr Integer MaxPictureSide = 4096;

private:
    bool IsRegular() const { return !FIrregularGrid; }
    // The largest X (Z) value, with one step of room for a grid of uniform steps.
    Double LargestX();
    Double LargestZ();
    // The point of the first column (row) of the point list in column (row) K, counted
    // from 0, for either order in which a grid's points may be stored.
    Integer XStride();
    Integer ZStride();
    // The point at (X, Z) when the grid index holds that cell, else -1.
    Integer PointAt(Integer X, Integer Z) const;
    // The plane position in pixels: the middle of an axis, or the series' depth, plus the
    // drawing position.
    Integer PlanePosition();
    // The picture is drawn flat (2D, or the front plane of an orthogonal 3D view).
    bool FlatPicture() const;
    // The rectangle of a plane of a 3D chart: for the X and Y planes one side runs along
    // the depth axis.
    TRect PlaneRect(const TRect& P);
    void CalcVisibleCells(TRect& C);
    TRect CalcGridRect(const TRect& C);
    // False when the picture has no pixels (then nothing else is drawn).
    bool DrawPicture(const TRect& C, const TRect& P);
    // A cell's colour follows from its value alone (no point colours, no colour event).
    bool ColorsByValue() const;
    // Fills the picture standing for Columns x Rows cells; True when a cell without a colour
    // left a white, see-through pixel.
    bool FillPicture(const TRect& C, Int64 Columns, Int64 Rows);
    void PlacePicture(TBitmap* Picture, const TRect& P);
    void DrawCells();
    void DrawGridLines(const TRect& P);
    void DrawFrame(const TRect& P);
    // A regular grid too large for the grid index is drawn from its points: its span of
    // columns and rows, and the value before its first column and row.
    bool IndexHoldsGrid() const;
    Int64 GridColumnCount() const;
    Int64 GridRowCount() const;
    void CalcGridSpan();
    Int64 FGridSpanX = 0, FGridSpanZ = 0;
    Int64 FGridOriginX = 0, FGridOriginZ = 0;
    // The value ranges of the drawing in progress.
    Double FMinX = 0, FMaxX = 0, FMinZ = 0, FMaxZ = 0;

    std::unique_ptr<TBitmap> FBitmap;
    // What the cell picture was filled from. While the values, the colours and the cells
    // shown stay the same, a repaint draws the picture as it is.
    struct TPictureSource {
        Int64 XVersion = 0, YVersion = 0, ZVersion = 0;
        Integer Count = 0;
        TRect Cells{0, 0, 0, 0};
        Int64 Columns = 0, Rows = 0, OriginX = 0, OriginZ = 0;
        Integer Width = 0, Height = 0, XMin = 0, ZMin = 0;
        bool UseColorRange = false, UsePalette = false;
        TColor Start = 0, Mid = 0, End = 0, Series = 0;
        TCustom3DPalette Palette;
        bool operator==(const TPictureSource& O) const;
    };
    TPictureSource PictureSource(const TRect& C, Int64 Columns, Int64 Rows);
    bool FPictureKept = false;
    TPictureSource FKeptPicture;
    bool FCenteredPoints = false;
    TCanvas3DPlane FDrawPlane3D = cpZ;
    std::unique_ptr<TChartHiddenPen> FFrame;
    Integer FDrawPosition = 0;
    bool FSmoothBitmap = false;
    Integer FXGridEvery = 1;
    Integer FZGridEvery = 1;
    TZelTransparency FTransparency = 0;
};
