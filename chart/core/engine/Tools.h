#pragma once
// Tools and animations: chart elements that hear the chart's drawing stages and its mouse,
// key, wheel and drag events. Only the base classes and the chart's two lists exist; a
// concrete tool or animation derives from them.
#include "chart/core/engine/ChartElement.h"
#include "platform/forms/Controls.h"

class TChartSeries;
class TChartAxis;

// The drawing stages and the mouse-leave notification a chart hands to its tools.
ZEL_ENUM(TChartToolEvent, cteAfterDraw, cteBeforeDrawSeries, cteBeforeDraw, cteBeforeDrawAxes,
         cteAfterDrawSeries, cteMouseLeave)
ZEL_ENUM(TChartMouseEvent, cmeDown, cmeMove, cmeUp)
ZEL_ENUM(TChartDragDropEvent, cdeOver, cdeDrop, cdeStart, cdeEnd)
ZEL_ENUM(TChartKeyEvent, ckeDown, ckeUp, ckePress)
ZEL_ENUM(TWheelMouseEvent, wmeDown, wmeMove, wmeUp)
ZEL_ENUM(TChartClickedPartStyle, cpNone, cpLegend, cpAxis, cpSeries, cpTitle, cpFoot, cpChartRect,
         cpSeriesMarks, cpSeriesPointer, cpSubTitle, cpSubFoot, cpAxisTitle)

// The part of a chart under a point, as the hit test finds it.
struct TChartClickedPart {
    TChartClickedPartStyle Part = cpNone;
    Integer PointIndex = -1;
    TChartSeries* ASeries = nullptr;
    TChartAxis* AAxis = nullptr;
};

class TZelCustomTool : public TCustomChartElement {
    ZEL_CLASS(TZelCustomTool, TCustomChartElement)
public:
    explicit TZelCustomTool(TComponent* AOwner) : TCustomChartElement(AOwner) {}
    ~TZelCustomTool() override;
    // Leaves the former chart's list and joins the new chart's list.
    void SetParentChart(TCustomAxisPanel* Value) override;

    virtual void ChartEvent(TChartToolEvent Event) { (void)Event; }
    virtual void ChartMouseEvent(TChartMouseEvent Event, TMouseButton Button, TShiftState Shift,
                                 Integer X, Integer Y) {
        (void)Event, (void)Button, (void)Shift, (void)X, (void)Y;
    }
    virtual void ChartDragDropEvent(TChartDragDropEvent Event, TObject* Source, Integer X,
                                    Integer Y, TDragState State, bool& Accept,
                                    TDragObject*& DragObject) {
        (void)Event, (void)Source, (void)X, (void)Y, (void)State, (void)Accept, (void)DragObject;
    }
    virtual void ChartKeyEvent(TChartKeyEvent Event, Word& Key, char& KeyChar, TShiftState Shift) {
        (void)Event, (void)Key, (void)KeyChar, (void)Shift;
    }
    virtual void SeriesEvent(TChartToolEvent Event) { (void)Event; }
    virtual void WheelMouseEvent(TWheelMouseEvent Event, Integer Delta, Integer X, Integer Y) {
        (void)Event, (void)Delta, (void)X, (void)Y;
    }
    // The tool's names for a tool gallery; empty in the base.
    virtual String Description() const { return String(); }
    virtual String LongDescription() const { return String(); }

    // The chart is going away: forget it without touching its lists.
    void ChartDestroyed();

protected:
    // Detaches from the chart's list without the list's own bookkeeping.
    virtual void LeaveChart();
};

// A tool bound to one series; it forgets the series when the series is freed.
class TZelCustomToolSeries : public TZelCustomTool {
    ZEL_CLASS(TZelCustomToolSeries, TZelCustomTool)
public:
    explicit TZelCustomToolSeries(TComponent* AOwner) : TZelCustomTool(AOwner) {}
    ~TZelCustomToolSeries() override;
    void Assign(TPersistent* Source) override;
    String GetEditorClass() const override { return "TSeriesToolEditor"; }
    TChartSeries* GetSeries() const { return FSeries; }
    virtual void SetSeries(TChartSeries* Value);
    // The series' axes, else the first standard axis that an active series uses.
    TChartAxis* GetHorizAxis() const;
    TChartAxis* GetVertAxis() const;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    TChartSeries* FSeries = nullptr;
};

