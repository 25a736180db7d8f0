#pragma once
// Line, area and point series: points joined by a line, optionally as stairs, with the area
// between the line and an origin filled, stacked on the series of the same kind, drawn as a
// flat line or a 3D ribbon. Null points break, skip or join the line as TreatNulls says.
#include "chart/core/ZeEngine.h"
#include "chart/core/engine/Pointer.h"

ZEL_ENUM(TTreatNullsStyle, tnDontPaint, tnSkip, tnIgnore)
ZEL_ENUM(TCustomSeriesStack, cssNone, cssOverlap, cssStack, cssStack100)
ZEL_ENUM(TMultiArea, maNone, maStacked, maStacked100)

// The base shared with the fast line: the line pen and the policy for null points.
class TCustomLineSeries : public TChartSeries {
    ZEL_CLASS(TCustomLineSeries, TChartSeries)
public:
    explicit TCustomLineSeries(TComponent* AOwner) : TChartSeries(AOwner) {}
    void Assign(TPersistent* Source) override;
    TTreatNullsStyle GetTreatNulls() const { return FTreatNulls; }
    void SetTreatNulls(TTreatNullsStyle Value);
    TChartPen* GetLinePen() const { return GetPen(); }
    void SetLinePen(TChartPen* Value) { SetPen(Value); }

protected:
    // LinePen and TreatNulls are published by the types that draw a line, not by the point
    // series, which shows pointers only.
    template <class T> static void PublishLine(TPublisher<T>& P, TTreatNullsStyle NullsDefault) {
        P.Property("LinePen", &T::GetLinePen, &T::SetLinePen);
        P.Property("TreatNulls", &T::GetTreatNulls, &T::SetTreatNulls).Default(NullsDefault);
    }
    TTreatNullsStyle FTreatNulls = tnDontPaint;
};

class TCustomSeries;
class TSmoothingFunction;
using TSeriesClickPointerEvent =
    Event<void(TCustomSeries* Sender, Integer ValueIndex, Integer X, Integer Y)>;

class TCustomSeries : public TCustomLineSeries {
    ZEL_CLASS(TCustomSeries, TCustomLineSeries)
public:
    // Its Notification reacts only to watched components, as a series' does: the source
    // saved while smoothed asks for free notification, the smoothing function is its own.
    using WatchedNotificationClass = TCustomSeries;
    explicit TCustomSeries(TComponent* AOwner);
    ~TCustomSeries() override;
    void Assign(TPersistent* Source) override;
    String GetEditorClass() const override { return "TCustomSeriesEditor"; }
    void Clear() override;

    // ---- Stacking
    // The value this series stacks on at a point; with SumAll the total of every series of
    // the stack (negative values counted by their size).
    Double PointOrigin(Integer ValueIndex, bool SumAll);
    // Pixel on the value axis of Value stacked at point ValueIndex.
    Integer CalcStackedPos(Integer ValueIndex, Double Value);
    // The pixel from which the area of a point is filled.
    virtual Integer GetOriginPos(Integer ValueIndex);
    virtual bool SameClassOrigin(TChartSeries* Series);
    TCustomSeriesStack GetStacked() const { return FStacked; }
    void SetStacked(TCustomSeriesStack Value);
    Integer CalcXPos(Integer ValueIndex) override;
    Integer CalcYPos(Integer ValueIndex) override;

    // ---- Ranges, margins, depth, visible points
    virtual Double CalcMinMaxValue(bool IsMin);
    TChartValue MaxXValue() override;
    TChartValue MinXValue() override;
    TChartValue MaxYValue() override;
    TChartValue MinYValue() override;
    void CalcHorizMargins(Integer& LeftMargin, Integer& RightMargin) override;
    void CalcVerticalMargins(Integer& TopMargin, Integer& BottomMargin) override;
    virtual Integer CalcMarkLength();
    void CalcZOrder() override;
    void CalcFirstLastVisibleIndex() override;
    bool IsPointInChartRect(Integer ValueIndex) override;

