// Circled and pie series data: construction, settings and the shared radius settings.
#include "chart/series/pie/PieSeries.h"
#include "chart/series/pie/PieFrames.h"
#include "chart/core/Chart.h"
#include "chart/texts/Zelconst.h"

#include <cmath>

TCircledShadow::TCircledShadow(const TNotifyEvent& ChangedEvent) : TZelShadow(ChangedEvent) {
    // The default colour is the same grey that the series constructor gives the shadow and emboss,
    // so that grey counts as unchanged.
    DefaultColor = 0xA0A0A0;
}

TCircledEmboss::TCircledEmboss(const TNotifyEvent& ChangedEvent) : TZelEmboss(ChangedEvent) {
    DefaultColor = 0xA0A0A0;
}

// ---- TCircledSeries ----------------------------------------------------------------------------

TCircledSeries::TCircledSeries(TComponent* AOwner) : TChartSeries(AOwner) {
    // A change to the shadow or the emboss reaches the series' CanvasChanged.
    const TNotifyEvent Changed = TNotifyEvent::Method<&TCustomChartElement::CanvasChanged>(this);
    FShadow = new TCircledShadow(Changed);
    // InitValues keeps the current visibility and sets the grey used as DefaultColor.
    FShadow->InitValues(FShadow->GetVisible(), 0xA0A0A0, 3);
    FEmboss = new TCircledEmboss(Changed);
    FEmboss->InitValues(FEmboss->GetVisible(), 0xA0A0A0, 3);
    XValues()->SetName(ZelMsg_ValuesAngle);
    FCalcVisiblePoints = false;
}

TCircledSeries::~TCircledSeries() {
    delete FEmboss;
    FEmboss = nullptr;
    delete FShadow;
    FShadow = nullptr;
    // The series is going: the chart it took the 3D view from gets it back (the base class
    // leaves the chart after this class is gone).
    SetBackupProperties();
}

// Without a chart, only this series is changed. Otherwise every series in the chart whose class
// this series inherits from is changed, and this series is changed as well if the chart does not
// list it.
template <class F> void TCircledSeries::ForSameSeries(F Apply) {
    if (FParentChart == nullptr) {
        Apply(this);
        return;
    }
    for (Integer I = 0; I < FParentChart->SeriesCount(); ++I) {
        auto* S = dynamic_cast<TCircledSeries*>(FParentChart->GetSeries(I));
        if (S != nullptr && InheritsFrom(S->ClassType())) Apply(S);
    }
    if (FParentChart->SeriesList()->IndexOf(this) < 0) Apply(this);
}

// A radius and the switch that shares it go to the other series of the class, except while a
// layout is read: each series there holds its own saved values, and this one's switch is not
// read yet when its radius is.
void TCircledSeries::SetCustomXRadius(Integer Value) {
    // The other series get the raw field and not the setter, so ForSameSeries is not entered again
    // and no per-series change handling runs.
    SetIntegerProperty(FCustomXRadius, Value);
    if (FUniqueCustomRadius && !IsLoading())
        ForSameSeries([Value](TCircledSeries* S) { S->FCustomXRadius = Value; });
}

void TCircledSeries::SetCustomYRadius(Integer Value) {
    SetIntegerProperty(FCustomYRadius, Value);
    if (FUniqueCustomRadius && !IsLoading())
        ForSameSeries([Value](TCircledSeries* S) { S->FCustomYRadius = Value; });
}

void TCircledSeries::SetUniqueCustomRadius(bool Value) {
    SetBooleanProperty(FUniqueCustomRadius, Value);
    // The switch is spread whether it is turned on or off.
    if (!IsLoading())
        ForSameSeries([Value](TCircledSeries* S) { S->FUniqueCustomRadius = Value; });
}

void TCircledSeries::SetCircled(bool Value) {
    SetBooleanProperty(FCircled, Value);
    // Circled is spread even while loading. The custom radii are reset to 0 on each series that is
    // not loading, this one included.
    ForSameSeries([Value](TCircledSeries* S) {
        S->FCircled = Value;
        if (!S->IsLoading()) {
            S->FCustomXRadius = 0;
            S->FCustomYRadius = 0;
        }
    });
}

