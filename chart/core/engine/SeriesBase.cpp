// The series base: points, colours, labels, reordering and notifications.
#include "chart/core/engine/SeriesBase.h"
#include "chart/core/engine/FillStopped.h"
#include "platform/classes/FreeWatch.h"
#include "chart/texts/Zelconst.h"
#include "chart/core/engine/AxisPanel.h"
#include "chart/core/engine/Functions.h"
#include "chart/core/engine/VisualsList.h"
#include "chart/core/procs/TextUtils.h"
#include "chart/core/procs/Utils.h"
#include "platform/classes/WindowNames.h"

#include <algorithm>

void CheckValueLimit(Int64 Value, Integer Max, const char* Name) {
    if (Value > Max) throw ChartException(ZelMsg_ValueTooLarge, {Name, Max});
}

// ---- TLabelsList -------------------------------------------------------------------------------

String TLabelsList::GetLabel(Integer Index) const {
    if (Index < 0 || Index >= Count()) return String();
    return FLabels[Index];
}

void TLabelsList::SetLabel(Integer Index, const String& Text) {
    if (Index < 0) throw EListError("List index out of bounds (%d)", {Index});
    if (!Text.empty()) {
        Pad(Index + 1);
        FLabels[Index] = Text;
    } else if (Index < Count()) {
        FLabels[Index].clear();
    }
    if (FSeries != nullptr) FSeries->Repaint();
}

void TLabelsList::InsertLabel(Integer Index, const String& Text) {
    if (Index < 0) throw EListError("List index out of bounds (%d)", {Index});
    if (Text.empty() && FLabels.empty()) return;
    Pad(Index);
    FLabels.insert(FLabels.begin() + Index, Text);
}

void TLabelsList::DeleteLabel(Integer Index) {
    if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (%d)", {Index});
    FLabels.erase(FLabels.begin() + Index);
}

void TLabelsList::Exchange(Integer Index1, Integer Index2) {
    Pad(std::max(Index1, Index2) + 1);
    std::swap(FLabels[Index1], FLabels[Index2]);
}

void TLabelsList::Assign(TLabelsList* Source) {
    // Label by label, as inserting does: empty labels in front of the first text are not
    // kept when the list holds nothing else.
    FLabels.clear();
    for (Integer I = 0; I < Source->Count(); ++I)
        InsertLabel(I, Source->FLabels[I]);
    FCaseSensitive = Source->FCaseSensitive;
}

namespace {
// Only the ASCII letters a-z fold; other bytes compare as they are.
String UpperAscii(const String& S) {
    String R = S;
    for (char& C : R)
        if (C >= 'a' && C <= 'z') C = static_cast<char>(C - 'a' + 'A');
    return R;
}
} // namespace

Integer TLabelsList::IndexOfLabel(const String& Text, bool CaseSensitive) const {
    const String Up = CaseSensitive ? Text : UpperAscii(Text);
    for (Integer I = 0; I < Count(); ++I)
        if ((CaseSensitive ? FLabels[I] : UpperAscii(FLabels[I])) == Up) return I;
    return -1;
}

void TLabelsList::SetCaseSensitive(bool Value) {
    if (FCaseSensitive == Value) return;
    FCaseSensitive = Value;
    if (FSeries != nullptr) FSeries->Repaint();
}

// ---- TChartSeries: construction ----------------------------------------------------------------

TChartSeries::TChartSeries(TComponent* AOwner) : TCustomChartSeries(AOwner) {
    FValuesList = new TChartValueLists();
    FX = new TChartValueList(this, ZelMsg_ValuesX);
    FX->SetOrder(loAscending);
    FNotMandatory = FX;
    FY = new TChartValueList(this, ZelMsg_ValuesY);
    FMandatory = FY;
    FLabels = new TLabelsList(this);
    FVisuals = new TVisualsList(this);
    FMarks = new TSeriesMarks(this);
    FValueFormat = ZelMsg_DefValueFormat;
    FPercentFormat = ZelMsg_DefPercentFormat;
    FLinkedSeries = new TCustomSeriesList();
}

