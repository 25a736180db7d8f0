#pragma once
// The base class of every series type: its points (one value in each value list plus an
// optional label and colour), the operations that add, delete, clear, recolour and reorder
// them, the series colour, and the notifications to dependent series and to the chart.
#include "chart/core/engine/AxisLink.h"
#include "chart/core/engine/ChartElement.h"
#include "chart/core/engine/Marks.h"
#include "chart/core/engine/Tools.h"
#include "chart/core/procs/Shapes.h"
#include "platform/classes/WaitingLinks.h"
#include <cstdint>
#include <functional>

class TChartSeries;
class TChartAxis;
class TDataSourcesList;
class TFreeWatch;
class TZelFunction;
class TVisualsList;

// Raised by series with a message text.
class ChartException : public Exception {
public:
    using Exception::Exception;
};

// Counts and sizes that drive loops, allocations or pixel arithmetic are refused beyond Max
// (ChartException "<Name> must not be larger than <Max>"): a layout may be damaged.
void CheckValueLimit(Int64 Value, Integer Max, const char* Name);

// Optional texts per point; the list may be shorter than the point count.
class TLabelsList : public TObject {
    ZEL_CLASS(TLabelsList, TObject)
public:
    explicit TLabelsList(TChartSeries* ASeries) : FSeries(ASeries) {}
    Integer Count() const { return static_cast<Integer>(FLabels.size()); }
    // Empty at or beyond the end.
    String GetLabel(Integer Index) const;
    // Pads with empty entries up to Index for a text; repaints the series.
    void SetLabel(Integer Index, const String& Text);
    // An empty text is inserted only when the list is not empty.
    void InsertLabel(Integer Index, const String& Text);
    // An index at or beyond the end raises EListError.
    void DeleteLabel(Integer Index);
    void Exchange(Integer Index1, Integer Index2);
    void Clear() { FLabels.clear(); }
    void Assign(TLabelsList* Source);
    Integer IndexOfLabel(const String& Text, bool CaseSensitive = true) const;
    bool GetCaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value);

private:
    void Pad(Integer Size) {
        if (Count() < Size) FLabels.resize(Size);
    }
    TChartSeries* FSeries;
    std::vector<String> FLabels;
    bool FCaseSensitive = false;
};

// Lists of series (not owned).
class TCustomSeriesList : public TList {
    ZEL_CLASS(TCustomSeriesList, TList)
public:
    TChartSeries* Get(Integer Index) const { return static_cast<TChartSeries*>(TList::Get(Index)); }
    TChartSeries* operator[](Integer Index) const { return Get(Index); }
    // Replaces the series at Index (EListError outside the list).
    void Put(Integer Index, TChartSeries* ASeries) { TList::Put(Index, ASeries); }
    // The first and the last series (EListError for an empty list).
    TChartSeries* First() const { return Get(0); }
    TChartSeries* Last() const { return Get(Count() - 1); }
    // Removes the points of every series.
    void ClearValues();
    // Fills every series with NumValues random points (0: each series' own number).
    void FillSampleValues(Integer NumValues = 0);
    // True when every series is active (also for no series); setting switches every series.
    bool GetAllActive() const;
    void SetAllActive(bool Value);
};

ZEL_ENUM(THorizAxis, aTopAxis, aBottomAxis, aBothHorizAxis, aCustomHorizAxis)
ZEL_ENUM(TVertAxis, aLeftAxis, aRightAxis, aBothVertAxis, aCustomVertAxis)
ZEL_ENUM(TSeriesRecalcOption, rOnDelete, rOnModify, rOnInsert, rOnClear)
using TSeriesRecalcOptions = TSet<TSeriesRecalcOption>;

using TSeriesOnAfterAdd = Event<void(TChartSeries* Sender, Integer ValueIndex)>;
using TSeriesOnBeforeAdd = Event<bool(TChartSeries* Sender)>;
using TSeriesOnClear = Event<void(TChartSeries* Sender)>;
using TSeriesOnGetMarkText = Event<void(TChartSeries* Sender, Integer ValueIndex, String& MarkText)>;

