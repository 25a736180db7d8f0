// The axis panel: series and axes of a chart.
#include "chart/core/engine/AxisPanel.h"
#include "chart/core/engine/DataSources.h"
#include "platform/classes/FreeWatch.h"
#include "chart/core/engine/Functions.h"
#include "chart/texts/Zelconst.h"
#include "chart/core/procs/TextUtils.h"
#include "chart/core/procs/Utils.h"
#include "chart/canvas/Zelhtml.h"
#include "platform/classes/Filer.h"

#include <memory>
#include <vector>

TCustomAxisPanel::TCustomAxisPanel(TComponent* AOwner) : TCustomZelPanelExtended(AOwner) {
    AutoRepaint = false;
    FAnimations = new TChartAnimations(this);
    FTools = new TChartTools(this);
    FSeriesList = new TChartSeriesList(this);
    FAxes = new TChartAxes(this);
    FCustomAxes = new TChartCustomAxes(this);
    FBottomAxis = new TChartAxis(this);
    FBottomAxis->AxisName = "Bottom";
    FBottomAxis->SetHorizontal(true);
    FTopAxis = new TChartAxis(this);
    FTopAxis->AxisName = "Top";
    FTopAxis->SetHorizontal(true);
    FTopAxis->SetOtherSide(true);
    FTopAxis->SetZPosition(100);
    FTopAxis->GetGrid()->InitZPosition(100);
    FLeftAxis = new TChartAxis(this);
    FLeftAxis->AxisName = "Left";
    FRightAxis = new TChartAxis(this);
    FRightAxis->AxisName = "Right";
    FRightAxis->SetOtherSide(true);
    FRightAxis->SetZPosition(100);
    FRightAxis->GetGrid()->InitZPosition(100);
    FDepthAxis = new TChartDepthAxis(this);
    FDepthAxis->AxisName = "Depth";
    FDepthAxis->SetVisible(false);
    FDepthAxis->IsDepthAxis = true;
    FDepthAxis->SetOtherSide(true);
    FDepthTopAxis = new TChartDepthAxis(this);
    FDepthTopAxis->AxisName = "DepthTop";
    FDepthTopAxis->SetVisible(false);
    FDepthTopAxis->IsDepthAxis = true;
    FDepthTopAxis->SetCalcPosValue();
    FDepthAxis->SetCalcPosValue();
    FPages = new TChartPage(this);
    // The axes measure and draw with the chart's own canvas unless a drawing pass gives
    // another (GetAxisCanvas); a remembered pointer would outlive a replaced canvas.
    AutoRepaint = true;
}

TCustomAxisPanel::~TCustomAxisPanel() {
    AutoRepaint = false;
    FreeAllSeries();
    delete FPages;
    FPages = nullptr;
    // The axes list frees every axis, the standard ones and the custom ones.
    delete FAxes;
    FAxes = nullptr;
    delete FCustomAxes;
    FCustomAxes = nullptr;
    delete FSeriesList;
    FSeriesList = nullptr;
    delete Designer;
    Designer = nullptr;
    // Axis tools forget their axes before the tools go; tools that outlive the chart forget it.
    for (Integer I = 0; I < FTools->Count(); ++I) {
        if (auto* T = dynamic_cast<TZelCustomToolAxis*>(FTools->Get(I))) T->ForgetAxis();
        FTools->Get(I)->ChartDestroyed();
    }
    for (Integer I = 0; I < FAnimations->Count(); ++I)
        FAnimations->Get(I)->ChartDestroyed();
    delete FAnimations;
    FAnimations = nullptr;
    delete FTools;
    FTools = nullptr;
}

// ---- Series list -------------------------------------------------------------------------------

TChartSeriesList::TChartSeriesList(TCustomAxisPanel* AChart)
    : FChart(AChart), FGroups(new TSeriesGroups(AChart)) {}

TChartSeriesList::~TChartSeriesList() {
    delete FGroups;
}

void TChartSeriesList::Clear() {
    if (FChart == nullptr) {
        TCustomSeriesList::Clear();
        return;
    }
    while (Count() > 0)
        FChart->RemoveSeries(0);
}