TChartSeries::~TChartSeries() {
    // What runs on this series learns now that it goes, before its parts do.
    TFreeWatch::Going(this);
    BeginDestroy();
    if (FFunction != nullptr) {
        TZelFunction* F = FFunction;
        FFunction = nullptr;
        F->RemoveFreeNotification(this);
        F->FParent = nullptr;
        delete F;
    }
    if (FDataSources != nullptr) {
        // A source component this series owns goes with it.
        TComponent* First = GetDataSource();
        if (First != nullptr && First->Owner() == this &&
            dynamic_cast<TChartSeries*>(First) == nullptr) {
            FDataSources->Extract(First);
            delete First;
        }
        // Parts from the others: this series no longer follows them nor hears them.
        delete FDataSources;
        FDataSources = nullptr;
    }
    // The dependent series lose this source.
    while (FLinkedSeries->Count() > 0) {
        TChartSeries* D = FLinkedSeries->Get(0);
        FLinkedSeries->Delete(0);
        if (D->FDataSources != nullptr && D->FDataSources->IndexOf(this) >= 0)
            D->InternalRemoveDataSource(this);
    }
    if (FParentChart != nullptr) SetParentChart(nullptr);
    // The points go without OnClearValues: the classes the handler may use (a line's
    // pointer, a bar's width) are destroyed already, and one that frees a component would
    // free it in the middle of this destructor.
    ClearLists();
    delete FLinkedSeries;
    FLinkedSeries = nullptr;
    delete FValuesList;
    FValuesList = nullptr;
    FX = FY = FMandatory = FNotMandatory = nullptr;
    delete FColors;
    FColors = nullptr;
    delete FVisuals;
    FVisuals = nullptr;
    delete FLabels;
    FLabels = nullptr;
    delete FMarks;
    FMarks = nullptr;
}

void TChartSeries::SetParentChart(TCustomAxisPanel* Value) {
    if (FParentChart == Value) return;
    // A series of the window (or its function) whose name another component there has is
    // refused before it leaves its chart.
    ZelCheckJoin(Value, this);
    ZelCheckJoin(Value, FFunction);
    if (FParentChart != nullptr) FParentChart->RemoveSeries(this);
    TCustomChartSeries::SetParentChart(Value);
    ParentChartChanged();
    if (Value != nullptr) Value->InternalAddSeries(this);
}

namespace {
// A custom axis is one chart's own: a series on another chart, or on none, goes back to the
// standard axis, as it does when the axis is freed.
void DropOtherChartsAxes(TChartSeries* S) {
    if (S->CustomHorizAxis != nullptr && !S->IsOwnCustomAxis(S->CustomHorizAxis)) {
        S->CustomHorizAxis = nullptr;
        if (S->GetHorizAxis() == aCustomHorizAxis) S->SetHorizAxis(aBottomAxis);
    }
    if (S->CustomVertAxis != nullptr && !S->IsOwnCustomAxis(S->CustomVertAxis)) {
        S->CustomVertAxis = nullptr;
        if (S->GetVertAxis() == aCustomVertAxis) S->SetVertAxis(aLeftAxis);
    }
}
} // namespace

void TChartSeries::ParentChartChanged() {
    DropOtherChartsAxes(this);
    RecalcGetAxis();
    FMarks->SetParent(FParentChart);
}

void TChartSeries::Added() {
    if (FColor == clDefault && FParentChart != nullptr) {
        ChangeInternalColor(FParentChart->GetFreeSeriesColor(true, nullptr));
        NotifyColorChanged();
    }
    RecalcGetAxis();
    CheckDataSource();
}

// ---- Single points -----------------------------------------------------------------------------

void TChartSeries::SetXValue(Integer Index, TChartValue Value) {
    FX->CheckIndex(Index);
    FX->Value[Index] = Value;
    FX->Modified = true;
    Repaint();
}

void TChartSeries::SetYValue(Integer Index, TChartValue Value) {
    FY->CheckIndex(Index);
    FY->Value[Index] = Value;
    FY->Modified = true;
    Repaint();
}

void TChartSeries::SetXValues(TChartValueList* Value) { SetChartValueList(FX, Value); }

void TChartSeries::SetYValues(TChartValueList* Value) { SetChartValueList(FY, Value); }

// The list's settings (order, date-time flag, value source) are copied; its values stay.
void TChartSeries::SetChartValueList(TChartValueList* List, TChartValueList* Value) {
    List->Assign(Value);
    Repaint();
}

TColor TChartSeries::InternalColor(Integer Index) const {
    if (FColors == nullptr || Index < 0 || Index >= static_cast<Integer>(FColors->size()))
        return clDefault;
    return (*FColors)[Index];
}

TColor TChartSeries::GetValueColor(Integer Index) const {
    const TColor C = InternalColor(Index);
    if (C != clDefault) return C;
    if (FColorEachPoint) {
        if (FParentChart != nullptr) return FParentChart->GetDefaultColor(Index);
        return ::GetDefaultColor(Index);
    }
    return GetSeriesColor();
}

void TChartSeries::GrowColors() {
    if (FColors == nullptr) FColors = new std::vector<TColor>(Count(), clDefault);
}

void TChartSeries::SetValueColor(Integer Index, TColor Color) {
    if (FColors == nullptr && Color == clDefault) return;
    // Colours exist for points only: an index outside them would write past the list.
    if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (%d)", {Index});
    GrowColors();
    if (static_cast<Integer>(FColors->size()) < Count()) FColors->resize(Count(), clDefault);
    (*FColors)[Index] = Color;
    Repaint();
}

// ---- Adding ------------------------------------------------------------------------------------

