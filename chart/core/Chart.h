#pragma once
// The chart component: the axis panel completed with four titles, a legend, four walls and
// a colour palette chosen by index; TChart is the published class that windows hold.
#include "chart/core/chart/ChartParts.h"
#include "chart/core/chart/Legend.h"
#include "chart/core/chart/Palettes.h"
#include "chart/core/chart/Registries.h"

// The scales of one axis saved before the first zoom or scroll.
struct TAxisSavedScales {
    bool Auto = false;
    bool AutoMin = false;
    bool AutoMax = false;
    Double Min = 0;
    Double Max = 0;
};
using TAllAxisSavedScales = std::vector<TAxisSavedScales>;

using TChartClick =
    Event<void(TCustomChart* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y)>;
using TChartClickAxis = Event<void(TCustomChart* Sender, TChartAxis* Axis, TMouseButton Button,
                                   TShiftState Shift, Integer X, Integer Y)>;
using TChartClickSeries =
    Event<void(TCustomChart* Sender, TChartSeries* Series, Integer ValueIndex,
               TMouseButton Button, TShiftState Shift, Integer X, Integer Y)>;
using TChartClickTitle = Event<void(TCustomChart* Sender, TChartTitle* ATitle,
                                    TMouseButton Button, TShiftState Shift, Integer X, Integer Y)>;
using TOnGetLegendPos = Event<void(TCustomChart* Sender, Integer Index, Integer& X, Integer& Y,
                                   Integer& XColor)>;
using TOnGetLegendRect = Event<void(TCustomChart* Sender, TRect& Rect)>;
using TOnGetLegendText = Event<void(TCustomAxisPanel* Sender, TLegendStyle LegendStyle,
                                    Integer Index, String& LegendText)>;
// Receives one text of a list an editor offers.
using TGetStrProc = std::function<void(const String& S)>;
using TChartAllowScrollEvent =
    Event<void(TChartAxis* Sender, Double& AMin, Double& AMax, bool& AllowScroll)>;

class TCustomChart : public TCustomAxisPanel {
    ZEL_CLASS(TCustomChart, TCustomAxisPanel)
public:
    explicit TCustomChart(TComponent* AOwner);
    ~TCustomChart() override;
    void Assign(TPersistent* Source) override;
    void DefineProperties(TFiler* Filer) override;

    TChartTitle* GetTitle() const { return FTitle; }
    void SetTitle(TChartTitle* Value) { FTitle->Assign(Value); }
    TChartTitle* GetSubTitle() const { return FSubTitle; }
    void SetSubTitle(TChartTitle* Value) { FSubTitle->Assign(Value); }
    TChartTitle* GetFoot() const { return FFoot; }
    void SetFoot(TChartTitle* Value) { FFoot->Assign(Value); }
    TChartTitle* GetSubFoot() const { return FSubFoot; }
    void SetSubFoot(TChartTitle* Value) { FSubFoot->Assign(Value); }
    TChartLegend* GetLegend() const { return FLegend; }
    void SetLegend(TChartLegend* Value) { FLegend->Assign(Value); }
    TChartWalls* GetWalls() const { return FWalls; }
    void SetWalls(TChartWalls* Value) { FWalls->Assign(Value); }
    TChartBackWall* GetBackWall() const { return FWalls->Back; }
    void SetBackWall(TChartBackWall* Value) { FWalls->Back->Assign(Value); }
    TChartLeftWall* GetLeftWall() const { return FWalls->Left; }
    void SetLeftWall(TChartLeftWall* Value) { FWalls->Left->Assign(Value); }
    TChartBottomWall* GetBottomWall() const { return FWalls->Bottom; }
    void SetBottomWall(TChartBottomWall* Value) { FWalls->Bottom->Assign(Value); }
    TChartRightWall* GetRightWall() const { return FWalls->Right; }
    void SetRightWall(TChartRightWall* Value) { FWalls->Right->Assign(Value); }

    // The back wall's pen.
    TChartPen* GetFrame() const { return FWalls->Back->GetPen(); }
    void SetFrame(TChartPen* Value) { FWalls->Back->GetPen()->Assign(Value); }

    // The panel's colour when the back wall is transparent, else the back wall's colour.
    TColor GetBackColor() override;
    void SetBackColor(TColor Value);
    bool IsFreeSeriesColor(TColor AColor, bool CheckBackground, TChartSeries* ASeries) override;