ZEL_ENUM(TLegendTextStyle, ltsPlain, ltsLeftValue, ltsRightValue, ltsLeftPercent, ltsRightPercent,
         ltsXValue, ltsValue, ltsPercent, ltsXAndValue, ltsXAndPercent, ltsXAndText)

// What each point record of a series' stored data carries besides its mandatory value.
ZEL_ENUM(ZelFormatFlags, tfNoMandatory, tfColor, tfLabel, tfMarkPosition)
using ZelFormatFlag = TSet<ZelFormatFlags>;

// Empty series get sample values at run time only when this is set.
extern bool ZelRandomAtRunTime;
// Palette indexes of the gallery samples' colours.
constexpr Integer clZelGallery1 = 0;
constexpr Integer clZelGallery2 = 3;

using TSeriesClick = Event<void(TChartSeries* Sender, Integer ValueIndex, TMouseButton Button,
                                 TShiftState Shift, Integer X, Integer Y)>;
// Where sample values start and how they step.
struct TSeriesRandomBounds {
    Double tmpX = 0;
    Double StepX = 0;
    Double tmpY = 0;
    Double MinY = 0;
    Double DifY = 0;
};
// Adds one style entry to a gallery.
using TAddSubGallery = std::function<void(const String& Name)>;

// A series' custom axis (CustomHorizAxis or CustomVertAxis): read and set like a pointer.
// The axis keeps every link that names it and, when it is freed, sends the series back to the
// bottom or left axis, whichever chart the series is on, or none; a series freed first leaves
// the axis' list. Setting the link resolves the series' axes in use again.
class TSeriesCustomAxis : public TAxisLink {
public:
    explicit TSeriesCustomAxis(TChartSeries* ASeries) : FSeries(ASeries) {}
    TSeriesCustomAxis& operator=(TChartAxis* Value) {
        TAxisLink::operator=(Value);
        return *this;
    }
    TSeriesCustomAxis& operator=(const TSeriesCustomAxis& Other) {
        return *this = static_cast<TChartAxis*>(Other);
    }

protected:
    void Relinked() override;
    void AxisFreed() override;

private:
    TChartSeries* FSeries;
};

class TChartSeries : public TCustomChartSeries, public TWaitingLinksHolder {
    ZEL_CLASS(TChartSeries, TCustomChartSeries)
public:
    // Its Notification reacts only to components that list it among their watchers: its
    // function, its sources (a series lists the series it feeds) and its points' blocks.
    using WatchedNotificationClass = TChartSeries;
    explicit TChartSeries(TComponent* AOwner);
    ~TChartSeries() override;
    void Assign(TPersistent* Source) override;
    void SetParentChart(TCustomAxisPanel* Value) override;
    void Added() override;
    void Removed() override;

    // ---- Points
    Integer Count() const { return FX->Count(); }
    TChartValueList* XValues() const { return FX; }
    TChartValueList* YValues() const { return FY; }
    TChartValueList* GetXValues() const { return FX; }
    TChartValueList* GetYValues() const { return FY; }
    void SetXValues(TChartValueList* Value);
    void SetYValues(TChartValueList* Value);
    // Copies the settings of Value (not its values) into List, one of this series' lists,
    // and repaints.
    void SetChartValueList(TChartValueList* List, TChartValueList* Value);
    TChartValueLists* ValuesList() const { return FValuesList; }
    TChartValueList* MandatoryValueList() const { return FMandatory; }
    TChartValueList* NotMandatoryValueList() const { return FNotMandatory; }
    bool YMandatory() const { return FYMandatory; }
    virtual TChartValue GetxValue(Integer Index) const { return FX->GetValue(Index); }
    virtual TChartValue GetyValue(Integer Index) const { return FY->GetValue(Index); }
    void SetXValue(Integer Index, TChartValue Value);
    void SetYValue(Integer Index, TChartValue Value);
    TLabelsList* Labels() const { return FLabels; }
    String GetXLabel(Integer Index) const { return FLabels->GetLabel(Index); }
    void SetXLabel(Integer Index, const String& Text) { FLabels->SetLabel(Index, Text); }
    void SetMarkText(Integer Index, const String& Text) { FLabels->SetLabel(Index, Text); }

