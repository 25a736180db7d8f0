#pragma once
// An axis of a chart: its scale settings (automatic or fixed extremes, logarithmic option,
// increment), its labels, ticks, grid, line and title, and the state each drawing pass
// computes for it (pixel span, scale in use, position functions). The model lives in
// Axis.cpp; scale and mapping, increments, labels, layout and drawing in engine/axis/.
#include "chart/canvas/ZeCanvas.h"
#include "chart/core/engine/AxisLink.h"
#include "chart/core/procs/DateUtils.h"
#include "chart/core/procs/Panel.h"
#include "chart/core/procs/Shapes.h"
#include "platform/classes/Classes.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class TCustomAxisPanel;
class TChartAxis;
class TChartSeries;
class TCustomSeriesList;
class TAxisItems;
class TAxisItem;

// Raised by axis setters with a message text.
class AxisException : public Exception {
public:
    using Exception::Exception;
};

ZEL_ENUM(TAxisLabelStyle, talAuto, talNone, talValue, talMark, talText, talPointValue)
ZEL_ENUM(TAxisLabelAlign, alDefault, alOpposite)
ZEL_ENUM(TPenLineMode, lmLine, lmCylinder, lmRectangle)

using TAxisDrawLabelEvent = Event<void(TChartAxis* Sender, Integer& X, Integer& Y, Integer& Z,
                                       String& Text, bool& DrawLabel)>;
using TAxisOnGetLabel = Event<void(TChartAxis* Sender, TChartSeries* Series, Integer ValueIndex,
                                   String& LabelText)>;
using TAxisOnGetNextLabel = Event<void(TChartAxis* Sender, Integer LabelIndex, Double& LabelValue,
                                       bool& Stop)>;
using TChartAxisLabelValue = Event<void(TChartAxis* Sender, Double& tmpValue)>;
using TAxisDrawGrids = Event<void(TChartAxis* Sender)>;
using TAxisCalcPosLabels = Event<Integer(TChartAxis* Axis, Integer Value)>;
// Value to pixel and pixel to value functions of an axis (chosen by SetCalcPosValue).
using TAxisCalcPos = Integer (TChartAxis::*)(Double Value) const;
using TAxisCalcPosPoint = Double (TChartAxis::*)(Integer Value) const;
// The pixels of the labels drawn by the last labels pass.
using TAxisTicks = std::vector<Integer>;

// The smallest fixed range of an axis.
constexpr Double MinAxisRange = 1e-10;
// The smallest numeric label step.
constexpr Double MinAxisIncrement = 1e-12;
// Extra pixels on the line side of an axis' hit rectangle.
constexpr Integer ZelAxisClickGap = 3;

// The title of an axis: a framed text (transparent by default) with its own angle.
class TChartAxisTitle : public TZelCustomShape {
    ZEL_CLASS(TChartAxisTitle, TZelCustomShape)
public:
    explicit TChartAxisTitle(TCustomZelPanel* APanel);
    void Assign(TPersistent* Source) override;
    const String& GetCaption() const { return FCaption; }
    void SetCaption(const String& Value);
    String Caption() const { return FCaption; }
    Integer GetAngle() const { return FAngle; }
    // Kept as the remainder after division by 360 (the sign stays).
    void SetAngle(Integer Value);
    Integer DefaultAngle = 0;
    bool IsAngleStored() const { return FAngle != DefaultAngle; }
    // Whether the point lies on the drawn title (rotated with it).
    bool Clicked(Integer X, Integer Y) const;
    bool Clicked(const TPoint& P) const { return Clicked(P.X, P.Y); }
    static void Publish(TPublisher<TChartAxisTitle>& P);

private:
    String FCaption;
    Integer FAngle = 0;
};

// The pen of the axis line, two pixels wide, drawn as a line, cylinder or box in 3D.
class TChartAxisPen : public TChartPen {
    ZEL_CLASS(TChartAxisPen, TChartPen)
public:
    explicit TChartAxisPen(const TNotifyEvent& OnChangeEvent);
    void Assign(TPersistent* Source) override;
    TPenLineMode GetLineMode() const { return FLineMode; }
    void SetLineMode(TPenLineMode Value);
    static void Publish(TPublisher<TChartAxisPen>& P);

private:
    TPenLineMode FLineMode = lmLine;
};