Integer TChartSeries::AddXY(TChartValue X, TChartValue Y, const String& Label, TColor Color) {
    FX->TempValue = X;
    FY->TempValue = Y;
    if (OnBeforeAdd) {
        const String Name = GetName();
        TFreeWatch Adding(this);
        const TSeriesOnBeforeAdd Running = OnBeforeAdd;
        const bool Accepted = Running(this);
        if (Adding.Freed())
            throw ESeriesFillStopped("%s was freed while a point was added to it",
                                     {Name.empty() ? String("A series") : Name});
        if (FFilling != nullptr && FFilling->Freed())
            throw ESeriesFillStopped("A source of %s was freed while the series was filled",
                                     {Name.empty() ? String("a series") : Name});
        if (!Accepted) return -1;
    }
    const Integer T = FX->AddChartValue();
    FY->InsertChartValue(T, FY->TempValue);
    for (Integer I = 0; I < FValuesList->Count(); ++I) {
        TChartValueList* L = FValuesList->Get(I);
        if (L != FX && L != FY) L->InsertChartValue(T, L->TempValue);
    }
    if (FColors != nullptr) {
        FColors->insert(
            FColors->begin() + std::min<Integer>(T, static_cast<Integer>(FColors->size())), Color);
    } else if (Color != clDefault) {
        FColors = new std::vector<TColor>(Count(), clDefault);
        (*FColors)[T] = Color;
    }
    if (!Label.empty() || FLabels->Count() > 0) FLabels->InsertLabel(T, Label);
    if (FUpdateCount == 0) NotifyNewValue(this, T);
    return T;
}

Integer TChartSeries::Add(TChartValue Value, const String& Label, TColor Color) {
    if (FYMandatory) return AddXY(FX->Count(), Value, Label, Color);
    return AddXY(Value, FY->Count(), Label, Color);
}

Integer TChartSeries::AddY(TChartValue Y, const String& Label, TColor Color) {
    return AddXY(FX->Count(), Y, Label, Color);
}

Integer TChartSeries::AddX(TChartValue X, const String& Label, TColor Color) {
    return AddXY(X, FX->Count(), Label, Color);
}

Integer TChartSeries::AddNull(TChartValue Value) {
    return Add(Value, String(), clNone);
}
Integer TChartSeries::AddNull(const String& Label) {
    return Add(DefaultNullValue, Label, clNone);
}

Integer TChartSeries::AddNullXY(TChartValue X, TChartValue Y, const String& Label) {
    return AddXY(X, Y, Label, clNone);
}