void TChartSeriesList::Notify(void* Ptr, TListNotification Action) {
    TCustomSeriesList::Notify(Ptr, Action);
    if (Action == lnAdded) {
        ++FHeld[Ptr];
        return;
    }
    auto It = FHeld.find(Ptr);
    if (It != FHeld.end() && --It->second == 0) FHeld.erase(It);
}

Integer TChartSeriesList::PlaceOf(const TCustomChartSeries* ASeries) const {
    auto It = FHeld.find(ASeries);
    if (It == FHeld.end()) return -1;
    if (It->second > 1) return IndexOf(const_cast<TCustomChartSeries*>(ASeries));
    const std::vector<void*>& L = List();
    for (size_t I = 0, J = L.size(); I < J; ++I) {
        if (L[I] == ASeries) return static_cast<Integer>(I);
        if (L[--J] == ASeries) return static_cast<Integer>(J);
    }
    return -1;
}

TSeriesGroup* TChartSeriesList::AddGroup(const String& Name) {
    TSeriesGroup* G = FGroups->Add();
    G->SetName(Name);
    return G;
}

void TCustomSeriesList::ClearValues() {
    for (Integer I = 0; I < Count(); ++I)
        Get(I)->Clear();
}

void TCustomSeriesList::FillSampleValues(Integer NumValues) {
    for (Integer I = 0; I < Count(); ++I)
        Get(I)->FillSampleValues(NumValues);
}

bool TCustomSeriesList::GetAllActive() const {
    for (Integer I = 0; I < Count(); ++I)
        if (!Get(I)->Active()) return false;
    return true;
}

void TCustomSeriesList::SetAllActive(bool Value) {
    for (Integer I = 0; I < Count(); ++I)
        Get(I)->SetActive(Value);
}

// ---- Axes list ---------------------------------------------------------------------------------

TChartAxis* TChartAxes::BottomAxis() const { return FChart->GetBottomAxis(); }
TChartAxis* TChartAxes::TopAxis() const { return FChart->GetTopAxis(); }
TChartAxis* TChartAxes::LeftAxis() const { return FChart->GetLeftAxis(); }
TChartAxis* TChartAxes::RightAxis() const { return FChart->GetRightAxis(); }
TChartDepthAxis* TChartAxes::DepthAxis() const { return FChart->GetDepthAxis(); }
TChartDepthAxis* TChartAxes::DepthTopAxis() const { return FChart->GetDepthTopAxis(); }
bool TChartAxes::GetBehind() const { return FChart->GetAxisBehind(); }
void TChartAxes::SetBehind(bool Value) { FChart->SetAxisBehind(Value); }
bool TChartAxes::GetVisible() const { return FChart->GetAxisVisible(); }
void TChartAxes::SetVisible(bool Value) { FChart->SetAxisVisible(Value); }

void TChartAxes::Reset() {
    for (Integer I = 0; I < Count(); ++I)
        Get(I)->SetAutomatic(true);
}

void TChartAxes::SetFastCalc(bool Value) {
    FFastCalc = Value;
    for (Integer I = 0; I < Count(); ++I)
        Get(I)->SetCalcPosValue();
}

void TChartAxes::Clear() {
    if (FChart != nullptr)
        throw ChartException("Cannot free the axes of a chart while the chart exists");
    FreeAxes();
}

void TChartAxes::Notify(void* Ptr, TListNotification Action) {
    TList::Notify(Ptr, Action);
    if (Action == lnAdded || FChart == nullptr || FChart->GetTools() == nullptr) return;
    TChartTools* Tools = FChart->GetTools();
    for (Integer I = 0; I < Tools->Count(); ++I)
        if (auto* T = dynamic_cast<TZelCustomToolAxis*>(Tools->Get(I)))
            T->AxisRemoved(static_cast<TChartAxis*>(Ptr));
}

void TChartAxes::FreeAxes() {
    // An axis takes itself out of this list when it is destroyed.
    while (Count() > 0) {
        TChartAxis* A = Get(0);
        delete A;
        if (Count() > 0 && Get(0) == A) TList::Delete(0);
    }
    TList::Clear();
}