// Tick pens.
class TTicks : public TDarkGrayPen {
    ZEL_CLASS(TTicks, TDarkGrayPen)
public:
    explicit TTicks(const TNotifyEvent& OnChangeEvent) : TDarkGrayPen(OnChangeEvent) {}
};

// The grid pen of an axis, with the grid's own placement: between the labels (Centered),
// every n-th line (DrawEvery) and its depth in percent of the 3D depth (ZPosition).
class TAxisGridPen : public TDottedGrayPen {
    ZEL_CLASS(TAxisGridPen, TDottedGrayPen)
public:
    explicit TAxisGridPen(const TNotifyEvent& OnChangeEvent);
    void Assign(TPersistent* Source) override;
    void DefineProperties(TFiler* Filer) override;
    bool GetCentered() const { return FCentered; }
    void SetCentered(bool Value);
    Integer GetDrawEvery() const { return FDrawEvery; }
    void SetDrawEvery(Integer Value);
    Double GetZPosition() const { return FZPosition; }
    void SetZPosition(Double Value);
    // The stored default of ZPosition, given by the owning axis.
    Double DefaultZ = 0;
    // Sets ZPosition and its stored default together, without a change notification.
    void InitZPosition(Double Value) { FZPosition = DefaultZ = Value; }
    bool IsZStored() const { return FZPosition != DefaultZ; }
    static void Publish(TPublisher<TAxisGridPen>& P);

private:
    void ReadZZero(TReader* Reader);
    void WriteZZero(TWriter* Writer);
    bool FCentered = false;
    Integer FDrawEvery = 1;
    Double FZPosition = 0;
};

// The format of axis labels: a framed shape, transparent by default.
using TAxisLabelFormat = TZelShape;

// One custom axis label: a value and its text, with an optional own format.
class TAxisItem : public TObject {
    ZEL_CLASS(TAxisItem, TObject)
public:
    explicit TAxisItem(TAxisItems* AOwner) : FOwner(AOwner) {}
    ~TAxisItem() override;
    Double GetValue() const { return FValue; }
    void SetValue(Double Value);
    const String& GetText() const { return FText; }
    void SetText(const String& Value);
    // The own format, made on first access.
    TAxisLabelFormat* GetFormat();
    // Null frees the own format, another value is copied into it.
    void SetFormat(TAxisLabelFormat* Value);
    bool HasFormat() const { return FFormat != nullptr; }
    // The own format when there is one, else the list's shared format.
    TAxisLabelFormat* ActiveFormat() const;
    // The pixel at which the item was last placed.
    Integer Position = 0;

private:
    void Repaint();
    TAxisItems* FOwner;
    Double FValue = 0;
    String FText;
    TAxisLabelFormat* FFormat = nullptr;
    friend class TAxisItems;
};

// The custom labels of an axis. Until the list is filled for the first time (Automatic) the
// axis makes its own labels, which the labels pass keeps here too as automatic items.
class TAxisItems : public TObject {
    ZEL_CLASS(TAxisItems, TObject)
public:
    explicit TAxisItems(TChartAxis* AAxis);
    ~TAxisItems() override;
    Integer Count() const { return static_cast<Integer>(FItems.size()); }
    TAxisItem* Get(Integer Index) const;
    TAxisItem* operator[](Integer Index) const { return Get(Index); }
    // Appends an item and marks the list as filled.
    TAxisItem* Add(Double Value, const String& Text = String());
    // Appends an item without touching Automatic.
    TAxisItem* InternalAdd(Double Value, const String& Text);
    // Frees every item and repaints; Automatic stays as it is.
    virtual void Clear();
    // Removes the items silently (the labels pass reuses the list for automatic labels).
    void ClearItems();
    // Takes the other list's shared format and, when it was filled, its items.
    void CopyFrom(TAxisItems* Source);
    bool Automatic = true;
    TAxisLabelFormat* Format() const { return FFormat; }
    TAxisLabelFormat* LabelFormat() const { return FFormat; }
    TChartAxis* Axis() const { return FAxis; }

private:
    TChartAxis* FAxis;
    TAxisLabelFormat* FFormat;
    std::vector<TAxisItem*> FItems;
    std::vector<TAxisItem*> FSpare;
};

