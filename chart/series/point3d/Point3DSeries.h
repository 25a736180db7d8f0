#pragma once
// Scattered points in the chart's 3D space: each point a series pointer at its X, Y and the
// depth of its Z value, consecutive points joined by a line drawn in 3D, with an optional base
// line down to the bottom of the vertical axis. The bubble series adds a radius per point and
// draws every point as a circle of that radius, widening the axes so whole bubbles fit.
#include "chart/core/engine/Pointer.h"
#include "chart/series/grid/Custom3DSeries.h"

class TPoint3DSeries;

using TSeriesClickPointer3DEvent =
    Event<void(TPoint3DSeries* Sender, Integer ValueIndex, Integer X, Integer Y)>;

class TPoint3DSeries : public TCustom3DSeries {
    ZEL_CLASS(TPoint3DSeries, TCustom3DSeries)
public:
    explicit TPoint3DSeries(TComponent* AOwner);
    ~TPoint3DSeries() override;
    void Assign(TPersistent* Source) override;
    String GetEditorClass() const override { return "TPoint3DSeriesEditor"; }

    // ---- Depth of each pointer
    // StartZ, MiddleZ and EndZ of the series for point ValueIndex: the pointer spans at least
    // one pixel on each side of the point's depth.
    virtual void CalcZPositions(Integer ValueIndex);
    // Half the depth axis' pixel size of DepthSize (truncated).
    virtual Integer GetDepthSize(Integer ValueIndex);
    // Whether the gallery offers the pointer shapes.
    virtual bool SubGalleryStyles() const { return true; }

    // ---- Drawing
    void DoBeforeDrawValues() override;
    void DrawValue(Integer ValueIndex) override;
    void DrawMark(Integer ValueIndex, const String& Text, TSeriesMarkPosition* Position) override;
    void DrawLegendShape(Integer ValueIndex, const TRect& Rect) override;
    void CalcHorizMargins(Integer& LeftMargin, Integer& RightMargin) override;
    void CalcVerticalMargins(Integer& TopMargin, Integer& BottomMargin) override;
    TChartValue MaxZValue() override;

    // ---- Mouse
    // Whether the click (X, Y), brought back to the point's depth, lies within the pointer's
    // half sizes of (PointX, PointY).
    bool ClickedPointer(Integer ValueIndex, Integer PointX, Integer PointY, Integer X,
                        Integer Y) override;
    Integer Clicked(Integer X, Integer Y) override;
    // The base click events, then OnClickPointer when the pointer was hit and no handler
    // cancelled the mouse.
    void MouseDown(Integer ValueIndex, bool PointerClicked, TMouseButton Button, TShiftState Shift,
                   Integer X, Integer Y) override;
    bool RaiseClicked() override;

    // ---- Sample values and gallery
    void AddSampleValues(Integer NumValues, bool OnlyMandatory = false) override;
    void PrepareForGallery(bool IsEnabled) override;
    void CreateSubGallery(const TAddSubGallery& AddSubChart) override;
    void SetSubGallery(TChartSeries* ASeries, Integer Index) override;

    // ---- Settings
    TChartHiddenPen* GetBaseLine() const { return FBaseLine; }
    void SetBaseLine(TChartHiddenPen* Value) { FBaseLine->Assign(Value); }
    Double GetDepthSize() const { return FDepthSize; }
    void SetDepthSize(Double Value) { SetDoubleProperty(FDepthSize, Value); }
    TChartPen* GetLinePen() const { return GetPen(); }
    void SetLinePen(TChartPen* Value) { SetPen(Value); }
    TZelTransparency GetLineTransparency() const { return FLineTransparency; }
    void SetLineTransparency(TZelTransparency Value);
    TSeriesPointer* GetPointer() const { return FPointer; }
    void SetPointer(TSeriesPointer* Value) { FPointer->Assign(Value); }
    TSeriesClickPointer3DEvent OnClickPointer;
    TOnGetPointerStyle OnGetPointerStyle;

    // Screen X, screen Y and depth of the last point drawn in this pass.
    TPoint3D PreviousPoint{0, 0, 0};

    static void Publish(TPublisher<TPoint3DSeries>& P);

protected:
    void ParentChartChanged() override;
    // Whether the point has finite X, Y and Z values (the others are not drawn or hit).
    virtual bool DrawablePoint(Integer ValueIndex) const;

    TChartHiddenPen* FBaseLine = nullptr;
    Double FDepthSize = 0;
    TSeriesPointer* FPointer = nullptr;
    TZelTransparency FLineTransparency = 0;
    // Set once a point of the current pass is drawn: the next one joins PreviousPoint.
    bool FHasPrevious = false;
};

class TBubble3DSeries : public TPoint3DSeries {
    ZEL_CLASS(TBubble3DSeries, TPoint3DSeries)
public:
    explicit TBubble3DSeries(TComponent* AOwner);

    // Adds a point with its radius; returns the new index (-1 when refused).
    Integer AddBubble(Double X, Double Y, Double Z, Double Radius, const String& Text = String(),
                      TColor Color = clDefault);

    TChartValueList* GetRadiusValues() const { return FRadiusValues; }
    void SetRadiusValues(TChartValueList* Value);

    using TPoint3DSeries::GetDepthSize;
    // The depth axis' pixel size of the point's radius.
    Integer GetDepthSize(Integer ValueIndex) override;
    // The bubble extends behind its point: StartZ at the point's depth.
    void CalcZPositions(Integer ValueIndex) override;
    bool SubGalleryStyles() const override { return false; }
    void DrawValue(Integer ValueIndex) override;
    // Sizes the pointer to the bubble's radius before the hit test.
    bool ClickedPointer(Integer ValueIndex, Integer PointX, Integer PointY, Integer X,
                        Integer Y) override;

    // Value widened to the largest List[i] + Radius[i] (Increment) or the smallest
    // List[i] - Radius[i]; points without finite values are left out.
    Double ApplyRadius(Double Value, TChartValueList* List, bool Increment);
    TChartValue MaxYValue() override;
    TChartValue MinYValue() override;
    TChartValue MaxZValue() override;
    TChartValue MinZValue() override;

    bool IsValidSourceOf(TChartSeries* Value) override;
    void AddSampleValues(Integer NumValues, bool OnlyMandatory = false) override;
    void PrepareForGallery(bool IsEnabled) override;

    static void Publish(TPublisher<TBubble3DSeries>& P);

protected:
    bool DrawablePoint(Integer ValueIndex) const override;
    // The pointer's half sizes set to the vertical axis' pixel size of the point's radius.
    void SizePointer(Integer ValueIndex);

    TChartValueList* FRadiusValues = nullptr;
};
