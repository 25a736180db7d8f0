// Axis settings.
#include "chart/core/engine/Axis.h"
#include "chart/core/Zelconst.h"
#include "chart/core/engine/AxisPanel.h"

// ---- TChartAxisTitle ---------------------------------------------------------------------------

void TChartAxisTitle::Changed() {
    if (FAxis != nullptr) FAxis->Repaint();
}

void TChartAxisTitle::SetCaption(const String& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    Changed();
}

void TChartAxisTitle::SetAngle(Integer Value) {
    Value %= 360;
    if (FAngle == Value) return;
    FAngle = Value;
    Changed();
}

void TChartAxisTitle::SetVisible(bool Value) {
    if (FVisible == Value) return;
    FVisible = Value;
    Changed();
}

void TChartAxisTitle::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TChartAxisTitle*>(Source);
    if (S == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    FCaption = S->FCaption;
    FAngle = S->FAngle;
    FVisible = S->FVisible;
}

void TChartAxisTitle::Publish(TPublisher<TChartAxisTitle>& P) {
    using T = TChartAxisTitle;
    P.Property("Angle", &T::GetAngle, &T::SetAngle).StoredBy<T>(&T::IsAngleStored);
    P.Property("Caption", &T::GetCaption, &T::SetCaption);
    P.Property("Visible", &T::GetVisible, &T::SetVisible).Default(true);
}

// ---- TChartAxisPen -----------------------------------------------------------------------------

TChartAxisPen::TChartAxisPen(const TNotifyEvent& OnChangeEvent) : TChartPen(OnChangeEvent) {
    TNotifyEvent Saved = OnChange;
    OnChange = nullptr;
    SetWidth(2);
    OnChange = Saved;
}

void TChartAxisPen::Publish(TPublisher<TChartAxisPen>& P) {
    P.Property("Width", &TPen::GetWidth, &TPen::SetWidth).Default(2);
}

// ---- TChartAxis --------------------------------------------------------------------------------

TChartAxis::TChartAxis(TCollection* ACollection) : TCollectionItem(ACollection) {
    if (auto* Axes = dynamic_cast<TChartCustomAxes*>(ACollection)) FParentChart = Axes->Chart();
    Init();
}

TChartAxis::TChartAxis(TCustomAxisPanel* AChart) : TCollectionItem(nullptr), FParentChart(AChart) {
    Init();
}

void TChartAxis::Init() {
    const TNotifyEvent Changed = TNotifyEvent::Method<&TChartAxis::CanvasChanged>(this);
    FAxis = new TChartAxisPen(Changed);
    FGrid = new TDottedGrayPen(Changed);
    FTicks = new TDarkGrayPen(Changed);
    FTicksInner = new TDarkGrayPen(Changed);
    FMinorTicks = new TDarkGrayPen(Changed);
    if (FParentChart != nullptr) FParentChart->GetAxes()->Add(this);
}

TChartAxis::~TChartAxis() {
    if (FParentChart != nullptr && FParentChart->GetAxes() != nullptr)
        FParentChart->GetAxes()->Remove(this);
    delete FTitle;
    delete FMinorTicks;
    delete FTicksInner;
    delete FTicks;
    delete FGrid;
    delete FAxis;
}

void TChartAxis::Repaint() {
    if (FParentChart != nullptr) FParentChart->Invalidate();
}

void TChartAxis::CanvasChanged(TObject* Sender) {
    (void)Sender;
    Repaint();
}

TChartAxisTitle* TChartAxis::GetAxisTitle() {
    if (FTitle == nullptr) FTitle = new TChartAxisTitle(this);
    return FTitle;
}

#define ZEL_AXIS_SETTER(Name, Type, Field)                                                         \
    void TChartAxis::Set##Name(Type Value) {                                                       \
        if (Field == Value) return;                                                                \
        Field = Value;                                                                             \
        Repaint();                                                                                 \
    }
ZEL_AXIS_SETTER(Inverted, bool, FInverted)
ZEL_AXIS_SETTER(Visible, bool, FVisible)
ZEL_AXIS_SETTER(Labels, bool, FLabels)
ZEL_AXIS_SETTER(LabelsOnAxis, bool, FLabelsOnAxis)
ZEL_AXIS_SETTER(LabelStyle, TAxisLabelStyle, FLabelStyle)
ZEL_AXIS_SETTER(RoundFirstLabel, bool, FRoundFirstLabel)
ZEL_AXIS_SETTER(MaximumOffset, Integer, FMaximumOffset)
ZEL_AXIS_SETTER(MinimumOffset, Integer, FMinimumOffset)
ZEL_AXIS_SETTER(Horizontal, bool, FHorizontal)
ZEL_AXIS_SETTER(OtherSide, bool, FOtherSide)
#undef ZEL_AXIS_SETTER

namespace {
// While a layout is read the extremes arrive one by one, in any order.
bool Loading(TCustomAxisPanel* Chart) {
    return Chart != nullptr && (Chart->IsLoading() || Chart->ComponentState.Contains(csReading));
}
} // namespace

void TChartAxis::SetAutomatic(bool Value) {
    if (FAutomatic != Value) {
        FAutomatic = Value;
        Repaint();
    }
    if (!Loading(FParentChart)) FAutomaticMinimum = FAutomaticMaximum = Value;
}

void TChartAxis::SetAutomaticMaximum(bool Value) {
    if (FAutomaticMaximum != Value) {
        FAutomaticMaximum = Value;
        Repaint();
    }
    if (!Value)
        FAutomatic = false;
    else if (FAutomaticMinimum)
        FAutomatic = true;
}