class TChartAxis : public TCollectionItem {
    ZEL_CLASS(TChartAxis, TCollectionItem)
public:
    // A new axis of the collection's chart; the first six axes of a chart (its standard and
    // depth axes) stay out of the collection.
    explicit TChartAxis(TCollection* ACollection);
    // An axis of the chart, in the chart's collection of custom axes from the seventh on.
    explicit TChartAxis(TCustomAxisPanel* AChart);
    ~TChartAxis() override;
    void Assign(TPersistent* Source) override;
    // PartnerAxisID: the partner's place among the chart's axes (0 to 5 the standard and depth
    // axes, from 6 on the custom axes in their order).
    void DefineProperties(TFiler* Filer) override;
    // An axis stays on the chart it was made for: its title and label formats draw on that
    // chart, which lists it, frees it, and tells what names it (series, axis tools, partner
    // axes) when it goes. So an axis of a chart is moved only within that chart's custom axes
    // (SetIndex); into another collection or out of its own it is refused (AxisException), a
    // standard or depth axis into any collection too, and an axis of no chart into the custom
    // axes of a chart.
    void SetCollection(TCollection* Value) override;

    TCustomAxisPanel* ParentChart() const { return FParentChart; }
    TCustomAxisPanel* GetParentChart() const { return FParentChart; }
    // The axis' place among its chart's axes as a layout names it: 0 to 5 the standard and
    // depth axes, from 6 on the custom axes in their collection's order (which SetIndex
    // changes); -1 for an axis no layout of a chart holds (one of no chart).
    Integer LayoutPlace() const;
    // The axis of Chart at such a place; EListError for a place the chart does not have.
    static TChartAxis* AtLayoutPlace(TCustomAxisPanel* Chart, Integer Place);

    // ---- Scale settings
    bool GetAutomatic() const { return FAutomatic; }
    void SetAutomatic(bool Value);
    bool GetAutomaticMaximum() const { return FAutomaticMaximum; }
    void SetAutomaticMaximum(bool Value);
    bool GetAutomaticMinimum() const { return FAutomaticMinimum; }
    void SetAutomaticMinimum(bool Value);
    Double GetMaximum() const { return FMaximum; }
    // Refuses a maximum below the minimum (AxisException, ZelMsg_AxisMaxMin) except while
    // the chart is read.
    void SetMaximum(Double Value);
    Double GetMinimum() const { return FMinimum; }
    // Refuses a minimum above the maximum (AxisException, ZelMsg_AxisMinMax) except while
    // the chart is read.
    void SetMinimum(Double Value);
    // Fixes the scale to AMin..AMax (swapped when reversed, widened to MinAxisRange).
    void SetMinMax(Double AMin, Double AMax);
    void InternalSetMaximum(Double Value);
    void InternalSetMinimum(Double Value);
    void InternalSetInverted(bool Value) { FInverted = Value; }
    Double GetIncrement() const { return FIncrement; }
    // Refuses a negative or non-finite increment (AxisException, ZelMsg_AxisIncrementNeg).
    void SetIncrement(Double Value);
    bool GetInverted() const { return FInverted; }
    virtual void SetInverted(bool Value);
    bool GetLogarithmic() const { return FLogarithmic; }
    // Refuses a date-time axis and an axis whose scale holds negative values.
    void SetLogarithmic(bool Value);
    Double GetLogarithmicBase() const { return FLogarithmicBase; }
    // Refuses 1 and values <= 0 (AxisException, ZelMsg_AxisLogBase).
    void SetLogarithmicBase(Double Value);
    bool IsLogBaseStored() const { return FLogarithmicBase != 10; }
    bool GetMaximumRound() const { return FMaximumRound; }
    void SetMaximumRound(bool Value);
    bool GetMinimumRound() const { return FMinimumRound; }
    void SetMinimumRound(bool Value);
    Integer GetMaximumOffset() const { return FMaximumOffset; }
    void SetMaximumOffset(Integer Value);
    Integer GetMinimumOffset() const { return FMinimumOffset; }
    void SetMinimumOffset(Integer Value);

