#pragma once
// The chart panel that holds series and axes: the six standard axes and the custom axes,
// the ordered series list, the 3D depth percentage, the chart's own colour palette, and the
// operations that add, remove, exchange and free series and tell listeners about them.
#include "chart/core/engine/Axis.h"
#include "chart/core/engine/Paging.h"
#include "chart/core/engine/SeriesBase.h"
#include "chart/core/engine/SeriesGroups.h"
#include "chart/core/engine/Tools.h"
#include "chart/core/procs/Panel.h"

#include <unordered_map>

ZEL_ENUM(TChartSeriesEvent, seAdd, seRemove, seChangeTitle, seChangeColor, seSwap, seChangeActive,
         seDataChanged, seAfterRemove)

using TSeriesNotifyEvent = Event<void(TCustomChartSeries* Sender)>;
class TCustomAxisPanel;
using TValidDataSourceEvent = Event<void(TCustomAxisPanel* Sender, TCustomChartSeries* Series,
                                         TComponent* Source, bool& Valid)>;
using TSeriesDrawValue = Event<void(TChartSeries* Sender, Integer ValueIndex)>;
using TChartSeriesEventHandler = Event<void(TCustomChartSeries* Series, TChartSeriesEvent Event)>;

// A change of a chart's series, told to the chart's listeners.
class TZelSeriesEvent : public TZelEvent {
    ZEL_CLASS(TZelSeriesEvent, TZelEvent)
public:
    TZelSeriesEvent() = default;
    TChartSeriesEvent Event = seAdd;
    TCustomChartSeries* Series = nullptr;
};

// An editor hook object a chart may carry; nothing in the system attaches one.
class TZelCustomDesigner : public TObject {
    ZEL_CLASS(TZelCustomDesigner, TObject)
public:
    virtual void Refresh() {}
    virtual void Repaint() {}
};

// The series of a chart in drawing order (not owned).
class TChartSeriesList : public TCustomSeriesList {
    ZEL_CLASS(TChartSeriesList, TCustomSeriesList)
public:
    explicit TChartSeriesList(TCustomAxisPanel* AChart = nullptr);
    ~TChartSeriesList() override;
    // Every series leaves the chart, as the chart's RemoveSeries makes it leave.
    void Clear() override;
    TCustomAxisPanel* Chart() const { return FChart; }
    // The named groups of series (owned).
    TSeriesGroups* Groups() const { return FGroups; }
    void SetGroups(TSeriesGroups* Value) { FGroups->Assign(Value); }
    TSeriesGroup* AddGroup(const String& Name);
    // Copies the groups of Source; the series themselves stay where they are.
    void Assign(TChartSeriesList* Source) { SetGroups(Source->Groups()); }
    // Whether the list holds ASeries, without a search.
    bool Holds(const TCustomChartSeries* ASeries) const { return FHeld.count(ASeries) != 0; }
    // The first place of ASeries, or -1: found as soon from the end of the list as from its
    // start (a window frees its series from the last, a chart from the first).
    Integer PlaceOf(const TCustomChartSeries* ASeries) const;

protected:
    void Notify(void* Ptr, TListNotification Action) override;

private:
    TCustomAxisPanel* FChart;
    TSeriesGroups* FGroups = nullptr;
    // How many times the list holds each series.
    std::unordered_map<const void*, Integer> FHeld;
};

