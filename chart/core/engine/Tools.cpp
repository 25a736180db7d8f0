// Tools and animations base, and the chart's lists of them.
#include "chart/core/engine/Tools.h"
#include "chart/core/engine/AxisPanel.h"
#include "chart/core/engine/SeriesBase.h"
#include "chart/core/procs/TextUtils.h"
#include "platform/classes/Filer.h"

// ---- TZelCustomTool ----------------------------------------------------------------------------

TZelCustomTool::~TZelCustomTool() {
    if (FParentChart != nullptr) LeaveChart();
    FParentChart = nullptr;
}

void TZelCustomTool::LeaveChart() {
    if (FParentChart != nullptr && FParentChart->GetTools() != nullptr)
        FParentChart->GetTools()->Remove(this);
}

void TZelCustomTool::SetParentChart(TCustomAxisPanel* Value) {
    if (Value == FParentChart) return;
    // A chart's layout writes its tools whoever owns them and its window reads them all: a
    // tool named while it was in no window (a clone of no owner, named before another clone
    // joined) could share its name with another component there.
    ZelTakeFreeName(Value, this);
    if (FParentChart != nullptr) {
        LeaveChart();
        if (Value == nullptr) FParentChart->Invalidate();
    }
    TCustomChartElement::SetParentChart(Value);
    if (Value != nullptr) Value->GetTools()->TList::Add(this);
    ComponentPlaceChanged(this);
}

void TZelCustomTool::ChartDestroyed() {
    FParentChart = nullptr;
    ComponentPlaceChanged(this);
}

// ---- TZelCustomToolSeries ----------------------------------------------------------------------

TZelCustomToolSeries::~TZelCustomToolSeries() {
    if (FSeries != nullptr) FSeries->RemoveFreeNotification(this);
}

void TZelCustomToolSeries::SetSeries(TChartSeries* Value) {
    if (FSeries == Value) return;
    if (FSeries != nullptr) FSeries->RemoveFreeNotification(this);
    FSeries = Value;
    if (FSeries != nullptr) FSeries->FreeNotification(this);
}

void TZelCustomToolSeries::Notification(TComponent* AComponent, TOperation Operation) {
    TZelCustomTool::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FSeries) SetSeries(nullptr);
}

void TZelCustomToolSeries::Assign(TPersistent* Source) {
    // Through the setter: the copy is told when the series is freed, whoever owns the two.
    if (auto* S = dynamic_cast<TZelCustomToolSeries*>(Source)) SetSeries(S->FSeries);
    TZelCustomTool::Assign(Source);
}

TChartAxis* TZelCustomToolSeries::GetHorizAxis() const {
    if (FSeries != nullptr) return FSeries->HorizAxisInUse();
    TCustomAxisPanel* C = FParentChart;
    if (C == nullptr) return nullptr;
    if (C->HasActiveSeries(C->BottomAxis(), false)) return C->BottomAxis();
    if (C->HasActiveSeries(C->TopAxis(), false)) return C->TopAxis();
    return C->BottomAxis();
}

TChartAxis* TZelCustomToolSeries::GetVertAxis() const {
    if (FSeries != nullptr) return FSeries->VertAxisInUse();
    TCustomAxisPanel* C = FParentChart;
    if (C == nullptr) return nullptr;
    if (C->HasActiveSeries(C->LeftAxis(), false)) return C->LeftAxis();
    if (C->HasActiveSeries(C->RightAxis(), false)) return C->RightAxis();
    return C->LeftAxis();
}

// ---- TZelCustomToolAxis ------------------------------------------------------------------------

void TZelCustomToolAxis::SetAxis(TChartAxis* Value) {
    if (FAxis == Value) return;
    // The tool sits on its axis' chart, which tells it when the axis goes: an axis of no
    // chart would go unnoticed.
    if (Value != nullptr && Value->ParentChart() == nullptr)
        throw ChartException("Cannot give an axis tool an axis that belongs to no chart");
    FAxis = Value;
    SetParentChart(Value != nullptr ? Value->ParentChart() : nullptr);
    Repaint();
}

void TZelCustomToolAxis::SetParentChart(TCustomAxisPanel* Value) {
    // Moved to another chart, the tool lets the former chart's axis go.
    if (FAxis != nullptr && FAxis->ParentChart() != Value) FAxis = nullptr;
    TZelCustomTool::SetParentChart(Value);
}

void TZelCustomToolAxis::AxisRemoved(TChartAxis* Axis) {
    if (FAxis == Axis) FAxis = nullptr;
}

void TZelCustomToolAxis::Assign(TPersistent* Source) {
    // Through the setter: the copy names the same axis and sits on its chart, as setting the
    // axis makes it.
    if (auto* S = dynamic_cast<TZelCustomToolAxis*>(Source)) {
        if (S->FAxis != nullptr)
            SetAxis(S->FAxis);
        else
            FAxis = nullptr;
    }
    TZelCustomTool::Assign(Source);
}