void TCircledSeries::Assign(TPersistent* Source) {
    // The circled fields are copied directly, before the base Assign, and only from another
    // TCircledSeries.
    if (auto* S = dynamic_cast<TCircledSeries*>(Source)) {
        FCircled = S->FCircled;
        FCircleBackColor = S->FCircleBackColor;
        FCustomXRadius = S->FCustomXRadius;
        FCustomYRadius = S->FCustomYRadius;
        FUniqueCustomRadius = S->FUniqueCustomRadius;
        FRotationAngle = S->FRotationAngle;
        FRotationRadians = S->FRotationRadians;
        FShadow->Assign(S->FShadow);
        FEmboss->Assign(S->FEmboss);
    }
    TChartSeries::Assign(Source);
    // Active may have come from the source.
    SetParentProperties(FParentChart == nullptr || !FActive);
}

void TCircledSeries::Publish(TPublisher<TCircledSeries>& P) {
    using T = TCircledSeries;
    P.Property("Circled", &T::GetCircled, &T::SetCircled).Default(false);
    P.Property("CustomXRadius", &T::GetCustomXRadius, &T::SetCustomXRadius).Default(0);
    P.Property("CustomYRadius", &T::GetCustomYRadius, &T::SetCustomYRadius).Default(0);
    P.Property("Emboss", &T::GetEmboss, &T::SetEmboss);
    P.Property("Shadow", &T::GetShadow, &T::SetShadow);
    P.Property("UniqueCustomRadius", &T::GetUniqueCustomRadius, &T::SetUniqueCustomRadius)
        .Default(true);
}

// ---- TPieOtherSlice and TPieMarks --------------------------------------------------------------

void TPieOtherSlice::Changed() {
    // Each setter below calls this only when the value actually changed.
    if (FOwner != nullptr) FOwner->Repaint();
}

void TPieOtherSlice::SetColor(TColor Value) {
    if (FColor == Value) return;
    FColor = Value;
    Changed();
}

void TPieOtherSlice::SetStyle(TPieOtherStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    Changed();
}

String TPieOtherSlice::GetText() const {
    // An empty text reads as ZelMsg_PieOther.
    return FText.empty() ? ZelMsg_PieOther : FText;
}

void TPieOtherSlice::SetText(const String& Value) {
    if (FText == Value) return;
    FText = Value;
    Changed();
}

void TPieOtherSlice::SetValue(Double Value) {
    if (FValue == Value) return;
    FValue = Value;
    Changed();
}

TPieOtherSlice::~TPieOtherSlice() {
    delete FLegend;
}

// The legend is created on first use, so even reading the Legend property makes one. It starts
// hidden and set to list values.
TChartLegend* TPieOtherSlice::GetLegend() {
    if (FLegend == nullptr) {
        FLegend = new TChartLegend(FOwner != nullptr ? FOwner->GetParentChart() : nullptr);
        FLegend->SetVisible(false);
        FLegend->MadeHidden = true;
        // It lists the values of this series, however many series the chart has.
        FLegend->SetSeries(FOwner);
        FLegend->SetLegendStyle(lsValues);
        FLegend->MadeStyle = lsValues;
    }
    return FLegend;
}

void TPieOtherSlice::SetLegendParent(TCustomAxisPanel* Value) {
    // Nothing happens when there is no legend yet or it already has this parent.
    if (FLegend == nullptr || FLegend->GetParentChart() == Value) return;
    // The legend itself moves, so that a reference the caller holds stays good. What it owns
    // that knows the chart moves with it: its symbol, its title and the change callback of its
    // dividing lines; the rest of it reports to the legend itself.
    auto* Panel = static_cast<TCustomZelPanel*>(Value);
    FLegend->SetParent(Panel);
    FLegend->GetSymbol()->Panel = Panel;
    FLegend->GetDividingLines()->OnChange =
        Panel != nullptr ? TNotifyEvent::Method<&TCustomZelPanel::CanvasChanged>(Panel)
                         : TNotifyEvent();
    if (FLegend->HasTitle()) FLegend->GetTitle()->SetParent(Panel);
}

