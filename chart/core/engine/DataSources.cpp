// Data sources of a series: the source list, attaching, validating and detaching sources,
// the function that fills a series, and the chart's side of it.
#include "chart/core/engine/DataSources.h"
#include "chart/texts/Zelconst.h"
#include "chart/core/engine/AxisPanel.h"
#include "chart/core/engine/Functions.h"
#include "chart/core/engine/VisualsList.h"
#include "chart/core/procs/TextUtils.h"
#include "chart/core/procs/Utils.h"
#include "platform/classes/Filer.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

#include <algorithm>

// ---- TDataSourcesList --------------------------------------------------------------------------

TDataSourcesList::~TDataSourcesList() {
    // The owner is going: empty without telling it anything.
    FClearing = true;
    TList::Clear();
}

Integer TDataSourcesList::Add(TComponent* Value) {
    ForgetWaitingLinks(FOwner, "DataSource");
    return FOwner->InternalSetDataSource(Value, false);
}

void TDataSourcesList::Clear() {
    // A caller's change of the sources: a source still waiting for its window is not set later.
    ForgetWaitingLinks(FOwner, "DataSource");
    FClearing = true;
    try {
        FOwner->RemoveAllLinkedSeries();
        for (Integer I = 0; I < Count(); ++I)
            if (dynamic_cast<TChartSeries*>(Get(I)) == nullptr)
                Get(I)->RemoveFreeNotification(FOwner);
        TList::Clear();
    } catch (...) {
        FClearing = false;
        throw;
    }
    FClearing = false;
    if (!FOwner->ManualData && !FOwner->IsDestroying()) FOwner->Clear();
}

void TDataSourcesList::Notify(void* Ptr, TListNotification Action) {
    if (Action == lnDeleted && !FClearing && Ptr != nullptr) {
        ForgetWaitingLinks(FOwner, "DataSource");
        FOwner->InternalRemoveDataSource(static_cast<TComponent*>(Ptr));
    }
}

// ---- TZelSeriesSource --------------------------------------------------------------------------

TZelSeriesSource::~TZelSeriesSource() {
    BeginDestroy();
    Close();
    if (FSeries != nullptr) {
        TChartSeries* S = FSeries;
        FSeries = nullptr;
        S->RemoveFreeNotification(this);
    }
}

void TZelSeriesSource::Loaded() {
    TComponent::Loaded();
    Refresh();
}

void TZelSeriesSource::SetActive(bool Value) {
    if (FActive == Value || FSeries == nullptr) return;
    if (Value) {
        if (!IsLoading()) Load();
    } else if (!IsDestroying() && !FSeries->IsDestroying() && !KeepData) {
        FSeries->Clear();
    }
    FActive = Value;
}

void TZelSeriesSource::Close() {
    if (!IsLoading() && !IsDestroying()) SetActive(false);
}

void TZelSeriesSource::Refresh() {
    if (FActive && !IsLoading()) Load();
}

void TZelSeriesSource::SetSeries(TChartSeries* Value) {
    if (FSeries == Value) return;
    Close();
    TChartSeries* Old = FSeries;
    if (Old != nullptr) Old->RemoveFreeNotification(this);
    FSeries = Value;
    if (Value != nullptr) {
        Value->FreeNotification(this);
        Value->SetDataSource(this);
    } else if (Old != nullptr && Old->GetDataSource() == this) {
        Old->SetDataSource(nullptr);
    }
}

bool TZelSeriesSource::HasSeries(TChartSeries* ASeries) const {
    TComponent* D = ASeries != nullptr ? ASeries->GetDataSource() : nullptr;
    return D != nullptr && D->ClassName() == ClassName();
}

void TZelSeriesSource::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FSeries) {
        // The series is going: let go of it without touching its points.
        FSeries = nullptr;
        FActive = false;
    }
}

namespace {
TList* GSources = nullptr;
}

TList* ZelSources() {
    if (GSources == nullptr) GSources = new TList();
    return GSources;
}

void ZelFreeSources() {
    delete GSources;
    GSources = nullptr;
}

// ---- TChartSeries: data sources ----------------------------------------------------------------

TDataSourcesList* TChartSeries::GetDataSources() {
    if (FDataSources == nullptr) FDataSources = new TDataSourcesList(this);
    return FDataSources;
}

bool TChartSeries::HasDataSources() const {
    return FDataSources != nullptr && FDataSources->Count() > 0;
}