// The axis is named by its place among the chart's axes as the layout makes them: the custom
// axes in their collection's order, whatever order they were added to the chart in.
// -1 is what the writer writes for a tool of no axis: read back, the tool has none and stays
// on its chart.
void TZelCustomToolAxis::ReadAxisID(TReader* Reader) {
    const Integer Place = Reader->ReadInteger();
    if (Place != -1) {
        SetAxis(TChartAxis::AtLayoutPlace(FParentChart, Place));
        return;
    }
    if (FAxis == nullptr) return;
    FAxis = nullptr;
    Repaint();
}

void TZelCustomToolAxis::WriteAxisID(TWriter* Writer) {
    Writer->WriteInteger(FAxis != nullptr ? FAxis->LayoutPlace() : -1);
}

void TZelCustomToolAxis::DefineProperties(TFiler* Filer) {
    TZelCustomTool::DefineProperties(Filer);
    Filer->DefineProperty(
        "AxisID", [this](TReader* R) { ReadAxisID(R); }, [this](TWriter* W) { WriteAxisID(W); },
        FAxis != nullptr && FAxis->LayoutPlace() >= 0);
}

// ---- TZelCustomAnimation -----------------------------------------------------------------------

TZelCustomAnimation::TZelCustomAnimation(TComponent* AOwner) : TZelCustomTool(AOwner) {}

TZelCustomAnimation::~TZelCustomAnimation() {
    // The base destructor would look in the tools list.
    LeaveChart();
    FParentChart = nullptr;
}

void TZelCustomAnimation::LeaveChart() {
    if (FParentChart != nullptr && FParentChart->GetAnimations() != nullptr)
        FParentChart->GetAnimations()->Remove(this);
}

void TZelCustomAnimation::SetParentChart(TCustomAxisPanel* Value) {
    if (Value == FParentChart) return;
    // Written with the chart's layout, as its tools are.
    ZelTakeFreeName(Value, this);
    if (FParentChart != nullptr) {
        LeaveChart();
        if (Value == nullptr) FParentChart->Invalidate();
    }
    FParentChart = Value;
    if (Value != nullptr) Value->GetAnimations()->TList::Add(this);
    ComponentPlaceChanged(this);
}

void TZelCustomAnimation::ChartEvent(TChartToolEvent Event) {
    if (Event == cteAfterDraw && Running)
        DoDrawing();
    else
        TZelCustomTool::ChartEvent(Event);
}

void TZelCustomAnimation::ChartMouseEvent(TChartMouseEvent Event, TMouseButton Button,
                                          TShiftState Shift, Integer X, Integer Y) {
    DoCalcClickedPart(TPoint{X, Y}, ClickedPart);
    switch (Event) {
    case cmeDown: DoMouseDown(Button, Shift, X, Y); break;
    case cmeMove: DoMouseMove(Button, Shift, X, Y); break;
    case cmeUp: DoMouseUp(Button, Shift, X, Y); break;
    }
}

void TZelCustomAnimation::RepaintChart() {
    if (FParentChart == nullptr) return;
    FParentChart->Invalidate();
    FParentChart->Update();
}

void TZelCustomAnimation::DoMouseDown(TMouseButton, TShiftState, Integer, Integer) {
    if (OnHover) return;
    Running = ClickedPart.Part == TargetPart;
    if (Running) RepaintChart();
}

void TZelCustomAnimation::DoMouseUp(TMouseButton, TShiftState, Integer, Integer) {
    if (OnHover) return;
    Running = false;
    RepaintChart();
}

void TZelCustomAnimation::DoMouseMove(TMouseButton, TShiftState, Integer, Integer) {
    if (!OnHover) return;
    Running = ClickedPart.Part == TargetPart;
    if (Running && !Hovering) {
        Hovering = true;
        RepaintChart();
    } else if (!Running && Hovering) {
        Hovering = false;
        RepaintChart();
    }
}

// ---- TChartTools -------------------------------------------------------------------------------

TChartTools::~TChartTools() {
    TList::Clear();
}

TZelCustomTool* TChartTools::Add(TZelCustomTool* Tool) {
    if (FOwner != nullptr)
        Tool->SetParentChart(FOwner);
    else
        TList::Add(Tool);
    return Tool;
}

TZelCustomTool* TChartTools::Add(TClass ToolClass) {
    TComponent* Owner = FOwner;
    auto* Tool = dynamic_cast<TZelCustomTool*>(CreateComponent(ToolClass, Owner));
    if (Tool == nullptr) return nullptr;
    return Add(Tool);
}

void TChartTools::Clear() {
    while (Count() > 0) {
        auto* T = static_cast<TZelCustomTool*>(TList::Get(0));
        const Integer Before = Count();
        delete T;
        // A tool not bound to the list's chart does not take itself out.
        if (Count() == Before) TList::Delete(0);
    }
    TList::Clear();
}

void TChartTools::SetActive(bool Value) {
    for (Integer I = 0; I < Count(); ++I)
        Get(I)->SetActive(Value);
}