void TCustomAxisPanel::Loaded() {
    TCustomZelPanelExtended::Loaded();
    // The page stays as read, also past the points the chart holds now: points that are not
    // stored (sample values) come later, and a page past the points is one the chart keeps
    // when points are removed, so the window writes the page it read.
    // Partner axes read from a layout name an axis by its place: all axes are read now.
    for (Integer I = 0; I < FAxes->Count(); ++I)
        FAxes->Get(I)->ReadStoredPartnerAxis();
    // Groups read from a layout name their members by position in the series list.
    TSeriesGroups* G = FSeriesList->Groups();
    const Integer First = FSeriesBeforeRead;
    FSeriesBeforeRead = 0;
    for (Integer I = 0; I < G->Count(); ++I) {
        TSeriesGroup* Group = G->Get(I);
        TStringList* Stored = Group->StoredSeries();
        if (Stored == nullptr || Stored->Count() == 0) continue;
        Group->Series()->TList::Clear();
        for (Integer J = 0; J < Stored->Count(); ++J) {
            const Integer Stated = StrToInt(Stored->Get(J));
            const Integer Index = Stated < 0 ? Stated : Stated + First;
            if (Index < 0 || Index >= SeriesCount())
                throw EListError("List index out of bounds (%d)", {Index});
            Group->Add(GetSeries(Index));
        }
        Group->FreeStoredSeries();
    }
}

void TCustomAxisPanel::ReadState(TReader* Reader) {
    // A partner named by a read refused before the chart's Loaded is not bound by this one.
    for (Integer I = 0; I < FAxes->Count(); ++I)
        FAxes->Get(I)->ForgetStoredPartnerAxis();
    if (Reader->Root() != this) {
        // Read inside a window, the groups name the series from the first one: a count left
        // by a read of the chart alone that was refused before its Loaded does not count.
        FSeriesBeforeRead = 0;
        TCustomZelPanelExtended::ReadState(Reader);
        return;
    }
    // The series, functions and tools the stream holds join those the chart and its window
    // already have (the chart written may still be there): a name another component of the
    // window has would make the window's layout unreadable, so such a one is read under a
    // fresh name, and references in the stream follow it.
    FSeriesBeforeRead = SeriesCount();
    auto Saved = Reader->OnSetName;
    Reader->OnSetName = [this](TReader*, TComponent* C, String& Name) {
        Name = ZelGetFreeName(this, C, Name);
    };
    try {
        TCustomZelPanelExtended::ReadState(Reader);
    } catch (...) {
        Reader->OnSetName = Saved;
        FSeriesBeforeRead = 0;
        throw;
    }
    Reader->OnSetName = Saved;
}

void TCustomAxisPanel::DefineProperties(TFiler* Filer) {
    TCustomZelPanelExtended::DefineProperties(Filer);
    Filer->DefineProperty(
        "MaxPointsPerPage", [this](TReader* R) { FPages->SetPointsPerPage(R->ReadInteger()); },
        nullptr, false);
    Filer->DefineProperty(
        "Page", [this](TReader* R) { FPages->SetCurrent(R->ReadInteger()); }, nullptr, false);
    Filer->DefineProperty(
        "ScaleLastPage", [this](TReader* R) { FPages->SetScaleLastPage(R->ReadBoolean()); },
        nullptr, false);
}

bool TCustomAxisPanel::IsValidDataSource(TChartSeries* ASeries, TComponent* Component) {
    // The series decides (its function too); a series source by its class.
    bool Valid = ASeries->IsValidDataSource(Component);
    if (!Valid && dynamic_cast<TZelSeriesSource*>(Component) != nullptr)
        Valid = TZelSeriesSource::Available();
    // Run from a copy: the handler may free this chart, and with it the handler itself.
    if (Valid && OnValidDataSource) {
        const TValidDataSourceEvent Running = OnValidDataSource;
        Running(this, ASeries, Component, Valid);
    }
    return Valid;
}

// ---- Tools and animations ----------------------------------------------------------------------

void TCustomAxisPanel::BroadcastToolEvent(TChartToolEvent Event) {
    for (Integer I = 0; I < FTools->Count(); ++I)
        if (FTools->Get(I)->Active()) FTools->Get(I)->ChartEvent(Event);
}