TComponent* TChartSeries::GetDataSource() const {
    return HasDataSources() ? FDataSources->Get(0) : nullptr;
}

void TChartSeries::SetDataSource(TComponent* Value) {
    // Whatever the caller sets, a source still waiting for its window is not set later.
    ForgetWaitingLinks(this, "DataSource");
    if (Value == nullptr) {
        if (TComponent* First = GetDataSource()) InternalRemoveDataSource(First);
        return;
    }
    InternalSetDataSource(Value, true);
}

bool TChartSeries::IsValidSeriesSource(TChartSeries* Value) {
    return FFunction != nullptr ? FFunction->IsValidSource(Value) : true;
}

bool TChartSeries::IsValidDataSource(TComponent* Value) {
    auto* S = dynamic_cast<TChartSeries*>(Value);
    return Value != this && S != nullptr && IsValidSeriesSource(S);
}

namespace {
// Whether the data sources of From lead (through any chain of series) to Target.
bool SourcesReach(TChartSeries* From, TChartSeries* Target, std::vector<TChartSeries*>& Seen) {
    if (!From->HasDataSources()) return false;
    if (std::find(Seen.begin(), Seen.end(), From) != Seen.end()) return false;
    Seen.push_back(From);
    TDataSourcesList* L = From->GetDataSources();
    for (Integer I = 0; I < L->Count(); ++I)
        if (auto* S = dynamic_cast<TChartSeries*>(L->Get(I)))
            if (S == Target || SourcesReach(S, Target, Seen)) return true;
    return false;
}
} // namespace

void TChartSeries::CheckOtherSeries(TChartSeries* Source) {
    if (FParentChart != nullptr) {
        FParentChart->CheckOtherSeries(this, Source);
        return;
    }
    // Without a chart the same refusal holds: a loop would copy points for ever.
    std::vector<TChartSeries*> Seen;
    if (Source == this || SourcesReach(Source, this, Seen))
        throw ChartException(ZelMsg_CircularSeries);
}

bool TChartSeries::WouldFeedItself(TComponent* Source) {
    auto* S = dynamic_cast<TChartSeries*>(Source);
    if (S == nullptr) return false;
    std::vector<TChartSeries*> Seen;
    return S == this || SourcesReach(S, this, Seen);
}

bool TChartSeries::CanTakeSource(TComponent* Source) {
    if (Source == nullptr || WouldFeedItself(Source)) return false;
    return FParentChart != nullptr ? FParentChart->IsValidDataSource(this, Source)
                                   : IsValidDataSource(Source);
}

Integer TChartSeries::InternalSetDataSource(TComponent* Value, bool ClearAll) {
    if (FParentChart != nullptr) {
        if (!FParentChart->IsValidDataSource(this, Value))
            throw ChartException(ZelMsg_SeriesInvDataSource,
                                 {Value->GetName().empty() ? Value->ClassName() : Value->GetName()});
    } else if (!IsValidDataSource(Value)) {
        throw ChartException(ZelMsg_SeriesSetDataSource);
    }
    if (FDataSources != nullptr && FDataSources->IndexOf(Value) >= 0) return -1;
    if (auto* S = dynamic_cast<TChartSeries*>(Value)) CheckOtherSeries(S);
    if (ClearAll && !IsLoading() && FDataSources != nullptr) FDataSources->Clear();
    const Integer Result = InternalAddDataSource(Value);
    CheckDataSource();
    return Result;
}

Integer TChartSeries::InternalAddDataSource(TComponent* Value) {
    if (Value == nullptr) return -1;
    const Integer Result = GetDataSources()->InheritedAdd(Value);
    ManualData = false;
    if (auto* S = dynamic_cast<TChartSeries*>(Value)) {
        S->AddLinkedSeries(this);
        return Result;
    }
    Value->FreeNotification(this);
    if (auto* Src = dynamic_cast<TZelSeriesSource*>(Value)) {
        TChartSeries* Old = Src->FSeries;
        if (Old != this) {
            const bool WasActive = Src->GetActive();
            Src->Close();
            if (Old != nullptr) {
                if (Src->Owner() == Old) {
                    Old->RemoveComponent(Src);
                    InsertComponent(Src);
                }
                Old->RemoveFreeNotification(Src);
            }
            Src->FSeries = this;
            FreeNotification(Src);
            if (WasActive) Src->Open();
        }
    }
    return Result;
}