    // ---- Adding (each returns the new point's index, -1 when OnBeforeAdd vetoes it)
    virtual Integer AddXY(TChartValue X, TChartValue Y, const String& Label = String(),
                          TColor Color = clDefault);
    virtual Integer Add(TChartValue Value, const String& Label = String(),
                        TColor Color = clDefault);
    Integer AddY(TChartValue Y, const String& Label = String(), TColor Color = clDefault);
    Integer AddX(TChartValue X, const String& Label = String(), TColor Color = clDefault);
    virtual Integer AddNull(TChartValue Value);
    Integer AddNull(const String& Label);
    virtual Integer AddNullXY(TChartValue X, TChartValue Y, const String& Label = String());
    Integer AddArray(const std::vector<TChartValue>& Values);
    Integer AddArray(const std::vector<TChartValue>& XValues,
                     const std::vector<TChartValue>& YValues);

    // ---- Removing
    virtual void Delete(Integer ValueIndex);
    virtual void Delete(Integer Start, Integer Quantity, bool RemoveGap = false);
    virtual void ClearLists();
    virtual void Clear();

    // ---- Reordering
    virtual void SwapValueIndex(Integer A, Integer B);
    virtual void CheckOrder();
    void SortByLabels(TChartListOrder Order = loAscending);
    Integer CompareLabelIndex(Integer A, Integer B) const;

    // ---- Colours
    TColor GetSeriesColor() const { return FColor == clDefault ? FAutoColor : FColor; }
    TColor SeriesColor() const { return GetSeriesColor(); }
    virtual void SetSeriesColor(TColor Value);
    void ChangeInternalColor(TColor Value);
    void NotifyColorChanged();
    bool IsColorStored() const { return FColor != clDefault; }
    bool GetColorEachPoint() const { return FColorEachPoint; }
    virtual void SetColorEachPoint(bool Value);
    TColor InternalColor(Integer Index) const;
    virtual TColor GetValueColor(Integer Index) const;
    void SetValueColor(Integer Index, TColor Color);
    bool HasPointColors() const { return FColors != nullptr; }
    bool IsNull(Integer Index) const { return GetValueColor(Index) == clNone; }
    void SetNull(Integer Index, bool Null = true) {
        SetValueColor(Index, Null ? clNone : clDefault);
    }
    // Colours every point whose value in List lies between FromValue and ToValue (both
    // included) and that is not null; then repaints.
    void ColorRange(TChartValueList* List, TChartValue FromValue, TChartValue ToValue,
                    TColor Color);

    // ---- Statistics
    virtual TChartValue MaxXValue();
    virtual TChartValue MinXValue();
    virtual TChartValue MaxYValue();
    virtual TChartValue MinYValue();
    virtual TChartValueList* GetYValueList(const String& AListName);
    // The depth range of the series: its z order, unless the type carries depth values.
    virtual TChartValue MaxZValue() { return GetZOrder(); }
    virtual TChartValue MinZValue() { return GetZOrder(); }
    // Whether the series carries depth values of its own (3D series).
    bool HasZValues() const { return FHasZValues; }
    // Whether the visible range is found from the ordered not-mandatory values.
    bool GetCalcVisiblePoints() const { return FCalcVisiblePoints; }
    void SetCalcVisiblePoints(bool Value) { FCalcVisiblePoints = Value; }
    void SetHorizontal();
    // Puts NewList in OldList's place (name, role as X or Y list, position) and frees
    // OldList; NewList leaves the place it had among the value lists.
    void ReplaceList(TChartValueList* OldList, TChartValueList* NewList);
    // The axis of the mandatory values: the vertical axis in use for a Y-mandatory series,
    // else the horizontal one.
    TChartAxis* MandatoryAxis();
    // The optional visual block of each point.
    TVisualsList* Visuals() const { return FVisuals; }