void TChartAxis::SetAutomaticMinimum(bool Value) {
    if (FAutomaticMinimum != Value) {
        FAutomaticMinimum = Value;
        Repaint();
    }
    if (!Value)
        FAutomatic = false;
    else if (FAutomaticMaximum)
        FAutomatic = true;
}

void TChartAxis::SetZPosition(Double Value) {
    if (FZPosition != Value) {
        FZPosition = Value;
        Repaint();
    }
    if (FZPosition == 0) FZPosition = 0.01;
}

void TChartAxis::SetMaximum(Double Value) {
    if (!Loading(FParentChart) && Value < FMinimum) throw AxisException(ZelMsg_AxisMaxMin);
    if (FMaximum == Value) return;
    FMaximum = Value;
    Repaint();
}

void TChartAxis::SetMinimum(Double Value) {
    if (!Loading(FParentChart) && Value > FMaximum) throw AxisException(ZelMsg_AxisMinMax);
    if (FMinimum == Value) return;
    FMinimum = Value;
    Repaint();
}

void TChartAxis::SetMinMax(Double AMin, Double AMax) {
    FAutomatic = false;
    FAutomaticMinimum = false;
    FAutomaticMaximum = false;
    if (AMin > AMax) std::swap(AMin, AMax);
    FMinimum = AMin;
    FMaximum = AMax;
    Repaint();
}

void TChartAxis::SetIncrement(Double Value) {
    if (Value < 0) throw AxisException(ZelMsg_AxisIncrementNeg);
    if (FIncrement == Value) return;
    FIncrement = Value;
    Repaint();
}

void TChartAxis::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TChartAxis*>(Source);
    if (S == nullptr) {
        TCollectionItem::Assign(Source);
        return;
    }
    FAutomatic = S->FAutomatic;
    FAutomaticMaximum = S->FAutomaticMaximum;
    FAutomaticMinimum = S->FAutomaticMinimum;
    FIncrement = S->FIncrement;
    FMaximum = S->FMaximum;
    FMinimum = S->FMinimum;
    FInverted = S->FInverted;
    FVisible = S->FVisible;
    FLabels = S->FLabels;
    FLabelsOnAxis = S->FLabelsOnAxis;
    FLabelStyle = S->FLabelStyle;
    FRoundFirstLabel = S->FRoundFirstLabel;
    FMaximumOffset = S->FMaximumOffset;
    FMinimumOffset = S->FMinimumOffset;
    FHorizontal = S->FHorizontal;
    FOtherSide = S->FOtherSide;
    FZPosition = S->FZPosition;
    FAxis->Assign(S->FAxis);
    FGrid->Assign(S->FGrid);
    FTicks->Assign(S->FTicks);
    FTicksInner->Assign(S->FTicksInner);
    FMinorTicks->Assign(S->FMinorTicks);
    if (S->FTitle != nullptr) GetAxisTitle()->Assign(S->FTitle);
}

void TChartAxis::Publish(TPublisher<TChartAxis>& P) {
    using T = TChartAxis;
    P.Property("Automatic", &T::GetAutomatic, &T::SetAutomatic).Default(true);
    P.Property("AutomaticMaximum", &T::GetAutomaticMaximum, &T::SetAutomaticMaximum).Default(true);
    P.Property("AutomaticMinimum", &T::GetAutomaticMinimum, &T::SetAutomaticMinimum).Default(true);
    P.Property("Axis", &T::GetAxis, &T::SetAxis);
    P.Property("Grid", &T::GetGrid, &T::SetGrid);
    P.Property("Horizontal", &T::GetHorizontal, &T::SetHorizontal).StoredBy<T>(&T::IsCustom);
    P.Property("Increment", &T::GetIncrement, &T::SetIncrement).DefaultF(0);
    P.Property("Inverted", &T::GetInverted, &T::SetInverted).Default(false);
    P.Property("Labels", &T::GetLabels, &T::SetLabels).Default(true);
    P.Property("LabelsOnAxis", &T::GetLabelsOnAxis, &T::SetLabelsOnAxis).Default(true);
    P.Property("LabelStyle", &T::GetLabelStyle, &T::SetLabelStyle).Default(talAuto);
    P.Property("Maximum", &T::GetMaximum, &T::SetMaximum).StoredBy<T>(&T::IsMaxStored);
    P.Property("MaximumOffset", &T::GetMaximumOffset, &T::SetMaximumOffset).Default(0);
    P.Property("Minimum", &T::GetMinimum, &T::SetMinimum).StoredBy<T>(&T::IsMinStored);
    P.Property("MinimumOffset", &T::GetMinimumOffset, &T::SetMinimumOffset).Default(0);
    P.Property("MinorTicks", &T::GetMinorTicks, &T::SetMinorTicks);
    P.Property("OtherSide", &T::GetOtherSide, &T::SetOtherSide).StoredBy<T>(&T::IsCustom);
    P.Property("RoundFirstLabel", &T::GetRoundFirstLabel, &T::SetRoundFirstLabel).Default(true);
    P.Property("Ticks", &T::GetTicks, &T::SetTicks);
    P.Property("TicksInner", &T::GetTicksInner, &T::SetTicksInner);
    P.Property("Title", &T::GetAxisTitle, &T::SetAxisTitle);
    P.Property("Visible", &T::GetVisible, &T::SetVisible).Default(true);
}

// ---- TChartCustomAxes --------------------------------------------------------------------------

TChartCustomAxes::TChartCustomAxes(TCustomAxisPanel* AChart)
    : TOwnedCollection(AChart, TChartAxis::StaticClass()), FChart(AChart) {}
