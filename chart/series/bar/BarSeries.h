#pragma once
// Bar series: each point is a bar from an origin to its value. Several bar series of one
// chart stand side by side, are stacked, or each forms a stack of its own, as MultiBar says.
// The bars' layout and painting come with the chart's drawing pass.
#include "chart/core/ZeEngine.h"

#include <vector>

ZEL_ENUM(TMultiBar, mbNone, mbSide, mbStacked, mbStacked100, mbSideAll, mbSelfStack)
ZEL_ENUM(TBarStyle, bsRectangle, bsPyramid, bsInvPyramid, bsCilinder, bsEllipse, bsArrow,
         bsRectGradient, bsCone, bsBevel, bsSlantCube, bsDiamond, bsInvArrow, bsInvCone, bsCustom,
         bsRoundRectangle)
ZEL_ENUM(TBarRound, brNone, brAtValue, brBothEnds)
ZEL_ENUM(TMarksLocation, mlStart, mlCenter, mlEnd)

class TCustomBarSeries;
using TGetBarStyleEvent =
    Event<void(TCustomBarSeries* Sender, Integer ValueIndex, TBarStyle& TheBarStyle)>;

class TCustomBarSeries : public TChartSeries {
    ZEL_CLASS(TCustomBarSeries, TChartSeries)
public:
    explicit TCustomBarSeries(TComponent* AOwner);
    ~TCustomBarSeries() override;
    void Assign(TPersistent* Source) override;
    void SetParentChart(TCustomAxisPanel* Value) override;
    String GetEditorClass() const override { return "TBarSeriesEditor"; }

    // Appends a bar through Add and returns its index.
    Integer AddBar(TChartValue Value, const String& Label, TColor Color);
    TBarStyle GetBarStyle(Integer ValueIndex);
    // The value at which the bar of a point starts; with SumAll the total of its stack.
    TChartValue PointOrigin(Integer ValueIndex, bool SumAll);
    // The value-axis range with stacks and the origin, from the plain maximum or minimum.
    TChartValue MaxMandatoryValue(TChartValue Value);
    TChartValue MinMandatoryValue(TChartValue Value);
    // Keeps MultiBar and SideMargins equal among the bar series of one class in a chart.
    void SetOtherBars(bool SetOthers);
    // Counts, before each drawing of the chart, the bar slots at one position, the positions
    // that divide the category axis, this series' slot and the points of the bar series
    // before it.
    void DoBeforeDrawChart() override;
    Integer NumBars() const { return FNumBars; }
    Integer MaxBarPoints() const { return FMaxBarPoints; }
    Integer OrderPos() const { return FOrderPos; }
    Integer PreviousCount() const { return FPreviousCount; }

    // ---- Layout of the bars along the category axis
    // Bar width (vertical bars) or height (horizontal bars) in pixels.
    Integer BarSize() const { return FBarSize; }
    // Sizes the bars for a category axis AxisLength pixels long that shows AxisMinimum to
    // AxisMaximum.
    void CalcBarSize(Integer AxisLength, Double AxisMinimum, Double AxisMaximum);
    // The room the bars need at each end of the category axis.
    Integer BarMargin() const;
    // Position shifted by OffsetPercent of the bar size.
    Integer ApplyBarOffset(Integer Position) const;
    // Narrows the depth range [StartZ, EndZ] to DepthPercent of it, centred.
    void ApplyDepthPercent(Integer& StartZ, Integer& EndZ) const;

    // Sizes the bars from the category axis, then widens both margins by BarMargin.
    void InternalApplyBarMargin(Integer& Margin1, Integer& Margin2);
    // The category axis: horizontal for vertical bars, vertical for horizontal bars.
    TChartAxis* NotMandatoryAxis() const;
    // The value axis.
    TChartAxis* MandatoryAxis() const;
    // Pixel of the origin end of a bar; DefaultOrigin without UseYOrigin in side-by-side kinds.
    Integer InternalGetOriginPos(Integer ValueIndex, Integer DefaultOrigin);
    // Pixel on the value axis where a stacked bar of point ValueIndex reaches when it stands
    // Above over the bars below it (in percent of the stack's total with 100 % stacking; 0
    // for a total of 0).
    Integer StackedPos(Integer ValueIndex, TChartValue Above);
    // Pixel of the origin end of a bar, on the value axis.
    virtual Integer GetOriginPos(Integer ValueIndex) {
        (void)ValueIndex;
        return 0;
    }
    // The bar rectangle of a point: along the value axis one edge is the value end and the
    // other the origin end.
    virtual TRect CalcBarBounds(Integer ValueIndex) {
        (void)ValueIndex;
        return TRect{0, 0, 0, 0};
    }