void TCustomAxisPanel::BroadcastAnimationEvent(TChartToolEvent Event) {
    for (Integer I = 0; I < FAnimations->Count(); ++I)
        if (FAnimations->Get(I)->Active()) FAnimations->Get(I)->ChartEvent(Event);
}

void TCustomAxisPanel::CMMouseLeave() {
    TCustomZelPanelExtended::CMMouseLeave();
    BroadcastToolEvent(cteMouseLeave);
    BroadcastAnimationEvent(cteMouseLeave);
}

// ---- Series ------------------------------------------------------------------------------------

Integer TCustomAxisPanel::CountActiveSeries() const {
    Integer N = 0;
    for (Integer I = 0; I < SeriesCount(); ++I)
        if (GetSeries(I)->Active()) ++N;
    return N;
}

TChartSeries* TCustomAxisPanel::AddSeries(TChartSeries* ASeries) {
    ASeries->SetParentChart(this);
    return ASeries;
}

TChartSeries* TCustomAxisPanel::AddSeries(TClass SeriesClass) {
    TComponent* C = CreateComponent(SeriesClass, Owner());
    auto* S = dynamic_cast<TChartSeries*>(C);
    if (S == nullptr) {
        C->Free();
        throw EInvalidCast("Invalid class typecast");
    }
    try {
        return AddSeries(S);
    } catch (...) {
        S->Free();
        throw;
    }
}

void TCustomAxisPanel::InternalAddSeries(TCustomChartSeries* ASeries) {
    if (FSeriesList->Holds(ASeries)) return;
    auto* S = dynamic_cast<TChartSeries*>(ASeries);
    if (S == nullptr) return;
    // A series (or its function) that no component of this chart's window owns is written
    // with the chart and read into the window: a name taken there is replaced.
    ZelTakeFreeName(this, S);
    if (S->GetFunction() != nullptr) ZelTakeFreeName(this, S->GetFunction());
    // The series settles in (colour, axes, data) before it joins the list.
    S->Added();
    FSeriesList->Add(S);
    ComponentPlaceChanged(S);
    BroadcastSeriesEvent(S, seAdd);
    if (OnAddSeries) OnAddSeries(S);
    Invalidate();
}

void TCustomAxisPanel::RemoveSeries(TCustomChartSeries* ASeries) {
    RemoveSeries(FSeriesList->PlaceOf(ASeries));
}

void TCustomAxisPanel::RemoveSeries(Integer Index) {
    if (Index < 0) return;
    TChartSeries* S = FSeriesList->Get(Index);
    BroadcastSeriesEvent(S, seRemove);
    S->Removed();
    FSeriesList->Delete(Index);
    ComponentPlaceChanged(S);
    SeriesRemoved(S);
    if (OnRemoveSeries) OnRemoveSeries(S);
    BroadcastSeriesEvent(S, seAfterRemove);
    Invalidate();
}

void TCustomAxisPanel::SeriesRemoved(TChartSeries* ASeries) {
    TSeriesGroups* G = FSeriesList->Groups();
    for (Integer I = 0; I < G->Count(); ++I)
        while (G->Get(I)->Series()->Remove(ASeries) >= 0) {
        }
}

void TCustomAxisPanel::FreeAllSeries(TClass SeriesClass) {
    Integer I = 0;
    while (FSeriesList != nullptr && I < FSeriesList->Count()) {
        TChartSeries* S = FSeriesList->Get(I);
        if (SeriesClass != nullptr && !S->InheritsFrom(SeriesClass)) {
            ++I;
            continue;
        }
        S->SetParentChart(nullptr);
        delete S;
    }
}