    // ---- Mark and legend texts
    // The value marks and legend show for point Index (the mandatory value here).
    virtual TChartValue GetMarkValue(Integer Index) const { return FMandatory->GetValue(Index); }
    virtual TChartValue GetOriginValue(Integer Index) const { return GetMarkValue(Index); }
    virtual Integer CountLegendItems() { return Count(); }
    virtual Integer LegendToValueIndex(Integer LegendIndex) const { return LegendIndex; }
    virtual TColor LegendItemColor(Integer LegendIndex) const { return GetValueColor(LegendIndex); }
    // The percentage of point Index in the sum of the absolute values, as text; with AddTotal
    // followed by that sum.
    String MarkPercent(Integer ValueIndex, bool AddTotal = false) const;
    // The text of point Index's mark, by the marks' Style, or the text of its mark item.
    String GetMarkText(Integer ValueIndex);
    // The text of a legend entry, its columns split by ZelColumnSeparator.
    virtual String LegendString(Integer LegendIndex, TLegendTextStyle LegendTextStyle);
    // A value as the horizontal (vertical) axis in use labels it; without one in the
    // series' value format.
    String XValueToText(TChartValue Value) const;
    String YValueToText(TChartValue Value) const;
    TSeriesOnGetMarkText OnGetMarkText;

    // ---- Notifications and updates
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    Integer UpdateCount() const { return FUpdateCount; }
    void RefreshSeries();
    virtual void NotifyNewValue(TChartSeries* Sender, Integer ValueIndex);
    virtual void NotifyValue(TValueEvent ValueEvent, Integer ValueIndex);
    TCustomSeriesList* LinkedSeries() const { return FLinkedSeries; }
    void AddLinkedSeries(TChartSeries* Series);
    void RemoveLinkedSeries(TChartSeries* Series);
    virtual Integer AddChartValue(TChartSeries* Source, Integer ValueIndex);
    virtual void AddedValue(TChartSeries* Source, Integer ValueIndex);
    virtual void DeletedValue(TChartSeries* Source, Integer ValueIndex);
    virtual void AddValues(TChartSeries* Source);
    void AssignValues(TChartSeries* Source) { AddValues(Source); }
    virtual bool IsValidSourceOf(TChartSeries* Value) { return Value != this; }
    void CheckDataSource();

    // ---- Data sources: other series, a function's sources, or series-source components
    // The list, created on first use.
    TDataSourcesList* GetDataSources();
    TDataSourcesList* DataSources() { return GetDataSources(); }
    bool HasDataSources() const;
    // The first data source, or null.
    TComponent* GetDataSource() const;
    TComponent* DataSource() const { return GetDataSource(); }
    // Null removes the first source; anything else replaces all sources by this one. An
    // invalid source raises ChartException and leaves the sources as they were.
    void SetDataSource(TComponent* Value);
    // Validates and adds a source (clearing the others with ClearAll); -1 when it already is
    // one. A series whose sources lead back to this one raises ZelMsg_CircularSeries.
    Integer InternalSetDataSource(TComponent* Value, bool ClearAll);
    Integer InternalAddDataSource(TComponent* Value);
    void RemoveDataSource(TComponent* Value);
    void InternalRemoveDataSource(TComponent* Value);
    // Stops hearing the source series (this series leaves their dependent lists).
    void RemoveAllLinkedSeries();
    // Cuts the links with the source series both ways: this series stops hearing them and no
    // longer names them. Its points and its other sources stay.
    void ForgetSourceSeries();
    void CheckOtherSeries(TChartSeries* Source);
    bool IsValidDataSource(TComponent* Value);
    // Whether Source is this series or is fed by it through any chain of series: taken as a
    // source, it would make this series feed itself.
    bool WouldFeedItself(TComponent* Source);
    // Whether InternalSetDataSource would take Source without an error: a valid source (the
    // chart has the last word) that does not make this series feed itself.
    bool CanTakeSource(TComponent* Source);
    virtual bool IsValidSeriesSource(TChartSeries* Value);
    // The published DataSource is stored only when exactly one source can be named in a
    // layout (several are stored as "DataSources"); a source still waiting for its window
    // counts as one.
    bool IsDataSourceStored() const;

