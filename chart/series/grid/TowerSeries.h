#pragma once
// The tower series: a grid series drawn as one solid per grid cell, standing on the cell's
// X and Z position and rising from a base level (the smallest Y value, or Origin) to the
// point's Y value, coloured by value. The solids are drawn from the back of the view to the
// front so that nearer towers cover farther ones; a click finds the tower whose lid or front
// face lies under the mouse, nearest first.
#include "chart/series/grid/GridSeries.h"

#include <vector>

class TZelBlend;

ZEL_ENUM(TTowerStyle, tsCube, tsRectangle, tsCover, tsCylinder, tsArrow, tsCone, tsPyramid,
         tsSlantCube, tsVisual)

class TTowerSeries : public TCustom3DGridSeries {
    ZEL_CLASS(TTowerSeries, TCustom3DGridSeries)
public:
    explicit TTowerSeries(TComponent* AOwner);
    ~TTowerSeries() override;
    void Assign(TPersistent* Source) override;
    String GetEditorClass() const override { return "TTowerSeriesEditor"; }

    // ---- Geometry
    // The screen rectangle of the tower of point ValueIndex (top above bottom), with Top the
    // pixel of the value level, Bottom that of the base level (not ordered), and Z0, Z1 the
    // depth positions of the tower's front and back. HalfWidth and HalfDepth must be set.
    TRect CalcCell(Integer ValueIndex, Integer& Top, Integer& Bottom, Integer& Z0, Integer& Z1);
    // HalfWidth and HalfDepth from PercentWidth and PercentDepth.
    void CalcHalfSizes();

    // ---- Drawing and clicks
    void DrawAllValues() override;
    void DrawMark(Integer ValueIndex, const String& Text, TSeriesMarkPosition* Position) override;
    // The point whose tower lid (or front face, except for covers) lies under the pixel,
    // trying the towers front to back; -1 for none.
    Integer Clicked(Integer X, Integer Y) override;
    using TCustom3DGridSeries::Clicked;

    // ---- Value ranges: a tower spans half a unit on each side of its X and Z value
    TChartValue MaxXValue() override;
    TChartValue MinXValue() override;
    TChartValue MaxZValue() override;
    TChartValue MinZValue() override;

    // ---- Settings
    bool GetDark3D() const { return FDark3D; }
    void SetDark3D(bool Value) { SetBooleanProperty(FDark3D, Value); }
    Double GetOrigin() const { return FOrigin; }
    void SetOrigin(Double Value) { SetDoubleProperty(FOrigin, Value); }
    Integer GetPercentDepth() const { return FPercentDepth; }
    void SetPercDepth(Integer Value) { SetIntegerProperty(FPercentDepth, Value); }
    Integer GetPercentWidth() const { return FPercentWidth; }
    void SetPercWidth(Integer Value) { SetIntegerProperty(FPercentWidth, Value); }
    TTowerStyle GetTowerStyle() const { return FTowerStyle; }
    void SetTowerStyle(TTowerStyle Value);
    TZelTransparency GetTransparency() const { return FTransparency; }
    void SetTransparency(TZelTransparency Value);
    bool GetUseOrigin() const { return FUseOrigin; }
    void SetUseOrigin(bool Value) { SetBooleanProperty(FUseOrigin, Value); }

    // Half a tower's width in X units and half its depth in Z units.
    Double HalfWidth = 0.5;
    Double HalfDepth = 0.5;

    // ---- Gallery
    void PrepareForGallery(bool IsEnabled) override;
    void CreateSubGallery(const TAddSubGallery& AddSubChart) override;
    void SetSubGallery(TChartSeries* ASeries, Integer Index) override;

    static void Publish(TPublisher<TTowerSeries>& P);

protected:
    bool FDark3D = true;
    Double FOrigin = 0;
    Integer FPercentDepth = 100;
    Integer FPercentWidth = 100;
    TTowerStyle FTowerStyle = tsCube;
    TZelTransparency FTransparency = 0;
    bool FUseOrigin = false;

private:
    // The grid positions (column, row) in the order the towers are drawn, back to front in
    // the current view, whether or not a cell holds a point. Told one by one, not listed: a
    // grid may have millions of cells and few points.
    struct TTowerOrder {
        Integer N = 0, M = 0;
        bool Forward = true, Back = true;
        Int64 Count() const { return Int64(N) * M; }
        // The position of the K-th tower drawn, from 0.
        TPoint At(Int64 K) const {
            const Integer I = static_cast<Integer>(K / M), J = static_cast<Integer>(K % M);
            return TPoint{Forward ? I + 1 : N - I, Back ? J + 1 : M - J};
        }
    };
    TTowerOrder TowerOrder();
    // Rebuilds the grid index when points were added since it was made.
    void CheckGridIndex();
    // The base level in Y units: Origin, or the smallest Y value that is a number.
    Double BaseValue();
    // The screen bounds of one tower, for blending it on its own.
    TRect TowerBounds(const TRect& R, Integer Top, Integer Z0, Integer Z1);
    void DrawTower(Integer X, Integer Z);
    void DrawSolid(Integer ValueIndex, TColor Color, const TRect& R, Integer Top, Integer Bottom,
                   Integer Z0, Integer Z1);

    // The base level, found once for all towers of one drawing or click test.
    struct TFixedBase {
        explicit TFixedBase(TTowerSeries* S) : Series(S) {
            S->FBase = S->BaseValue();
            S->FBaseFixed = true;
        }
        ~TFixedBase() { Series->FBaseFixed = false; }
        TFixedBase(const TFixedBase&) = delete;
        TFixedBase& operator=(const TFixedBase&) = delete;
        TTowerSeries* Series;
    };
    Double FBase = 0;
    bool FBaseFixed = false;
    bool FFilled = true;
    TZelBlend* FBlend = nullptr;
};