void TCustomAxisPanel::ExchangeSeries(Integer A, Integer B) {
    // Hidden helper series keep their places: the next visible one moves instead.
    auto SkipInternal = [this](Integer I) {
        for (Integer J = I; J < SeriesCount(); ++J)
            if (!GetSeries(J)->InternalUse) return J;
        return I;
    };
    A = SkipInternal(A);
    B = SkipInternal(B);
    FSeriesList->Exchange(A, B);
    TChartSeries* SA = FSeriesList->Get(A);
    TChartSeries* SB = FSeriesList->Get(B);
    // Keep the stored layout in the new order.
    if (SA->Owner() != nullptr && SA->Owner() == SB->Owner()) {
        const Integer IA = SA->ComponentIndex();
        const Integer IB = SB->ComponentIndex();
        SA->SetComponentIndex(IB);
        SB->SetComponentIndex(IA);
    }
    TSeriesGroups* G = FSeriesList->Groups();
    const Integer GA = G->Contains(SA);
    if (GA >= 0 && GA == G->Contains(SB)) {
        TCustomSeriesList* L = G->Get(GA)->Series();
        L->Exchange(L->IndexOf(SA), L->IndexOf(SB));
    }
    BroadcastSeriesEvent(nullptr, seSwap);
    Invalidate();
}

void TCustomAxisPanel::ExchangeSeries(TChartSeries* SeriesA, TChartSeries* SeriesB) {
    TCustomAxisPanel* ChartA = SeriesA->GetParentChart();
    TCustomAxisPanel* ChartB = SeriesB->GetParentChart();
    if (ChartA == ChartB && ChartA != nullptr) {
        ChartA->ExchangeSeries(SeriesA->GetIndex(), SeriesB->GetIndex());
        return;
    }
    // The second move may be refused (a name its new chart's window already has): the first
    // series then goes back to its place, so that a refused exchange changes nothing.
    const Integer PlaceA = ChartA != nullptr ? ChartA->SeriesList()->IndexOf(SeriesA) : -1;
    SeriesA->SetParentChart(ChartB);
    try {
        SeriesB->SetParentChart(ChartA);
    } catch (...) {
        SeriesA->SetParentChart(ChartA);
        if (ChartA != nullptr) {
            const Integer Now = ChartA->SeriesList()->IndexOf(SeriesA);
            if (Now >= 0 && PlaceA >= 0 && Now != PlaceA) ChartA->SeriesList()->Move(Now, PlaceA);
        }
        throw;
    }
}

void TCustomAxisPanel::BroadcastSeriesEvent(TCustomChartSeries* ASeries, TChartSeriesEvent AEvent) {
    if (MuteSeriesEvents || IsLoading() || IsDestroying()) return;
    if (OnSeriesEvent) OnSeriesEvent(ASeries, AEvent);
    TZelSeriesEvent E;
    E.Event = AEvent;
    E.Series = ASeries;
    BroadcastZelEvent(&E);
}

Integer TCustomAxisPanel::GetMaxValuesCount() const {
    Integer R = 0;
    for (Integer I = 0; I < SeriesCount(); ++I)
        if (GetSeries(I)->Active()) R = std::max(R, GetSeries(I)->Count());
    return R;
}

TChartSeries* TCustomAxisPanel::SeriesLegend(Integer ItemIndex, bool OnlyActive) const {
    Integer N = 0;
    for (Integer I = 0; I < SeriesCount(); ++I) {
        TChartSeries* S = GetSeries(I);
        if (S->GetShowInLegend() && (!OnlyActive || S->Active())) {
            if (N == ItemIndex) return S;
            ++N;
        }
    }
    return nullptr;
}

String TCustomAxisPanel::SeriesTitleLegend(Integer SeriesIndex, bool OnlyActive) const {
    TChartSeries* S = SeriesLegend(SeriesIndex, OnlyActive);
    if (S == nullptr) return String();
    if (!S->GetLegendTitle().empty()) return S->GetLegendTitle();
    return SeriesTitleOrName(S);
}

bool TCustomAxisPanel::CheckMouseSeries(Integer X, Integer Y) {
    bool Handlers = false;
    for (Integer I = 0; I < SeriesCount() && !Handlers; ++I)
        Handlers = GetSeries(I)->OnMouseEnter.Assigned() || GetSeries(I)->OnMouseLeave.Assigned();
    if (!Handlers) {
        bool Result = false;
        for (Integer I = SeriesCount() - 1; I >= 0; --I)
            if (GetSeries(I)->Active() && GetSeries(I)->CheckMouse(X, Y)) Result = true;
        return Result;
    }
    // The enter and leave handlers may free or move series of this chart: the series are
    // asked from a copy of the list, each only while it is still alive and on this chart.
    std::vector<TChartSeries*> Series;
    for (Integer I = SeriesCount() - 1; I >= 0; --I)
        Series.push_back(GetSeries(I));
    std::vector<std::unique_ptr<TFreeWatch>> Watches;
    for (TChartSeries* S : Series)
        Watches.push_back(std::make_unique<TFreeWatch>(S));
    bool Result = false;
    for (size_t I = 0; I < Series.size(); ++I) {
        TChartSeries* S = Series[I];
        if (Watches[I]->Freed() || S->ParentChart() != this) continue;
        if (S->Active() && S->CheckMouse(X, Y)) Result = true;
    }
    return Result;
}