    // ---- Sources that a layout named in a window not open yet
    // Each waits, by the name the layout gave it ("Form1.Series1"), at its place in the list
    // of sources, until a window of that name is read: then it takes that place. Until then
    // a layout writes it as it was read. A caller's change of the sources (SetDataSource,
    // DataSources->Add, Clear, Remove, Delete) lets them go; a source freed does not.
    struct TWaitingSource {
        String Name;   // as read
        String Window; // the window it waits for
        Integer Place; // how many sources of the list come before it
    };
    const std::vector<TWaitingSource>& WaitingSources() const { return FWaitingSources; }
    bool FillWaitingLinks(TComponent* Window) override;
    bool KeepWaitingLink(const String& Key, const String& Name, const String& WindowName) override;
    String WaitingLinkName(const String& Key) const override;

    // ---- The function that fills this series from its sources (owned)
    TZelFunction* GetFunction() const { return FFunction; }
    TZelFunction* FunctionType() const { return FFunction; }
    virtual void SetFunction(TZelFunction* Value);
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    // False in series types where a function over all points gives a level line.
    bool OnePointResult = true;

    // ---- Settings
    TSeriesMarks* GetMarks() const { return FMarks; }
    void SetMarks(TSeriesMarks* Value) { FMarks->Assign(Value); }
    const String& GetValueFormat() const { return FValueFormat; }
    virtual void SetValueFormat(const String& Value);
    const String& GetPercentFormat() const { return FPercentFormat; }
    void SetPercentFormat(const String& Value);
    bool IsValueFormatStored() const;
    bool IsPercentFormatStored() const;
    Integer GetDepth() const { return FDepth; }
    void SetDepth(Integer Value);
    void SetZOrder(Integer Value);
    THorizAxis GetHorizAxis() const { return FHorizAxis; }
    void SetHorizAxis(THorizAxis Value);
    TVertAxis GetVertAxis() const { return FVertAxis; }
    void SetVertAxis(TVertAxis Value);
    const String& GetColorSource() const { return FColorSource; }
    void SetColorSource(const String& Value);
    const String& GetXLabelsSource() const { return FXLabelsSource; }
    void SetLabelsSource(const String& Value);
    Integer GetCursor() const { return FCursor; }
    void SetCursor(Integer Value) { FCursor = static_cast<SmallInt>(Value); }
    TChartValue DefaultNullValue = 0;
    void SetDefaultNullValue(TChartValue Value) { DefaultNullValue = Value; }
    TSeriesRecalcOptions RecalcOptions{rOnDelete, rOnModify, rOnInsert, rOnClear};
    bool ManualData = false;
    // A custom axis of the series' chart; a series without a chart may name one of any chart
    // (a copy, or a series about to join) and drops it when it joins another chart.
    TSeriesCustomAxis CustomHorizAxis{this};
    TSeriesCustomAxis CustomVertAxis{this};
    Integer FirstValueIndex = -1;
    Integer LastValueIndex = -1;

    TSeriesOnAfterAdd OnAfterAdd;
    TSeriesOnBeforeAdd OnBeforeAdd;
    TSeriesOnClear OnClearValues;

    // ---- Depth and drawing order (the chart's drawing pass calls these in a fixed order)
    // The z order in use: ZOrder, or the computed one while ZOrder is automatic.
    Integer GetZOrder() const { return FZOrder == -1 ? IZOrder : FZOrder; }
    virtual void CalcZOrder();
    virtual void CalcDepthPositions();
    // Another active series of the chart without Z values has the same z order.
    virtual bool MoreSameZOrder();
    // No active series before this one has the same z order.
    bool FirstInZOrder();
    virtual bool DrawSeriesAscending();
    virtual bool DrawSeriesForward(Integer ValueIndex);
    virtual bool DrawValuesForward();
    // The point indexes in a drawing order of their own; empty means the natural order.
    virtual std::vector<Integer> SortDrawPoints(Integer First, Integer Last, bool Ascending);
    virtual std::vector<Integer> SortDrawSeries(Integer Index, Integer SeriesCount,
                                                Integer ValueIndex);
    Integer FirstDisplayedIndex();
    Integer LastDisplayedIndex();
    // The computed (drawing) z order and the depth positions of the last drawing pass.
    Integer IZOrder = 0;
    Integer StartZ = 0;
    Integer MiddleZ = 0;
    Integer EndZ = 0;

