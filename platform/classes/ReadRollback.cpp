// Undoing a refused read into a live root. The reader lists the components it makes; when the
// read fails, those still there are freed (free notification takes them out of the charts,
// lists and references that took them in), and the root's name and recorded settings are set
// again where they differ.
#include "platform/classes/private/ReadRollback.h"
#include "platform/classes/private/AliveWatch.h"
#include "platform/classes/private/ClearWatch.h"

#include "platform/classes/Classes.h"

#include <algorithm>
#include <cmath>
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
    };
    // The property of the object above that holds this part (null for the root and for items).
    PPropInfo Via = nullptr;
    std::vector<TValue> Values;
    std::vector<TDefined> Defined;
    std::vector<TSettings> Parts;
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
class TDefinedCapture : public TWriter {
public:
    TDefinedCapture(TComponent* Root, const String* AOnly, bool AForce)
        : TWriter(&FBytes), FOnly(AOnly), FForce(AForce) {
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
        if (!Wanted(Name)) return;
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
        if (!Wanted(Name)) return;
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
    bool FInside = false;
};

std::vector<TSettings::TDefined> CaptureDefined(TPersistent* O, TComponent* Root,
                                                const String* Only = nullptr, bool Force = false) {
    // A list of strings is recorded by its text.
    if (dynamic_cast<TStrings*>(O) != nullptr) return {};
    TDefinedCapture Capture(Root, Only, Force);
    try {
        O->DefineProperties(&Capture);
    } catch (const Exception&) {
    }
    return std::move(Capture.Values);
}

// Records P's value in O into V: false when it is not a value that can be given back (a part,
// a kind no setter takes, a value that cannot be read now).
bool RecordValue(TPersistent* O, PPropInfo P, TSettings::TValue& V,
                 std::unique_ptr<TAliveWatch>& Watch) {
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
                if (!Watch) Watch = std::make_unique<TAliveWatch>();
                Watch->Watch(Ref);
            }
        } else
            return false;
    } catch (const Exception&) {
        return false;
    }
    return true;
}

void Record(TPersistent* O, TSettings& S, int Depth, std::set<TObject*>& Seen,
            std::unique_ptr<TAliveWatch>& Watch, TComponent* Root) {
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
                if (Part == nullptr || Depth >= MaxPartDepth || !Seen.insert(Part).second) continue;
                S.Parts.emplace_back();
                S.Parts.back().Via = P;
                Record(Part, S.Parts.back(), Depth + 1, Seen, Watch, Root);
                continue;
            }
        }
        TSettings::TValue V;
        if (RecordValue(O, P, V, Watch)) S.Values.push_back(std::move(V));
    }
    S.Defined = CaptureDefined(O, Root);
    if (auto* Coll = dynamic_cast<TCollection*>(O)) {
        S.IsCollection = true;
        for (Integer I = 0; I < Coll->Count(); ++I) {
            TCollectionItem* Item = Coll->Items(I);
            S.ItemList.push_back(Item);
            S.ItemClasses.push_back(Item->ClassType());
            S.Items.emplace_back();
            if (Depth < MaxPartDepth) Record(Item, S.Items.back(), Depth + 1, Seen, Watch, Root);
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
bool SetDefined(TPersistent* O, const TSettings& S, TComponent* Root) {
    bool Changed = false;
    for (const TSettings::TDefined& D : S.Defined) {
        // A value left out and not written has no form to read back.
        if (!D.Written) continue;
        std::vector<TSettings::TDefined> Now = CaptureDefined(O, Root, &D.Name);
        if (Now.empty()) continue;
        if (!D.HasData && !Now[0].HasData) continue;
        if (D.HasData && Now[0].HasData && Now[0].Written && Now[0].Bytes == D.Bytes) continue;
        try {
            // Read as a layout line: its name, then the value. A value that names components
            // is found only in a whole read, so such a value is not read again.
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

bool Restore(TPersistent* O, TSettings& S, const TAliveWatch* Watch, TComponent* Root);

// The items of a collection: the same items get their values back; items the read put in
// place of them are replaced by new ones made from the recorded settings, as a read makes them.
bool RestoreItems(TCollection* Coll, TSettings& S, const TAliveWatch* Watch, TComponent* Root) {
    bool SameItems = static_cast<size_t>(Coll->Count()) == S.ItemList.size();
    for (Integer I = 0; SameItems && I < Coll->Count(); ++I)
        SameItems = Coll->Items(I) == S.ItemList[static_cast<size_t>(I)];
    bool Changed = false;
    if (SameItems) {
        for (size_t I = 0; I < S.Items.size(); ++I)
            Changed = Restore(S.ItemList[I], S.Items[I], Watch, Root) || Changed;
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

bool Restore(TPersistent* O, TSettings& S, const TAliveWatch* Watch, TComponent* Root) {
    if (S.IsStrings) {
        auto* L = dynamic_cast<TStrings*>(O);
        if (L == nullptr || L->GetText() == S.Text) return false;
        L->SetText(S.Text);
        return true;
    }
    bool Changed = SetValues(O, S, Watch);
    Changed = SetDefined(O, S, Root) || Changed;
    for (TSettings& Part : S.Parts) {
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
    if (C == nullptr || C == FRoot || FKeptIndex.count(C) != 0) return false;
    auto Settings = std::make_unique<TSettings>();
    std::set<TObject*> Seen{C};
    Record(C, *Settings, 0, Seen, FWatch, FLookupRoot);
    if (!FKeptAlive) FKeptAlive = std::make_unique<TAliveWatch>();
    FKeptAlive->Watch(C);
    FKeptIndex.emplace(C, Settings.get());
    FKeptComponents.emplace_back(C, std::move(Settings));
    return true;
}

void TReadRollback::Touch(TPersistent* Instance, const String& Name) {
    auto* C = dynamic_cast<TComponent*>(Instance);
    if (C == nullptr) return;
    TSettings* S = nullptr;
    if (C == FRoot)
        S = FSettings.get();
    else if (auto It = FKeptIndex.find(C); It != FKeptIndex.end() && FKeptAlive->Alive(C))
        S = It->second;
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
                // A part made on demand (or left out now): as it is before the read sets it.
                S->Parts.emplace_back();
                S->Parts.back().Via = P;
                std::set<TObject*> Seen{Part};
                Record(Part, S->Parts.back(), 1, Seen, FWatch, FLookupRoot);
                Found = std::prev(S->Parts.end());
            }
            S = &*Found;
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
    if (Found != S->Defined.end() && Found->Written) return;
    std::vector<TSettings::TDefined> Now = CaptureDefined(O, FLookupRoot, &Last, true);
    if (Now.empty()) return;
    if (Found != S->Defined.end())
        *Found = std::move(Now[0]);
    else
        S->Defined.push_back(std::move(Now[0]));
}

void TReadRollback::Save(TComponent* Root) {
    FRoot = Root;
    FLookupRoot = LayoutWindowOf(Root);
    FName = Root->GetName();
    FSettings = std::make_unique<TSettings>();
    std::set<TObject*> Seen{Root};
    Record(Root, *FSettings, 0, Seen, FWatch, FLookupRoot);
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