    // ---- Placement settings
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value);
    bool Visible() const { return FVisible; }
    void Hide() { SetVisible(false); }
    bool GetHorizontal() const { return FHorizontal; }
    void SetHorizontal(bool Value);
    bool Horizontal() const { return FHorizontal; }
    bool GetOtherSide() const { return FOtherSide; }
    void SetOtherSide(bool Value);
    bool OtherSide() const { return FOtherSide; }
    Double GetZPosition() const { return FZPosition; }
    void SetZPosition(Double Value);
    bool IsZPosStored() const;
    Double GetStartPosition() const { return FStartPosition; }
    void SetStartPosition(Double Value);
    Double GetEndPosition() const { return FEndPosition; }
    void SetEndPosition(Double Value);
    Double GetPositionPercent() const { return FPositionPercent; }
    void SetPositionPercent(Double Value);
    TZelUnits GetPositionUnits() const { return FPositionUnits; }
    void SetPositionUnits(TZelUnits Value);
    Integer GetTitleSize() const { return FTitleSize; }
    void SetTitleSize(Integer Value);
    TChartAxis* GetPartnerAxis() const { return FPartnerAxis; }
    // Only an axis of this axis' chart (AxisException otherwise): a layout names the partner by
    // its place among the chart's axes. A freed partner is forgotten.
    void SetPartnerAxis(TChartAxis* Value);
    // Resolves the partner a layout named (PartnerAxisID) once the chart has read all its axes;
    // a place the chart does not have raises EListError.
    void ReadStoredPartnerAxis();
    // Forgets a partner a layout named whose read never came to the chart's Loaded.
    void ForgetStoredPartnerAxis() { FStoredPartnerAxis = -1; }
    bool GetUsePartnerAxis() const { return UsePartnerAxis; }
    void SetUsePartnerAxis(bool Value) { UsePartnerAxis = Value; }

    // ---- Label settings
    bool GetLabels() const;
    void SetLabels(bool Value);
    TZelFont* GetLabelsFont() const;
    void SetLabelsFont(TZelFont* Value);
    TAxisLabelAlign GetLabelsAlign() const { return FLabelsAlign; }
    void SetLabelsAlign(TAxisLabelAlign Value);
    bool GetLabelsAlternate() const { return FLabelsAlternate; }
    void SetLabelsAlternate(bool Value);
    Integer GetLabelsAngle() const { return FLabelsAngle; }
    // Kept as the remainder after division by 360 (the sign stays).
    void SetLabelsAngle(Integer Value);
    bool GetLabelsExponent() const { return FLabelsExponent; }
    void SetLabelsExponent(bool Value);
    bool GetLabelsMultiLine() const { return FLabelsMultiLine; }
    void SetLabelsMultiLine(bool Value);
    bool GetLabelsOnAxis() const { return FLabelsOnAxis; }
    void SetLabelsOnAxis(bool Value);
    Integer GetLabelsSeparation() const { return FLabelsSeparation; }
    // Refuses a negative separation (AxisException, ZelMsg_AxisLabelSep).
    void SetLabelsSeparation(Integer Value);
    Integer GetLabelsSize() const { return FLabelsSize; }
    void SetLabelsSize(Integer Value);
    TAxisLabelStyle GetLabelStyle() const { return FLabelStyle; }
    void SetLabelStyle(TAxisLabelStyle Value);
    bool GetLabelsBehind() const { return FLabelsBehind; }
    void SetLabelsBehind(bool Value);
    bool GetLabelsGridIgnoresLabelSize() const { return FLabelsGridIgnoresLabelSize; }
    void SetLabelsGridIgnoresLabelSize(bool Value);
    bool GetRoundFirstLabel() const { return FRoundFirstLabel; }
    void SetRoundFirstLabel(bool Value);
    const String& GetAxisValuesFormat() const { return FAxisValuesFormat; }
    void SetAxisValuesFormat(const String& Value);
    bool IsAxisValuesFormatStored() const;
    const String& GetDateTimeFormat() const { return FDateTimeFormat; }
    void SetDateTimeFormat(const String& Value);
    bool GetExactDateTime() const { return FExactDateTime; }
    void SetExactDateTime(bool Value);
    TAxisItems* GetItems() const { return FItems; }
    void SetItems(TAxisItems* Value) { FItems->CopyFrom(Value); }

    // ---- Ticks and grid settings
    TChartAxisPen* GetAxis() const { return FAxis; }
    void SetAxis(TChartAxisPen* Value) { FAxis->Assign(Value); }
    TAxisGridPen* GetGrid() const { return FGrid; }
    void SetGrid(TAxisGridPen* Value) { FGrid->Assign(Value); }
    bool GetGridCentered() const { return FGrid->GetCentered(); }
    void SetGridCentered(bool Value) { FGrid->SetCentered(Value); }
    TChartHiddenPen* GetMinorGrid() const { return FMinorGrid; }
    void SetMinorGrid(TChartHiddenPen* Value) { FMinorGrid->Assign(Value); }
    TTicks* GetTicks() const { return FTicks; }
    void SetTicks(TTicks* Value) { FTicks->Assign(Value); }
    TTicks* GetTicksInner() const { return FTicksInner; }
    void SetTicksInner(TTicks* Value) { FTicksInner->Assign(Value); }
    TTicks* GetMinorTicks() const { return FMinorTicks; }
    void SetMinorTicks(TTicks* Value) { FMinorTicks->Assign(Value); }
    Integer GetMinorTickCount() const { return FMinorTickCount; }
    void SetMinorTickCount(Integer Value);
    Integer GetMinorTickLength() const { return FMinorTickLength; }
    void SetMinorTickLength(Integer Value);
    Integer GetTickInnerLength() const { return FTickInnerLength; }
    void SetTickInnerLength(Integer Value);
    Integer GetTickLength() const { return FTickLength; }
    void SetTickLength(Integer Value);
    bool GetTickOnLabelsOnly() const { return FTickOnLabelsOnly; }
    void SetTickOnLabelsOnly(bool Value);

    // ---- Title: made on first access; the left axis' title stands at 90 degrees, the
    // right axis' at 270.
    TChartAxisTitle* GetAxisTitle();
    TChartAxisTitle* Title() { return GetAxisTitle(); }
    // Null frees the title, another title is copied.
    void SetAxisTitle(TChartAxisTitle* Value);
    // The title when it exists, without making it.
    TChartAxisTitle* TitleObject() const { return FTitle; }

    // ---- Queries
    // Whether the first active series with a value list on this axis holds date-times.
    bool IsDateTime() const;
    // Steps Value by one label step, by the calendar for long steps of a date-time axis.
    void IncDecDateTime(bool Increment, Double& Value, Double AnIncrement,
                        TDateTimeStep Step) const;
    // Standard and depth axes are not custom axes; custom ones store their side.
    bool IsCustom() const;
    bool IsMaxStored() const { return !FAutomatic && !FAutomaticMaximum; }
    bool IsMinStored() const { return !FAutomatic && !FAutomaticMinimum; }
    bool IsStartStored() const { return FStartPosition != 0; }
    bool IsEndStored() const { return FEndPosition != 100; }
    bool IsPosStored() const { return FPositionPercent != 0; }
    // The depth of the axis in pixels.
    Integer CalcZPos() const;
    // The text alignment of depth-axis labels.
    Integer DepthAxisAlign() const;
    // The screen coordinate of a depth axis.
    Integer DepthAxisPos() const;

    // ---- Scale and mapping (AxisScale.cpp)
    // StartPixel and EndPixel from the chart rectangle, then the derived fields.
    void InternalCalcPositions();
    void RecalcSizeCenter();
    // The range pass: the scale from the data or the fixed extremes, rounded when asked.
    void AdjustMaxMin();
    void CalcMinMax(Double& AMin, Double& AMax);
    void InternalCalcRange();
    void CalcRoundScales();
    // Widens the scale so that R's margins (in pixels) stay free at the axis' ends.
    void AdjustMaxMinRect(const TRect& R);
    void Scroll(Double Offset, bool CheckLimits = false);
    void SetCalcPosValue();
    // Value to pixel on this axis (horizontal or vertical as the axis runs).
    Integer CalcPosValue(Double Value) const { return (this->*PosFunc)(Value); }
    Integer CalcXPosValue(Double Value) const { return (this->*XPosFunc)(Value); }
    Integer CalcYPosValue(Double Value) const { return (this->*YPosFunc)(Value); }
    // Pixel to value.
    Double CalcPosPoint(Integer Value) const { return (this->*PointFunc)(Value); }
    // Pixels of a span of values.
    Integer CalcSizeValue(Double Value) const;
    Integer XPosValue(Double Value) const;
    Integer YPosValue(Double Value) const;
    Integer XPosValueCheck(Double Value) const { return XPosValue(Value); }
    Integer YPosValueCheck(Double Value) const { return YPosValue(Value); }
    Integer LogXPosValue(Double Value) const;
    Integer LogYPosValue(Double Value) const;
    Integer InternalCalcDepthPosValue(Double Value) const;
    Double InternalCalcPosPoint(Integer Value) const;
    // The pixel span under its older names.
    Integer IStartPos() const { return StartPixel; }
    Integer IEndPos() const { return EndPixel; }
    Integer IAxisSize() const { return SizePixels; }

    // ---- Increments (AxisIncrement.cpp)
    Double RoundLogPower(Double Value) const;
    Double CalcDateTimeIncrement(Integer MaxNumLabels) const;
    Double CalcLabelsIncrement(Integer MaxNumLabels) const;
    Double CalcXYIncrement(Integer MaxLabelSize) const;
    Double CalcIncrement();

    // ---- Labels (AxisLabels.cpp)
    TAxisLabelStyle CalcLabelStyle() const;
    virtual TAxisLabelStyle InternalCalcLabelStyle() const;
    // The text of a value label.
    virtual String LabelValue(Double Value) const;
    // How many value texts were formatted anew rather than taken from those kept from earlier
    // repaints (for tests).
    static inline Int64 FormattedLabels = 0;
    Integer InternalLabelSize(Double Value, bool IsWidth) const;
    Integer LabelWidth(Double Value) const { return InternalLabelSize(Value, true); }
    Integer LabelHeight(Double Value) const { return InternalLabelSize(Value, false); }
    Integer MaxLabelsWidth();
    // Draws one label; a null Format means the shared label format.
    void DrawAxisLabel(Integer X, Integer Y, Integer Angle, const String& Text,
                       TZelCustomShape* Format = nullptr, Integer Z = 0);

    // ---- Layout and hit test (AxisLayout.cpp)
    void CalcRect(TRect& R, bool InflateChartRectangle);
    Integer SizeTickAxis() const;
    Integer SizeLabels() const;
    Integer InternalCalcSize(TZelFont* AFont, Integer Angle, Integer DefaultSize,
                             const String& Text) const;
    Integer InflateAxisPos(Integer Value, Integer Amount) const;
    void InflateAxisRect(TRect& R, Integer Amount) const;
    Integer ApplyPosition(Integer APos, const TRect& R) const;
    Integer GetRectangleEdge(const TRect& R) const;
    TRect AxisRect() const;
    bool Clicked(const TPoint& P) const;
    bool Clicked(Integer X, Integer Y) const { return Clicked(TPoint{X, Y}); }
    void CustomDraw(Integer APosLabels, Integer APosTitle, Integer APosAxis, bool GridVisible);
    void CustomDrawStartEnd(Integer APosLabels, Integer APosTitle, Integer APosAxis,
                            bool GridVisible, Integer AStartPos, Integer AEndPos);
    void CustomDrawMinMax(Integer APosLabels, Integer APosTitle, Integer APosAxis,
                          bool GridVisible, Double AMinimum, Double AMaximum,
                          Double AIncrement);
    void CustomDrawMinMaxStartEnd(Integer APosLabels, Integer APosTitle, Integer APosAxis,
                                  bool GridVisible, Double AMinimum, Double AMaximum,
                                  Double AIncrement, Integer AStartPos, Integer AEndPos);

    // ---- Drawing (AxisDraw.cpp)
    void Draw(bool CalcPosAxis);
    void DrawTitle(Integer X, Integer Y);
    void DrawGrids(Integer Count);
    void DrawGridLine(Integer P);
    void DrawLineSegment(Integer AStart, Integer AEnd);

    void Repaint();
    void CanvasChanged(TObject* Sender);
    static void Publish(TPublisher<TChartAxis>& P);

    // ---- State computed by the drawing pass
    bool IsDepthAxis = false;
    String AxisName;
    Integer AxisPos = 0;
    Integer LabelsPos = 0;
    Integer TitlePos = 0;
    bool IsDateTimeAxis = false;
    Double PixelsPerLogUnit = 0;
    Integer CenterPixel = 0;
    Double LogMaximum = 0;
    Double LogMinimum = 0;
    Double ScaleMaximum = 0;
    Double ScaleMinimum = 0;
    Double ScaleRange = 0;
    Double LogRange = 0;
    bool RangeIsZero = true;
    TCustomSeriesList* AxisSeries = nullptr;
    // Whether the chart shows the axis in the current layout (set by the chart).
    bool IsShown = false;
    Integer WallSize = 0;
    Integer DepthPixel = 0;
    Double PixelsPerUnit = 0;
    bool HideBackGrid = false;
    bool HideSideGrid = false;
    Integer StartPixel = 0;
    Integer EndPixel = 0;
    Integer SizePixels = 0;
    TAxisCalcPos XPosFunc = nullptr;
    TAxisCalcPos YPosFunc = nullptr;
    TAxisCalcPos PosFunc = nullptr;
    TAxisCalcPosPoint PointFunc = nullptr;
    TAxisTicks TickPositions;
    bool UsePartnerAxis = false;
    // A custom axis whose fixed scale follows this one's master; nothing sets it. Forgotten
    // when the master is freed.
    TAxisLink MasterAxis;

    // ---- Events and hooks
    TAxisDrawLabelEvent OnDrawLabel;
    TAxisOnGetNextLabel OnAdjustValue;
    TAxisDrawGrids OnDrawAxisLine;
    TChartAxisLabelValue OnLabelValue;
    TAxisDrawGrids OnDrawGrids;