    // ---- Visible points
    virtual void CalcFirstLastVisibleIndex();
    Integer VisibleCount();
    // The points of the chart's current page (all without paging; -1, -1 without points).
    void CalcFirstLastPage(Integer& First, Integer& Last);

    // ---- Drawing points
    virtual void DoBeforeDrawValues();
    virtual void DoAfterDrawValues();
    virtual void DrawAllValues();
    virtual void DrawValue(Integer ValueIndex) { (void)ValueIndex; }
    virtual void DrawHiddenValue(Integer ValueIndex) { (void)ValueIndex; }
    // Tells the active series tools bound to this series of a drawing stage.
    void BroadcastEvent(TChartToolEvent Event);
    TNotifyEvent BeforeDrawValues;
    TNotifyEvent AfterDrawValues;

    // ---- Marks
    // Draws the marks of the visible points (every DrawEvery-th one with a text).
    virtual void DrawMarks();
    virtual void DrawMark(Integer ValueIndex, const String& Text, TSeriesMarkPosition* Position);
    // Sizes the box of Text drawn with Shape and places it for the point (X, Y).
    void CalculateMarkPosition(TZelCustomShape* Shape, const String& Text, Integer X, Integer Y,
                               TSeriesMarkPosition* Position);
    Integer MaxMarkWidth();

    // ---- Legend symbol
    virtual void DrawLegend(Integer ValueIndex, const TRect& Rect);
    virtual void DrawLegendShape(Integer ValueIndex, const TRect& Rect);
    virtual void PrepareLegendCanvas(Integer ValueIndex, TColor& BackColor,
                                     TBrushStyle& BrushStyle) {
        (void)ValueIndex, (void)BackColor, (void)BrushStyle;
    }

    // ---- Axes and value mapping
    // The axes in use, resolved from HorizAxis and VertAxis (null without a chart).
    TChartAxis* HorizAxisInUse() const { return FHorizAxisObj; }
    TChartAxis* VertAxisInUse() const { return FVertAxisObj; }
    void RecalcGetAxis();
    // The series uses Value (nil: the bottom or left axis). A series on a chart takes only
    // one of that chart's custom axes: any other axis is refused (ChartException), since the
    // chart's layout names the axis by its place among its own custom axes.
    void SetCustomHorizAxis(TChartAxis* Value);
    void SetCustomVertAxis(TChartAxis* Value);
    // Whether Axis is one of the custom axes of the series' chart (False without a chart).
    bool IsOwnCustomAxis(TChartAxis* Axis) const;
    virtual bool UseAxis() { return true; }
    virtual bool CanZoomScroll() { return UseAxis(); }
    virtual bool AssociatedToAxis(TChartAxis* Axis);
    virtual TChartValueList* ValueListOfAxis(TChartAxis* Axis);
    virtual Integer CalcXPos(Integer ValueIndex);
    virtual Integer CalcYPos(Integer ValueIndex);
    virtual Integer CalcXPosValue(Double Value);
    virtual Integer CalcYPosValue(Double Value);
    Integer CalcPosValue(Double Value) {
        return FYMandatory ? CalcYPosValue(Value) : CalcXPosValue(Value);
    }
    virtual Double XScreenToValue(Integer ScreenPos);
    virtual Double YScreenToValue(Integer ScreenPos);
    Integer CalcXSizeValue(Double Value);
    Integer CalcYSizeValue(Double Value);
    virtual void CalcSelectionPos(Integer ValueIndex, Integer& X, Integer& Y);
    virtual bool IsPointInChartRect(Integer ValueIndex);
    void GetCursorValues(Double& X, Double& Y);

    // ---- Mouse
    virtual Integer Clicked(Integer X, Integer Y) { (void)X, (void)Y; return -1; }
    Integer Clicked(const TPoint& P) { return Clicked(P.X, P.Y); }
    Integer GetCursorValueIndex();
    virtual bool ClickedPointer(Integer ValueIndex, Integer X, Integer Y, Integer PointerX,
                                Integer PointerY) {
        (void)ValueIndex, (void)X, (void)Y, (void)PointerX, (void)PointerY;
        return false;
    }
    virtual bool CheckMouse(Integer X, Integer Y);
    // OnPointer: the chart found the click on the point's pointer.
    virtual void MouseDown(Integer ValueIndex, bool OnPointer, TMouseButton Button,
                           TShiftState Shift, Integer X, Integer Y);
    virtual bool RaiseClicked() { return OnClick.Assigned() || OnDblClick.Assigned(); }
    TSeriesClick OnClick;
    TSeriesClick OnDblClick;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