void TPieOtherSlice::SetLegend(TChartLegend* Value) {
    // A null value deletes the legend; any other value is copied into this slice's own legend,
    // which is created first if needed.
    if (Value == nullptr) {
        delete FLegend;
        FLegend = nullptr;
    } else
        GetLegend()->Assign(Value);
}

void TPieOtherSlice::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TPieOtherSlice*>(Source);
    if (S == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    // The fields are copied without calling Changed, so Assign itself causes no repaint.
    FColor = S->FColor;
    SetLegend(S->FLegend);
    FStyle = S->FStyle;
    FText = S->FText;
    FValue = S->FValue;
}

void TPieOtherSlice::Publish(TPublisher<TPieOtherSlice>& P) {
    using T = TPieOtherSlice;
    P.Property("Color", &T::GetColor, &T::SetColor, TypeInfoTColor()).Default(clDefault);
    P.Property("Legend", &T::GetLegend, &T::SetLegend).StoredBy<T>(&T::HasLegend);
    P.Property("Style", &T::GetStyle, &T::SetStyle).Default(poNone);
    P.Property("Text", &T::GetText, &T::SetText).StoredBy<T>(&T::IsTextStored);
    P.Property("Value", &T::GetValue, &T::SetValue).DefaultF(0);
}

// Both mark setters repaint the owning series only when the value changes.
void TPieMarks::SetLegSize(Integer Value) {
    if (FLegSize == Value) return;
    FLegSize = Value;
    if (FOwner != nullptr) FOwner->Repaint();
}

void TPieMarks::SetVertCenter(bool Value) {
    if (FVertCenter == Value) return;
    FVertCenter = Value;
    if (FOwner != nullptr) FOwner->Repaint();
}

void TPieMarks::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TPieMarks*>(Source);
    if (S == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    FLegSize = S->FLegSize;
    FVertCenter = S->FVertCenter;
}

void TPieMarks::Publish(TPublisher<TPieMarks>& P) {
    P.Property("LegSize", &TPieMarks::GetLegSize, &TPieMarks::SetLegSize).Default(0);
    P.Property("VertCenter", &TPieMarks::GetVertCenter, &TPieMarks::SetVertCenter).Default(false);
}

// ---- TPieSeries --------------------------------------------------------------------------------

TPieSeries::TPieSeries(TComponent* AOwner) : TCircledSeries(AOwner) {
    // Both lists are made with this series as their owner, which Put repaints when a value
    // changes.
    FExplodePercents = new TSliceValueList(this);
    FSliceDepthPercents = new TSliceValueList(this);
    FOtherSlice = new TPieOtherSlice(this);
    XValues()->SetName(String());
    YValues()->SetName(ZelMsg_ValuesPie);
    GetMarks()->SetVisible(true);
    GetMarks()->MakeClassCallout(8);
    SetColorEachPoint(true);
    // A pie's X values are only its slice indexes: its stored points carry none.
    StoresNotMandatory = false;
    // The pie gradient shades radially from white.
    TZelGradient* G = GetCircleGradient();
    G->SetStartColor(clWhite);
    G->SetDirection(gdRadial);
    G->DefaultDirection = gdRadial;
    FPieMarks = new TPieMarks(this);
}

TPieSeries::~TPieSeries() {
    delete FPieMarks;
    FPieMarks = nullptr;
    // FFrame exists only once GetFrame has created it, and deleting a null pointer does nothing.
    delete FFrame;
    FFrame = nullptr;
    FAngles.clear();
    delete FSliceDepthPercents;
    FSliceDepthPercents = nullptr;
    delete FExplodePercents;
    FExplodePercents = nullptr;
    delete FOtherSlice;
    FOtherSlice = nullptr;
}

void TPieSeries::SetEdgeStyle(TEdgeStyle Value) {
    if (FEdgeStyle == Value) return;
    FEdgeStyle = Value;
    Repaint();
}