Integer TCustomAxisPanel::MaxTextWidth() {
    Integer Result = 0;
    for (Integer I = 0; I < SeriesCount(); ++I) {
        TChartSeries* S = GetSeries(I);
        for (Integer J = 0; J < S->Labels()->Count(); ++J) {
            Integer Lines = 0;
            Result = std::max(Result, MultiLineTextWidth(S->Labels()->GetLabel(J), Lines));
        }
    }
    return Result;
}

Integer TCustomAxisPanel::MaxMarkWidth() {
    Integer Result = 0;
    for (Integer I = 0; I < SeriesCount(); ++I)
        if (GetSeries(I)->Active()) Result = std::max(Result, GetSeries(I)->MaxMarkWidth());
    return Result;
}


void TCustomAxisPanel::SetName(const String& NewName) {
    ZelRenameChecked(this, NewName, [this](const String& N) { TCustomZelPanelExtended::SetName(N); });
}

void TCustomAxisPanel::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    TCustomZelPanelExtended::GetChildren(Proc, Root);
    for (Integer I = 0; I < SeriesCount(); ++I)
        Proc(GetSeries(I));
}

// ---- Colours -----------------------------------------------------------------------------------

TColor TCustomAxisPanel::GetDefaultColor(Integer Index) const {
    if (!ColorPalette.empty()) {
        const Integer N = static_cast<Integer>(ColorPalette.size());
        Integer I = Index % N;
        if (I < 0) I += N;
        return ColorPalette[I];
    }
    return ::GetDefaultColor(Index);
}

bool TCustomAxisPanel::IsFreeSeriesColor(TColor AColor, bool CheckBackground,
                                         TChartSeries* ASeries) {
    for (Integer I = 0; I < SeriesCount(); ++I) {
        TChartSeries* S = GetSeries(I);
        if (S != ASeries && S->GetSeriesColor() == AColor) return false;
    }
    return !(CheckBackground && AColor == GetBackColor());
}

TColor TCustomAxisPanel::GetFreeSeriesColor(bool CheckBackground, TChartSeries* ASeries) {
    // Every entry of the palette in use is tried once.
    Integer Size = static_cast<Integer>(ColorPalette.size());
    if (Size == 0) Size = ::ColorPalette.empty() ? 20 : static_cast<Integer>(::ColorPalette.size());
    const Integer N = Size - 1;
    for (Integer T = 0;; ++T) {
        const TColor C = GetDefaultColor(T);
        if (T >= N || IsFreeSeriesColor(C, CheckBackground, ASeries)) return C;
    }
}

void TCustomAxisPanel::ColorPaletteChanged() {
    for (Integer I = 0; I < SeriesCount(); ++I) {
        TChartSeries* S = GetSeries(I);
        if (!S->IsColorStored()) S->ChangeInternalColor(GetFreeSeriesColor(true, S));
    }
}

// ---- Settings ----------------------------------------------------------------------------------

void TCustomAxisPanel::SetChart3DPercent(Integer Value) {
    if (Value < 1 || Value > 100) throw Exception(ZelMsg_3dPercent, {1, 100});
    SetIntegerProperty(FChart3DPercent, Value);
}

