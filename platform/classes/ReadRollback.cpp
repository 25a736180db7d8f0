// Undoing a refused read into a live root. The reader lists the components it makes; when the
// read fails, those still there are freed (free notification takes them out of the charts,
// lists and references that took them in), and the root's name and recorded settings are set
// again where they differ.
#include "platform/classes/private/ReadRollback.h"
#include "platform/classes/private/AliveWatch.h"
#include "platform/classes/private/ClearWatch.h"

#include "platform/classes/Classes.h"

#include <cmath>
#include <map>
#include <set>

namespace ZelClassesPrivate {

// The recorded settings of one object: its plain values and references, and those of its parts.
struct TSettings {
    enum TKind { skOrd, skFloat, skStr, skRef };
    struct TValue {
        PPropInfo Prop = nullptr;
        TKind Kind = skOrd;
        Int64 Ord = 0;
        Extended Float = 0;
        String Str;
        TComponent* Ref = nullptr;
    };
    // The property of the object above that holds this part (null for the root and for items).
    PPropInfo Via = nullptr;
    std::vector<TValue> Values;
    std::vector<TSettings> Parts;
    // A list of strings: its text.
    bool IsStrings = false;
    String Text;
    // A collection: its items, their classes and their settings.
    bool IsCollection = false;
    std::vector<TCollectionItem*> ItemList;
    std::vector<TClass> ItemClasses;
    std::vector<TSettings> Items;
};

namespace {

// Parts nest far less deep in any real object (a chart's axis title font is three levels down).
constexpr int MaxPartDepth = 16;
// Setters may move other values (a width moves the client width, an alignment the bounds):
// the values are set again until none differs, at most this often.
constexpr int MaxRestoreRounds = 8;

bool IsOrdinal(TTypeKind K) {
    return K == tkInteger || K == tkChar || K == tkWChar || K == tkInt64 || K == tkEnumeration ||
           K == tkSet;
}

bool IsString(TTypeKind K) {
    return K == tkString || K == tkLString || K == tkWString;
}

bool SameFloat(Extended A, Extended B) {
    return A == B || (std::isnan(A) && std::isnan(B));
}

// Whether the object P holds in O is a part of O (written inside O's layout), not a reference.
bool IsPart(TPersistent* O, TObject* V) {
    auto* C = dynamic_cast<TComponent*>(V);
    return V != nullptr &&
           (C == nullptr || (C->ComponentStyle.Contains(csSubComponent) && C->Owner() == O));
}

bool NamesComponentClass(PPropInfo P) {
    const TClass C = P->PropType->ClassType;
    return C != nullptr && C->InheritsFrom(TComponent::StaticClass());
}

void Record(TPersistent* O, TSettings& S, int Depth, std::set<TObject*>& Seen,
            std::unique_ptr<TAliveWatch>& Watch) {
    if (auto* L = dynamic_cast<TStrings*>(O)) {
        S.IsStrings = true;
        S.Text = L->GetText();
        return;
    }
    const bool IsComponent = dynamic_cast<TComponent*>(O) != nullptr;
    for (PPropInfo P : GetPropList(O->ClassType())) {
        const TTypeKind K = P->PropType->Kind;
        TSettings::TValue V;
        V.Prop = P;
        // A value that cannot be read now cannot be given back either.
        try {
            // A value left out as the usual one now is one the read may change: it is recorded
            // too. A value never stored (another name of a value kept elsewhere) is not: its
            // getter may make a part on first use (a series marks' arrow length its callout).
            if (!P->StoredProc && !P->StoredConst) continue;
            if (IsOrdinal(K) && P->GetOrd && P->SetOrd) {
                V.Kind = TSettings::skOrd;
                V.Ord = P->GetOrd(O);
            } else if (K == tkFloat && P->GetFloat && P->SetFloat) {
                V.Kind = TSettings::skFloat;
                V.Float = P->GetFloat(O);
            } else if (IsString(K) && P->GetStr && P->SetStr) {
                // A component's name is the reader's to give; the root's is given back apart.
                if (IsComponent && SameText(P->Name, "Name")) continue;
                V.Kind = TSettings::skStr;
                V.Str = P->GetStr(O);
            } else if (K == tkClass && P->GetObj) {
                // A part the layout does not hold now may not exist yet: it is not asked for.
                if (!IsStoredProp(O, P)) continue;
                TObject* Obj = P->GetObj(O);
                if (IsPart(O, Obj)) {
                    auto* Part = dynamic_cast<TPersistent*>(Obj);
                    if (Part == nullptr || Depth >= MaxPartDepth || !Seen.insert(Part).second)
                        continue;
                    S.Parts.emplace_back();
                    S.Parts.back().Via = P;
                    Record(Part, S.Parts.back(), Depth + 1, Seen, Watch);
                    continue;
                }
                auto* Ref = dynamic_cast<TComponent*>(Obj);
                if (!P->SetObj || (Ref == nullptr && (Obj != nullptr || !NamesComponentClass(P))))
                    continue;
                V.Kind = TSettings::skRef;
                V.Ref = Ref;
                if (Ref != nullptr) {
                    if (!Watch) Watch = std::make_unique<TAliveWatch>();
                    Watch->Watch(Ref);
                }
            } else
                continue;
        } catch (const Exception&) {
            continue;
        }
        S.Values.push_back(std::move(V));
    }
    if (auto* Coll = dynamic_cast<TCollection*>(O)) {
        S.IsCollection = true;
        for (Integer I = 0; I < Coll->Count(); ++I) {
            TCollectionItem* Item = Coll->Items(I);
            S.ItemList.push_back(Item);
            S.ItemClasses.push_back(Item->ClassType());
            S.Items.emplace_back();
            if (Depth < MaxPartDepth) Record(Item, S.Items.back(), Depth + 1, Seen, Watch);
        }
    }
}

// Sets the recorded values of O that differ now; true when it set one.
bool SetValues(TPersistent* O, const TSettings& S, const TAliveWatch* Watch) {
    bool Changed = false;
    for (const TSettings::TValue& V : S.Values) {
        PPropInfo P = V.Prop;
        try {
            switch (V.Kind) {
            case TSettings::skOrd:
                if (P->GetOrd(O) == V.Ord) continue;
                P->SetOrd(O, V.Ord);
                break;
            case TSettings::skFloat:
                if (SameFloat(P->GetFloat(O), V.Float)) continue;
                P->SetFloat(O, V.Float);
                break;
            case TSettings::skStr:
                if (P->GetStr(O) == V.Str) continue;
                P->SetStr(O, V.Str);
                break;
            case TSettings::skRef:
                // A component freed since cannot be named again.
                if (V.Ref != nullptr && (Watch == nullptr || !Watch->Alive(V.Ref))) continue;
                if (P->GetObj(O) == V.Ref) continue;
                P->SetObj(O, V.Ref);
                break;
            }
            Changed = true;
        } catch (const Exception&) {
            // A value the object refuses now stays as it is.
        }
    }
    return Changed;
}

bool Restore(TPersistent* O, TSettings& S, const TAliveWatch* Watch);

// The items of a collection: the same items get their values back; items the read put in
// place of them are replaced by new ones made from the recorded settings, as a read makes them.
bool RestoreItems(TCollection* Coll, TSettings& S, const TAliveWatch* Watch) {
    bool SameItems = static_cast<size_t>(Coll->Count()) == S.ItemList.size();
    for (Integer I = 0; SameItems && I < Coll->Count(); ++I)
        SameItems = Coll->Items(I) == S.ItemList[static_cast<size_t>(I)];
    bool Changed = false;
    if (SameItems) {
        for (size_t I = 0; I < S.Items.size(); ++I)
            Changed = Restore(S.ItemList[I], S.Items[I], Watch) || Changed;
        return Changed;
    }
    // Only items of the collection's own class can be made again.
    for (TClass C : S.ItemClasses)
        if (C != Coll->ItemClass()) return false;
    Coll->BeginUpdate();
    try {
        Coll->Clear();
        for (TSettings& Item : S.Items) {
            TCollectionItem* New = Coll->Add();
            for (int Round = 0; Round < MaxRestoreRounds && Restore(New, Item, Watch); ++Round) {
            }
        }
    } catch (const Exception&) {
    }
    Coll->EndUpdate();
    S.ItemList.clear();
    for (Integer I = 0; I < Coll->Count(); ++I)
        S.ItemList.push_back(Coll->Items(I));
    return true;
}

bool Restore(TPersistent* O, TSettings& S, const TAliveWatch* Watch) {
    if (S.IsStrings) {
        auto* L = dynamic_cast<TStrings*>(O);
        if (L == nullptr || L->GetText() == S.Text) return false;
        L->SetText(S.Text);
        return true;
    }
    bool Changed = SetValues(O, S, Watch);
    for (TSettings& Part : S.Parts) {
        try {
            if (auto* P = dynamic_cast<TPersistent*>(Part.Via->GetObj(O)))
                Changed = Restore(P, Part, Watch) || Changed;
        } catch (const Exception&) {
        }
    }
    if (S.IsCollection)
        if (auto* Coll = dynamic_cast<TCollection*>(O))
            Changed = RestoreItems(Coll, S, Watch) || Changed;
    return Changed;
}

} // namespace

// The items of the collections cleared while a read runs, each collection's as it was before
// its first clearing: freed when the read succeeds, given back when it fails.
class TKeptItems : public TClearWatch {
public:
    TKeptItems() : FPrevious(ClearWatch) { ClearWatch = this; }
    ~TKeptItems() override {
        Stop();
        for (auto& [Coll, Items] : FKept)
            FreeItems(Items);
    }
    TKeptItems(const TKeptItems&) = delete;
    TKeptItems& operator=(const TKeptItems&) = delete;