void TPieSeries::SetGradientBright(Integer Value) {
    SetIntegerProperty(FGradientBright, Value);
    // A brightness of 0 puts the gradient start back to white.
    if (Value == 0) GetCircleGradient()->SetStartColor(clWhite);
}

void TPieSeries::SetMultiPie(TMultiPie Value) {
    if (FMultiPie == Value) return;
    FMultiPie = Value;
    Repaint();
}

void TPieSeries::SetTransparency(TZelTransparency Value) {
    if (FTransparency == Value) return;
    FTransparency = Value;
    Repaint();
}

void TPieSeries::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TPieSeries*>(Source)) {
        FAngleSize = S->FAngleSize;
        FAutoMarkPosition = S->FAutoMarkPosition;
        FDark3D = S->FDark3D;
        FDarkPen = S->FDarkPen;
        FExplodeBiggest = S->FExplodeBiggest;
        FExplodePercents->Assign(S->FExplodePercents);
        // SetFrame deletes this series' frame when the source has none, and otherwise copies the
        // source frame into it.
        SetFrame(S->FFrame);
        FMultiPie = S->FMultiPie;
        FSliceDepthPercents->Assign(S->FSliceDepthPercents);
        FUsePatterns = S->FUsePatterns;
        FOtherSlice->Assign(S->FOtherSlice);
        FPieMarks->Assign(S->FPieMarks);
    }
    TCircledSeries::Assign(Source);
    // ColorEachPoint is forced back to true after the base copy, whatever the source held.
    SetColorEachPoint(true);
}

// ---- Point-list upkeep ------------------------------------------------------------------------

void TPieSeries::Delete(Integer ValueIndex) {
    // The explode and depth lists drop the same index, so they stay in step with the points.
    TCircledSeries::Delete(ValueIndex);
    FExplodePercents->Delete(ValueIndex);
    FSliceDepthPercents->Delete(ValueIndex);
}

void TPieSeries::SwapValueIndex(Integer A, Integer B) {
    TCircledSeries::SwapValueIndex(A, B);
    // Empty lists are left alone. A non-empty list is padded to the point count first, so both
    // indexes exist.
    for (TSliceValueList* L : {FExplodePercents, FSliceDepthPercents})
        if (L->Count() > 0) {
            L->Pad(Count());
            L->Exchange(A, B);
        }
}

void TPieSeries::AfterClear() {
    TCircledSeries::AfterClear();
    // Clearing the angles makes the next CheckAngles recalculate them.
    FAngles.clear();
}

void TPieSeries::ClearLists() {
    TCircledSeries::ClearLists();
    FExplodePercents->Clear();
    FSliceDepthPercents->Clear();
}

void TPieSeries::WriteData(TStream* Stream) {
    // The grouped slice's own point is removed before the data is written, so it is not stored;
    // DoBeforeDrawChart adds it again the next time the chart is drawn.
    RemoveOtherSlice();
    TCircledSeries::WriteData(Stream);
}

void TPieSeries::CheckOrder() {
    // The X order is always set to ascending, whatever order was asked for.
    XValues()->SetOrder(loAscending);
    Repaint();
}

// A pie never changes the axes' scales: it reports their current range.
TChartValue TPieSeries::MaxXValue() {
    // Without an axis in use, each of these four reports 0.
    return HorizAxisInUse() != nullptr ? HorizAxisInUse()->GetMaximum() : 0;
}

TChartValue TPieSeries::MinXValue() {
    return HorizAxisInUse() != nullptr ? HorizAxisInUse()->GetMinimum() : 0;
}

TChartValue TPieSeries::MaxYValue() {
    return VertAxisInUse() != nullptr ? VertAxisInUse()->GetMaximum() : 0;
}

TChartValue TPieSeries::MinYValue() {
    return VertAxisInUse() != nullptr ? VertAxisInUse()->GetMinimum() : 0;
}

// ---- 3D view ----------------------------------------------------------------------------------