protected:
    // The chart's canvas for measuring and drawing (null without a chart).
    TCanvas3D* ChartCanvas() const;

private:
    friend class TAxisLink;
    // The links that name this axis: partner or master of other axes (or this one), custom axis
    // of series on any chart or none. The destructor clears them all.
    std::vector<TAxisLink*> FLinkedBy;
    TAxisLink FPartnerAxis;
    // The partner's place among the chart's axes as a layout names it, until the chart has read
    // its axes; -1 when none was read.
    Integer FStoredPartnerAxis = -1;
    Integer PartnerAxisID() const;
    void Init(TCollection* ACollection);
    void CheckLogPositive();
    // Labels pass and its loops (AxisDraw.cpp).
    void DrawLabels();
    void AddLabel(Integer P, const String& S, TAxisLabelFormat* F, Double V);
    void DrawLabelAt(Integer P, const String& S, TAxisLabelFormat* F);
    void ValueLabel(Double& V, bool DoStep, Double Inc, TDateTimeStep Step);
    void ValueLabels(Double Inc, TDateTimeStep Step);
    void LogLabels();
    void SeriesLabels(TAxisLabelStyle Style);
    void SeriesTitleLabels();
    void DrawTicksSet(TChartPen* APen, Integer Offset, Integer Length);
    void DrawMinorTicksGrid(bool IsGrid);
    bool FAlternateRow = false;
    Integer FAlternateRowSize = -1;

    TCustomAxisPanel* FParentChart = nullptr;
    bool FAutomatic = true;
    bool FAutomaticMaximum = true;
    bool FAutomaticMinimum = true;
    Double FIncrement = 0;
    Double FMaximum = 0;
    Double FMinimum = 0;
    bool FLogarithmic = false;
    Double FLogarithmicBase = 10;
    Integer FMaximumOffset = 0;
    Integer FMinimumOffset = 0;
    bool FMaximumRound = false;
    bool FMinimumRound = false;
    TChartAxisPen* FAxis = nullptr;
    Double FZPosition = 0;
    Integer FTitleSize = 0;
    TAxisGridPen* FGrid = nullptr;
    TAxisLabelAlign FLabelsAlign = alDefault;
    bool FLabelsAlternate = false;
    Integer FLabelsAngle = 0;
    TAxisItems* FItems = nullptr;
    bool FLabelsOnAxis = true;
    Integer FLabelsSeparation = 10;
    Integer FLabelsSize = 0;
    TAxisLabelStyle FLabelStyle = talAuto;
    bool FLabelsExponent = false;
    bool FLabelsMultiLine = false;
    bool FRoundFirstLabel = true;
    String FAxisValuesFormat;
    String FDateTimeFormat;
    // Number texts already formatted, by the value's bits, with the format and separators they
    // were made with: a repaint of an unchanged axis formats nothing again.
    struct TValueTexts {
        String Format;
        char Decimal = 0, Thousand = 0;
        std::unordered_map<uint64_t, String> Texts;
    };
    mutable TValueTexts FValueTexts;
    const String& ValueText(Double Value) const;
    bool FExactDateTime = true;
    bool FLabelsBehind = false;
    bool FLabelsGridIgnoresLabelSize = false;
    TChartHiddenPen* FMinorGrid = nullptr;
    Integer FMinorTickCount = 3;
    Integer FMinorTickLength = 2;
    TTicks* FMinorTicks = nullptr;
    TTicks* FTicks = nullptr;
    TTicks* FTicksInner = nullptr;
    Integer FTickInnerLength = 0;
    Integer FTickLength = 4;
    bool FTickOnLabelsOnly = true;
    bool FInverted = false;
    bool FHorizontal = false;
    bool FOtherSide = false;
    bool FVisible = true;
    Double FStartPosition = 0;
    Double FEndPosition = 100;
    Double FPositionPercent = 0;
    TZelUnits FPositionUnits = muPercent;
    TChartAxisTitle* FTitle = nullptr;
};