    bool Clearing(TCollection* Collection) override {
        // A collection cleared again holds what the read put in: that goes at once.
        if (FKept.count(Collection) != 0) return false;
        std::vector<TCollectionItem*> Items;
        for (Integer I = 0; I < Collection->Count(); ++I)
            Items.push_back(Collection->Items(I));
        // Out of the collection as they would be when freed, but not told: a series group
        // taken out of its chart would let its members go.
        Collection->BeginUpdate();
        try {
            for (TCollectionItem* Item : Items)
                Item->TCollectionItem::SetCollection(nullptr);
        } catch (...) {
            Collection->EndUpdate();
            throw;
        }
        Collection->EndUpdate();
        FKept.emplace(Collection, std::move(Items));
        return true;
    }
    void Freeing(TCollection* Collection) override {
        auto It = FKept.find(Collection);
        if (It == FKept.end()) return;
        std::vector<TCollectionItem*> Items = std::move(It->second);
        FKept.erase(It);
        FreeItems(Items);
    }
    // Collections cleared from now on free their items.
    void Stop() {
        if (!FActive) return;
        FActive = false;
        // Watches end in the order they began.
        if (ClearWatch == this) ClearWatch = FPrevious;
    }
    // Each collection frees what the read put in and holds its former items again.
    void GiveBack() noexcept {
        Stop();
        std::map<TCollection*, std::vector<TCollectionItem*>> Kept;
        Kept.swap(FKept);
        for (auto& [Coll, Items] : Kept) {
            Coll->BeginUpdate();
            try {
                while (Coll->Count() > 0)
                    delete Coll->Items(Coll->Count() - 1);
            } catch (...) {
            }
            for (TCollectionItem* Item : Items)
                Item->TCollectionItem::SetCollection(Coll);
            try {
                Coll->EndUpdate();
            } catch (...) {
            }
        }
    }

private:
    static void FreeItems(std::vector<TCollectionItem*>& Items) noexcept {
        // Newest first, as Clear frees them.
        while (!Items.empty()) {
            TCollectionItem* Item = Items.back();
            Items.pop_back();
            try {
                delete Item;
            } catch (...) {
            }
        }
    }