    // ---- Depth and visible range
    void CalcZOrder() override;
    void CalcDepthPositions() override;
    bool MoreSameZOrder() override;
    void CalcFirstLastVisibleIndex() override;
    bool IsPointInChartRect(Integer ValueIndex) override;

    // ---- Drawing order
    bool DrawValuesForward() override;
    bool DrawSeriesAscending() override;
    // Point indexes First..Last in drawing order for the self-stacked kind (the pieces
    // nearest the origin last); empty for the natural order. OwnPoints False gathers the
    // points of every active series at this series' depth.
    std::vector<Integer> SortDrawPoints(Integer First, Integer Last, bool OwnPoints) override;
    // Series indexes FromIndex..ToIndex-1 in the order they draw point ValueIndex, for the
    // stacked kinds; empty for the natural order.
    std::vector<Integer> SortDrawSeries(Integer FromIndex, Integer ToIndex,
                                        Integer ValueIndex) override;

    // ---- Drawing
    void DrawValue(Integer ValueIndex) override;
    // The shape of one bar; StartPos < EndPos are its edges along the value axis.
    virtual void DrawBar(Integer BarIndex, Integer StartPos, Integer EndPos);
    // Canvas pen for a bar: the bar pen, darkened from the point colour with DarkPen.
    void PrepareBarPen(Integer ValueIndex);
    void SetPenBrushBar(TColor Color, Integer ValueIndex);
    // Sets the gradient's end colour for one bar; true when it exchanged the colours.
    bool CalcBarGradient(Integer ValueIndex, const TRect& R);
    void SwapGradientColors();
    void DrawBevel();
    void DrawTickLines(Integer StartPos, Integer EndPos, TBarStyle Style);

    // ---- Legend symbol
    void DrawLegendShape(Integer ValueIndex, const TRect& Rect) override;
    void PrepareLegendCanvas(Integer ValueIndex, TColor& BackColor,
                             TBrushStyle& BrushStyle) override;

    // ---- Marks
    // Pixels a mark needs beyond the bar end (for the margins); 0 without visible marks.
    Integer CalcMarkLength(Integer ValueIndex);
    virtual Integer InternalCalcMarkLength(Integer ValueIndex) {
        (void)ValueIndex;
        return 0;
    }

    // ---- Mouse
    Integer Clicked(Integer X, Integer Y) override;
    virtual bool InternalClicked(Integer ValueIndex, const TPoint& P) {
        (void)ValueIndex, (void)P;
        return false;
    }

    // ---- Gallery and sample values
    virtual bool SubGalleryStack() { return true; }
    void CreateSubGallery(const TAddSubGallery& AddSubChart) override;
    void SetSubGallery(TChartSeries* ASeries, Integer Index) override;
    void PrepareForGallery(bool IsEnabled) override;
    Integer NumSampleValues() override;
    void AddSampleValues(Integer NumValues, bool OnlyMandatory = false) override;

    // The bar being drawn and its colour.
    TRect BarBounds{0, 0, 0, 0};
    TColor NormalBarColor = clDefault;

