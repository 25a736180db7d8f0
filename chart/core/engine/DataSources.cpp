// Data sources of a series: the source list, attaching, validating and detaching sources,
// the function that fills a series, and the chart's side of it.
#include "chart/core/engine/DataSources.h"
#include "chart/texts/Zelconst.h"
#include "chart/core/engine/AxisPanel.h"
#include "chart/core/engine/FillStopped.h"
#include "platform/classes/FreeWatch.h"
#include "chart/core/engine/Functions.h"
#include "chart/core/engine/VisualsList.h"
#include "chart/core/procs/TextUtils.h"
#include "chart/core/procs/Utils.h"
#include "platform/classes/Filer.h"
#include "platform/classes/WindowNames.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

// ---- TDataSourcesList --------------------------------------------------------------------------

TDataSourcesList::~TDataSourcesList() {
    // The owner is going: it parts from every source, and nothing else happens.
    FClearing = true;
    TList::Clear();
}

Integer TDataSourcesList::Add(TComponent* Value) {
    FOwner->ForgetWaitingSources();
    return FOwner->InternalSetDataSource(Value, false);
}

void TDataSourcesList::Clear() {
    // A caller's change of the sources: a source still waiting for its window is not set later.
    FOwner->ForgetWaitingSources();
    FClearing = true;
    try {
        TList::Clear();
    } catch (...) {
        FClearing = false;
        throw;
    }
    FClearing = false;
    if (!FOwner->ManualData && !FOwner->IsDestroying()) FOwner->Clear();
}

void TDataSourcesList::Notify(void* Ptr, TListNotification Action) {
    auto* C = static_cast<TComponent*>(Ptr);
    if (C == nullptr) return;
    if (Action == lnAdded) {
        FOwner->SourceJoined(C);
        return;
    }
    FOwner->SourceParted(C);
    if (Action == lnDeleted && !FClearing) {
        FOwner->ForgetWaitingSources();
        FOwner->InternalRemoveDataSource(C);
    }
}

// ---- TZelSeriesSource --------------------------------------------------------------------------

TZelSeriesSource::~TZelSeriesSource() {
    BeginDestroy();
    Close();
    // The series it feeds keeps hearing it: told as this component goes, it drops it from its
    // sources.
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
    // Closing clears the series fed: its OnClearValues may free the series given or this
    // source. Then nothing freed is touched, and the caller learns why.
    const String Name = GetName().empty() ? ClassName() : GetName();
    const String ValueName =
        Value == nullptr ? String() : Value->GetName().empty() ? Value->ClassName() : Value->GetName();
    TFreeWatch Watch(this);
    Watch.Watch(Value);
    Close();
    if (Watch.Freed(this))
        throw ChartException("%s was freed while it was handed to another series", {Name});
    if (Watch.Freed(Value))
        throw ChartException("%s was freed while %s was handed to it", {ValueName, Name});
    // Joined to Value as its source, this source leaves the series it fed; with none, that
    // series drops it as a source. The list of sources does both.
    if (Value != nullptr) {
        Value->SetDataSource(this);
        return;
    }
    TChartSeries* Old = FSeries;
    if (Old == nullptr) return;
    if (Old->GetDataSource() == this)
        Old->SetDataSource(nullptr);
    else
        Old->RemoveDataSource(this);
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
    ForgetWaitingSources();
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
        // The chart's OnValidDataSource may free this series (with its window) or the source:
        // then the source is not set, nothing freed is touched, and the caller learns why.
        const bool Handled = bool(FParentChart->OnValidDataSource);
        const String Name = GetName();
        const String ValueName = Value->GetName().empty() ? Value->ClassName() : Value->GetName();
        TFreeWatch SelfWatch(this, Handled), SourceWatch(Value, Handled);
        const bool Valid = FParentChart->IsValidDataSource(this, Value);
        if (SelfWatch.Freed())
            throw ChartException("%s was freed while its source %s was checked",
                                 {Name.empty() ? String("A series") : Name, ValueName});
        if (SourceWatch.Freed())
            throw ChartException("%s was freed while it was checked as a source of %s",
                                 {ValueName, Name.empty() ? String("a series") : Name});
        if (!Valid) throw ChartException(ZelMsg_SeriesInvDataSource, {ValueName});
    } else if (!IsValidDataSource(Value)) {
        throw ChartException(ZelMsg_SeriesSetDataSource);
    }
    if (FDataSources != nullptr && FDataSources->IndexOf(Value) >= 0) return -1;
    if (auto* S = dynamic_cast<TChartSeries*>(Value)) CheckOtherSeries(S);
    if (ClearAll && !IsLoading() && FDataSources != nullptr) {
        // OnClearValues, run as the others go, may free this series (its list with it) or
        // the source: then the source is not set, and the caller learns why.
        const String Name = GetName();
        const String ValueName = Value->GetName().empty() ? Value->ClassName() : Value->GetName();
        TFreeWatch Watch(this);
        Watch.Watch(Value);
        FDataSources->Clear();
        if (Watch.Freed(this))
            throw ChartException("%s was freed while its sources were cleared for %s",
                                 {Name.empty() ? String("A series") : Name, ValueName});
        if (Watch.Freed(Value))
            throw ChartException("%s was freed while the sources of %s were cleared",
                                 {ValueName, Name.empty() ? String("a series") : Name});
    }
    const Integer Result = InternalAddDataSource(Value);
    if (Result >= 0) CheckDataSource();
    return Result;
}