void TPieSeries::InitCustom3DOptions() {
    // This reads FParentChart without checking it, so it must only be called when the series has a
    // parent chart.
    TView3DOptions* V = FParentChart->View3DOptions();
    V->SetOrthogonal(false);
    V->SetRotation(360);
    V->SetElevation(315);
    V->SetPerspective(0);
    V->SetTilt(0);
}

void TPieSeries::DisableRotation() {
    if (FParentChart == nullptr) return;
    TView3DOptions* V = FParentChart->View3DOptions();
    V->SetOrthogonal(false);
    V->SetRotation(0);
    V->SetElevation(305);
}

TCircularFrame* TPieSeries::GetFrame() {
    // The frame is created only on first use. It starts hidden, circled by default and 4 percent
    // wide.
    if (FFrame == nullptr) {
        FFrame = new TCircularFrame(FParentChart);
        FFrame->SetDefaultCircled(true);
        FFrame->SetWidth(4);
        FFrame->SetVisible(false);
        FFrame->MadeHidden = true;
        // Metal rings: each shades from one grey through white to another. The greys are the
        // values a layout leaves out.
        const struct {
            TFrameBrush* Brush;
            TColor Start, End;
        } Rings[] = {{FFrame->GetOuterBrush(), clSilver, RGB(64, 64, 64)},
                     {FFrame->GetMiddleBrush(), clGray, RGB(130, 130, 130)},
                     {FFrame->GetInnerBrush(), RGB(64, 64, 64), clGray}};
        for (const auto& R : Rings) {
            TZelGradient* G = R.Brush->GetGradient();
            G->SetMidColor(clWhite);
            G->SetStartColor(R.Start);
            G->DefaultStartColor = R.Start;
            G->SetEndColor(R.End);
            G->DefaultEndColor = R.End;
        }
    }
    return FFrame;
}

void TPieSeries::SetFrame(TCircularFrame* Value) {
    if (Value == nullptr) {
        delete FFrame;
        FFrame = nullptr;
    } else
        GetFrame()->Assign(Value);
}

void TPieSeries::ParentChartChanged() {
    TCircledSeries::ParentChartChanged();
    // The grouped slice's legend and the frame follow the series to its new chart; a legend or
    // frame that was never created is left alone.
    if (FOtherSlice != nullptr) FOtherSlice->SetLegendParent(FParentChart);
    if (FFrame != nullptr) FFrame->SetParent(FParentChart);
}

void TPieSeries::GalleryChanged3D(bool Is3D) {
    TCircledSeries::GalleryChanged3D(Is3D);
    DisableRotation();
    // The pie is circled in 2D and not in 3D. SetCircled also resets the custom radii of every
    // such series that is not loading.
    if (FParentChart != nullptr) SetCircled(!FParentChart->View3D());
}

// ---- Sample values and gallery ------------------------------------------------------------------

void TPieSeries::AddSampleValues(Integer NumValues, bool OnlyMandatory) {
    (void)OnlyMandatory;
    const String* Labels[8] = {&ZelMsg_PieSample1, &ZelMsg_PieSample2, &ZelMsg_PieSample3,
                               &ZelMsg_PieSample4, &ZelMsg_PieSample5, &ZelMsg_PieSample6,
                               &ZelMsg_PieSample7, &ZelMsg_PieSample8};
    // The labels repeat every 8 values.
    for (Integer I = 0; I < NumValues; ++I)
        Add(RandomValue(1000) + 1, *Labels[I % 8], clDefault);
}

void TPieSeries::PrepareForGallery(bool IsEnabled) {
    TCircledSeries::PrepareForGallery(IsEnabled);
    FillSampleValues(8);
    if (FParentChart != nullptr) FParentChart->SetChart3DPercent(75);
    GetMarks()->GetCallout()->SetLength(0);
    GetMarks()->SetDrawEvery(1);
    GetCircleGradient()->SetVisible(true);
    DisableRotation();
    SetColorEachPoint(IsEnabled);
}

