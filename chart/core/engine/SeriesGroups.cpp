// Series groups.
#include "chart/core/engine/SeriesGroups.h"
#include "chart/core/engine/AxisPanel.h"
#include "chart/core/engine/SeriesBase.h"
#include "chart/core/procs/TextUtils.h"
#include "platform/classes/Filer.h"

// The default name uses the collection's count at the time the body runs, and "Group0" when there
// is no collection. Names are not checked for duplicates, so two groups can share one.
TSeriesGroup::TSeriesGroup(TCollection* ACollection) : TCollectionItem(ACollection) {
    FSeries = new TCustomSeriesList();
    FName = "Group" + IntToStr(ACollection != nullptr ? ACollection->Count() : 0);
}

// The group owns both lists: the stored positions and its list of members.
TSeriesGroup::~TSeriesGroup() {
    delete FStored;
    delete FSeries;
}

// Returns null when the group sits in no collection, or in one that is not a TSeriesGroups.
TCustomAxisPanel* TSeriesGroup::Chart() const {
    auto* G = dynamic_cast<TSeriesGroups*>(Collection());
    return G != nullptr ? G->Chart() : nullptr;
}

void TSeriesGroup::CheckMember(TChartSeries* ASeries) const {
    // The chart takes a series out of its own groups when it leaves or is freed; a series of
    // another chart, or a group the chart does not hold, would keep it after it is gone.
    auto* G = dynamic_cast<TSeriesGroups*>(Collection());
    // A TSeriesGroups that is not the one its chart returns from GetSeriesGroups counts as holding
    // no chart, so a group there refuses every series.
    TCustomAxisPanel* C = G != nullptr ? G->Chart() : nullptr;
    if (ASeries == nullptr || C == nullptr || C->GetSeriesGroups() != G ||
        ASeries->ParentChart() != C) {
        const String What = ASeries == nullptr           ? String("no series")
                            : ASeries->GetName().empty() ? "a " + ASeries->ClassName()
                                                         : "series " + ASeries->GetName();
        throw ChartException("Cannot add " + What + " to series group " + FName +
                             ": a group holds only series of its own chart");
    }
}

// The check comes before the duplicate test, so a null or foreign series raises even when the
// group already holds it.
void TSeriesGroup::Add(TChartSeries* ASeries) {
    CheckMember(ASeries);
    // A group holds a series once.
    if (FSeries->IndexOf(ASeries) < 0) FSeries->Add(ASeries);
}

void TSeriesGroup::SetSeries(TCustomSeriesList* Value) {
    // Every new member is checked before the list is touched, so one refused series leaves the old
    // members in place.
    for (Integer I = 0; I < Value->Count(); ++I)
        CheckMember(Value->Get(I));
    FSeries->TList::Clear();
    // Repeats in Value are dropped and first places are kept: for example, A, B, A becomes A, B.
    for (Integer I = 0; I < Value->Count(); ++I)
        if (FSeries->IndexOf(Value->Get(I)) < 0) FSeries->Add(Value->Get(I));
}

void TSeriesGroup::SetCollection(TCollection* Value) {
    if (Value == Collection()) return;
    auto* G = dynamic_cast<TSeriesGroups*>(Value);
    TCustomAxisPanel* Now = Chart();
    TCustomAxisPanel* Next = G != nullptr ? G->Chart() : nullptr;
    // An empty group moves anywhere. A group with members may only change collection within its
    // own chart, into the groups that chart holds. Taking it out (Value null) is always allowed.
    if (Value != nullptr && FSeries->Count() > 0 &&
        (Next != Now || Next == nullptr || Next->GetSeriesGroups() != G))
        throw ChartException("Cannot move series group " + FName +
                             " to another chart: it holds series of its own chart");
    TCollectionItem::SetCollection(Value);
    // Out of every chart, nothing tells the group when its members go.
    if (Value == nullptr) FSeries->TList::Clear();
}

// An empty group has 0 active of 0 and reads gaYes. Three members with one active read gaSome.
TSeriesGroupActive TSeriesGroup::GetActive() const {
    Integer Active = 0;
    for (Integer I = 0; I < FSeries->Count(); ++I)
        if (FSeries->Get(I)->Active()) ++Active;
    if (Active == FSeries->Count()) return gaYes;
    return Active == 0 ? gaNo : gaSome;
}