void TChartSeries::RemoveDataSource(TComponent* Value) {
    if (FDataSources != nullptr) FDataSources->Remove(Value);
}

void TChartSeries::InternalRemoveDataSource(TComponent* Value) {
    if (Value == nullptr) return;
    if (IsDestroying()) {
        if (FDataSources != nullptr) FDataSources->Extract(Value);
        return;
    }
    if (auto* S = dynamic_cast<TChartSeries*>(Value))
        S->RemoveLinkedSeries(this);
    Value->RemoveFreeNotification(this);
    if (FParentChart != nullptr && HasDataSources())
        FParentChart->RemovedDataSource(this, Value);
    if (FDataSources == nullptr) return;
    if (FDataSources->Count() > 0 && FDataSources->Get(0) == Value) {
        FDataSources->Clear();
        CheckDataSource();
        return;
    }
    FDataSources->Extract(Value);
    if (HasDataSources() || (FFunction != nullptr && FFunction->NoSourceRequired()))
        CheckDataSource();
    else if (!ManualData)
        Clear(); // the last source is gone: so are the points taken from it
}

void TChartSeries::RemoveAllLinkedSeries() {
    if (FDataSources == nullptr) return;
    for (Integer I = 0; I < FDataSources->Count(); ++I)
        if (auto* S = dynamic_cast<TChartSeries*>(FDataSources->Get(I))) S->RemoveLinkedSeries(this);
}

void TChartSeries::ForgetSourceSeries() {
    if (FDataSources == nullptr) return;
    RemoveAllLinkedSeries();
    // Taken out quietly: the points stay, and no source is asked for new ones.
    for (Integer I = FDataSources->Count() - 1; I >= 0; --I)
        if (dynamic_cast<TChartSeries*>(FDataSources->Get(I)) != nullptr)
            FDataSources->Extract(FDataSources->Get(I));
}

namespace {
// A layout names a source: one without a name cannot be found again, and a series on no chart
// is written in no layout. One the layout being written does not hold (a series of another
// window, or of another chart when a chart is written alone) is named with its window's name,
// where the reader looks for it; one that has no window to be named by is not named.
bool IsSourceInLayout(TComponent* Source) {
    if (Source == nullptr || Source->GetName().empty()) return false;
    auto* S = dynamic_cast<TChartSeries*>(Source);
    if (S != nullptr && S->ParentChart() == nullptr) return false;
    TComponent* Root = LayoutRootBeingWritten();
    if (Root == nullptr || IsWithinLayoutOf(Source, Root)) return true;
    return LayoutReferenceName(Source, Root).find('.') != String::npos;
}
} // namespace

std::vector<TComponent*> TChartSeries::DataSourcesInLayout() const {
    std::vector<TComponent*> R;
    if (FDataSources != nullptr)
        for (Integer I = 0; I < FDataSources->Count(); ++I)
            if (IsSourceInLayout(FDataSources->Get(I))) R.push_back(FDataSources->Get(I));
    return R;
}

bool TChartSeries::IsDataSourceStored() const {
    // One source that the layout can name is written as a single source, however many the
    // series has: read back, the series has that one alone and writes it so again.
    const std::vector<TComponent*> Sources = DataSourcesInLayout();
    if (Sources.size() != 1) return false;
    // A hidden helper series (the points behind a smoothed line) is no part of a layout.
    auto* S = dynamic_cast<TCustomChartElement*>(Sources[0]);
    return S == nullptr || !S->InternalUse;
}

TComponent* TChartSeries::GetPublishedDataSource() const {
    if (ComponentState.Contains(csWriting) && IsDataSourceStored())
        return DataSourcesInLayout()[0];
    return GetDataSource();
}

// ---- TChartSeries: the function ----------------------------------------------------------------

void TChartSeries::SetFunction(TZelFunction* Value) {
    if (FFunction == Value) return;
    // The function is written with this series: its name must be free in the series' window
    // (refused for one of that window, else it takes a fresh one) before anything changes.
    ZelTakeFreeName(this, Value);
    ComponentNamesChanged();
    TZelFunction* Old = FFunction;
    FFunction = nullptr;
    if (Old != nullptr) {
        Old->RemoveFreeNotification(this);
        Old->FParent = nullptr;
        delete Old;
    }
    if (Value != nullptr) {
        // A function has one parent: the one it had forgets it.
        if (Value->FParent != nullptr && Value->FParent != this) {
            Value->FParent->FFunction = nullptr;
            Value->FParent->RemoveFreeNotification(Value);
        }
        FFunction = Value;
        Value->FParent = this;
        ManualData = false;
        Value->FreeNotification(this);
    }
    CheckDataSource();
}