// Every axis of a chart: the standard six first, then the custom axes. The chart's
// destructor frees the axes through Clear.
class TChartAxes : public TList {
    ZEL_CLASS(TChartAxes, TList)
public:
    explicit TChartAxes(TCustomAxisPanel* AChart = nullptr) : FChart(AChart) {}
    ~TChartAxes() override { FreeAxes(); }
    TChartAxis* Get(Integer Index) const { return static_cast<TChartAxis*>(TList::Get(Index)); }
    TCustomAxisPanel* Chart() const { return FChart; }
    TChartAxis* GetBottomAxis() const { return BottomAxis(); }
    TChartAxis* GetTopAxis() const { return TopAxis(); }
    TChartAxis* GetLeftAxis() const { return LeftAxis(); }
    TChartAxis* GetRightAxis() const { return RightAxis(); }
    TChartDepthAxis* GetDepthAxis() const { return DepthAxis(); }
    TChartDepthAxis* GetDepthTopAxis() const { return DepthTopAxis(); }
    TChartAxis* BottomAxis() const;
    TChartAxis* TopAxis() const;
    TChartAxis* LeftAxis() const;
    TChartAxis* RightAxis() const;
    TChartDepthAxis* DepthAxis() const;
    TChartDepthAxis* DepthTopAxis() const;
    // The chart's AxisBehind and AxisVisible.
    bool GetBehind() const;
    void SetBehind(bool Value);
    bool GetVisible() const;
    void SetVisible(bool Value);
    void Hide() { SetVisible(false); }
    // Every axis scales itself again.
    void Reset();
    // Whether the axes use their fast position functions; a change makes every axis choose
    // its functions again.
    bool GetFastCalc() const { return FFastCalc; }
    void SetFastCalc(bool Value);
    // Frees every axis (each leaves the list as it goes), then empties the list. A chart keeps
    // its six standard axes for its whole life and frees them itself when it is destroyed, so
    // the axes list of a chart refuses (ChartException) and keeps every axis.
    void Clear() override;
    // When set, gives the room of an axis' labels from the room they need; nothing sets it.
    TAxisCalcPosLabels CalcPosLabels;

protected:
    // An axis that leaves the list (it is being freed) is forgotten by the chart's axis tools.
    void Notify(void* Ptr, TListNotification Action) override;

private:
    void FreeAxes();
    TCustomAxisPanel* FChart;
    bool FFastCalc = false;
};

class TCustomAxisPanel : public TCustomZelPanelExtended {
    ZEL_CLASS(TCustomAxisPanel, TCustomZelPanelExtended)
public:
    explicit TCustomAxisPanel(TComponent* AOwner);
    ~TCustomAxisPanel() override;
    void Assign(TPersistent* Source) override;
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    // Refused (EComponentError) when another component of a layout it is in has the name.
    void SetName(const String& NewName) override;

    // ---- Series
    TChartSeriesList* SeriesList() const { return FSeriesList; }
    Integer SeriesCount() const { return FSeriesList->Count(); }
    // The series at Index; EListError outside 0..SeriesCount()-1.
    TChartSeries* GetSeries(Integer Index) const { return FSeriesList->Get(Index); }
    TChartSeries* Series(Integer Index) const { return GetSeries(Index); }
    Integer CountActiveSeries() const;
    TChartSeries* AddSeries(TChartSeries* ASeries);
    // A new series of the class, owned by the chart's owner, added to the chart.
    TChartSeries* AddSeries(TClass SeriesClass);
    void InternalAddSeries(TCustomChartSeries* ASeries);
    void RemoveSeries(TCustomChartSeries* ASeries);
    void RemoveSeries(Integer Index);
    // Called once a series has left the chart (every way of leaving goes through
    // RemoveSeries): the chart's own parts that name the series forget it.
    virtual void SeriesRemoved(TChartSeries* ASeries);
    // Frees every series of the class (of every class when none is given).
    void FreeAllSeries(TClass SeriesClass = nullptr);
    void ExchangeSeries(Integer A, Integer B);
    // Swaps two series of this chart, or, for series of two charts, their charts.
    void ExchangeSeries(TChartSeries* SeriesA, TChartSeries* SeriesB);
    void BroadcastSeriesEvent(TCustomChartSeries* ASeries, TChartSeriesEvent AEvent);
    Integer GetMaxValuesCount() const;
    TChartSeries* SeriesLegend(Integer ItemIndex, bool OnlyActive) const;
    TChartSeries* ActiveSeriesLegend(Integer ItemIndex) const {
        return SeriesLegend(ItemIndex, true);
    }
    String SeriesTitleLegend(Integer SeriesIndex, bool OnlyActive = true) const;
    // True when an active series, asked from the last to the first, is under the mouse.
    bool CheckMouseSeries(Integer X, Integer Y);
    // The widest point label of all series, in the canvas font.
    Integer MaxTextWidth();
    // The widest mark text of the active series.
    Integer MaxMarkWidth();
    // The component that owns what an editor makes for the chart: the chart's owner.
    virtual TComponent* GetDesignOwner() const { return Owner(); }
    // Reloads a series from its source; nothing while the series is being loaded.
    virtual void CheckDatasource(TChartSeries* ASeries);
    // A series source that was the series' first source lets go of the series.
    virtual void RemovedDataSource(TChartSeries* ASeries, TComponent* AComponent);
    // Raises ChartException ZelMsg_CircularSeries when the sources of SourceSeries lead
    // back to Dest.
    void CheckOtherSeries(TChartSeries* Dest, TChartSeries* SourceSeries);
    // Prints pages FromPage to ToPage of a paged chart as one job, a printer page each (0:
    // from the first, to the last); the current page is kept.
    void PrintPages(Integer FromPage = 0, Integer ToPage = 0);