    Integer GetColorPaletteIndex() const { return FColorPaletteIndex; }
    // Applies the named palette Value (TColorPalettes) when it differs from the current one;
    // 0 or an unknown index leaves the chart on the library's default palette.
    void SetColorPaletteIndex(Integer Value);

    void NextPage() { GetPages()->NextPage(); }
    void PreviousPage() { GetPages()->PreviousPage(); }
    void SeriesUp(TChartSeries* ASeries);
    void SeriesDown(TChartSeries* ASeries);
    // Removes every series from the chart without freeing them.
    void RemoveAllSeries();
    // The first active series, or null.
    TChartSeries* GetASeries() const;

    // ---- Editor hooks (no editor windows are part of the library)
    // The class of the chart's 3D editor window: none.
    virtual TClass Form3DClass() const { return nullptr; }
    // Lists the data sources an editor may offer for a series: none here.
    virtual void FillSeriesSourceItems(TChartSeries* ASeries, const TGetStrProc& Proc) {
        (void)ASeries, (void)Proc;
    }
    // Lists the value lists of the source series that feeds ValueList's series.
    virtual void FillValueSourceItems(TChartValueList* ValueList, const TGetStrProc& Proc);

    // ---- Scales before zoom and scroll
    // One entry per axis in list order; depth axes leave theirs zeroed.
    TAllAxisSavedScales SaveScales();
    // Restores every axis but the depth axes, then empties Saved.
    void RestoreScales(TAllAxisSavedScales& Saved);
    TAllAxisSavedScales SavedScales;
    bool ScalesUnchanged = true;

    // Returns the chart to the state of a new chart: no series, tools or animations,
    // automatic axis labels and every setting as a new chart has it.
    void ClearChart();
    // The axis panel's children, then every tool and every animation.
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

    // ---- Walls
    void CalcWallsRect() override;
    Integer CalcWallSize(TChartAxis* Axis) override;
    void DrawWalls() override;
    // Whether a wall at X lies behind the series in the current view.
    bool DrawWallFirst(Integer X);
    bool DrawLeftWallFirst() { return DrawWallFirst(ChartRect.Left); }
    bool DrawRightWallAfter() { return !DrawWallFirst(ChartRect.Right); }
    // True when no series is active or an active series uses axes.
    bool ActiveSeriesUseAxis();
    bool ActiveSeriesCanZoomScroll();
    void PrepareWallCanvas(TCustomChartWall* Wall);
    void DrawRightWall();
    void DrawLeftWall();
    void DrawBackWall();
    void DrawBottomWall();
    // The walls that stand in front of the series, drawn after them.
    void DrawWallsAfter();

    // ---- Titles and legend
    void DrawTitlesAndLegend(bool BeforeSeries) override;
    // The legend forgets a series that left the chart.
    void SeriesRemoved(TChartSeries* ASeries) override;

    // ---- Legend texts and symbols
    // The legend's text of item Index, corrected by OnGetLegendText.
    String InternalFormattedLegend(TCustomChartLegend* ALegend, Integer Index);
    String FormattedLegend(Integer Index) { return InternalFormattedLegend(FLegend, Index); }
    String FormattedValueLegend(TChartSeries* ASeries, Integer ValueIndex) override;
    // The legend's symbol in Rect, in the canvas' brush colour.
    void DrawLegendShape(const TRect& Rect) override;
    TOnGetLegendPos OnGetLegendPos;
    TOnGetLegendRect OnGetLegendRect;
    TOnGetLegendText OnGetLegendText;

    // ---- Mouse, keys, drag-and-drop and the hit test
    // The part of the chart under P; OnlyNeeded skips series that want no clicks.
    void CalcClickedPart(const TPoint& P, TChartClickedPart& Part) {
        CalcNeedClickedPart(P, false, Part);
    }
    void CalcNeedClickedPart(const TPoint& P, bool OnlyNeeded, TChartClickedPart& Part);
    // The axis title's caption, or the axis' standard name.
    String AxisTitleOrName(TChartAxis* Axis);
    using TCustomAxisPanel::BroadcastMouseEvent;
    // Tells the active tools, then the active animations.
    void BroadcastMouseEvent(TChartMouseEvent Event, TMouseButton Button, TShiftState Shift,
                             Integer X, Integer Y);
    void BroadcastKeyEvent(TChartKeyEvent Event, Word& Key, char& KeyChar, TShiftState Shift);
    void BroadcastDragDropEvent(TChartDragDropEvent Event, TObject* Source, Integer X, Integer Y,
                                TDragState State, bool& Accept, TDragObject*& DragObject);
    void BroadcastWheelEvent(TWheelMouseEvent Event, Integer Delta, Integer X, Integer Y);
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyUp(Word& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) override;
    void DragDrop(TObject* Source, Integer X, Integer Y) override;
    void DoStartDrag(TDragObject*& DragObject) override;
    void DoEndDrag(TObject* Target, Integer X, Integer Y) override;