// A depth axis (front or back): hidden by default; it labels itself with the series' titles
// unless the series carry depth values.
class TChartDepthAxis : public TChartAxis {
    ZEL_CLASS(TChartDepthAxis, TChartAxis)
public:
    explicit TChartDepthAxis(TCollection* ACollection) : TChartAxis(ACollection) {}
    explicit TChartDepthAxis(TCustomAxisPanel* AChart) : TChartAxis(AChart) {}
    void Assign(TPersistent* Source) override;
    TAxisLabelStyle InternalCalcLabelStyle() const override;
    // Also sets the other depth axis' inversion.
    void SetInverted(bool Value) override;
    bool GetLabelsAsSeriesTitles() const { return FLabelsAsSeriesTitles; }
    void SetLabelsAsSeriesTitles(bool Value);
    static void Publish(TPublisher<TChartDepthAxis>& P);

private:
    bool FLabelsAsSeriesTitles = true;
};

// The chart's custom axes.
class TChartCustomAxes : public TOwnedCollection {
    ZEL_CLASS(TChartCustomAxes, TOwnedCollection)
public:
    explicit TChartCustomAxes(TCustomAxisPanel* AChart);
    TChartAxis* Get(Integer Index) const { return static_cast<TChartAxis*>(Items(Index)); }
    // Copies Axis into the custom axis at Index (EListError outside the collection).
    void Put(Integer Index, TChartAxis* Axis) { SetItem(Index, Axis); }
    TCustomAxisPanel* Chart() const { return FChart; }
    // Every custom axis whose master is Axis takes Axis' extremes.
    void ResetScales(TChartAxis* Axis);

private:
    TCustomAxisPanel* FChart;
};

// Next nice label step above a positive Value: 1, 2, 5 times a power of ten.
Double NextNiceStep(Double Value);