Integer TChartSeries::AddArray(const std::vector<TChartValue>& Values) {
    BeginUpdate();
    try {
        for (TChartValue V : Values)
            Add(V, String(), clDefault);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    return static_cast<Integer>(Values.size());
}

Integer TChartSeries::AddArray(const std::vector<TChartValue>& XValues,
                               const std::vector<TChartValue>& YValues) {
    // A shorter Y array would be read past its end.
    if (YValues.size() < XValues.size())
        throw EListError("List index out of bounds (%d)", {static_cast<Integer>(YValues.size())});
    BeginUpdate();
    try {
        for (size_t I = 0; I < XValues.size(); ++I)
            AddXY(XValues[I], YValues[I], String(), clDefault);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    return static_cast<Integer>(XValues.size());
}

// ---- Removing ----------------------------------------------------------------------------------

void TChartSeries::Delete(Integer ValueIndex) {
    if (ValueIndex < 0 || ValueIndex >= Count())
        throw ChartException(ZelMsg_SeriesDelete, {ValueIndex, Count() - 1});
    for (Integer I = 0; I < FValuesList->Count(); ++I)
        FValuesList->Get(I)->Delete(ValueIndex);
    if (FColors != nullptr && ValueIndex < static_cast<Integer>(FColors->size()))
        FColors->erase(FColors->begin() + ValueIndex);
    if (ValueIndex < FLabels->Count()) FLabels->DeleteLabel(ValueIndex);
    if (ValueIndex < FVisuals->Count()) FVisuals->DeleteVisual(ValueIndex);
    FMarks->Positions()->DeletePosition(ValueIndex);
    NotifyValue(veDelete, ValueIndex);
    if (FActive) Repaint();
}

void TChartSeries::Delete(Integer Start, Integer Quantity, bool RemoveGap) {
    if (Quantity < 1)
        ZelEngineAssertFailed("Quantity of data points to delete must be greater than zero.",
                              __LINE__);
    if (Start + Quantity - 1 >= Count())
        ZelEngineAssertFailed("Quantity of data to delete must be less than Count.", __LINE__);
    if (Start < 0) throw EListError("List index out of bounds (%d)", {Start});
    for (Integer I = 0; I < FValuesList->Count(); ++I)
        FValuesList->Get(I)->Delete(Start, Quantity);
    if (FColors != nullptr) {
        const Integer Size = static_cast<Integer>(FColors->size());
        const Integer From = std::min(Start, Size);
        const Integer To = std::min(Start + Quantity, Size);
        FColors->erase(FColors->begin() + From, FColors->begin() + To);
        if (FColors->empty()) {
            delete FColors;
            FColors = nullptr;
        }
    }
    for (Integer I = Start + Quantity - 1; I >= Start; --I)
        if (I < FLabels->Count()) FLabels->DeleteLabel(I);
    for (Integer I = Start + Quantity - 1; I >= Start; --I)
        if (I < FVisuals->Count()) FVisuals->DeleteVisual(I);
    for (Integer I = Start + Quantity - 1; I >= Start; --I)
        FMarks->Positions()->DeletePosition(I);
    NotifyValue(veDelete, -1);
    if (FActive) Repaint();
    if (RemoveGap) FNotMandatory->FillSequence();
}

void TChartSeries::ClearLists() {
    for (Integer I = 0; I < FValuesList->Count(); ++I)
        FValuesList->Get(I)->ClearValues();
    delete FColors;
    FColors = nullptr;
    FLabels->Clear();
    FMarks->Clear();
    FVisuals->Clear();
}

void TChartSeries::Clear() {
    FirstValueIndex = -1;
    LastValueIndex = -1;
    ClearLists();
    // The handler may free this series (or what owns it): then nothing more is touched.
    if (!RunHandlerWatched(this, OnClearValues, this)) return;
    TFreeWatch Telling(this, FLinkedSeries->Count() > 0);
    NotifyValue(veClear, 0);
    if (Telling.Freed()) return;
    if (FFunction != nullptr) FFunction->Clear();
    if (FActive && FParentChart != nullptr && !FParentChart->IsDestroying()) Repaint();
    AfterClear();
}

// ---- Reordering --------------------------------------------------------------------------------

void TChartSeries::SwapValueIndex(Integer A, Integer B) {
    for (Integer I = 0; I < FValuesList->Count(); ++I)
        FValuesList->Get(I)->Exchange(A, B);
    if (FColors != nullptr) std::swap((*FColors)[A], (*FColors)[B]);
    if (FLabels->Count() > 0) FLabels->Exchange(A, B);
    if (FVisuals->Count() > 0) FVisuals->ExchangeVisual(A, B);
}

void TChartSeries::CheckOrder() {
    bool Sorted = false;
    if (FMandatory->Order() != loNone) {
        FMandatory->Sort();
        if (FNotMandatory->GetValueSource().empty()) FNotMandatory->FillSequence();
        Sorted = true;
    }
    if (FNotMandatory->Order() != loNone) {
        FNotMandatory->Sort();
        Sorted = true;
    }
    if (Sorted) Repaint();
}

Integer TChartSeries::CompareLabelIndex(Integer A, Integer B) const {
    String LA = FLabels->GetLabel(A);
    String LB = FLabels->GetLabel(B);
    if (FLabels->GetCaseSensitive()) {
        String LowA = AnsiLowerCase(LA);
        String LowB = AnsiLowerCase(LB);
        if (LowA != LowB) {
            LA = LowA;
            LB = LowB;
        }
    }
    Integer R = LA < LB ? -1 : (LA > LB ? 1 : 0);
    if (FLabelSortOrder == loDescending) R = -R;
    return R;
}

void TChartSeries::SortByLabels(TChartListOrder Order) {
    if (Order == loNone) return;
    FLabelSortOrder = Order;
    ZelSort(
        0, Count() - 1, [this](Integer A, Integer B) { return CompareLabelIndex(A, B); },
        [this](Integer A, Integer B) { SwapValueIndex(A, B); });
    FLabelSortOrder = loNone;
    FNotMandatory->FillSequence();
    Repaint();
}

// ---- Colours -----------------------------------------------------------------------------------

void TChartSeries::SetSeriesColor(TColor Value) {
    // clDefault gives the colour back to the chart: the series keeps the one it shows until
    // the chart gives it another (a palette change), and a layout leaves it out.
    if (Value == clDefault) {
        if (FColor == clDefault) return;
        SetColorProperty(FColor, clDefault);
        NotifyColorChanged();
        return;
    }
    if (FColor == clDefault && Value == FAutoColor) return;
    SetColorProperty(FColor, Value);
    FAutoColor = Value;
    NotifyColorChanged();
}

void TChartSeries::ChangeInternalColor(TColor Value) {
    FAutoColor = Value;
    SetSeriesColor(Value);
}

void TChartSeries::NotifyColorChanged() {
    if (FParentChart != nullptr) FParentChart->BroadcastSeriesEvent(this, seChangeColor);
    RepaintDesigner();
}

void TChartSeries::SetColorEachPoint(bool Value) {
    SetBooleanProperty(FColorEachPoint, Value);
}

void TChartSeries::ColorRange(TChartValueList* List, TChartValue FromValue, TChartValue ToValue,
                              TColor Color) {
    if (List == nullptr) return;
    const Integer N = std::min(List->Count(), Count());
    for (Integer I = 0; I < N; ++I) {
        const TChartValue V = List->Value[I];
        if (FromValue <= V && V <= ToValue && !IsNull(I)) SetValueColor(I, Color);
    }
    Repaint();
}

// ---- Statistics --------------------------------------------------------------------------------

TChartValue TChartSeries::MaxXValue() {
    return FX->MaxValue();
}
TChartValue TChartSeries::MinXValue() {
    return FX->MinValue();
}
TChartValue TChartSeries::MaxYValue() {
    return FY->MaxValue();
}
TChartValue TChartSeries::MinYValue() {
    return FY->MinValue();
}

TChartValueList* TChartSeries::GetYValueList(const String& AListName) {
    const String Up = AnsiUpperCase(AListName);
    for (Integer I = 2; I < FValuesList->Count(); ++I)
        if (AnsiUpperCase(FValuesList->Get(I)->Name()) == Up) return FValuesList->Get(I);
    return FMandatory;
}

void TChartSeries::SetHorizontal() {
    FMandatory = FX;
    FNotMandatory = FY;
    FYMandatory = false;
}

void TChartSeries::ReplaceList(TChartValueList* OldList, TChartValueList* NewList) {
    if (OldList == NewList || NewList == nullptr) return;
    FValuesList->Remove(NewList);
    const Integer At = FValuesList->IndexOf(OldList);
    if (At < 0) return;
    NewList->SetName(OldList->Name());
    if (OldList == FX) {
        FX = NewList;
        if (FNotMandatory == OldList) FNotMandatory = NewList;
        if (FMandatory == OldList) FMandatory = NewList;
    } else if (OldList == FY) {
        FY = NewList;
        if (FMandatory == OldList) FMandatory = NewList;
        if (FNotMandatory == OldList) FNotMandatory = NewList;
    }
    FValuesList->Put(At, NewList);
    delete OldList;
}

TChartAxis* TChartSeries::MandatoryAxis() {
    return FYMandatory ? SeriesVertAxis(this) : SeriesHorizAxis(this);
}

// ---- Notifications and updates -----------------------------------------------------------------

void TChartSeries::EndUpdate() {
    if (FUpdateCount <= 0) return;
    if (--FUpdateCount == 0) RefreshSeries();
}

void TChartSeries::RefreshSeries() {
    TFreeWatch Refreshing(this, FLinkedSeries->Count() > 0);
    NotifyValue(veRefresh, 0);
    if (Refreshing.Freed()) return;
    if (FParentChart != nullptr) FParentChart->BroadcastSeriesEvent(this, seDataChanged);
}

void TChartSeries::NotifyNewValue(TChartSeries* Sender, Integer ValueIndex) {
    // The handler may free this series (or what owns it): then nothing more is touched.
    if (!RunHandlerWatched(this, OnAfterAdd, Sender, ValueIndex)) return;
    TFreeWatch Telling(this, FUpdateCount == 0 && FLinkedSeries->Count() > 0);
    NotifyValue(veAdd, ValueIndex);
    if (Telling.Freed()) return;
    if (FActive) Repaint();
}

void TChartSeries::NotifyValue(TValueEvent ValueEvent, Integer ValueIndex) {
    if (FUpdateCount > 0 || FLinkedSeries->Count() == 0) return;
    // Told from a copy of the list: a handler of a series told may free this series, itself
    // or another one. Each is told only while it is there and still fed by this one.
    TFreeWatch Telling(this);
    std::vector<TChartSeries*> Told;
    for (Integer I = 0; I < FLinkedSeries->Count(); ++I) {
        Told.push_back(FLinkedSeries->Get(I));
        Telling.Watch(Told.back());
    }
    for (size_t I = 0; I < Told.size(); ++I) {
        if (Telling.Freed(this)) return;
        TChartSeries* D = Told[I];
        if (!Telling.Alive(D)) continue;
        const bool InPlace = static_cast<Integer>(I) < FLinkedSeries->Count() &&
                             FLinkedSeries->Get(static_cast<Integer>(I)) == D;
        if (!InPlace && FLinkedSeries->IndexOf(D) < 0) continue;
        switch (ValueEvent) {
        case veClear:
            if (D->RecalcOptions.Contains(rOnClear)) D->Clear();
            break;
        case veAdd:
            if (D->RecalcOptions.Contains(rOnInsert) && D->FFunction == nullptr)
                D->AddedValue(this, ValueIndex);
            break;
        case veDelete:
            if (D->RecalcOptions.Contains(rOnDelete) && D->FFunction == nullptr)
                D->DeletedValue(this, ValueIndex);
            break;
        case veRefresh:
            D->AddValues(this);
            break;
        case veModify:
            if (D->RecalcOptions.Contains(rOnModify)) D->AddValues(this);
            break;
        }
    }
}

void TChartSeries::AddLinkedSeries(TChartSeries* Series) {
    if (FLinkedSeries->IndexOf(Series) < 0) FLinkedSeries->Add(Series);
}

void TChartSeries::RemoveLinkedSeries(TChartSeries* Series) {
    if (FLinkedSeries != nullptr) FLinkedSeries->Remove(Series);
}

Integer TChartSeries::AddChartValue(TChartSeries* Source, Integer ValueIndex) {
    TChartValue X = Source->FX->GetValue(ValueIndex);
    TChartValue Y = Source->FY->GetValue(ValueIndex);
    if (Source->FYMandatory != FYMandatory) std::swap(X, Y);
    const Integer T = FX->AddChartValue(X);
    FY->InsertChartValue(T, Y);
    for (Integer J = 2; J < FValuesList->Count(); ++J) {
        TChartValue V = 0;
        if (J < Source->FValuesList->Count()) V = Source->FValuesList->Get(J)->GetValue(ValueIndex);
        FValuesList->Get(J)->InsertChartValue(T, V);
    }
    return T;
}

void TChartSeries::AddedValue(TChartSeries* Source, Integer ValueIndex) {
    const Integer T = AddChartValue(Source, ValueIndex);
    if (Source->FColors != nullptr && ValueIndex < static_cast<Integer>(Source->FColors->size())) {
        if (FColors == nullptr) FColors = new std::vector<TColor>(Count() - 1, clDefault);
        FColors->insert(FColors->begin() +
                            std::min<Integer>(T, static_cast<Integer>(FColors->size())),
                        (*Source->FColors)[ValueIndex]);
    } else if (FColors != nullptr) {
        FColors->insert(FColors->begin() +
                            std::min<Integer>(T, static_cast<Integer>(FColors->size())),
                        clDefault);
    }
    if (ValueIndex < Source->FLabels->Count())
        FLabels->InsertLabel(T, Source->FLabels->GetLabel(ValueIndex));
    else if (FLabels->Count() > 0)
        FLabels->InsertLabel(T, String());
    if (FUpdateCount == 0) NotifyNewValue(this, T);
}

void TChartSeries::DeletedValue(TChartSeries* Source, Integer ValueIndex) {
    (void)Source;
    // A range delete of the source reports -1: copy everything again instead.
    if (ValueIndex < 0 || ValueIndex >= Count()) {
        AddValues(Source);
        return;
    }
    Delete(ValueIndex);
}

void TChartSeries::AddValues(TChartSeries* Source) {
    // The handlers run meanwhile (the series' OnClearValues, its OnBeforeAdd while a function
    // adds the points) may free the series, its window or a source. A series freed ends its
    // fill and nothing of it is touched again; a series whose source went keeps no points
    // half-copied from it.
    TFreeWatch Self(this), Sources;
    Sources.Watch(Source);
    if (FDataSources != nullptr)
        for (Integer I = 0; I < FDataSources->Count(); ++I)
            if (auto* S = dynamic_cast<TChartSeries*>(FDataSources->Get(I))) Sources.Watch(S);
    // AddXY learns from it that a source went while a function added the points.
    TFreeWatch* const OuterFill = FFilling;
    FFilling = &Sources;
    const auto Gone = [&] {
        if (Self.Freed()) return true;
        FFilling = OuterFill;
        return false;
    };
    BeginUpdate();
    try {
        Clear();
        if (Self.Freed()) return;
        if (FFunction != nullptr && !Sources.Freed()) {
            FX->SetDateTime(Source->FX->GetDateTime());
            FY->SetDateTime(Source->FY->GetDateTime());
            FFunction->AddPoints(Source);
        } else if (!Sources.Freed()) {
            const bool Valid = IsValidSourceOf(Source);
            if (Self.Freed()) return;
            if (Valid && !Sources.Freed())
                for (Integer I = 0; I < Source->Count(); ++I)
                    AddedValue(Source, I);
        }
    } catch (const ESeriesFillStopped&) {
        if (Gone()) return;
        if (!Sources.Freed()) {
            EndUpdate();
            throw;
        }
        ClearLists();
    } catch (...) {
        if (!Gone()) EndUpdate();
        throw;
    }
    if (Gone()) return;
    if (Sources.Freed()) ClearLists();
    EndUpdate();
}

void TChartSeries::CheckDataSource() {
    if (FUpdateCount == 0 && FParentChart != nullptr) FParentChart->CheckDatasource(this);
}

// ---- Settings ----------------------------------------------------------------------------------

void TChartSeries::SetValueFormat(const String& Value) {
    SetStringProperty(FValueFormat, Value);
}
void TChartSeries::SetPercentFormat(const String& Value) {
    SetStringProperty(FPercentFormat, Value);
}
bool TChartSeries::IsValueFormatStored() const {
    return FValueFormat != ZelMsg_DefValueFormat;
}
bool TChartSeries::IsPercentFormatStored() const {
    return FPercentFormat != ZelMsg_DefPercentFormat;
}
void TChartSeries::SetDepth(Integer Value) {
    SetIntegerProperty(FDepth, Value);
}
void TChartSeries::SetZOrder(Integer Value) {
    SetIntegerProperty(FZOrder, Value);
    // The value is the depth row too, until the next pass computes one.
    IZOrder = Value == -1 ? 0 : Value;
}

void TChartSeries::SetColorSource(const String& Value) {
    if (FColorSource == Value) return;
    FColorSource = Value;
    CheckDataSource();
}

void TChartSeries::SetLabelsSource(const String& Value) {
    if (FXLabelsSource == Value) return;
    FXLabelsSource = Value;
    CheckDataSource();
}

// ---- Copying -----------------------------------------------------------------------------------

void TChartSeries::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TChartSeries*>(Source);
    if (S == nullptr) {
        TCustomChartSeries::Assign(Source);
        return;
    }
    // A source of S that this series cannot take is left out of the copy: one that this
    // series feeds (S itself is fed by this series, directly or through others: taken, it
    // would make this series feed itself), or one that its class or its chart refuses. Fed
    // by fewer sources, or by none, the copy would not show what S shows: it takes S's
    // points instead, as its own data, and no source; S keeps its function, which moved
    // over would calculate from sources the copy does not have. A series whose class can
    // hold neither S's sources nor S's points is refused before anything changes.
    const bool CopiesSources = S->HasDataSources() && !S->ManualData;
    TComponent* LeftOut = nullptr;
    if (CopiesSources) {
        // The chart's OnValidDataSource may free this series, S or a source of S: then
        // nothing is copied, nothing freed is touched, and the caller learns why.
        const bool Handled = FParentChart != nullptr && bool(FParentChart->OnValidDataSource);
        const String Name = GetName().empty() ? ClassName() : GetName();
        const String SName = S->GetName().empty() ? S->ClassName() : S->GetName();
        TFreeWatch SelfWatch(this, Handled), CopiedWatch(S, Handled);
        for (Integer I = 0; I < S->FDataSources->Count() && LeftOut == nullptr; ++I) {
            TComponent* C = S->FDataSources->Get(I);
            TFreeWatch SourceWatch(C, Handled);
            const bool Takes = CanTakeSource(C);
            if (SelfWatch.Freed())
                throw ChartException("%s was freed while it took the sources of %s", {Name, SName});
            if (CopiedWatch.Freed())
                throw ChartException("%s was freed while %s took its sources", {SName, Name});
            if (SourceWatch.Freed())
                throw ChartException("A source of %s was freed while %s took it", {SName, Name});
            if (!Takes) LeftOut = C;
        }
    }
    if (LeftOut != nullptr && !IsValidSourceOf(S))
        throw ChartException(
            ZelMsg_SeriesInvDataSource,
            {LeftOut->GetName().empty() ? LeftOut->ClassName() : LeftOut->GetName()});
    TCustomChartSeries::Assign(Source);
    // Until the points are copied, the series that this one feeds (S among them, when S's
    // sources lead back here) hear nothing, so that S still has the points to give.
    const bool TakesPoints = LeftOut != nullptr;
    if (TakesPoints) BeginUpdate();
    try {
        AssignSettingsAndPoints(S, CopiesSources && !TakesPoints);
    } catch (...) {
        if (TakesPoints) EndUpdate();
        throw;
    }
    if (TakesPoints) EndUpdate();
    CheckDataSource();
}

void TChartSeries::AssignSettingsAndPoints(TChartSeries* S, bool TakeSources) {
    // The format: settings, not points.
    SetDataSource(nullptr);
    if (S->FYMandatory == FYMandatory) {
        FX->Assign(S->FX);
        FY->Assign(S->FY);
    } else {
        FX->Assign(S->FY);
        FY->Assign(S->FX);
    }
    FXLabelsSource = S->FXLabelsSource;
    FColorSource = S->FColorSource;
    for (Integer I = 2; I < FValuesList->Count() && I < S->FValuesList->Count(); ++I)
        FValuesList->Get(I)->Assign(S->FValuesList->Get(I));
    FMarks->Assign(S->FMarks);
    FColor = S->FColor;
    ChangeInternalColor(S->FAutoColor);
    FColorEachPoint = S->FColorEachPoint;
    FValueFormat = S->FValueFormat;
    FPercentFormat = S->FPercentFormat;
    CustomHorizAxis = S->CustomHorizAxis;
    FHorizAxis = S->FHorizAxis;
    CustomVertAxis = S->CustomVertAxis;
    FVertAxis = S->FVertAxis;
    // A series without a chart keeps them until it joins one (the axis resets it if freed
    // first); a series on a chart keeps only its own chart's.
    if (FParentChart != nullptr) DropOtherChartsAxes(this);
    RecalcOptions = S->RecalcOptions;
    FCursor = S->FCursor;
    FDepth = S->FDepth;
    RecalcGetAxis();
    const bool CopiesSources = S->HasDataSources() && !S->ManualData;
    // The function moves over when this series has none (and S's sources go with it).
    if (S->FFunction != nullptr && FFunction == nullptr && (TakeSources || !CopiesSources))
        S->FFunction->SetParentSeries(this);
    ManualData = S->ManualData;
    // S's points in place of sources the copy left out.
    const bool InPlaceOfSources = CopiesSources && !TakeSources;
    if (TakeSources) {
        // Fed by the same sources, not by a copy of their points.
        BeginUpdate();
        try {
            for (Integer I = 0; I < S->FDataSources->Count(); ++I)
                InternalSetDataSource(S->FDataSources->Get(I), false);
        } catch (...) {
            EndUpdate();
            throw;
        }
        --FUpdateCount; // no refresh yet: CheckDataSource below fills the points once
    } else if (FFunction == nullptr &&
               (S->ManualData || InPlaceOfSources || !S->ComponentState.Contains(csDesigning))) {
        AssignValues(S);
        if (S->FColors == nullptr) {
            delete FColors;
            FColors = nullptr;
        }
        FLabels->Assign(S->FLabels);
        // Taken in place of sources, the points are the series' own: no sample values
        // replace them, and a layout keeps them.
        if (InPlaceOfSources) ManualData = true;
    }
    // The sources S waits for wait here too, at the same places, unless S's points stand in
    // for its sources.
    if (!InPlaceOfSources)
        for (const TWaitingSource& W : S->FWaitingSources)
            WaitForSource(W.Name, W.Window, W.Place);
}

// ---- Published properties ----------------------------------------------------------------------

void TChartSeries::Publish(TPublisher<TChartSeries>& P) {
    P.Property("ColorEachPoint", &TChartSeries::GetColorEachPoint, &TChartSeries::SetColorEachPoint)
        .Default(false);
    P.Property("ColorSource", &TChartSeries::GetColorSource, &TChartSeries::SetColorSource);
    P.Property("Cursor", &TChartSeries::GetCursor, &TChartSeries::SetCursor).Default(0);
    // A bare name that the layout does not hold can only be a window, never a source: left
    // out whether that window is open (it refuses it) or not, as a list's entries are.
    P.Property("DataSource", &TChartSeries::GetPublishedDataSource, &TChartSeries::SetDataSource)
        .StoredBy<TChartSeries>(&TChartSeries::IsDataSourceStored);
    LeaveOutUnresolvedLinks("DataSource");
    P.Property("Depth", &TChartSeries::GetDepth, &TChartSeries::SetDepth).Default(-1);
    P.Property("HorizAxis", &TChartSeries::GetHorizAxis, &TChartSeries::SetHorizAxis)
        .Default(aBottomAxis);
    P.Property("Marks", &TChartSeries::GetMarks, &TChartSeries::SetMarks);
    P.Property("PercentFormat", &TChartSeries::GetPercentFormat, &TChartSeries::SetPercentFormat)
        .StoredBy<TChartSeries>(&TChartSeries::IsPercentFormatStored);
    P.Property("SeriesColor", &TChartSeries::GetSeriesColor, &TChartSeries::SetSeriesColor,
               TypeInfoTColor())
        .Default(clDefault)
        .StoredBy<TChartSeries>(&TChartSeries::IsColorStored);
    P.Property("ValueFormat", &TChartSeries::GetValueFormat, &TChartSeries::SetValueFormat)
        .StoredBy<TChartSeries>(&TChartSeries::IsValueFormatStored);
    P.Property("VertAxis", &TChartSeries::GetVertAxis, &TChartSeries::SetVertAxis)
        .Default(aLeftAxis);
    P.Property("XLabelsSource", &TChartSeries::GetXLabelsSource, &TChartSeries::SetLabelsSource);
    P.Property("XValues", &TChartSeries::GetXValues, &TChartSeries::SetXValues);
    P.Property("YValues", &TChartSeries::GetYValues, &TChartSeries::SetYValues);
    P.Property("AfterDrawValues", &TChartSeries::AfterDrawValues, &TChartSeries::AfterDrawValues);
    P.Property("BeforeDrawValues", &TChartSeries::BeforeDrawValues,
               &TChartSeries::BeforeDrawValues);
    P.Property("OnAfterAdd", &TChartSeries::OnAfterAdd, &TChartSeries::OnAfterAdd);
    P.Property("OnBeforeAdd", &TChartSeries::OnBeforeAdd, &TChartSeries::OnBeforeAdd);
    P.Property("OnClearValues", &TChartSeries::OnClearValues, &TChartSeries::OnClearValues);
    P.Property("OnClick", &TChartSeries::OnClick, &TChartSeries::OnClick);
    P.Property("OnDblClick", &TChartSeries::OnDblClick, &TChartSeries::OnDblClick);
    P.Property("OnGetMarkText", &TChartSeries::OnGetMarkText, &TChartSeries::OnGetMarkText);
    P.Property("OnMouseEnter", &TChartSeries::OnMouseEnter, &TChartSeries::OnMouseEnter);
    P.Property("OnMouseLeave", &TChartSeries::OnMouseLeave, &TChartSeries::OnMouseLeave);
}