    // ---- Sample values and gallery
    virtual Integer NumSampleValues() { return 25; }
    static Integer RandomValue(Integer Range);
    TSeriesRandomBounds RandomBounds(Integer NumValues);
    virtual void AddSampleValues(Integer NumValues, bool OnlyMandatory = false);
    // A negative count raises ChartException; 0 takes NumSampleValues.
    virtual void FillSampleValues(Integer NumValues = 0);
    // Sample points may be added (designing, or ZelRandomAtRunTime).
    bool CanAddRandomPoints() const;
    virtual void PrepareForGallery(bool IsEnabled);
    virtual void CreateSubGallery(const TAddSubGallery& AddSubChart);
    virtual void SetSubGallery(TChartSeries* ASeries, Integer Index) { (void)ASeries, (void)Index; }

    // ---- Stored data: the points ("Data"), several data sources and custom axes are stored
    // as defined properties.
    void DefineProperties(TFiler* Filer) override;
    void Loaded() override;
    // True while a series read from a layout takes the points of its sources as the reading
    // ends, and while the series it feeds follow: the points a layout leaves to the sources
    // come back, not a change of the user's.
    static bool RefillingAfterRead() { return FReadRefills > 0; }
    // "Data" is written when ForceSaveData is set, or with ManualData unless DontSaveData.
    bool IsDataStored() const { return ForceSaveData || (ManualData && !DontSaveData); }
    bool ForceSaveData = false;
    bool DontSaveData = false;
    // Rebuilds the points from the stored bytes. A damaged value (too short, a negative
    // count) raises EReadError; the points read before it stay.
    void ReadData(TStream* Stream);
    virtual void WriteData(TStream* Stream);

    static void Publish(TPublisher<TChartSeries>& P);

    // Whether the not-mandatory values may carry meaning of their own and are worth storing
    // (False in series whose positions are only indexes, like the pie).
    bool StoresNotMandatory = true;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The series it feeds watch it too.
    void AddWatchers(std::vector<TComponent*>& List) override;
    // Going with the window whose layout writes it, the series it feeds wait for it again.
    void NoteGoing() override;
    // Hands the series' chart (FParentChart, null for none) to every part of the series
    // that draws on it, reports to it or uses its axes. Every change of the chart runs
    // through here: joining, moving, leaving or being removed, and either of the two being
    // freed. Series classes hand it on to their own parts and call this.
    virtual void ParentChartChanged();
    // What a class resets of its own at the end of Clear, once the points are cleared and the
    // series is known to be still there (OnClearValues, run by Clear, may free it). Classes
    // that override it call the inherited one first.
    virtual void AfterClear() {}
    // Whether the series watches C (asked for its free notification) for a reason other than
    // feeding from it: parting from a source keeps such a watch. Classes that watch more
    // components add theirs to the inherited answer.
    virtual bool WatchesOtherwise(TComponent* C) const;
    // Whether X values carry meaning (False in the pie).
    bool FUseXValues = true;
    bool FCalcVisiblePoints = true;
    // Connected series keep the first point beyond the visible range.
    bool FDrawBetweenPoints = false;
    bool FHasZValues = false;

private:
    void GrowColors();
    // Assign's copy of S's format, function and sources (TakeSources) or points.
    void AssignSettingsAndPoints(TChartSeries* S, bool TakeSources);
    // The data sources a layout can name, in list order.
    std::vector<TComponent*> DataSourcesInLayout() const;
    // The names a layout of Root gives the sources: those it can name and those waiting for
    // their window, each at its place.
    std::vector<String> DataSourceNamesInLayout(TComponent* Root) const;
    // The sources waiting for their window go (a caller changed the sources).
    void ForgetWaitingSources();
    // This series starts to go: the series it feeds in other windows wait for it again when it
    // goes with the window whose layout writes it.
    void NoteGoingWithWindow();
    // Source, which feeds this series, goes with its window: it waits, named Name, at its place.
    void SourceWaitsAgain(TChartSeries* Source, const String& Name);
    // Name waits for WindowName at Place.
    void WaitForSource(const String& Name, const String& WindowName, Integer Place);
    // Fills the series again as a read does once a waiting source has taken its place: this
    // series and those it feeds, at any depth, in the order the reads loaded them.
    void RefillAsRead();
    // The published DataSource: the first source, but while the series is written, the one
    // source the layout names (the others are left out of it).
    TComponent* GetPublishedDataSource() const;
    // Element ValueIndex of List as the X text of a mark or legend entry.
    String ValueToText(TChartValueList* List, Integer ValueIndex) const;
    // The chart's legend text of a point.
    String LegendText(Integer ValueIndex);
    // The text of point ValueIndex's mark item when one was set.
    bool MarkItemText(Integer ValueIndex, String& Text) const;