    bool GetAutoBarSize() const { return FAutoBarSize; }
    void SetAutoBarSize(bool Value) { SetBooleanProperty(FAutoBarSize, Value); }
    bool GetAutoMarkPosition() const { return FAutoMarkPosition; }
    void SetAutoMarkPosition(bool Value) { SetBooleanProperty(FAutoMarkPosition, Value); }
    TBarRound GetBarRound() const { return FBarRound; }
    void SetBarRound(TBarRound Value);
    TBarStyle GetBarStyleProp() const { return FBarStyle; }
    void SetBarStyle(TBarStyle Value);
    Integer GetBarWidthPercent() const { return FBarWidthPercent; }
    void SetBarWidthPercent(Integer Value) { SetIntegerProperty(FBarWidthPercent, Value); }
    Integer GetBevelSize() const { return FBevelSize; }
    void SetBevelSize(Integer Value) { SetIntegerProperty(FBevelSize, Value); }
    Integer GetConePercent() const { return FConePercent; }
    void SetConePercent(Integer Value) { SetIntegerProperty(FConePercent, Value); }
    bool GetDark3D() const { return FDark3D; }
    void SetDark3D(bool Value) { SetBooleanProperty(FDark3D, Value); }
    Integer GetDarkPen() const { return FDarkPen; }
    void SetDarkPen(Integer Value) { SetIntegerProperty(FDarkPen, Value); }
    Integer GetDepthPercent() const { return FDepthPercent; }
    void SetDepthPercent(Integer Value) { SetIntegerProperty(FDepthPercent, Value); }
    TZelEmboss* GetEmboss() const { return FEmboss; }
    void SetEmboss(TZelEmboss* Value) { FEmboss->Assign(Value); }
    TZelGradient* GetGradient() const { return FBrush->GetGradient(); }
    void SetGradient(TZelGradient* Value) { FBrush->GetGradient()->Assign(Value); }
    bool GetGradientRelative() const { return FGradientRelative; }
    void SetGradientRelative(bool Value) { SetBooleanProperty(FGradientRelative, Value); }
    TMarksLocation GetMarksLocation() const { return FMarksLocation; }
    void SetMarksLocation(TMarksLocation Value);
    bool GetMarksOnBar() const { return FMarksOnBar; }
    void SetMarksOnBar(bool Value) { SetBooleanProperty(FMarksOnBar, Value); }
    TMultiBar GetMultiBar() const { return FMultiBar; }
    void SetMultiBar(TMultiBar Value);
    Integer GetOffsetPercent() const { return FOffsetPercent; }
    void SetOffsetPercent(Integer Value) { SetIntegerProperty(FOffsetPercent, Value); }
    Double GetYOrigin() const { return FYOrigin; }
    void SetYOrigin(Double Value) { SetDoubleProperty(FYOrigin, Value); }
    Integer GetRoundSize() const { return FRoundSize; }
    void SetRoundSize(Integer Value) { SetIntegerProperty(FRoundSize, Value); }
    TZelShadow* GetShadow() const { return FShadow; }
    void SetShadow(TZelShadow* Value) { FShadow->Assign(Value); }
    bool GetSideMargins() const { return FSideMargins; }
    void SetSideMargins(bool Value);
    Integer GetSides() const { return FSides; }
    void SetSides(Integer Value) { SetIntegerProperty(FSides, Value); }
    Integer GetStackGroup() const { return FStackGroup; }
    void SetStackGroup(Integer Value) { SetIntegerProperty(FStackGroup, Value); }
    TChartHiddenPen* GetTickLines() const { return FTickLines; }
    void SetTickLines(TChartHiddenPen* Value) { FTickLines->Assign(Value); }
    TZelTransparency GetTransparency() const { return FTransparency; }
    void SetTransparency(TZelTransparency Value);
    bool GetUseYOrigin() const { return FUseYOrigin; }
    void SetUseYOrigin(bool Value) { SetBooleanProperty(FUseYOrigin, Value); }
    Integer GetCustomBarSize() const { return FCustomBarSize; }
    // A size beyond MaxBarPixels either way raises ChartException.
    void SetCustomBarSize(Integer Value);

    TGetBarStyleEvent OnGetBarStyle;

    static void Publish(TPublisher<TCustomBarSeries>& P);

protected:
    bool CategoryAxisInverted() const;
    bool MandatoryAxisInverted() const;
    // A value fit for the axes: sums of huge values stay at the largest double, and an
    // undefined share (a stack of infinite total) counts as 0.
    static Double FiniteValue(Double V);
    // Fills a painter with this bar's place and settings on the chart's canvas.
    void InitPainter(struct TBarPainter& P);
    // The shadow or emboss body of the bar, then its own body at a transparency.
    void DrawShadowOf(TZelShadow* S, Integer ValueIndex);
    void DrawBody(Integer ValueIndex, TZelTransparency Transparency);
    TZelBlend* CreateBlend(TZelTransparency Transparency);
    // Bar sizes beyond this are treated as no bar (a degenerate axis).
    static constexpr Double MaxBarPixels = 32767;

