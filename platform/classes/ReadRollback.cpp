// Undoing a refused read into a live root. The reader lists the components it makes; when the
// read fails, those still there are freed (free notification takes them out of the charts,
// lists and references that took them in), and the root's name and recorded settings are set
// again where they differ.
#include "platform/classes/private/ReadRollback.h"
#include "platform/classes/FreeWatch.h"
#include "platform/classes/private/ClearWatch.h"

#include "platform/classes/Classes.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <iterator>
#include <map>
#include <set>

namespace ZelClassesPrivate {

// The recorded settings of one object: its plain values and references, its defined values, and
// those of its parts.
struct TSettings {
    enum TKind { skOrd, skFloat, skStr, skRef };
    struct TValue {
        PPropInfo Prop = nullptr;
        TKind Kind = skOrd;
        Int64 Ord = 0;
        Extended Float = 0;
        String Str;
        TComponent* Ref = nullptr;
        // Whether the layout wrote it: one left out follows other values (a series' colour
        // given by its chart's palette) and is left out again once set back.
        bool WasStored = true;
    };
    // A defined value as its writer writes it (without its name). Bytes holds what the writer
    // wrote when Written: a value left out (HasData false) is written only when the read sets it.
    struct TDefined {
        String Name;
        bool HasData = false;
        bool Written = false;
        String Bytes;
        // The read gave it links (a list of sources): it is given back even where it writes
        // the same (the list set again as it was still cleared the series' points).
        bool Linked = false;
    };
    // The property of the object above that holds this part (null for the root and for items).
    PPropInfo Via = nullptr;
    // Another path to an object recorded elsewhere (a wall's Gradient is its Brush.Gradient):
    // that record, which holds its settings once, as they were before the read.
    TSettings* Same = nullptr;
    // Only the object's own plain values are recorded (a component the read does not name,
    // recorded for what setting another one may change in it).
    bool ValuesOnly = false;
    std::vector<TValue> Values;
    std::vector<TDefined> Defined;
    // Records keep their place: other paths to the same object point at them.
    std::list<TSettings> Parts;
    // The parts the layout left out when the object was recorded (a part made on demand may
    // not have existed): one that the layout holds once the others are set back goes again.
    std::vector<PPropInfo> PartsLeftOut;
    // A list of strings: its text.
    bool IsStrings = false;
    String Text;
    // A collection: its items, their classes and their settings.
    bool IsCollection = false;
    std::vector<TCollectionItem*> ItemList;
    std::vector<TClass> ItemClasses;
    std::list<TSettings> Items;
};

// Each object recorded, with its record: an object reached again by another path is recorded
// once, before the read set anything in it.
using TRecorded = std::map<TObject*, TSettings*>;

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

// Whether P holds a part (not a component, a collection or a list of strings) that a setter
// can take away.
bool MayBeMadeOnDemand(PPropInfo P) {
    const TClass C = P->PropType->ClassType;
    return P->SetObj && C != nullptr && !C->InheritsFrom(TComponent::StaticClass()) &&
           !C->InheritsFrom(TCollection::StaticClass()) &&
           !C->InheritsFrom(TStrings::StaticClass());
}

// The defined values of an object as a writer writes them: all of them, or only the one named
// Only, written even when its writer would leave it out (Force).
// Which defined values CaptureDefined records: blocks of bytes (a series' points) are what a
// value costs most.
enum TDefinedKinds { dkAll, dkNoBytes, dkBytes };

class TDefinedCapture : public TWriter {
public:
    TDefinedCapture(TComponent* Root, const String* AOnly, bool AForce, TDefinedKinds AKinds)
        : TWriter(&FBytes), FOnly(AOnly), FForce(AForce), FKinds(AKinds) {
        FRoot = Root;
        FLookupRoot = Root;
    }
    std::vector<TSettings::TDefined> Values;