    // ---- Colours
    std::vector<TColor> ColorPalette;
    TColor GetDefaultColor(Integer Index) const;
    TColor GetFreeSeriesColor(bool CheckBackground, TChartSeries* ASeries);
    virtual bool IsFreeSeriesColor(TColor AColor, bool CheckBackground, TChartSeries* ASeries);
    void ColorPaletteChanged();

    // ---- Axes
    TChartAxes* GetAxes() const { return FAxes; }
    TChartAxis* GetBottomAxis() const { return FBottomAxis; }
    TChartAxis* GetTopAxis() const { return FTopAxis; }
    TChartAxis* GetLeftAxis() const { return FLeftAxis; }
    TChartAxis* GetRightAxis() const { return FRightAxis; }
    TChartDepthAxis* GetDepthAxis() const { return FDepthAxis; }
    TChartDepthAxis* GetDepthTopAxis() const { return FDepthTopAxis; }
    TChartAxis* BottomAxis() const { return FBottomAxis; }
    TChartAxis* TopAxis() const { return FTopAxis; }
    TChartAxis* LeftAxis() const { return FLeftAxis; }
    TChartAxis* RightAxis() const { return FRightAxis; }
    void SetBottomAxis(TChartAxis* Value) { FBottomAxis->Assign(Value); }
    void SetTopAxis(TChartAxis* Value) { FTopAxis->Assign(Value); }
    void SetLeftAxis(TChartAxis* Value) { FLeftAxis->Assign(Value); }
    void SetRightAxis(TChartAxis* Value) { FRightAxis->Assign(Value); }
    void SetDepthAxis(TChartDepthAxis* Value) { FDepthAxis->Assign(Value); }
    void SetDepthTopAxis(TChartDepthAxis* Value) { FDepthTopAxis->Assign(Value); }
    TChartCustomAxes* GetCustomAxes() const { return FCustomAxes; }
    void SetCustomAxes(TChartCustomAxes* Value) { FCustomAxes->Assign(Value); }
    bool HasCustomAxes() const { return FCustomAxes->Count() > 0; }

    // ---- Settings
    Integer GetChart3DPercent() const { return FChart3DPercent; }
    // Accepts 1 to 100; other values raise Exception with ZelMsg_3dPercent.
    void SetChart3DPercent(Integer Value);
    bool GetAxisBehind() const { return FAxisBehind; }
    void SetAxisBehind(bool Value) { SetBooleanProperty(FAxisBehind, Value); }
    bool GetAxisVisible() const { return FAxisVisible; }
    void SetAxisVisible(bool Value) { SetBooleanProperty(FAxisVisible, Value); }
    bool GetClipPoints() const { return FClipPoints; }
    void SetClipPoints(bool Value) { SetBooleanProperty(FClipPoints, Value); }
    bool GetView3DWalls() const { return FView3DWalls; }
    void SetView3DWalls(bool Value) { SetBooleanProperty(FView3DWalls, Value); }