Integer TChartSeries::InternalAddDataSource(TComponent* Value) {
    if (Value == nullptr) return -1;
    auto* Src = dynamic_cast<TZelSeriesSource*>(Value);
    TChartSeries* Old = Src != nullptr ? Src->FSeries : nullptr;
    const bool TakesOver = Src != nullptr && Old != this;
    const bool WasActive = TakesOver && Src->GetActive();
    if (TakesOver) {
        // The series it fed loses its points first (unless the source keeps them); its
        // OnClearValues may free it, this series or the source: what is freed is not touched,
        // and a source freed is not added.
        TFreeWatch Watch(this);
        Watch.Watch(Src);
        Src->Close();
        if (Watch.Freed(this) || Watch.Freed(Src)) return -1;
        Old = Src->FSeries;
        // A source owned by the series it fed moves to this one.
        if (Old != nullptr && Src->Owner() == Old) {
            Old->RemoveComponent(Src);
            InsertComponent(Src);
        }
    }
    const Integer Result = GetDataSources()->InheritedAdd(Value);
    ManualData = false;
    if (WasActive) {
        // Loading runs the series' handlers too.
        TFreeWatch Watch(this);
        Watch.Watch(Src);
        Src->Open();
        if (Watch.Freed()) return -1;
    }
    return Result;
}

void TChartSeries::SourceJoined(TComponent* Source) {
    if (auto* S = dynamic_cast<TChartSeries*>(Source)) {
        S->AddLinkedSeries(this);
        return;
    }
    Source->FreeNotification(this);
    auto* Src = dynamic_cast<TZelSeriesSource*>(Source);
    if (Src == nullptr || Src->FSeries == this) return;
    TChartSeries* Old = Src->FSeries;
    Src->FSeries = this;
    if (Old != nullptr) Old->LoseFedSource(Src);
}

void TChartSeries::LoseFedSource(TComponent* Source) {
    const Integer At = FDataSources != nullptr ? FDataSources->IndexOf(Source) : -1;
    if (At < 0) {
        SourceParted(Source);
        return;
    }
    for (TWaitingSource& W : FWaitingSources)
        if (W.Place > At) --W.Place;
    FDataSources->Extract(Source);
}

bool TChartSeries::WatchesOtherwise(TComponent* C) const {
    return C != nullptr && C == static_cast<TComponent*>(FFunction);
}