void TChartSeries::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    TCustomChartSeries::GetChildren(Proc, Root);
    if (FFunction != nullptr) Proc(FFunction);
}

void TChartSeries::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomChartSeries::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FFunction) FFunction = nullptr;
    if (FVisuals != nullptr) FVisuals->Forget(AComponent);
    if (FDataSources != nullptr && FDataSources->IndexOf(AComponent) >= 0)
        InternalRemoveDataSource(AComponent);
}

void TChartSeries::Removed() {
    if (FParentChart != nullptr && FParentChart->GetCursor() == FCursor)
        FParentChart->SetCursor(FParentChart->SavedCursor);
    RemoveAllLinkedSeries();
    // The series stops following its source series but still names them: each tells it when
    // it is freed, so that no name outlives its series.
    if (FDataSources != nullptr)
        for (Integer I = 0; I < FDataSources->Count(); ++I)
            if (auto* S = dynamic_cast<TChartSeries*>(FDataSources->Get(I))) S->FreeNotification(this);
    TCustomChartSeries::Removed();
    ParentChartChanged();
}

// ---- The chart's side --------------------------------------------------------------------------

void TCustomAxisPanel::CheckDatasource(TChartSeries* ASeries) {
    if (ASeries == nullptr || ASeries->IsLoading()) return;
    TComponent* Source = ASeries->GetDataSource();
    if (Source == nullptr) {
        TZelFunction* F = ASeries->GetFunction();
        if (F != nullptr && F->NoSourceRequired()) {
            ASeries->BeginUpdate();
            try {
                ASeries->Clear();
                F->AddPoints(nullptr);
            } catch (...) {
                ASeries->EndUpdate();
                throw;
            }
            ASeries->EndUpdate();
        } else if (F == nullptr && !ASeries->ManualData && ASeries->CanAddRandomPoints()) {
            ASeries->FillSampleValues(ASeries->NumSampleValues());
        }
        return;
    }
    if (auto* S = dynamic_cast<TChartSeries*>(Source))
        ASeries->AddValues(S);
    else if (auto* Src = dynamic_cast<TZelSeriesSource*>(Source))
        Src->Refresh();
}

void TCustomAxisPanel::RemovedDataSource(TChartSeries* ASeries, TComponent* AComponent) {
    auto* Src = dynamic_cast<TZelSeriesSource*>(AComponent);
    if (Src != nullptr && ASeries->GetDataSource() == Src && Src->FSeries == ASeries) {
        Src->FSeries = nullptr;
        ASeries->RemoveFreeNotification(Src);
    }
}

void TCustomAxisPanel::CheckOtherSeries(TChartSeries* Dest, TChartSeries* SourceSeries) {
    // Every chain of sources is followed, not only the first ones: a loop anywhere would make
    // the series copy each other's points for ever.
    if (SourceSeries == nullptr) return;
    std::vector<TChartSeries*> Seen;
    if (SourceSeries == Dest || SourcesReach(SourceSeries, Dest, Seen))
        throw ChartException(ZelMsg_CircularSeries);
}

// ---- Series pickers ----------------------------------------------------------------------------

void FillSeriesItems(TStrings* Items, TCustomSeriesList* List, bool UseTitles) {
    Items->BeginUpdate();
    try {
        Items->Clear();
        for (Integer I = 0; I < List->Count(); ++I) {
            TChartSeries* S = List->Get(I);
            TCustomAxisPanel* Chart = S->ParentChart();
            const bool Designing =
                Chart != nullptr && Chart->ComponentState.Contains(csDesigning);
            if (!S->ShowInEditor && !Designing) continue;
            Items->AddObject(UseTitles ? SeriesTitleOrName(S) : S->GetName(), S);
        }
    } catch (...) {
        Items->EndUpdate();
        throw;
    }
    Items->EndUpdate();
}

void ZelDrawBitmapEditor(TCanvas* Canvas, TCustomChartElement* Element, Integer X, Integer Y) {
    TBitmap Picture;
    if (ZelGetBitmapEditor(Element, &Picture)) Canvas->Draw(X, Y, &Picture);
}