    // ---- Axis ranges, paging and what the axes ask of the chart
    TChartPage* GetPages() const { return FPages; }
    TChartPage* Pages() const { return FPages; }
    void SetPages(TChartPage* Value) { FPages->Assign(Value); }
    Integer GetPage() const { return FPages->GetCurrent(); }
    void SetPage(Integer Value) { FPages->SetCurrent(Value); }
    Integer GetPointsPerPage() const { return FPages->GetMaxPointsPerPage(); }
    void SetMaxPointsPerPage(Integer Value) { FPages->SetPointsPerPage(Value); }
    bool GetScaleLastPage() const { return FPages->GetScaleLastPage(); }
    void SetScaleLastPage(bool Value) { FPages->SetScaleLastPage(Value); }
    virtual Integer NumPages() const { return FPages->Count(); }
    // The smallest (IsMin) or largest value of the axis' data along X (IsX) or Y; 0 when no
    // series qualifies.
    Double InternalMinMax(TChartAxis* Axis, bool IsMin, bool IsX, bool OnlyActive = false);
    // The data range of the active series bound to Axis; 0 when none is active.
    Double MinXValue(TChartAxis* Axis) { return InternalMinMax(Axis, true, true, true); }
    Double MaxXValue(TChartAxis* Axis) { return InternalMinMax(Axis, false, true, true); }
    Double MinYValue(TChartAxis* Axis) { return InternalMinMax(Axis, true, false, true); }
    Double MaxYValue(TChartAxis* Axis) { return InternalMinMax(Axis, false, false, true); }
    // The first series of the axis (active ones, or any when none is active).
    TChartSeries* GetAxisSeries(TChartAxis* Axis) const;
    TChartSeries* GetAxisSeriesMaxPoints(TChartAxis* Axis) const;
    bool NoActiveSeries(TChartAxis* Axis) const;
    // The largest depth order of the chart's series.
    Integer HighestSeriesZOrder() const;
    // The canvas the axes measure and draw with: the one the drawing pass gives, else the
    // chart's own.
    TCanvas3D* GetAxisCanvas() const { return FAxisCanvas != nullptr ? FAxisCanvas : Canvas(); }
    // The chart's own canvas is not remembered, so that a replaced canvas is never used.
    void SetAxisCanvas(TCanvas3D* Value) { FAxisCanvas = Value == Canvas() ? nullptr : Value; }
    // The thickness of the wall beside an axis; the chart component gives its walls'.
    virtual Integer CalcWallSize(TChartAxis* Axis) {
        (void)Axis;
        return 0;
    }
    // The widest line of Text (lines split at ZelLineSeparator) in the canvas' font; Lines
    // gets the number of lines (0 for an empty text).
    Integer MultiLineTextWidth(const String& Text, Integer& Lines, bool Html = false) const;
    TNotifyEvent OnPageChange;
    TAxisOnGetLabel OnGetAxisLabel;
    TAxisOnGetNextLabel OnGetNextAxisLabel;

    bool MuteSeriesEvents = false;
    TZelCustomDesigner* Designer = nullptr;
    TSeriesNotifyEvent OnAddSeries;
    TSeriesNotifyEvent OnRemoveSeries;
    // Hears every series event the chart broadcasts (its listeners' view).
    TChartSeriesEventHandler OnSeriesEvent;

    // Reads the older paging properties "MaxPointsPerPage", "Page" and "ScaleLastPage".
    void DefineProperties(TFiler* Filer) override;
    // Whether Component may feed ASeries; OnValidDataSource has the last word.
    virtual bool IsValidDataSource(TChartSeries* ASeries, TComponent* Component);
    TValidDataSourceEvent OnValidDataSource;

    // ---- Series groups
    TSeriesGroups* GetSeriesGroups() const { return FSeriesList->Groups(); }
    void SetSeriesGroups(TSeriesGroups* Value) { FSeriesList->SetGroups(Value); }
    bool HasSeriesGroups() const { return FSeriesList->Groups()->Count() > 0; }
    void Loaded() override;
    // Read as the root of a stream, into a chart that may hold series and live in a window
    // with others: what the stream holds takes names free in the window.
    void ReadState(TReader* Reader) override;

    // ---- Tools and animations
    TChartTools* GetTools() const { return FTools; }
    TChartAnimations* GetAnimations() const { return FAnimations; }
    // Tells every active tool (animation), first to last, of a drawing stage.
    void BroadcastToolEvent(TChartToolEvent Event);
    void BroadcastAnimationEvent(TChartToolEvent Event);
    void CMMouseLeave() override;