    bool FAutoBarSize = false;
    bool FAutoMarkPosition = true;
    TBarRound FBarRound = brAtValue;
    TBarStyle FBarStyle = bsRectangle;
    Integer FBarWidthPercent = 70;
    Integer FBevelSize = 1;
    Integer FConePercent = 0;
    bool FDark3D = true;
    Integer FDarkPen = 0;
    Integer FDepthPercent = 100;
    TZelEmboss* FEmboss = nullptr;
    bool FGradientRelative = false;
    TMarksLocation FMarksLocation = mlEnd;
    bool FMarksOnBar = false;
    TMultiBar FMultiBar = mbSide;
    Integer FOffsetPercent = 0;
    Double FYOrigin = 0;
    Integer FRoundSize = 16;
    TZelShadow* FShadow = nullptr;
    bool FSideMargins = true;
    Integer FSides = 32;
    Integer FStackGroup = 0;
    TChartHiddenPen* FTickLines = nullptr;
    TZelTransparency FTransparency = 0;
    bool FUseYOrigin = true;
    Integer FCustomBarSize = 0;
    Integer FNumBars = 0;
    Integer FMaxBarPoints = 0;
    Integer FOrderPos = 0;
    Integer FPreviousCount = 0;
    Integer FBarSize = 0;
};

// Vertical bars: categories along the horizontal axis, values on the vertical one.
class TBarSeries : public TCustomBarSeries {
    ZEL_CLASS(TBarSeries, TCustomBarSeries)
public:
    explicit TBarSeries(TComponent* AOwner);
    TChartValue MaxYValue() override;
    TChartValue MinYValue() override;
    TChartValue MaxXValue() override;
    TChartValue MinXValue() override;
    // The bar's left edge.
    Integer CalcXPos(Integer ValueIndex) override;
    // The bar's value end.
    Integer CalcYPos(Integer ValueIndex) override;
    Integer GetOriginPos(Integer ValueIndex) override;
    TRect CalcBarBounds(Integer ValueIndex) override;
    void DrawBar(Integer BarIndex, Integer StartPos, Integer EndPos) override;
    void CalcHorizMargins(Integer& LeftMargin, Integer& RightMargin) override;
    void CalcVerticalMargins(Integer& TopMargin, Integer& BottomMargin) override;
    void CalcSelectionPos(Integer ValueIndex, Integer& X, Integer& Y) override;
    bool DrawSeriesForward(Integer ValueIndex) override;
    bool InternalClicked(Integer ValueIndex, const TPoint& P) override;
    Integer InternalCalcMarkLength(Integer ValueIndex) override;
    void DrawMark(Integer ValueIndex, const String& Text, TSeriesMarkPosition* Position) override;
    static void Publish(TPublisher<TBarSeries>& P);
};

// Horizontal bars: values on the horizontal axis, categories on the vertical one.
class THorizBarSeries : public TCustomBarSeries {
    ZEL_CLASS(THorizBarSeries, TCustomBarSeries)
public:
    explicit THorizBarSeries(TComponent* AOwner);
    TChartValue MaxXValue() override;
    TChartValue MinXValue() override;
    TChartValue MaxYValue() override;
    TChartValue MinYValue() override;
    // The bar's value end.
    Integer CalcXPos(Integer ValueIndex) override;
    // The bar's top edge.
    Integer CalcYPos(Integer ValueIndex) override;
    Integer GetOriginPos(Integer ValueIndex) override;
    TRect CalcBarBounds(Integer ValueIndex) override;
    void DrawBar(Integer BarIndex, Integer StartPos, Integer EndPos) override;
    void CalcHorizMargins(Integer& LeftMargin, Integer& RightMargin) override;
    void CalcVerticalMargins(Integer& TopMargin, Integer& BottomMargin) override;
    void CalcSelectionPos(Integer ValueIndex, Integer& X, Integer& Y) override;
    bool DrawSeriesForward(Integer ValueIndex) override;
    bool DrawSeriesAscending() override;
    bool DrawValuesForward() override;
    bool InternalClicked(Integer ValueIndex, const TPoint& P) override;
    Integer InternalCalcMarkLength(Integer ValueIndex) override;
    void DrawMark(Integer ValueIndex, const String& Text, TSeriesMarkPosition* Position) override;
    static void Publish(TPublisher<THorizBarSeries>& P);
};