    TColor FColor = clDefault;
    TColor FAutoColor = clDefault;
    bool FColorEachPoint = false;
    String FColorSource;
    SmallInt FCursor = 0;
    Integer FDepth = -1;
    TLabelsList* FLabels = nullptr;
    String FXLabelsSource;
    TCustomSeriesList* FLinkedSeries = nullptr;
    TSeriesMarks* FMarks = nullptr;
    String FPercentFormat;
    String FValueFormat;
    TChartValueLists* FValuesList = nullptr;
    TChartValueList* FX = nullptr;
    TChartValueList* FY = nullptr;
    THorizAxis FHorizAxis = aBottomAxis;
    Integer FZOrder = -1;
    TVertAxis FVertAxis = aLeftAxis;
    TChartAxis* FHorizAxisObj = nullptr;
    TChartAxis* FVertAxisObj = nullptr;
    bool FMouseInside = false;
    TChartListOrder FLabelSortOrder = loNone;
    std::vector<TColor>* FColors = nullptr;
    Integer FUpdateCount = 0;
    TChartValueList* FMandatory = nullptr;
    TChartValueList* FNotMandatory = nullptr;
    bool FYMandatory = true;
    TDataSourcesList* FDataSources = nullptr;
    TVisualsList* FVisuals = nullptr;
    TZelFunction* FFunction = nullptr;
    std::vector<TWaitingSource> FWaitingSources;
    // The sources of the innermost fill of this series that is running (see AddValues).
    TFreeWatch* FFilling = nullptr;
    // The one place where this series and what feeds it are joined and parted: the list of
    // sources calls these for every entry that comes into it or leaves it, whatever call
    // does it. Joined, the series hears the source (the dependents of a source series, the
    // free notification of anything else; a series source feeds this series alone, and the
    // series it fed lets it go); parted (unless the source is still listed), it no longer
    // does, and a series source it fed lets go of it. Neither runs a handler.
    void SourceJoined(TComponent* Source);
    void SourceParted(TComponent* Source);
    // Source, a series source that now feeds another series, leaves this series' list quietly.
    void LoseFedSource(TComponent* Source);
    // A source that a list of sources in a layout names, found as How says; whether it joined.
    bool AddSourceRead(TComponent* Source, TLinkFound How);
    static inline Integer FReadRefills = 0;
    // When the series was loaded, counted over all reads (0: never read).
    std::uint64_t FLoadedAt = 0;
    static inline std::uint64_t FLoadedCount = 0;

    friend class TChartValueList;
    friend class TDataSourcesList;
    friend class TZelFunction;
    friend class TCustomAxisPanel;
    friend class TZelSeriesSource;
};

// The content flags the stored data of a series needs (see ZelFormatFlags).
ZelFormatFlag SeriesGuessContents(TChartSeries* ASeries);
// Whether the not-mandatory values differ from the point indexes (at most 10001 looked at).
bool HasNoMandatoryValues(TChartSeries* ASeries);
// Whether a point has an own colour other than the series colour (at most 10001 looked at).
bool HasColors(TChartSeries* ASeries);
// Whether one of the first 101 labels is not empty.
bool HasLabels(TChartSeries* ASeries);