void TSeriesGroup::SetActive(TSeriesGroupActive Value) {
    // The early return also covers an empty group: gaYes matches its state, and gaNo loops over
    // nothing.
    if (Value == gaSome || Value == GetActive()) return;
    for (Integer I = 0; I < FSeries->Count(); ++I)
        FSeries->Get(I)->SetActive(Value == gaYes);
}

void TSeriesGroup::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TSeriesGroup*>(Source)) {
        // SetSeries checks the source's members against this group's chart. It raises before the
        // name is copied, so a refused copy changes nothing.
        SetSeries(S->FSeries);
        FName = S->FName;
        return;
    }
    TCollectionItem::Assign(Source);
}

void TSeriesGroup::FreeStoredSeries() {
    delete FStored;
    FStored = nullptr;
}

// Members are written as their indexes in the chart's series list, converted by ZelStr. A member
// missing from that list, or a group with no chart, writes -1. The property is written only when
// the group has members.
void TSeriesGroup::DefineProperties(TFiler* Filer) {
    TCollectionItem::DefineProperties(Filer);
    Filer->DefineProperty(
        "Series",
        [this](TReader* R) {
            if (FStored == nullptr) FStored = new TStringList();
            // The list is kept between reads, so it is emptied and a second read replaces the
            // first.
            FStored->Clear();
            R->ReadListBegin();
            while (!R->EndOfList())
                FStored->Add(R->ReadString());
            R->ReadListEnd();
        },
        [this](TWriter* W) {
            TCustomAxisPanel* C = Chart();
            W->WriteListBegin();
            for (Integer I = 0; I < FSeries->Count(); ++I)
                W->WriteString(
                    ZelStr(C != nullptr ? C->SeriesList()->IndexOf(FSeries->Get(I)) : -1));
            W->WriteListEnd();
        },
        FSeries->Count() > 0);
}

void TSeriesGroup::Publish(TPublisher<TSeriesGroup>& P) {
    using T = TSeriesGroup;
    // With default gaYes, a group whose members are all active, or which has none, leaves Active
    // out of the layout.
    P.Property("Active", &T::GetActive, &T::SetActive).Default(gaYes);
    P.Property("Name", &T::GetName, &T::SetName);
}

// ---- TSeriesGroups -----------------------------------------------------------------------------

TSeriesGroups::TSeriesGroups(TCustomAxisPanel* AChart)
    : TOwnedCollection(AChart, TSeriesGroup::StaticClass()), FChart(AChart) {}

void TSeriesGroups::Assign(TPersistent* Source) {
    // Groups of another chart name that chart's series: refused before anything changes.
    if (auto* S = dynamic_cast<TSeriesGroups*>(Source); S != nullptr && S != this) {
        for (Integer I = 0; I < S->Count(); ++I) {
            TSeriesGroup* From = S->Get(I);
            for (Integer J = 0; J < From->Series()->Count(); ++J) {
                TChartSeries* Member = From->Series()->Get(J);
                if (FChart == nullptr || FChart->GetSeriesGroups() != this ||
                    Member->ParentChart() != FChart)
                    throw ChartException(
                        "Cannot copy series group " + From->GetName() +
                        ": it holds series of another chart, and a group holds only series "
                        "of its own chart");
            }
        }
    }
    TOwnedCollection::Assign(Source);
}

// A linear search that returns the first group holding the series, even when later groups hold it
// too.
Integer TSeriesGroups::Contains(TChartSeries* ASeries) const {
    for (Integer I = 0; I < Count(); ++I)
        if (Get(I)->Series()->IndexOf(ASeries) >= 0) return I;
    return -1;
}

namespace {
// Only the bytes a to z change. Other bytes, including those of non-ASCII letters, stay as they
// are.
String AsciiUpper(String S) {
    for (char& C : S)
        if (C >= 'a' && C <= 'z') C = static_cast<char>(C - 'a' + 'A');
    return S;
}
} // namespace

// When names repeat, the earliest group wins. By default "group1" finds "Group1".
TSeriesGroup* TSeriesGroups::FindByName(const String& Name, bool CaseSensitive) const {
    const String Wanted = CaseSensitive ? Name : AsciiUpper(Name);
    for (Integer I = 0; I < Count(); ++I) {
        const String N = CaseSensitive ? Get(I)->GetName() : AsciiUpper(Get(I)->GetName());
        if (N == Wanted) return Get(I);
    }
    return nullptr;
}