    // ---- Drawing
    void DrawAllValues() override;
    void DrawValue(Integer ValueIndex) override;
    void DrawLegendShape(Integer ValueIndex, const TRect& Rect) override;
    void DrawMark(Integer ValueIndex, const String& Text, TSeriesMarkPosition* Position) override;
    // Sets the canvas brush and pen for a line in Color.
    void LinePrepareCanvas(TCanvas3D* Canvas, TColor Color);
    // The colour an area of a point of colour Color is filled with.
    TColor GetAreaBrushColor(TColor Color) const;
    // The pointer of one point.
    virtual void DrawPointer(Integer X, Integer Y, TColor Color, Integer ValueIndex);
    bool PointerVisible() const { return FPointer->GetVisible(); }
    Integer PointerHorizSize() const { return FPointer->GetHorizSize(); }
    Integer PointerVertSize() const { return FPointer->GetVertSize(); }
    // The pointer shape of a point: the handler's answer, else the pointer's style.
    TSeriesPointerStyle DoGetPointerStyle(Integer ValueIndex);
    // Run before a pointer is hit-tested.
    virtual void PreparePointer(Integer ValueIndex) { (void)ValueIndex; }
    TSeriesPointer* GetPointer() const { return FPointer; }
    void SetPointer(TSeriesPointer* Value) { FPointer->Assign(Value); }
    TOnGetPointerStyle OnGetPointerStyle;

    // ---- Mouse
    Integer Clicked(Integer X, Integer Y) override;
    bool ClickedPointer(Integer ValueIndex, Integer X, Integer Y, Integer ClickX,
                        Integer ClickY) override;
    bool RaiseClicked() override;
    // The click events of the series, then OnClickPointer for a click on a pointer that no
    // earlier handler cancelled.
    void MouseDown(Integer ValueIndex, bool OnPointer, TMouseButton Button, TShiftState Shift,
                   Integer X, Integer Y) override;
    TSeriesClickPointerEvent OnClickPointer;

    // ---- Settings
    TChartBrush* GetAreaChartBrush() const { return FAreaBrush; }
    void SetAreaChartBrush(TChartBrush* Value) { FAreaBrush->Assign(Value); }
    TBrushStyle GetAreaBrush() const { return FAreaBrush->GetStyle(); }
    void SetAreaBrush(TBrushStyle Value) { FAreaBrush->SetStyle(Value); }
    TColor GetAreaColor() const { return FAreaColor; }
    void SetAreaColor(TColor Value) { SetColorProperty(FAreaColor, Value); }
    TChartPen* GetAreaLinesPen() const { return FAreaLinesPen; }
    void SetAreaLinesPen(TChartPen* Value) { FAreaLinesPen->Assign(Value); }
    bool GetClickableLine() const { return FClickableLine; }
    void SetClickableLine(bool Value) { SetBooleanProperty(FClickableLine, Value); }
    bool GetColorEachLine() const { return FColorEachLine; }
    void SetColorEachLine(bool Value) { SetBooleanProperty(FColorEachLine, Value); }
    bool GetDark3D() const { return FDark3D; }
    void SetDark3D(bool Value) { SetBooleanProperty(FDark3D, Value); }
    bool GetDrawArea() const { return FDrawArea; }
    void SetDrawArea(bool Value) { SetBooleanProperty(FDrawArea, Value); }
    bool GetShowLine() const { return FShowLine; }
    void SetShowLine(bool Value) { SetBooleanProperty(FShowLine, Value); }
    TZelEmboss* GetEmboss() const { return FEmboss; }
    void SetEmboss(TZelEmboss* Value) { FEmboss->Assign(Value); }
    bool GetInvertedStairs() const { return FInvertedStairs; }
    void SetInvertedStairs(bool Value) { SetBooleanProperty(FInvertedStairs, Value); }
    Integer GetLineHeight() const { return FLineHeight; }
    void SetLineHeight(Integer Value) { SetIntegerProperty(FLineHeight, Value); }
    TBrushStyle GetLineBrush() const { return GetBrush()->GetStyle(); }
    void SetLineBrush(TBrushStyle Value) { GetBrush()->SetStyle(Value); }
    TChartHiddenPen* GetOutLine() const { return FOutLine; }
    void SetOutLine(TChartHiddenPen* Value) { FOutLine->Assign(Value); }
    TZelShadow* GetShadow() const { return FShadow; }
    void SetShadow(TZelShadow* Value) { FShadow->Assign(Value); }
    bool GetStairs() const { return FStairs; }
    void SetStairs(bool Value) { SetBooleanProperty(FStairs, Value); }
    bool GetSmoothed() const { return FSmoothed; }
    virtual void SetSmoothed(bool Value) { SetBooleanProperty(FSmoothed, Value); }
    // Applies Smoothed: moves the points into SmoothSource and makes the series hold their
    // smoothed curve, or puts them back. Runs at the end of every drawing of the series.
    void SmoothSeries();
    // Frees SmoothSource (not while either series is being destroyed).
    void FreeSmoothSeries();
    // While smoothed, the stored points are the ones the series was given, not the curve.
    void WriteData(TStream* Stream) override;
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    // A recalculation of the curve is no change of the series' points (DataChanged stays off).
    void AddValues(TChartSeries* Source) override;
    // The smoothing function while smoothing is on, the hidden series holding the given
    // points, and the data source the smoothing replaced.
    TSmoothingFunction* SmoothFunction = nullptr;
    TCustomSeries* SmoothSource = nullptr;
    TComponent* SavedDataSource = nullptr;
    virtual TZelGradient* GetGradient() const { return GetBrush()->GetGradient(); }
    void SetGradient(TZelGradient* Value) { GetGradient()->Assign(Value); }
    virtual TZelTransparency GetTransparency() const { return FTransparency; }
    virtual void SetTransparency(TZelTransparency Value);