void TCustomAxisPanel::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TCustomAxisPanel*>(Source)) {
        FChart3DPercent = S->FChart3DPercent;
        FAxisBehind = S->FAxisBehind;
        FAxisVisible = S->FAxisVisible;
        FBottomAxis->Assign(S->FBottomAxis);
        FClipPoints = S->FClipPoints;
        ColorPalette = S->ColorPalette;
        FCustomAxes->Assign(S->FCustomAxes);
        FLeftAxis->Assign(S->FLeftAxis);
        FDepthAxis->Assign(S->FDepthAxis);
        FDepthTopAxis->Assign(S->FDepthTopAxis);
        FRightAxis->Assign(S->FRightAxis);
        FTopAxis->Assign(S->FTopAxis);
        FView3DWalls = S->FView3DWalls;
        FPages->Assign(S->FPages);
    }
    TCustomZelPanelExtended::Assign(Source);
}

void TCustomAxisPanel::Publish(TPublisher<TCustomAxisPanel>& P) {
    using T = TCustomAxisPanel;
    P.Property("AxisBehind", &T::GetAxisBehind, &T::SetAxisBehind).Default(true);
    P.Property("AxisVisible", &T::GetAxisVisible, &T::SetAxisVisible).Default(true);
    P.Property("BottomAxis", &T::GetBottomAxis, &T::SetBottomAxis);
    P.Property("Chart3DPercent", &T::GetChart3DPercent, &T::SetChart3DPercent).Default(15);
    P.Property("ClipPoints", &T::GetClipPoints, &T::SetClipPoints).Default(true);
    P.Property("CustomAxes", &T::GetCustomAxes, &T::SetCustomAxes).StoredBy<T>(&T::HasCustomAxes);
    P.Property("DepthAxis", &T::GetDepthAxis, &T::SetDepthAxis);
    P.Property("DepthTopAxis", &T::GetDepthTopAxis, &T::SetDepthTopAxis);
    P.Property("LeftAxis", &T::GetLeftAxis, &T::SetLeftAxis);
    P.Property("RightAxis", &T::GetRightAxis, &T::SetRightAxis);
    P.Property("TopAxis", &T::GetTopAxis, &T::SetTopAxis);
    P.Property("View3DWalls", &T::GetView3DWalls, &T::SetView3DWalls).Default(true);
    P.Property("OnAddSeries", &T::OnAddSeries, &T::OnAddSeries);
    P.Property("OnRemoveSeries", &T::OnRemoveSeries, &T::OnRemoveSeries);
    P.Property("SeriesGroups", &T::GetSeriesGroups, &T::SetSeriesGroups)
        .StoredBy<T>(&T::HasSeriesGroups);
    P.Property("OnBeforeDrawAxes", &T::OnBeforeDrawAxes, &T::OnBeforeDrawAxes);
    P.Property("OnBeforeDrawChart", &T::OnBeforeDrawChart, &T::OnBeforeDrawChart);
    P.Property("OnBeforeDrawSeries", &T::OnBeforeDrawSeries, &T::OnBeforeDrawSeries);
    P.Property("OnGetAxisLabel", &T::OnGetAxisLabel, &T::OnGetAxisLabel);
    P.Property("OnGetNextAxisLabel", &T::OnGetNextAxisLabel, &T::OnGetNextAxisLabel);
    P.Property("OnPageChange", &T::OnPageChange, &T::OnPageChange);
    P.Property("OnValidDataSource", &T::OnValidDataSource, &T::OnValidDataSource);
    P.Property("Pages", &T::GetPages, &T::SetPages);
    // Tools, animations and series are child components of the layout, not properties.
    P.Property("Animations", &T::GetAnimations).Stored(false);
    P.Property("SeriesList", &T::SeriesList).Stored(false);
    P.Property("Tools", &T::GetTools).Stored(false);
}

// ---- Free routines -----------------------------------------------------------------------------

String SeriesNameOrIndex(TCustomChartSeries* ASeries) {
    // Counted from 1, as a user counts; a series without a chart has only its name.
    if (!ASeries->GetName().empty() || ASeries->GetParentChart() == nullptr)
        return ASeries->GetName();
    return ZelMsg_Series + IntToStr(ASeries->GetIndex() + 1);
}

String SeriesTitleOrName(TCustomChartSeries* ASeries) {
    if (Trim(ASeries->GetTitle()).empty()) return SeriesNameOrIndex(ASeries);
    return ReplaceChar(ASeries->GetTitle(), ZelColumnSeparator, ' ');
}