    TClearWatch* FPrevious;
    bool FActive = true;
    std::map<TCollection*, std::vector<TCollectionItem*>> FKept;
};

namespace {
TReadRollback* RunningRollback = nullptr;
} // namespace

TReadRollback::TReadRollback() = default;

TReadRollback::~TReadRollback() { StopRunning(); }

TReadRollback* TReadRollback::Running() { return RunningRollback; }

void TReadRollback::StopRunning() noexcept {
    if (!FRunning) return;
    FRunning = false;
    if (RunningRollback == this) RunningRollback = FPrevious;
}

void TReadRollback::Keep(TComponent* C) {
    if (C == nullptr) return;
    KeepOne(C);
    TComponent* Top = C;
    for (Integer Depth = 0; Top->Owner() != nullptr && Depth < TReader::MaxNesting; ++Depth)
        Top = Top->Owner();
    try {
        C->GetChildren([this](TComponent* Child) { KeepOne(Child); }, Top);
    } catch (const Exception&) {
    }
}

bool TReadRollback::KeepOne(TComponent* C) {
    if (C == nullptr || C == FRoot) return false;
    for (const auto& [K, Settings] : FKeptComponents)
        if (K == C) return false;
    auto Settings = std::make_unique<TSettings>();
    std::set<TObject*> Seen{C};
    Record(C, *Settings, 0, Seen, FWatch);
    if (!FKeptAlive) FKeptAlive = std::make_unique<TAliveWatch>();
    FKeptAlive->Watch(C);
    FKeptComponents.emplace_back(C, std::move(Settings));
    return true;
}

void TReadRollback::Save(TComponent* Root) {
    FRoot = Root;
    FName = Root->GetName();
    FSettings = std::make_unique<TSettings>();
    std::set<TObject*> Seen{Root};
    Record(Root, *FSettings, 0, Seen, FWatch);
    // Values set in the root may change the components written inside it (a legend that
    // shows radio buttons leaves one of the chart's series active): theirs are recorded too.
    TComponent* Top = Root;
    for (Integer Depth = 0; Top->Owner() != nullptr && Depth < TReader::MaxNesting; ++Depth)
        Top = Top->Owner();
    try {
        Root->GetChildren([this](TComponent* C) { KeepOne(C); }, Top);
    } catch (const Exception&) {
    }
    FKept = std::make_unique<TKeptItems>();
    FPrevious = RunningRollback;
    RunningRollback = this;
    FRunning = true;
}

void TReadRollback::Commit() noexcept {
    StopRunning();
    if (FKept == nullptr) return;
    FKept->Stop();
    FKept.reset();
}

void TReadRollback::Undo(const std::vector<TComponent*>& Created, const TAliveWatch& Alive,
                         std::vector<TComponent*>& Loaded) noexcept {
    StopRunning();
    const std::set<TComponent*> Made(Created.begin(), Created.end());
    try {
        // A component the read made may be gone already (freed with its owner, or by a later
        // value). Those still there are watched, so that none is freed twice when freeing one
        // frees others. Newest first: what a component holds goes before it.
        TAliveWatch Left;
        for (TComponent* C : Created)
            if (C != nullptr && Alive.Alive(C)) Left.Watch(C);
        for (auto It = Created.rbegin(); It != Created.rend(); ++It) {
            if (*It == nullptr || !Left.Alive(*It)) continue;
            try {
                (*It)->Free();
            } catch (...) {
            }
        }
    } catch (...) {
    }
    std::erase_if(Loaded, [&Made](TComponent* C) { return Made.count(C) != 0; });
    for (TComponent* C : Loaded)
        C->ComponentState -= TComponentState{csLoading, csReading};
    if (FKept != nullptr) {
        FKept->GiveBack();
        FKept.reset();
    }
    if (FRoot == nullptr) return;
    try {
        if (FRoot->GetName() != FName) FRoot->SetName(FName);
    } catch (...) {
    }
    if (FSettings == nullptr) return;
    try {
        for (int Round = 0; Round < MaxRestoreRounds; ++Round) {
            bool Changed = Restore(FRoot, *FSettings, FWatch.get());
            for (auto& [C, Settings] : FKeptComponents)
                if (FKeptAlive->Alive(C)) Changed = Restore(C, *Settings, FWatch.get()) || Changed;
            if (!Changed) break;
        }
    } catch (...) {
    }
}

} // namespace ZelClassesPrivate