    static void Publish(TPublisher<TCustomSeries>& P);

    // Drawing state of the previous point (the next point joins to it).
    Integer CurOriginPos = 0;
    Integer PrevOriginPos = 0;
    Integer PrevX = 0;
    Integer PrevY = 0;
    TColor PrevColor = 0;
    Double DarkRatio = 0;
    bool DataChanged = false;
    // The pass records the line as the path of the series' template visual block.
    bool VisualMode = false;

protected:
    void ParentChartChanged() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    bool WatchesOtherwise(TComponent* C) const override {
        return (C != nullptr && C == SavedDataSource) || TCustomLineSeries::WatchesOtherwise(C);
    }
    // Loads the previous-point state from point ValueIndex-1.
    void InitDrawValue(Integer ValueIndex);
    void InternalCalcMargin(bool SameSide, bool Horizontal, Integer& A, Integer& B);
    TChartAxis* MandatoryAxis() const { return YMandatory() ? VertAxisInUse() : HorizAxisInUse(); }
    TChartAxis* PositionAxis() const { return YMandatory() ? HorizAxisInUse() : VertAxisInUse(); }

    TChartBrush* FAreaBrush = nullptr;
    TColor FAreaColor = clDefault;
    TChartPen* FAreaLinesPen = nullptr;
    bool FClickableLine = true;
    bool FColorEachLine = true;
    bool FDark3D = true;
    bool FDrawArea = false;
    bool FShowLine = false;
    TZelEmboss* FEmboss = nullptr;
    bool FInvertedStairs = false;
    Integer FLineHeight = 0;
    TChartHiddenPen* FOutLine = nullptr;
    TZelShadow* FShadow = nullptr;
    bool FSmoothed = false;
    TCustomSeriesStack FStacked = cssNone;
    bool FStairs = false;
    TZelTransparency FTransparency = 0;
    TSeriesPointer* FPointer = nullptr;

private:
    // One segment from the previous point to C, then the pointers when WithPointers.
    void DrawPoint(Integer ValueIndex, TPoint C, TColor Color, bool IsLast, bool WithPointers);
    void DrawLine2D(Integer ValueIndex, TPoint C, TColor Color);
    void DrawRibbon3D(TPoint C, bool IsLast);
    void DrawStairs3D(TPoint C, bool Forward);
    void DrawAreaPiece(Integer ValueIndex, TPoint C, TColor Fill, bool IsLast);
    // The clipped segment into the chart from point ValueIndex-1 before the visible range.
    void PrepareEdgeSegment(Integer ValueIndex, TPoint& O);
    // The pixel on the value axis of the line from point ValueIndex-1 to ValueIndex at the
    // position value Xv.
    Integer EdgeHeight(Integer ValueIndex, Double Xv);
    // The end of a 2D line kept within the pixel range the platform draws.
    void ClampLineEnd(Integer ValueIndex, TPoint& C);
    void DrawPass(TZelShadow* Settings, Integer Sign);
    // Starts the recording of the line into the template visual block.
    void BeginVisualPath(TVisualBlock* Template);
    void AddVisualPathPoint(Integer ValueIndex, TPoint P);
    void DrawOutlinePass();
    // Whether the segment between Q and P (Q the lower-index point when Up) holds the click.
    bool ClickedSegment(const TPoint& Click, const TPoint& Q, const TPoint& P, Integer QIndex,
                        Integer PIndex);
    bool FDrawingForward = true;
    bool FNoPointers = false;
    // What smoothing changes in the series and gives back when it is switched off.
    bool FSmoothSavedManualData = false;
    bool FSmoothSavedCalcVisible = true;
    // The saved source was a series source that was open: it opens again when it is restored.
    bool FSmoothSavedSourceOpen = false;
    TChartListOrder FSmoothSavedXOrder = loNone;
    TChartListOrder FSmoothSavedYOrder = loNone;
};