void TChartSeries::SourceParted(TComponent* Source) {
    // Listed twice, it is still a source.
    if (FDataSources != nullptr && FDataSources->IndexOf(Source) >= 0) return;
    if (auto* S = dynamic_cast<TChartSeries*>(Source)) {
        S->RemoveLinkedSeries(this);
    } else if (auto* Src = dynamic_cast<TZelSeriesSource*>(Source); Src != nullptr && Src->FSeries == this) {
        // It no longer learns when this series is freed: it lets go of it, as it does when the
        // series goes.
        Src->FSeries = nullptr;
        Src->FActive = false;
    }
    if (!WatchesOtherwise(Source)) Source->RemoveFreeNotification(this);
}

void TChartSeries::RemoveDataSource(TComponent* Value) {
    if (FDataSources != nullptr) FDataSources->Remove(Value);
}

void TChartSeries::InternalRemoveDataSource(TComponent* Value) {
    if (Value == nullptr) return;
    // One no longer listed (a caller deleted it) is parted here; one listed is parted as it
    // leaves the list.
    SourceParted(Value);
    if (IsDestroying()) {
        if (FDataSources != nullptr) FDataSources->Extract(Value);
        return;
    }
    // The first source of the list lets the whole list go; one that has a source waiting for
    // its window in front of it is not the first, and goes alone, as it does once that window
    // is open. Those waiting after a source that goes keep their places among those left.
    const Integer At = FDataSources != nullptr ? FDataSources->IndexOf(Value) : -1;
    const bool First =
        At == 0 && (FWaitingSources.empty() || FWaitingSources.front().Place > 0);
    if (At >= 0)
        for (TWaitingSource& W : FWaitingSources)
            if (W.Place > At) --W.Place;
    if (FParentChart != nullptr && HasDataSources())
        FParentChart->RemovedDataSource(this, Value);
    if (FDataSources == nullptr) return;
    // OnClearValues, run as the points taken from the source go, may free this series.
    TFreeWatch Watch(this);
    if (First && FDataSources->Count() > 0 && FDataSources->Get(0) == Value) {
        FDataSources->Clear();
        if (!Watch.Freed()) CheckDataSource();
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
    // Taken out quietly (each is parted as it leaves): the points stay, and no source is
    // asked for new ones.
    for (Integer I = FDataSources->Count() - 1; I >= 0; --I)
        if (dynamic_cast<TChartSeries*>(FDataSources->Get(I)) != nullptr)
            FDataSources->Extract(FDataSources->Get(I));
}

namespace {
// A layout names a source: one without a name cannot be found again, and a series on no chart
// is written in no layout. One the layout being written does not hold (a series of another
// window, or of another chart when a chart is written alone) is named with its window's name,
// where the reader looks for it; one that has no window to be named by is not named.
//
// A source that is no series is written by the component that holds it in its layout only where
// that component writes it among its children: a window writes the components it owns, but a
// chart or a series writes only its own parts (series, tools, a function), not another component
// it owns, so such a source is found by no name and is left out.
bool IsWrittenByItsHolder(TComponent* Source) {
    TComponent* Holder = LayoutHolderOf(Source);
    if (Holder == nullptr) return true; // a root of its own: named, or not, by its window's name
    TComponent* Window = LayoutWindowOf(Source);
    if (Holder == Window && Source->Owner() == Holder && !Source->HasParent()) return true;
    bool Written = false;
    Holder->GetChildren([&](TComponent* Child) { Written = Written || Child == Source; }, Window);
    return Written;
}

bool IsSourceInLayout(TComponent* Source) {
    if (Source == nullptr || Source->GetName().empty()) return false;
    auto* S = dynamic_cast<TChartSeries*>(Source);
    if (S != nullptr && S->ParentChart() == nullptr) return false;
    if (S == nullptr && !IsWrittenByItsHolder(Source)) return false;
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

std::vector<String> TChartSeries::DataSourceNamesInLayout(TComponent* Root) const {
    std::vector<String> Names;
    size_t K = 0;
    const Integer Count = FDataSources != nullptr ? FDataSources->Count() : 0;
    for (Integer I = 0; I < Count; ++I) {
        for (; K < FWaitingSources.size() && FWaitingSources[K].Place <= I; ++K)
            Names.push_back(LayoutWaitingName(FWaitingSources[K].Name, Root));
        if (IsSourceInLayout(FDataSources->Get(I)))
            Names.push_back(LayoutReferenceName(FDataSources->Get(I), Root));
    }
    for (; K < FWaitingSources.size(); ++K)
        Names.push_back(LayoutWaitingName(FWaitingSources[K].Name, Root));
    return Names;
}

bool TChartSeries::IsDataSourceStored() const {
    // One source that the layout can name is written as a single source, however many the
    // series has: read back, the series has that one alone and writes it so again. A source
    // waiting for its window is written by the name it waits for.
    const std::vector<TComponent*> Sources = DataSourcesInLayout();
    if (Sources.size() + FWaitingSources.size() != 1) return false;
    if (Sources.empty()) return true;
    // A hidden helper series (the points behind a smoothed line) is no part of a layout.
    auto* S = dynamic_cast<TCustomChartElement*>(Sources[0]);
    return S == nullptr || !S->InternalUse;
}

TComponent* TChartSeries::GetPublishedDataSource() const {
    if (ComponentState.Contains(csWriting) && IsDataSourceStored())
        return FWaitingSources.empty() ? DataSourcesInLayout()[0] : nullptr;
    return GetDataSource();
}

// ---- TChartSeries: sources waiting for their window ---------------------------------------------

namespace {
// Whether C goes: it, or one of its owners, is being freed.
bool Goes(TComponent* C) {
    for (Integer Depth = 0; C != nullptr && Depth < TReader::MaxNesting; C = C->Owner(), ++Depth)
        if (C->IsDestroying()) return true;
    return false;
}
} // namespace

void TChartSeries::NoteGoing() {
    // Decided once everything that goes with it is marked, while every owner, chart and
    // window still answers.
    NoteGoingWithWindow();
}

void TChartSeries::NoteGoingWithWindow() {
    // Going with the window whose layout writes it, this series is named by that layout
    // ("Form1.Series1"): the series of other windows that it feeds wait for it again by the
    // name they would write, at its place, so that a program that saves its windows as they
    // close keeps their links. A series that goes while that window stays open (freed alone,
    // or with its chart) is let go as any source is, and so is one that no layout writes (one
    // on no chart: its window's layout leaves it out, and so does every layout naming it).
    if (GetName().empty() || FParentChart == nullptr) return;
    TComponent* Window = LayoutWindowOf(this);
    if (Window == nullptr || Window == this || !Goes(Window)) return;
    // The series it feeds: those that follow it, and those taken off their chart, which still
    // name it among their sources and watch it. Put back on their chart, their window's layout
    // writes the link again, so it waits for them too.
    std::vector<TChartSeries*> Fed;
    for (Integer I = 0; I < FLinkedSeries->Count(); ++I)
        Fed.push_back(FLinkedSeries->Get(I));
    std::vector<TComponent*> Watchers;
    TComponent::AddWatchers(Watchers);
    for (TComponent* W : Watchers) {
        auto* D = dynamic_cast<TChartSeries*>(W);
        if (D != nullptr && D != this && D->FDataSources != nullptr &&
            D->FDataSources->IndexOf(this) >= 0 && std::find(Fed.begin(), Fed.end(), D) == Fed.end())
            Fed.push_back(D);
    }
    if (Fed.empty()) return;
    // Each waits as it is cleared, and the handlers run then (OnClearValues) may free any of
    // them, this series, or anything else: what went is not touched again.
    TFreeWatch SelfWatch(this);
    std::vector<std::unique_ptr<TFreeWatch>> Watches;
    for (TChartSeries* D : Fed)
        Watches.push_back(std::make_unique<TFreeWatch>(D));
    const String WindowName = Window->GetName();
    for (size_t I = 0; I < Fed.size(); ++I) {
        TChartSeries* D = Fed[I];
        if (Watches[I]->Freed() || Goes(D)) continue;
        String Name;
        try {
            Name = LayoutReferenceName(this, LayoutWindowOf(D));
        } catch (const EWriteError&) {
            continue; // that layout could not name it: it goes alone
        }
        const TNameParts N(Name);
        try {
            if (!N.Tail.empty() && SameText(N.Head, WindowName)) D->SourceWaitsAgain(this, Name);
        } catch (...) {
            // A handler that raised cannot stop the window closing; the link waits already.
        }
        if (SelfWatch.Freed()) return;
    }
}

void TChartSeries::SourceWaitsAgain(TChartSeries* Source, const String& Name) {
    const Integer At = FDataSources != nullptr ? FDataSources->IndexOf(Source) : -1;
    if (At < 0) return;
    // In front of the waiting sources that came after it in the list, behind those before it.
    const auto Behind = std::find_if(FWaitingSources.begin(), FWaitingSources.end(),
                                     [At](const TWaitingSource& W) { return W.Place > At; });
    const auto K = Behind - FWaitingSources.begin();
    for (TWaitingSource& W : FWaitingSources)
        if (W.Place > At) --W.Place;
    Source->RemoveLinkedSeries(this);
    FDataSources->Extract(Source);
    const String WindowName = TNameParts(Name).Head;
    FWaitingSources.insert(FWaitingSources.begin() + K, TWaitingSource{Name, WindowName, At});
    WaitForWindow(this, this, WindowName);
    if (HasDataSources() || (FFunction != nullptr && FFunction->NoSourceRequired()))
        CheckDataSource();
    else if (!ManualData)
        Clear();
}

void TChartSeries::ForgetWaitingSources() {
    if (FWaitingSources.empty()) return;
    FWaitingSources.clear();
    StopWaiting(this);
}

void TChartSeries::WaitForSource(const String& Name, const String& WindowName, Integer Place) {
    if (Name.empty() || WindowName.empty()) return;
    // After those that come before it or at its place: they were read before it.
    auto At = std::find_if(FWaitingSources.begin(), FWaitingSources.end(),
                           [Place](const TWaitingSource& W) { return W.Place > Place; });
    FWaitingSources.insert(At, TWaitingSource{Name, WindowName, Place});
    WaitForWindow(this, this, WindowName);
}

bool TChartSeries::KeepWaitingLink(const String& Key, const String& Name, const String& WindowName) {
    if (!SameText(Key, "DataSource")) return false;
    // The layout's one source: in place of those the series had.
    ForgetWaitingSources();
    if (HasDataSources()) GetDataSources()->Clear();
    WaitForSource(Name, WindowName, 0);
    return true;
}

String TChartSeries::WaitingLinkName(const String& Key) const {
    if (!SameText(Key, "DataSource") || FWaitingSources.size() != 1 || !DataSourcesInLayout().empty())
        return String();
    return FWaitingSources[0].Name;
}

bool TChartSeries::FillWaitingLinks(TComponent* Window) {
    bool Filled = false;
    bool Still = false;
    for (size_t K = 0; K < FWaitingSources.size();) {
        if (!SameText(FWaitingSources[K].Window, Window->GetName())) {
            ++K;
            continue;
        }
        TComponent* Found = FindInWindowQualified(Window, FWaitingSources[K].Name);
        if (Found == nullptr) {
            // The window does not hold it: it waits for the next window of that name.
            Still = true;
            ++K;
            continue;
        }
        const Integer Place = FWaitingSources[K].Place;
        FWaitingSources.erase(FWaitingSources.begin() + static_cast<std::ptrdiff_t>(K));
        // One the series cannot take is left out, as it is when found at the read; those after
        // it keep their places. A chart's OnValidDataSource that raises refuses it too: the read
        // that opened the window has succeeded, and the other links still fill.
        // That handler may also free this series (the index then forgets it) or the source:
        // what is freed is not touched again, and a source freed is not set.
        TFreeWatch SelfWatch(this), FoundWatch(Found);
        bool Takes = false;
        try {
            Takes = Found != this &&
                    (FDataSources == nullptr || FDataSources->IndexOf(Found) < 0) &&
                    CanTakeSource(Found);
        } catch (const Exception&) {
            Takes = false;
        }
        if (SelfWatch.Freed()) return false;
        if (!Takes || FoundWatch.Freed()) continue;
        // Joining a series source may run handlers too (the series it fed is cleared).
        const Integer Joined = InternalAddDataSource(Found);
        if (SelfWatch.Freed()) return false;
        if (Joined < 0) continue;
        const Integer To = std::min(Place, FDataSources->Count() - 1);
        if (To >= 0 && Joined != To) FDataSources->Move(Joined, To);
        for (size_t J = K; J < FWaitingSources.size(); ++J)
            if (FWaitingSources[J].Place >= To) ++FWaitingSources[J].Place;
        Filled = true;
    }
    if (Filled) RefillAsRead();
    return Still;
}

void TChartSeries::RefillAsRead() {
    // As a read that found the source there fills them: this series and every series it feeds,
    // at any depth, each from its first source in the order the reads loaded them, while the
    // series fed by each one follow the points it gets, as they do between two Loaded.
    std::vector<TChartSeries*> Again{this};
    std::unordered_set<TChartSeries*> Seen{this};
    for (size_t I = 0; I < Again.size(); ++I)
        for (Integer J = 0; J < Again[I]->FLinkedSeries->Count(); ++J)
            if (TChartSeries* D = Again[I]->FLinkedSeries->Get(J); Seen.insert(D).second)
                Again.push_back(D);
    std::stable_sort(Again.begin(), Again.end(), [](TChartSeries* A, TChartSeries* B) {
        return A->FLoadedAt < B->FLoadedAt;
    });
    // A handler run on the way may free any of them.
    TFreeWatch Watch;
    for (TChartSeries* S : Again)
        Watch.Watch(S);
    for (TChartSeries* S : Again)
        if (Watch.Alive(S)) S->CheckDataSource();
}

// ---- TChartSeries: the function ----------------------------------------------------------------

void TChartSeries::SetFunction(TZelFunction* Value) {
    if (FFunction == Value) return;
    // The function is written with this series: its name must be free in the series' window
    // (refused for one of that window, else it takes a fresh one) before anything changes.
    ZelTakeFreeName(this, Value);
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
        ComponentPlaceChanged(Value);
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

void TChartSeries::AddWatchers(std::vector<TComponent*>& List) {
    TCustomChartSeries::AddWatchers(List);
    if (FLinkedSeries != nullptr)
        for (Integer I = 0; I < FLinkedSeries->Count(); ++I) List.push_back(FLinkedSeries->Get(I));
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

void TCustomAxisPanel::AddGoing(std::vector<TComponent*>& List) {
    TCustomZelPanelExtended::AddGoing(List);
    // A chart frees the series it shows, whoever owns them: each goes with this chart.
    if (FSeriesList != nullptr)
        for (Integer I = 0; I < FSeriesList->Count(); ++I) List.push_back(FSeriesList->Get(I));
}

void TCustomAxisPanel::CheckDatasource(TChartSeries* ASeries) {
    if (ASeries == nullptr || ASeries->IsLoading()) return;
    TComponent* Source = ASeries->GetDataSource();
    if (Source == nullptr) {
        TZelFunction* F = ASeries->GetFunction();
        if (F != nullptr && F->NoSourceRequired()) {
            // The series' handlers run meanwhile (OnClearValues, OnBeforeAdd of each point)
            // may free it, with its function and window: then the fill stops there, and
            // nothing of them is touched again.
            TFreeWatch Watch(ASeries);
            ASeries->BeginUpdate();
            try {
                ASeries->Clear();
                if (Watch.Freed()) return;
                F->AddPoints(nullptr);
            } catch (const ESeriesFillStopped&) {
                if (Watch.Freed()) return;
                ASeries->EndUpdate();
                throw;
            } catch (...) {
                if (!Watch.Freed()) ASeries->EndUpdate();
                throw;
            }
            if (!Watch.Freed()) ASeries->EndUpdate();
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
    // The series and the source part as the source leaves its list: nothing more here.
    (void)ASeries, (void)AComponent;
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