    void DefineProperty(const String& Name, const TReaderProc& ReadData,
                        const TWriterProc& WriteData, bool HasData) override {
        // The values of what a value writes (the items of a list it writes) are its own bytes.
        if (FInside) {
            TWriter::DefineProperty(Name, ReadData, WriteData, HasData);
            return;
        }
        if (!Wanted(Name) || FKinds == dkBytes) return;
        TSettings::TDefined D{Name, HasData, false, String()};
        if (WriteData && (HasData || FForce)) {
            FBytes.SetSize(0);
            FBytes.SetPosition(0);
            try {
                FInside = true;
                WriteData(this);
                FInside = false;
                D.Written = true;
                D.Bytes.assign(static_cast<const char*>(FBytes.Memory()),
                               static_cast<size_t>(FBytes.GetSize()));
            } catch (const Exception&) {
                FInside = false;
            }
        }
        Values.push_back(std::move(D));
    }
    void DefineBinaryProperty(const String& Name, const TStreamProc& ReadData,
                              const TStreamProc& WriteData, bool HasData) override {
        if (FInside) {
            TWriter::DefineBinaryProperty(Name, ReadData, WriteData, HasData);
            return;
        }
        if (!Wanted(Name) || FKinds == dkNoBytes) return;
        TSettings::TDefined D{Name, HasData, false, String()};
        if (WriteData && (HasData || FForce)) {
            try {
                TMemoryStream Data;
                WriteData(&Data);
                // As the reader takes a block of bytes: its tag and length first.
                const int32_t Count = static_cast<int32_t>(Data.GetSize());
                D.Bytes.push_back(static_cast<char>(vaBinary));
                D.Bytes.append(reinterpret_cast<const char*>(&Count), 4);
                D.Bytes.append(static_cast<const char*>(Data.Memory()), static_cast<size_t>(Count));
                D.Written = true;
            } catch (const Exception&) {
            }
        }
        Values.push_back(std::move(D));
    }

private:
    bool Wanted(const String& Name) const {
        if (FOnly != nullptr && !SameText(Name, *FOnly)) return false;
        // A name defined twice (a class over its base) is the first one, as the reader takes it.
        return std::none_of(Values.begin(), Values.end(), [&Name](const TSettings::TDefined& D) {
            return SameText(D.Name, Name);
        });
    }
    TMemoryStream FBytes;
    const String* FOnly;
    bool FForce;
    TDefinedKinds FKinds;
    bool FInside = false;
};

std::vector<TSettings::TDefined> CaptureDefined(TPersistent* O, TComponent* Root,
                                                const String* Only = nullptr, bool Force = false,
                                                TDefinedKinds Kinds = dkAll) {
    // A list of strings is recorded by its text.
    if (dynamic_cast<TStrings*>(O) != nullptr) return {};
    TDefinedCapture Capture(Root, Only, Force, Kinds);
    try {
        O->DefineProperties(&Capture);
    } catch (const Exception&) {
    }
    return std::move(Capture.Values);
}

// Records P's value in O into V: false when it is not a value that can be given back (a part,
// a kind no setter takes, a value that cannot be read now).
bool RecordValue(TPersistent* O, PPropInfo P, TSettings::TValue& V,
                 std::unique_ptr<TFreeWatch>& Watch) {
    const TTypeKind K = P->PropType->Kind;
    V.Prop = P;
    try {
        V.WasStored = IsStoredProp(O, P);
        if (IsOrdinal(K) && P->GetOrd && P->SetOrd) {
            V.Kind = TSettings::skOrd;
            V.Ord = P->GetOrd(O);
        } else if (K == tkFloat && P->GetFloat && P->SetFloat) {
            V.Kind = TSettings::skFloat;
            V.Float = P->GetFloat(O);
        } else if (IsString(K) && P->GetStr && P->SetStr) {
            // A component's name is the reader's to give; the root's is given back apart.
            if (dynamic_cast<TComponent*>(O) != nullptr && SameText(P->Name, "Name")) return false;
            V.Kind = TSettings::skStr;
            V.Str = P->GetStr(O);
        } else if (K == tkClass && P->GetObj && P->SetObj) {
            TObject* Obj = P->GetObj(O);
            auto* Ref = dynamic_cast<TComponent*>(Obj);
            if (IsPart(O, Obj) || (Ref == nullptr && (Obj != nullptr || !NamesComponentClass(P))))
                return false;
            V.Kind = TSettings::skRef;
            V.Ref = Ref;
            if (Ref != nullptr) {
                if (!Watch) Watch = std::make_unique<TFreeWatch>();
                Watch->Watch(Ref);
            }
        } else
            return false;
    } catch (const Exception&) {
        return false;
    }
    return true;
}

// What of an object Record records.
enum TRecordWhat {
    rwAll,         // its values, parts, defined values and items
    rwValuesOnly,  // its own plain values and defined values but blocks of bytes
    rwAllButValues // what rwValuesOnly left out
};

void Record(TPersistent* O, TSettings& S, int Depth, TRecorded& Recorded,
            std::unique_ptr<TFreeWatch>& Watch, TComponent* Root, TRecordWhat What = rwAll) {
    Recorded[O] = &S;
    S.ValuesOnly = What == rwValuesOnly;
    if (auto* L = dynamic_cast<TStrings*>(O)) {
        S.IsStrings = true;
        S.Text = L->GetText();
        return;
    }
    for (PPropInfo P : GetPropList(O->ClassType())) {
        // A value never stored (another name of a value kept elsewhere) is recorded only when
        // a read sets it: its getter may make a part on first use (a series marks' arrow length
        // its callout). A value left out as the usual one now is one the read may change: it is
        // recorded too.
        if (!P->StoredProc && !P->StoredConst) continue;
        if (P->PropType->Kind == tkClass && P->GetObj) {
            if (What == rwValuesOnly) continue;
            TObject* Obj = nullptr;
            try {
                // A part the layout does not hold now may not exist yet: it is not asked for
                // (a read that sets it records it then).
                if (!IsStoredProp(O, P)) {
                    if (MayBeMadeOnDemand(P)) S.PartsLeftOut.push_back(P);
                    continue;
                }
                Obj = P->GetObj(O);
            } catch (const Exception&) {
                continue;
            }
            if (IsPart(O, Obj)) {
                auto* Part = dynamic_cast<TPersistent*>(Obj);
                if (Part == nullptr || Depth >= MaxPartDepth) continue;
                S.Parts.emplace_back();
                S.Parts.back().Via = P;
                if (auto It = Recorded.find(Part); It != Recorded.end())
                    S.Parts.back().Same = It->second;
                else
                    Record(Part, S.Parts.back(), Depth + 1, Recorded, Watch, Root);
                continue;
            }
        }
        if (What == rwAllButValues) continue;
        TSettings::TValue V;
        if (RecordValue(O, P, V, Watch)) S.Values.push_back(std::move(V));
    }
    if (What == rwValuesOnly) {
        S.Defined = CaptureDefined(O, Root, nullptr, false, dkNoBytes);
        return;
    }
    if (What == rwAllButValues) {
        for (TSettings::TDefined& D : CaptureDefined(O, Root, nullptr, false, dkBytes))
            S.Defined.push_back(std::move(D));
    } else
        S.Defined = CaptureDefined(O, Root);
    if (auto* Coll = dynamic_cast<TCollection*>(O)) {
        S.IsCollection = true;
        for (Integer I = 0; I < Coll->Count(); ++I) {
            TCollectionItem* Item = Coll->Items(I);
            S.ItemList.push_back(Item);
            S.ItemClasses.push_back(Item->ClassType());
            S.Items.emplace_back();
            if (Depth < MaxPartDepth)
                Record(Item, S.Items.back(), Depth + 1, Recorded, Watch, Root);
        }
    }
}

// Sets the recorded values of O that differ now; true when it set one.
bool SetValues(TPersistent* O, const TSettings& S, const TFreeWatch* Watch) {
    bool Changed = false;
    for (const TSettings::TValue& V : S.Values) {
        PPropInfo P = V.Prop;
        try {
            switch (V.Kind) {
            case TSettings::skOrd:
                if (P->GetOrd(O) != V.Ord) {
                    P->SetOrd(O, V.Ord);
                    Changed = true;
                }
                // A value the layout left out and that is its own now (a series' colour set
                // back is the series' own) follows the others again through its default.
                if (!V.WasStored && P->DefaultValue != NoDefault && P->GetOrd(O) == V.Ord &&
                    IsStoredProp(O, P)) {
                    P->SetOrd(O, P->DefaultValue);
                    if (P->GetOrd(O) != V.Ord) P->SetOrd(O, V.Ord);
                    Changed = true;
                }
                continue;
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

// Sets the recorded defined values of O that its writer writes otherwise now, by reading them
// as the reader does; true when it set one.
bool SetDefined(TPersistent* O, TSettings& S, TComponent* Root) {
    bool Changed = false;
    for (TSettings::TDefined& D : S.Defined) {
        // A value left out and not written has no form to read back.
        if (!D.Written) continue;
        std::vector<TSettings::TDefined> Now = CaptureDefined(O, Root, &D.Name);
        if (Now.empty()) continue;
        const bool Linked = D.Linked;
        D.Linked = false;
        if (!Linked && !D.HasData && !Now[0].HasData) continue;
        if (!Linked && D.HasData && Now[0].HasData && Now[0].Written && Now[0].Bytes == D.Bytes)
            continue;
        try {
            // Read as a layout line: its name, then the value. The components it names are
            // found from the window, as its writer named them.
            struct TLinks {
                explicit TLinks(TComponent* Root) { SetLinksGivenBackFrom(Root); }
                ~TLinks() { SetLinksGivenBackFrom(nullptr); }
            } Links(Root);
            TMemoryStream Bytes;
            TWriter Name(&Bytes);
            Name.WriteStr(D.Name);
            Bytes.WriteBuffer(D.Bytes.data(), static_cast<Integer>(D.Bytes.size()));
            Bytes.SetPosition(0);
            TReader Reader(&Bytes);
            Reader.ReadProperty(O);
            std::vector<TSettings::TDefined> After = CaptureDefined(O, Root, &D.Name);
            if (After.empty() || After[0].HasData != Now[0].HasData ||
                After[0].Bytes != Now[0].Bytes)
                Changed = true;
        } catch (const Exception&) {
            // A value the object refuses now stays as it is.
        }
    }
    return Changed;
}

bool Restore(TPersistent* O, TSettings& S, const TFreeWatch* Watch, TComponent* Root);

// The items of a collection: the same items get their values back; items the read put in
// place of them are replaced by new ones made from the recorded settings, as a read makes them.
bool RestoreItems(TCollection* Coll, TSettings& S, const TFreeWatch* Watch, TComponent* Root) {
    bool SameItems = static_cast<size_t>(Coll->Count()) == S.ItemList.size();
    for (Integer I = 0; SameItems && I < Coll->Count(); ++I)
        SameItems = Coll->Items(I) == S.ItemList[static_cast<size_t>(I)];
    bool Changed = false;
    if (SameItems) {
        auto Item = S.Items.begin();
        for (size_t I = 0; I < S.ItemList.size() && Item != S.Items.end(); ++I, ++Item)
            Changed = Restore(S.ItemList[I], *Item, Watch, Root) || Changed;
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
            for (int Round = 0; Round < MaxRestoreRounds && Restore(New, Item, Watch, Root);
                 ++Round) {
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

bool Restore(TPersistent* O, TSettings& S, const TFreeWatch* Watch, TComponent* Root) {
    if (S.IsStrings) {
        auto* L = dynamic_cast<TStrings*>(O);
        if (L == nullptr || L->GetText() == S.Text) return false;
        L->SetText(S.Text);
        return true;
    }
    bool Changed = SetValues(O, S, Watch);
    Changed = SetDefined(O, S, Root) || Changed;
    for (TSettings& Part : S.Parts) {
        // Given back once, by the path it was recorded by.
        if (Part.Same != nullptr) continue;
        try {
            if (auto* P = dynamic_cast<TPersistent*>(Part.Via->GetObj(O)))
                Changed = Restore(P, Part, Watch, Root) || Changed;
        } catch (const Exception&) {
        }
    }
    // Without a value of its own the layout would write, a part left out is no part: one
    // made since (on demand, by the read or by setting a value back) goes again, by the
    // setter that takes none.
    for (PPropInfo P : S.PartsLeftOut) {
        try {
            if (!IsStoredProp(O, P)) continue;
            P->SetObj(O, nullptr);
            if (!IsStoredProp(O, P)) Changed = true;
        } catch (const Exception&) {
        }
    }
    if (S.IsCollection)
        if (auto* Coll = dynamic_cast<TCollection*>(O))
            Changed = RestoreItems(Coll, S, Watch, Root) || Changed;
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
    KeepOne(C, true);
    // What setting its values may change in the components written inside it.
    try {
        C->GetChildren([this](TComponent* Child) { KeepOne(Child, false); }, LayoutWindowOf(C));
    } catch (const Exception&) {
    }
}

bool TReadRollback::KeepOne(TComponent* C, bool Whole) {
    if (C == nullptr || C == FRoot) return false;
    if (auto It = FKeptIndex.find(C); It != FKeptIndex.end()) {
        // Named by the read after its plain values were recorded: the rest of it now, before
        // the read sets any of it.
        TSettings* S = It->second;
        if (!Whole || !S->ValuesOnly || !FKeptAlive->Alive(C)) return false;
        Record(C, *S, 0, FRecorded, FWatch, FLookupRoot, rwAllButValues);
        return true;
    }
    auto Settings = std::make_unique<TSettings>();
    Record(C, *Settings, 0, FRecorded, FWatch, FLookupRoot, Whole ? rwAll : rwValuesOnly);
    if (!FKeptAlive) FKeptAlive = std::make_unique<TFreeWatch>();
    FKeptAlive->Watch(C);
    FKeptIndex.emplace(C, Settings.get());
    FKeptComponents.emplace_back(C, std::move(Settings));
    return true;
}

void TReadRollback::Linking() noexcept {
    if (FLastLinked != nullptr) *FLastLinked = true;
}

void TReadRollback::Touch(TPersistent* Instance, const String& Name) {
    FLastLinked = nullptr;
    auto* C = dynamic_cast<TComponent*>(Instance);
    if (C == nullptr) return;
    TSettings* S = nullptr;
    if (C == FRoot)
        S = FSettings.get();
    else if (auto It = FKeptIndex.find(C); It != FKeptIndex.end() && FKeptAlive->Alive(C)) {
        KeepOne(C, true);
        S = It->second;
    }
    // A component the read made goes again: nothing of it is recorded.
    if (S == nullptr) return;
    TPersistent* O = C;
    size_t Start = 0;
    try {
        // Each part on the way is recorded before the next is asked for (and perhaps made).
        for (size_t Dot = Name.find('.'); Dot != String::npos; Dot = Name.find('.', Start)) {
            PPropInfo P = GetPropInfo(O, Name.substr(Start, Dot - Start));
            Start = Dot + 1;
            if (P == nullptr || P->PropType->Kind != tkClass || !P->GetObj) return;
            TObject* Obj = P->GetObj(O);
            auto* Part = dynamic_cast<TPersistent*>(Obj);
            if (Part == nullptr || !IsPart(O, Obj) || S->IsStrings) return;
            auto Found = std::find_if(S->Parts.begin(), S->Parts.end(), [P](const TSettings& Q) {
                return SameText(Q.Via->Name, P->Name);
            });
            if (Found == S->Parts.end()) {
                S->Parts.emplace_back();
                S->Parts.back().Via = P;
                Found = std::prev(S->Parts.end());
                // The same object by another path keeps the record it has; a part made on
                // demand (or left out now) is recorded as it is before the read sets it.
                if (auto It = FRecorded.find(Part); It != FRecorded.end())
                    Found->Same = It->second;
                else
                    Record(Part, *Found, 1, FRecorded, FWatch, FLookupRoot);
            }
            S = Found->Same != nullptr ? Found->Same : &*Found;
            O = Part;
        }
    } catch (const Exception&) {
        return;
    }
    if (S->IsStrings) return;
    const String Last = Name.substr(Start);
    if (PPropInfo Prop = GetPropInfo(O, Last)) {
        const bool Recorded =
            std::any_of(S->Values.begin(), S->Values.end(),
                        [Prop](const TSettings::TValue& V) { return V.Prop == Prop; });
        TSettings::TValue V;
        if (!Recorded && Prop->PropType->Kind != tkClass && RecordValue(O, Prop, V, FWatch))
            S->Values.push_back(std::move(V));
        if (!Recorded && Prop->PropType->Kind == tkClass) {
            // A reference: recorded unless it is a part or a collection (kept apart).
            TObject* Obj = nullptr;
            try {
                Obj = Prop->GetObj ? Prop->GetObj(O) : nullptr;
            } catch (const Exception&) {
                return;
            }
            if (!IsPart(O, Obj) && RecordValue(O, Prop, V, FWatch))
                S->Values.push_back(std::move(V));
        }
        return;
    }
    auto Found =
        std::find_if(S->Defined.begin(), S->Defined.end(),
                     [&Last](const TSettings::TDefined& D) { return SameText(D.Name, Last); });
    if (Found != S->Defined.end() && Found->Written) {
        FLastLinked = &Found->Linked;
        return;
    }
    std::vector<TSettings::TDefined> Now = CaptureDefined(O, FLookupRoot, &Last, true);
    if (Now.empty()) return;
    if (Found != S->Defined.end()) {
        *Found = std::move(Now[0]);
        FLastLinked = &Found->Linked;
    } else {
        S->Defined.push_back(std::move(Now[0]));
        FLastLinked = &S->Defined.back().Linked;
    }
}

void TReadRollback::Save(TComponent* Root) {
    FRoot = Root;
    FLookupRoot = LayoutWindowOf(Root);
    FName = Root->GetName();
    FSettings = std::make_unique<TSettings>();
    Record(Root, *FSettings, 0, FRecorded, FWatch, FLookupRoot);
    // Values set in the root may change the components written inside it (a legend that
    // shows radio buttons leaves one of the chart's series active): their own plain values
    // and defined values are recorded too, but blocks of bytes. The rest of one is recorded
    // only when the read names it: a read costs what it sets, not the points the root holds.
    try {
        Root->GetChildren([this](TComponent* C) { KeepOne(C, false); }, FLookupRoot);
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

void TReadRollback::Undo(const std::vector<TComponent*>& Created, const TFreeWatch& Alive,
                         std::vector<TComponent*>& Loaded) noexcept {
    StopRunning();
    const std::set<TComponent*> Made(Created.begin(), Created.end());
    try {
        // A component the read made may be gone already (freed with its owner, or by a later
        // value). Those still there are watched, so that none is freed twice when freeing one
        // frees others. Newest first: what a component holds goes before it.
        TFreeWatch Left;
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
            bool Changed = Restore(FRoot, *FSettings, FWatch.get(), FLookupRoot);
            for (auto& [C, Settings] : FKeptComponents)
                if (FKeptAlive->Alive(C))
                    Changed = Restore(C, *Settings, FWatch.get(), FLookupRoot) || Changed;
            if (!Changed) break;
        }
    } catch (...) {
    }
}

} // namespace ZelClassesPrivate