void TPieSeries::CreateSubGallery(const TAddSubGallery& AddSubChart) {
    TCircledSeries::CreateSubGallery(AddSubChart);
    if (!AddSubChart) return;
    // The names follow the cases of SetSubGallery: Patterns goes with case 1, Exploded with 2, and
    // so on up to DarkPen with 7.
    for (const String* Name : {&ZelMsg_Patterns, &ZelMsg_Exploded, &ZelMsg_Shadow, &ZelMsg_Marks,
                               &ZelMsg_SemiPie, &ZelMsg_NoBorder, &ZelMsg_DarkPen})
        AddSubChart(*Name);
}

void TPieSeries::SetSubGallery(TChartSeries* ASeries, Integer Index) {
    auto* Pie = dynamic_cast<TPieSeries*>(ASeries);
    // Series that are not pies are left unchanged. Indexes without a case here go to the base
    // class.
    if (Pie == nullptr) return;
    switch (Index) {
    case 1:
        Pie->SetUsePatterns(true);
        Pie->GetCircleGradient()->SetVisible(false);
        break;
    case 2:
        Pie->SetExplodeBiggest(30);
        break;
    case 3:
        Pie->GetShadow()->SetHorizSize(10);
        Pie->GetShadow()->SetVertSize(10);
        break;
    case 4:
        Pie->GetMarks()->SetVisible(true);
        Pie->Clear();
        Pie->Add(30, "A");
        Pie->Add(70, "B");
        break;
    case 5:
        Pie->SetAngleSize(180);
        break;
    case 6:
        Pie->GetPen()->SetVisible(false);
        break;
    case 7:
        Pie->SetDarkPen(32);
        break;
    default:
        TCircledSeries::SetSubGallery(ASeries, Index);
    }
}

void TPieSeries::Publish(TPublisher<TPieSeries>& P) {
    using T = TPieSeries;
    P.Property("AngleSize", &T::GetAngleSize, &T::SetAngleSize).Default(360);
    P.Property("AutoMarkPosition", &T::GetAutoMarkPosition, &T::SetAutoMarkPosition).Default(true);
    P.Property("BevelPercent", &T::GetBevelPercent, &T::SetBevelPercent).Default(0);
    P.Property("CircleBackColor", &T::GetCircleBackColor, &T::SetCircleBackColor, TypeInfoTColor())
        .Default(clDefault);
    P.Property("ColorEachPoint", &T::GetColorEachPoint, &T::SetColorEachPoint).Default(true);
    P.Property("Dark3D", &T::GetDark3D, &T::SetDark3D).Default(true);
    P.Property("DarkPen", &T::GetDarkPen, &T::SetDarkPen).Default(0);
    P.Property("EdgeStyle", &T::GetEdgeStyle, &T::SetEdgeStyle).Default(edNone);
    P.Property("ExplodeBiggest", &T::GetExplodeBiggest, &T::SetExplodeBiggest).Default(0);
    P.Property("Gradient", &T::GetCircleGradient, &T::SetCircleGradient);
    // Frame is stored only when HasFrame allows it, so a frame that was never created is not
    // written.
    P.Property("Frame", &T::GetFrame, &T::SetFrame).StoredBy<T>(&T::HasFrame);
    P.Property("GradientBright", &T::GetGradientBright, &T::SetGradientBright).Default(0);
    P.Property("MultiPie", &T::GetMultiPie, &T::SetMultiPie).Default(mpAutomatic);
    P.Property("OtherSlice", &T::GetOtherSlice, &T::SetOtherSlice);
    P.Property("PieMarks", &T::GetPieMarks, &T::SetPieMarks);
    P.Property("PiePen", &T::GetPiePen, &T::SetPiePen);
    P.Property("PieValues", &T::GetPieValues, &T::SetPieValues);
    P.Property("RotationAngle", &T::GetRotationAngle, &T::SetRotationAngle).Default(0);
    P.Property("Transparency", &T::GetTransparency, &T::SetTransparency).Default(0);
    P.Property("UsePatterns", &T::GetUsePatterns, &T::SetUsePatterns).Default(false);
}