// Points joined by a line; pointers hidden.
class TLineSeries : public TCustomSeries {
    ZEL_CLASS(TLineSeries, TCustomSeries)
public:
    explicit TLineSeries(TComponent* AOwner);
    void Assign(TPersistent* Source) override;
    void PrepareLegendCanvas(Integer ValueIndex, TColor& BackColor,
                             TBrushStyle& BrushStyle) override;
    void CreateSubGallery(const TAddSubGallery& AddSubChart) override;
    void SetSubGallery(TChartSeries* ASeries, Integer Index) override;
    static void Publish(TPublisher<TLineSeries>& P);
};

// A line series with X as the data values.
class THorizLineSeries : public TLineSeries {
    ZEL_CLASS(THorizLineSeries, TLineSeries)
public:
    explicit THorizLineSeries(TComponent* AOwner);
    Integer CalcMarkLength() override { return MaxMarkWidth(); }
    // Puts each mark beside its point, on the side away from the origin.
    void DrawMark(Integer ValueIndex, const String& Text, TSeriesMarkPosition* Position) override;
};

// Pointers only, no line.
class TPointSeries : public TCustomSeries {
    ZEL_CLASS(TPointSeries, TCustomSeries)
public:
    explicit TPointSeries(TComponent* AOwner);
    void Assign(TPersistent* Source) override;
    String GetEditorClass() const override { return "TSeriesPointerEditor"; }
    void SetColorEachPoint(bool Value) override;
    // Pointers sized for the gallery's small charts; the second series shows triangles.
    void PrepareForGallery(bool IsEnabled) override;
    TZelTransparency GetTransparency() const override { return FPointer->GetTransparency(); }
    void SetTransparency(TZelTransparency Value) override { FPointer->SetTransparency(Value); }
    void CreateSubGallery(const TAddSubGallery& AddSubChart) override;
    void SetSubGallery(TChartSeries* ASeries, Integer Index) override;
    // Whether the gallery offers the pointer shapes.
    virtual bool CanDoExtra() { return true; }
    // Pointer shown, no line, no area, no clickable line.
    void SetFixed();
    static void Publish(TPublisher<TPointSeries>& P);
};

// The area between the line and its origin filled.
class TAreaSeries : public TCustomSeries {
    ZEL_CLASS(TAreaSeries, TCustomSeries)
public:
    explicit TAreaSeries(TComponent* AOwner);
    void Assign(TPersistent* Source) override;
    String GetEditorClass() const override { return "TAreaSeriesEditor"; }
    bool SameClassOrigin(TChartSeries* Series) override;
    Integer GetOriginPos(Integer ValueIndex) override;
    TChartValue MaxXValue() override;
    TChartValue MinXValue() override;
    TChartValue MaxYValue() override;
    TChartValue MinYValue() override;
    void CalcZOrder() override;
    bool DrawSeriesForward(Integer ValueIndex) override;
    void PrepareLegendCanvas(Integer ValueIndex, TColor& BackColor,
                             TBrushStyle& BrushStyle) override;
    TZelGradient* GetGradient() const override { return FAreaBrush->GetGradient(); }
    // The area's brush (its image, when it has one) in the legend symbol.
    void DrawLegendShape(Integer ValueIndex, const TRect& Rect) override;
    void PrepareForGallery(bool IsEnabled) override;
    void GalleryChanged3D(bool Is3D) override;
    // The gallery's look: a gradient from the chart's second gallery colour to its first.
    void SetGalleryFormat();
    void CreateSubGallery(const TAddSubGallery& AddSubChart) override;
    void SetSubGallery(TChartSeries* ASeries, Integer Index) override;

    TMultiArea GetMultiArea() const;
    void SetMultiArea(TMultiArea Value);
    Double GetYOrigin() const { return FYOrigin; }
    void SetYOrigin(Double Value) { SetDoubleProperty(FYOrigin, Value); }
    Integer GetStackGroup() const { return FStackGroup; }
    void SetStackGroup(Integer Value) { SetIntegerProperty(FStackGroup, Value); }
    bool GetUseYOrigin() const { return FUseYOrigin; }
    void SetUseYOrigin(bool Value) { SetBooleanProperty(FUseYOrigin, Value); }
    static void Publish(TPublisher<TAreaSeries>& P);

protected:
    Double FYOrigin = 0;
    Integer FStackGroup = 0;
    bool FUseYOrigin = false;
};

// An area series with X as the data values.
class THorizAreaSeries : public TAreaSeries {
    ZEL_CLASS(THorizAreaSeries, TAreaSeries)
public:
    explicit THorizAreaSeries(TComponent* AOwner);
    Integer NumSampleValues() override { return 10; }
    // Puts each mark right of its point.
    void DrawMark(Integer ValueIndex, const String& Text, TSeriesMarkPosition* Position) override;
};