    // ---- Zoom and scroll
    void DoZoom(Double TopMin, Double TopMax, Double BottomMin, Double BottomMax, Double LeftMin,
                Double LeftMax, Double RightMin, Double RightMax);
    // Zooms to the pixel rectangle Rect.
    void ZoomRect(const TRect& Rect);
    // 100 keeps the ranges; above 100 narrows each end by that share of the range.
    void ZoomPercent(Double Percent);
    virtual void CalcZoomPoints();
    void UndoZoom() override;
    void AddZoomSnapshot();
    void RemoveZoomSnapshot();
    void ZoomBackOne();
    // Scrolls every vertical axis by 3 percent of its range.
    void ScrollVerticalAxes(bool Up);
    bool CanWheelScroll();
    bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) override;
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
    // The most zoom steps the history keeps; the oldest ones go first.
    static constexpr Integer MaxZoomHistory = 100;

    TChartClickAxis OnClickAxis;
    TChartClick OnClickBackground;
    TChartClick OnClickLegend;
    TChartClickSeries OnClickSeries;
    TChartClickTitle OnClickTitle;
    TChartAllowScrollEvent OnAllowScroll;

    static void Publish(TPublisher<TCustomChart>& P);

private:
    friend class TColorPalettes;
    // Starts a zoom or a scroll drag; true when one started.
    bool StartZoomOrScroll(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
    void RubberBand(Integer X, Integer Y);
    void ScrollDrag(Integer X, Integer Y);
    bool ScrollDirection(bool Horizontal, Integer New, Integer Old);
    void EndDrags(TMouseButton Button, Integer X, Integer Y);
    void FreeParts();
    // Draws the titles whose CustomPosition equals CustomOnly, or all of them.
    void DrawTitles(bool All, bool CustomOnly);
    Integer FColorPaletteIndex = 0;
    TChartFootTitle* FFoot = nullptr;
    TChartLegend* FLegend = nullptr;
    TChartFootTitle* FSubFoot = nullptr;
    TChartTitle* FSubTitle = nullptr;
    TChartTitle* FTitle = nullptr;
    TChartWalls* FWalls = nullptr;
};

// The drag object of a chart part; nothing in the library makes one.
class TZelDragObject : public TDragObject {
    ZEL_CLASS(TZelDragObject, TDragObject)
public:
    explicit TZelDragObject(const TChartClickedPart& APart) : Part(APart) {}
    TChartClickedPart Part;
    void Finished(TObject* Target, Integer X, Integer Y, bool Accepted) override {
        (void)Target, (void)X, (void)Y, (void)Accepted;
    }
    // The hand cursor over a target that accepts, else the no-drop cursor.
    TCursor GetDragCursor(bool Accepted, Integer X, Integer Y) override;
};

class TChart : public TCustomChart {
    ZEL_CLASS(TChart, TCustomChart)
public:
    explicit TChart(TComponent* AOwner) : TCustomChart(AOwner) {}
};

// Called with every new chart instead of reading the default palette; nothing installs one.
using TZelNewChartHook = void (*)(TCustomChart* Chart);
extern TZelNewChartHook ZelNewChartHook;
// The zoom animation's speed factor and the keys that scroll with the arrow keys.
extern Double AnimatedZoomFactor;
extern TShiftState ZelScrollKeyShift;

// The chart unit's start-up (random seed, class registries, palette names) and shut-down;
// each runs its work once.
void Chart_Initialize();
void Chart_Finalize();
// Enters the chart unit in the program's start-up list.
void RegisterChartUnit();
// Enters the chart library's core units in their start-up order: Zelconst, ZeCanvas,
// ZelFilters, ZelProcs, ZeEngine, Chart, Zelproco.
void RegisterChartCoreUnits();
