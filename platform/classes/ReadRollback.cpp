// Undoing a refused read into a live root. The reader lists the components it makes; when the
// read fails, those still there are freed (free notification takes them out of the charts,
// lists and references that took them in), and the root's name and recorded settings are set
// again where they differ.
#include "platform/classes/private/ReadRollback.h"
#include "platform/classes/private/AliveWatch.h"

#include "platform/classes/Classes.h"

#include <cmath>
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
            // Only what a layout stores, asked as the writer asks: a getter of a value no layout
            // holds may make a part on first use (a series marks' arrow length its callout).
            if (!IsStoredProp(O, P)) continue;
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

// Every component owned, directly or further down, by the topmost owner of C.
std::set<TComponent*> ComponentsAround(TComponent* C) {
    TComponent* Top = C;
    for (Integer Depth = 0; Top->Owner() != nullptr && Depth < TReader::MaxNesting; ++Depth)
        Top = Top->Owner();
    std::set<TComponent*> All;
    std::vector<TComponent*> Stack{Top};
    while (!Stack.empty()) {
        TComponent* X = Stack.back();
        Stack.pop_back();
        if (!All.insert(X).second) continue;
        for (Integer I = 0; I < X->ComponentCount(); ++I)
            Stack.push_back(X->Components(I));
    }
    return All;
}

} // namespace

TReadRollback::TReadRollback() = default;

TReadRollback::~TReadRollback() = default;

void TReadRollback::Save(TComponent* Root) {
    FRoot = Root;
    FName = Root->GetName();
    FSettings = std::make_unique<TSettings>();
    std::set<TObject*> Seen{Root};
    Record(Root, *FSettings, 0, Seen, FWatch);
}

void TReadRollback::Undo(const std::vector<TComponent*>& Created,
                         std::vector<TComponent*>& Loaded) noexcept {
    const std::set<TComponent*> Made(Created.begin(), Created.end());
    try {
        // A component the read made may be gone already (freed with its owner, or by a later
        // value); one still there is found among the components around the root, every one
        // of which is still there. Each is watched, so that none is freed twice when freeing
        // one frees others.
        if (FRoot != nullptr && !Made.empty()) {
            const std::set<TComponent*> Around = ComponentsAround(FRoot);
            TAliveWatch Left;
            for (TComponent* C : Created)
                if (Around.count(C) != 0 && C->ComponentState.Contains(csReading)) Left.Watch(C);
            // Newest first: what a component holds goes before it.
            for (auto It = Created.rbegin(); It != Created.rend(); ++It) {
                if (!Left.Alive(*It)) continue;
                try {
                    (*It)->Free();
                } catch (...) {
                }
            }
        }
    } catch (...) {
    }
    std::erase_if(Loaded, [&Made](TComponent* C) { return Made.count(C) != 0; });
    for (TComponent* C : Loaded)
        C->ComponentState -= TComponentState{csLoading, csReading};
    if (FRoot == nullptr) return;
    try {
        if (FRoot->GetName() != FName) FRoot->SetName(FName);
    } catch (...) {
    }
    if (FSettings == nullptr) return;
    try {
        for (int Round = 0; Round < MaxRestoreRounds && Restore(FRoot, *FSettings, FWatch.get());
             ++Round) {
        }
    } catch (...) {
    }
}

} // namespace ZelClassesPrivate
