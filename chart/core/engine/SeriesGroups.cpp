// Series groups.
#include "chart/core/engine/SeriesGroups.h"
#include "chart/core/engine/AxisPanel.h"
#include "chart/core/procs/TextUtils.h"
#include "platform/classes/Filer.h"

TSeriesGroup::TSeriesGroup(TCollection* ACollection) : TCollectionItem(ACollection) {
    FSeries = new TCustomSeriesList();
    FName = "Group" + IntToStr(ACollection != nullptr ? ACollection->Count() : 0);
}

TSeriesGroup::~TSeriesGroup() {
    delete FStored;
    delete FSeries;
}

TCustomAxisPanel* TSeriesGroup::Chart() const {
    auto* G = dynamic_cast<TSeriesGroups*>(Collection());
    return G != nullptr ? G->Chart() : nullptr;
}

void TSeriesGroup::Add(TChartSeries* ASeries) {
    FSeries->Add(ASeries);
}

void TSeriesGroup::SetSeries(TCustomSeriesList* Value) {
    FSeries->TList::Clear();
    for (Integer I = 0; I < Value->Count(); ++I)
        FSeries->Add(Value->Get(I));
}

TSeriesGroupActive TSeriesGroup::GetActive() const {
    Integer Active = 0;
    for (Integer I = 0; I < FSeries->Count(); ++I)
        if (FSeries->Get(I)->Active()) ++Active;
    if (Active == FSeries->Count()) return gaYes;
    return Active == 0 ? gaNo : gaSome;
}

void TSeriesGroup::SetActive(TSeriesGroupActive Value) {
    if (Value == gaSome || Value == GetActive()) return;
    for (Integer I = 0; I < FSeries->Count(); ++I)
        FSeries->Get(I)->SetActive(Value == gaYes);
}

void TSeriesGroup::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TSeriesGroup*>(Source)) {
        FName = S->FName;
        SetSeries(S->FSeries);
        return;
    }
    TCollectionItem::Assign(Source);
}

void TSeriesGroup::FreeStoredSeries() {
    delete FStored;
    FStored = nullptr;
}

void TSeriesGroup::DefineProperties(TFiler* Filer) {
    TCollectionItem::DefineProperties(Filer);
    Filer->DefineProperty(
        "Series",
        [this](TReader* R) {
            if (FStored == nullptr) FStored = new TStringList();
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
    P.Property("Active", &T::GetActive, &T::SetActive).Default(gaYes);
    P.Property("Name", &T::GetName, &T::SetName);
}

// ---- TSeriesGroups -----------------------------------------------------------------------------

TSeriesGroups::TSeriesGroups(TCustomAxisPanel* AChart)
    : TOwnedCollection(AChart, TSeriesGroup::StaticClass()), FChart(AChart) {}

Integer TSeriesGroups::Contains(TChartSeries* ASeries) const {
    for (Integer I = 0; I < Count(); ++I)
        if (Get(I)->Series()->IndexOf(ASeries) >= 0) return I;
    return -1;
}

namespace {
String AsciiUpper(String S) {
    for (char& C : S)
        if (C >= 'a' && C <= 'z') C = static_cast<char>(C - 'a' + 'A');
    return S;
}
} // namespace

TSeriesGroup* TSeriesGroups::FindByName(const String& Name, bool CaseSensitive) const {
    const String Wanted = CaseSensitive ? Name : AsciiUpper(Name);
    for (Integer I = 0; I < Count(); ++I) {
        const String N = CaseSensitive ? Get(I)->GetName() : AsciiUpper(Get(I)->GetName());
        if (N == Wanted) return Get(I);
    }
    return nullptr;
}