    // ---- Drawing pass
    // One drawing pass into the chart bounds: background, titles and legend, walls, axes,
    // series in depth order with their marks, tools.
    void InternalDraw(const TRect& UserRect) override;
    // Walls, axes and series of one pass.
    void DrawAxesSeries();
    // Whether the rotation shows the chart from behind.
    void CalcInvertedRotation();
    // The 3D depth per series and in all (SeriesWidth3D, SeriesHeight3D, Width3D, Height3D).
    void CalcSize3DWalls();
    // Whether the back wall stands in front of the series at depth Z in the current view.
    virtual bool DrawBackWallAfter(Integer Z);
    bool CalcIsAxisVisible(TChartAxis* Axis);
    // The visibility of the axis as the last pass computed it.
    bool IsAxisVisible(TChartAxis* Axis) const;
    // Whether an active series uses the axis (Default without active series; False as soon
    // as an active series uses no axes).
    bool HasActiveSeries(TChartAxis* Axis, bool Default);
    // The chart component's parts of the pass; nothing at this level.
    virtual void CalcWallsRect() { CalcSize3DWalls(); }
    virtual void DrawTitlesAndLegend(bool BeforeSeries) { (void)BeforeSeries; }
    virtual void DrawLegendShape(const TRect& Rect) { (void)Rect; }
    virtual void DrawWalls() {}
    virtual void DoOnAfterDraw();
    virtual void DoOnBeforeDrawAxes();
    virtual void DoOnBeforeDrawChart();
    virtual void DoOnBeforeDrawSeries();
    // The formatted value of a point for legend texts; empty at this level.
    virtual String FormattedValueLegend(TChartSeries* ASeries, Integer ValueIndex) {
        (void)ASeries, (void)ValueIndex;
        return String();
    }

    Integer HighestZOrder = 0;
    Integer SeriesWidth3D = 0;
    Integer SeriesHeight3D = 0;
    bool InvertedRotation = false;
    // When set, series draw each point through it instead of their own DrawValue.
    TSeriesDrawValue SeriesDrawValueHook;
    // Set by the legend while it asks a series for a symbol.
    TColor LegendSymbolColor = clDefault;
    TChartPen* LegendSymbolPen = nullptr;
    TNotifyEvent OnBeforeDrawChart;
    TNotifyEvent OnBeforeDrawAxes;
    TNotifyEvent OnBeforeDrawSeries;

    static void Publish(TPublisher<TCustomAxisPanel>& P);

protected:
    // The series it shows go with it, whoever owns them.
    void AddGoing(std::vector<TComponent*>& List) override;

private:
    void CalcZOrders();
    void CalcAxisRects();
    void CalcAxisMargins(TChartAxis* Axis);
    void DrawAxes();
    void DrawAllSeries();
    void DrawSeries(TChartSeries* S);
    void DrawSeriesMarks(TChartSeries* S);
    void ClipSeries();
    void UnClipSeries();
    // The pass clipped the canvas and has to remove the clip.
    bool FClipped = false;
    TChartTools* FTools = nullptr;
    TChartAnimations* FAnimations = nullptr;
    TChartPage* FPages = nullptr;
    TCanvas3D* FAxisCanvas = nullptr;
    Integer FChart3DPercent = 15;
    TChartAxes* FAxes = nullptr;
    bool FAxisBehind = true;
    bool FAxisVisible = true;
    bool FClipPoints = true;
    TChartCustomAxes* FCustomAxes = nullptr;
    TChartSeriesList* FSeriesList = nullptr;
    // Series the chart held before it was read as a stream's root: the groups read name the
    // series read by their place after these.
    Integer FSeriesBeforeRead = 0;
    TChartDepthAxis* FDepthAxis = nullptr;
    TChartDepthAxis* FDepthTopAxis = nullptr;
    TChartAxis* FTopAxis = nullptr;
    TChartAxis* FBottomAxis = nullptr;
    TChartAxis* FLeftAxis = nullptr;
    TChartAxis* FRightAxis = nullptr;
    bool FView3DWalls = true;
};

// The series' title with column separators as spaces, or its name or index when the title
// is blank.
String SeriesTitleOrName(TCustomChartSeries* ASeries);
String SeriesNameOrIndex(TCustomChartSeries* ASeries);

// How a series meets the chart's axes: its horizontal and vertical axis in use, whether it
// scales or labels an axis, and its value list along an axis (null when not associated).
TChartAxis* SeriesHorizAxis(TChartSeries* ASeries);
TChartAxis* SeriesVertAxis(TChartSeries* ASeries);
bool SeriesAssociatedToAxis(TChartSeries* ASeries, TChartAxis* Axis);
TChartValueList* SeriesValueListOfAxis(TChartSeries* ASeries, TChartAxis* Axis);