// A tool bound to one axis of its chart; stored as "AxisID", the axis' position in the
// chart's axes list (TChartAxis::LayoutPlace).
class TZelCustomToolAxis : public TZelCustomTool {
    ZEL_CLASS(TZelCustomToolAxis, TZelCustomTool)
public:
    explicit TZelCustomToolAxis(TComponent* AOwner) : TZelCustomTool(AOwner) {}
    // Goes through SetAxis: the copy names the source's axis and moves to that axis' chart.
    void Assign(TPersistent* Source) override;
    // On another chart the tool names none of the former chart's axes.
    void SetParentChart(TCustomAxisPanel* Value) override;
    void DefineProperties(TFiler* Filer) override;
    String GetEditorClass() const override { return "TAxisToolEditor"; }
    TChartAxis* GetAxis() const { return FAxis; }
    // The tool joins the axis' chart; an axis of no chart raises ChartException.
    virtual void SetAxis(TChartAxis* Value);
    // Clears the axis without repainting (the chart is going away).
    void ForgetAxis() { FAxis = nullptr; }
    // The chart's axis Axis is being freed: a tool naming it names none.
    void AxisRemoved(TChartAxis* Axis);

protected:
    TChartAxis* FAxis = nullptr;

private:
    void ReadAxisID(TReader* Reader);
    void WriteAxisID(TWriter* Writer);
};

// An animation runs while the mouse hovers over (or a button is held on) its target part of
// the chart; while it runs, every drawing of the chart ends with its DoDrawing.
class TZelCustomAnimation : public TZelCustomTool {
    ZEL_CLASS(TZelCustomAnimation, TZelCustomTool)
public:
    explicit TZelCustomAnimation(TComponent* AOwner);
    ~TZelCustomAnimation() override;
    void SetParentChart(TCustomAxisPanel* Value) override;
    void ChartEvent(TChartToolEvent Event) override;
    void ChartMouseEvent(TChartMouseEvent Event, TMouseButton Button, TShiftState Shift, Integer X,
                         Integer Y) override;

    TChartClickedPartStyle TargetPart = cpNone;
    bool OnHover = true;
    bool Hovering = false;
    bool Running = false;
    TChartClickedPart ClickedPart;

protected:
    void LeaveChart() override;
    // Finds the chart part at P; a concrete animation answers.
    virtual void DoCalcClickedPart(const TPoint& P, TChartClickedPart& Part) = 0;
    virtual void DoDrawing() {}
    virtual void DoMouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
    virtual void DoMouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
    virtual void DoMouseMove(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);

private:
    void RepaintChart();
};

// The tools of a chart (not owned: tools are components of the chart's owner).
class TChartTools : public TList {
    ZEL_CLASS(TChartTools, TList)
public:
    explicit TChartTools(TCustomAxisPanel* AOwner = nullptr) : FOwner(AOwner) {}
    ~TChartTools() override;
    TCustomAxisPanel* Owner() const { return FOwner; }
    TZelCustomTool* Get(Integer Index) const {
        return static_cast<TZelCustomTool*>(TList::Get(Index));
    }
    TZelCustomTool* operator[](Integer Index) const { return Get(Index); }
    // Gives the tool to the list's chart (which appends it), else appends it.
    TZelCustomTool* Add(TZelCustomTool* Tool);
    TZelCustomTool* Add(TClass ToolClass);
    // Frees every tool.
    void Clear() override;
    void SetActive(bool Value);

private:
    TCustomAxisPanel* FOwner;
};

class TChartAnimations : public TChartTools {
    ZEL_CLASS(TChartAnimations, TChartTools)
public:
    using TChartTools::TChartTools;
    TZelCustomAnimation* Get(Integer Index) const {
        return static_cast<TZelCustomAnimation*>(TList::Get(Index));
    }
    TZelCustomAnimation* operator[](Integer Index) const { return Get(Index); }
};
