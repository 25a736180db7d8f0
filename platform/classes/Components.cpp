// TPersistent, TComponent and collections.
#include "platform/classes/Classes.h"
#include "platform/classes/ComponentNames.h"
#include "platform/classes/FreeWatch.h"
#include "platform/classes/private/ClearWatch.h"
#include "platform/classes/private/Fmt.h"

#include <algorithm>
#include <unordered_set>

using namespace ZelClassesPrivate;

// ---- TPersistent -----------------------------------------------------------------------------------
void RaiseAssignError(TPersistent* Source, TPersistent* Dest) {
    String SourceName = Source ? Source->ClassName() : String("nil");
    String DestName = Dest ? Dest->ClassName() : String("nil");
    throw EConvertError(Fmt("Cannot assign a %s to a %s", SourceName.c_str(), DestName.c_str()));
}

void TPersistent::Assign(TPersistent* Source) {
    if (Source != nullptr)
        Source->AssignTo(this);
    else
        RaiseAssignError(nullptr, this);
}

void TPersistent::AssignTo(TPersistent* Dest) { RaiseAssignError(this, Dest); }

void TPersistent::DefineProperties(TFiler*) {}

String TPersistent::GetNamePath() {
    String Result = ClassName();
    if (TPersistent* O = GetOwner()) {
        String S = O->GetNamePath();
        if (!S.empty()) Result = S + "." + Result;
    }
    return Result;
}

// ---- TComponent -----------------------------------------------------------------------------------
bool IsValidIdent(const String& Ident) {
    if (Ident.empty()) return false;
    auto Alpha = [](char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_'; };
    if (!Alpha(Ident[0])) return false;
    for (char C : Ident)
        if (!Alpha(C) && !(C >= '0' && C <= '9')) return false;
    return true;
}

namespace {
// The key of a name in an owner's map: names are the same in any letter case (ASCII).
String NameKey(const String& Name) {
    String Key = Name;
    for (char& C : Key)
        if (C >= 'a' && C <= 'z') C = static_cast<char>(C - 'a' + 'A');
    return Key;
}

// Counts the components freed or taken from an owner: a list of components collected before
// others react is checked again once this has moved.
std::uint64_t OwnedChanges = 0;

// For each Destroying whose decisions are running (a handler run by one may free a window whose
// own decisions then run), the components freed meanwhile: those decisions skip them.
std::vector<std::unordered_set<TComponent*>*> FreedWhileDeciding;

// Whether C's class, the one it was made of, reacts in Notification only to components that
// list it among their watchers. A class made without ZEL_CLASS reports its parent's class and
// is taken as one that may react to anything.
bool HearsOnlyWatched(const TComponent* C) {
    const TClass Info = C->ClassType();
    return Info->WatchedNotifications && Info->Type != nullptr && *Info->Type == typeid(*C);
}
} // namespace

void NotifyComponent(TComponent* Target, TComponent* AComponent, TOperation Operation) {
    if (Target) Target->Notification(AComponent, Operation);
}

void TComponent::Publish(TPublisher<TComponent>& P) {
    P.Property("Name", &TComponent::GetName, &TComponent::SetName).Stored(false);
    P.Property("Tag", &TComponent::Tag, &TComponent::Tag).Default(0);
}

TComponent::TComponent(TComponent* AOwner) {
    ComponentStyle.Include(csInheritable);
    if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    // Freed without BeforeDestruction first: its own overrides no longer tell what is written
    // inside it.
    FGone = true;
    if (!FDestroyStarted) ComponentFreed(this, false);
    BeforeDestruction();
    DestroyComponents();
    // No name index keeps it, whatever asked about it while it was going.
    ComponentFreed(this, false);
}

void TComponent::BeforeDestruction() {
    if (FDestroyStarted) return;
    FDestroyStarted = true;
    for (std::unordered_set<TComponent*>* Freed : FreedWhileDeciding) Freed->insert(this);
    ++OwnedChanges;
    Destroying();
    // Decided: from here on it is gone, and no name index takes it in again.
    FGone = true;
    ComponentFreed(this, true);
    TFreeWatch::Going(this);
    // Tell every component that asked to be told.
    while (!FFreeNotifies.Empty()) {
        TComponent* Other = FFreeNotifies.PopBack();
        Other->FFreeNotifies.Remove(this);
        Other->Notification(this, opRemove);
    }
    if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::MarkGoing(std::vector<TComponent*>& Going) {
    // Walked owners first, in the order owned, then what each frees beyond what it owns. A
    // component already marked is being freed by a call further out, which decides for it and
    // what goes with it.
    std::vector<TComponent*> Stack{this};
    std::vector<TComponent*> With;
    while (!Stack.empty()) {
        TComponent* C = Stack.back();
        Stack.pop_back();
        if (C->IsDestroying()) continue;
        C->ComponentState.Include(csDestroying);
        Going.push_back(C);
        With.clear();
        C->AddGoing(With);
        for (auto It = With.rbegin(); It != With.rend(); ++It)
            if (*It != nullptr) Stack.push_back(*It);
        Stack.insert(Stack.end(), C->FComponents.rbegin(), C->FComponents.rend());
    }
}

void TComponent::Destroying() {
    if (IsDestroying()) return;
    // All of it is marked before any of it decides: a handler run by a decision sees every
    // part as going (IsDestroying), whatever the order.
    std::vector<TComponent*> Going;
    MarkGoing(Going);
    // A handler run by a decision may free any of them: what it frees decides nothing more.
    std::unordered_set<TComponent*> Freed;
    FreedWhileDeciding.push_back(&Freed);
    for (TComponent* C : Going) {
        if (!Freed.empty() && Freed.count(C) != 0) continue;
        // The freeing runs from destructors and cannot be refused: a decision that raises
        // (a handler it ran) ends there, and the others still decide.
        try {
            C->NoteGoing();
        } catch (...) {
        }
    }
    FreedWhileDeciding.pop_back();
}

void TComponent::DestroyComponents() {
    while (!FComponents.empty()) {
        TComponent* Instance = FComponents.back();
        Instance->BeforeDestruction();   // leaves this list, telling the others
        if (!FComponents.empty() && FComponents.back() == Instance) Remove(Instance);
        delete Instance;
    }
}

TComponent* TComponent::Components(Integer Index) const {
    if (Index < 0 || Index >= ComponentCount()) throw EListError(Fmt("List index out of bounds (%d)", Index));
    return FComponents[static_cast<size_t>(Index)];
}

Integer TComponent::ComponentIndex() const {
    if (!FOwner) return -1;
    auto& L = FOwner->FComponents;
    auto It = std::find(L.begin(), L.end(), this);
    return It == L.end() ? -1 : static_cast<Integer>(It - L.begin());
}

void TComponent::SetComponentIndex(Integer Value) {
    if (!FOwner) return;
    auto& L = FOwner->FComponents;
    Integer I = ComponentIndex();
    if (I < 0) return;
    Value = std::clamp<Integer>(Value, 0, static_cast<Integer>(L.size()) - 1);
    if (Value == I) return;
    L.erase(L.begin() + I);
    L.insert(L.begin() + Value, this);
    FOwner->RenumberOwned();
}

// The order keys follow FComponents again, and so does the list of hearers.
void TComponent::RenumberOwned() {
    FHearers.clear();
    FUnknownHearers = 0;
    FLastOrderKey = 0;
    for (TComponent* C : FComponents) {
        C->FOrderKey = ++FLastOrderKey;
        if (C->FHearing == hdWatched) continue;
        FHearers.push_back(C);
        if (C->FHearing == hdUnknown) ++FUnknownHearers;
    }
}

TComponent* TComponent::FindComponent(const String& AName) const {
    if (AName.empty()) return nullptr;
    auto It = FNames.find(NameKey(AName));
    if (It == FNames.end()) return nullptr;
    // One name is held once; should two components hold it, the first in order is found.
    TComponent* First = nullptr;
    for (TComponent* C : It->second)
        if (First == nullptr || C->FOrderKey < First->FOrderKey) First = C;
    return First;
}

void TComponent::ChangeName(const String& NewName) {
    if (FOwner != nullptr && !FName.empty()) {
        auto It = FOwner->FNames.find(NameKey(FName));
        if (It != FOwner->FNames.end()) {
            std::erase(It->second, this);
            if (It->second.empty()) FOwner->FNames.erase(It);
        }
    }
    FName = NewName;
    if (FOwner != nullptr && !FName.empty()) FOwner->FNames[NameKey(FName)].push_back(this);
}

void TComponent::SetName(const String& NewName) {
    if (FName == NewName) return;
    if (!NewName.empty() && !IsValidIdent(NewName))
        throw EComponentError(Fmt("'%s' is not a valid component name", NewName.c_str()));
    if (FOwner)
        FOwner->ValidateRename(this, FName, NewName);
    else
        ValidateRename(nullptr, FName, NewName);
    const String OldName = FName;
    ChangeName(NewName);
    ComponentRenamed(this, OldName);
}

void TComponent::ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName) {
    if (AComponent != nullptr && !SameName(CurName, NewName) && AComponent->FOwner == this) {
        TComponent* Other = FindComponent(NewName);
        if (Other != nullptr && Other != AComponent)
            throw EComponentError(Fmt("A component named %s already exists", NewName.c_str()));
    }
}

void TComponent::Insert(TComponent* AComponent) {
    // One that joins a component being freed goes with it: it is marked as the rest was.
    if (IsDestroying() && !AComponent->IsDestroying()) {
        std::vector<TComponent*> Joining;
        AComponent->MarkGoing(Joining);
    }
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
    AComponent->FOrderKey = ++FLastOrderKey;
    AComponent->FHearing = hdUnknown;
    FHearers.push_back(AComponent);
    ++FUnknownHearers;
    if (!AComponent->FName.empty()) FNames[NameKey(AComponent->FName)].push_back(AComponent);
    // An owner that hears only what it watches still hands everything on to what it owns.
    if (FComponents.size() == 1 && FOwner != nullptr && FHearing == hdWatched)
        FOwner->AddHearer(this);
    ComponentPlaceChanged(AComponent);
}

void TComponent::Remove(TComponent* AComponent) {
    ++OwnedChanges;
    AComponent->FOwner = nullptr;
    // Found by its order key: the list is in the order of the keys.
    auto It = std::lower_bound(FComponents.begin(), FComponents.end(), AComponent->FOrderKey,
                               [](TComponent* C, std::uint64_t Key) { return C->FOrderKey < Key; });
    if (It == FComponents.end() || *It != AComponent)
        It = std::find(FComponents.begin(), FComponents.end(), AComponent);
    if (It != FComponents.end()) FComponents.erase(It);
    if (AComponent->FHearing != hdWatched) {
        auto H = std::lower_bound(FHearers.begin(), FHearers.end(), AComponent->FOrderKey,
                                  [](TComponent* C, std::uint64_t Key) { return C->FOrderKey < Key; });
        if (H != FHearers.end() && *H == AComponent) {
            FHearers.erase(H);
            if (AComponent->FHearing == hdUnknown) --FUnknownHearers;
        }
    }
    AComponent->FHearing = hdUnknown;
    if (!AComponent->FName.empty()) {
        auto N = FNames.find(NameKey(AComponent->FName));
        if (N != FNames.end()) {
            std::erase(N->second, AComponent);
            if (N->second.empty()) FNames.erase(N);
        }
    }
    ComponentPlaceChanged(AComponent);
}

// AComponent, which heard only what it watches, now owns a component: it hears everything
// again, in its place.
void TComponent::AddHearer(TComponent* AComponent) {
    auto H = std::lower_bound(FHearers.begin(), FHearers.end(), AComponent->FOrderKey,
                              [](TComponent* C, std::uint64_t Key) { return C->FOrderKey < Key; });
    FHearers.insert(H, AComponent);
    AComponent->FHearing = hdUnknown;
    ++FUnknownHearers;
}

void TComponent::InsertComponent(TComponent* AComponent) {
    if (AComponent == nullptr) return;
    AComponent->ValidateContainer(this);
    ValidateRename(AComponent, String(), AComponent->FName);
    // A component moving in from elsewhere must not bring a name this owner already has.
    if (AComponent->FOwner != this) {
        TComponent* Other = FindComponent(AComponent->FName);
        if (Other != nullptr && Other != AComponent)
            throw EComponentError(Fmt("A component named %s already exists", AComponent->FName.c_str()));
    }
    if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
    Insert(AComponent);
    if (ComponentState.Contains(csDesigning)) AComponent->SetDesigning(true);
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
    if (AComponent == nullptr || AComponent->FOwner != this) return;
    Notification(AComponent, opRemove);
    Remove(AComponent);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == opRemove && AComponent != nullptr) FFreeNotifies.Remove(AComponent);
    TellOwned(AComponent, Operation);
}

void TComponent::AddWatchers(std::vector<TComponent*>& List) {
    FFreeNotifies.ForEach([&List](TComponent* C) { List.push_back(C); });
}

// Sorts out the hearers whose class is known by now: every one but the component being
// inserted, which is still being made when its constructor inserts it. (A component made in
// the constructor of another with the same owner would sort that one out by the class being
// made; no class does that.)
void TComponent::SortOutHearers(TComponent* Inserted) {
    if (FUnknownHearers == 0) return;
    for (size_t I = 0; I < FHearers.size();) {
        TComponent* C = FHearers[I];
        if (C->FHearing != hdUnknown || C == Inserted) {
            ++I;
            continue;
        }
        --FUnknownHearers;
        if (C->FComponents.empty() && HearsOnlyWatched(C)) {
            C->FHearing = hdWatched;
            FHearers.erase(FHearers.begin() + static_cast<std::ptrdiff_t>(I));
        } else {
            C->FHearing = hdAll;
            ++I;
        }
    }
}

// Owned components hear of it too, the last first: every hearer, and the watchers of a
// component that is removed. The lists may change while they react.
void TComponent::TellOwned(TComponent* AComponent, TOperation Operation) {
    if (FComponents.empty()) return;
    SortOutHearers(Operation == opInsert ? AComponent : nullptr);
    // The watchers of a removed component among the owned ones that hear only those, the last
    // first.
    std::vector<TComponent*> Watchers;
    auto CollectWatchers = [&] {
        Watchers.clear();
        if (Operation != opRemove || AComponent == nullptr) return;
        AComponent->AddWatchers(Watchers);
        std::erase_if(Watchers, [this](TComponent* W) {
            return W->FOwner != this || W->FHearing != hdWatched;
        });
        std::sort(Watchers.begin(), Watchers.end(),
                  [](TComponent* A, TComponent* B) { return A->FOrderKey > B->FOrderKey; });
        Watchers.erase(std::unique(Watchers.begin(), Watchers.end()), Watchers.end());
    };
    CollectWatchers();
    size_t NextWatcher = 0;
    // Tells the watchers that come after the owned component of order key Key.
    auto TellWatchersAfter = [&](std::uint64_t Key) {
        while (NextWatcher < Watchers.size() && Watchers[NextWatcher]->FOrderKey > Key) {
            TComponent* W = Watchers[NextWatcher++];
            const std::uint64_t Changes = OwnedChanges, Told = W->FOrderKey;
            W->Notification(AComponent, Operation);
            if (OwnedChanges != Changes) {
                // Components went or moved: the rest are collected again (only those not told).
                CollectWatchers();
                NextWatcher = 0;
                while (NextWatcher < Watchers.size() && Watchers[NextWatcher]->FOrderKey >= Told)
                    ++NextWatcher;
            }
        }
    };
    Integer I = static_cast<Integer>(FHearers.size()) - 1;
    while (I >= 0) {
        const std::uint64_t Key = FHearers[static_cast<size_t>(I)]->FOrderKey;
        if (NextWatcher < Watchers.size()) {
            TellWatchersAfter(Key);
            if (I >= static_cast<Integer>(FHearers.size())) {
                I = static_cast<Integer>(FHearers.size()) - 1;
                continue;
            }
            if (FHearers[static_cast<size_t>(I)]->FOrderKey != Key) continue;
        }
        const std::uint64_t Changes = OwnedChanges;
        FHearers[static_cast<size_t>(I)]->Notification(AComponent, Operation);
        if (OwnedChanges != Changes && !Watchers.empty()) {
            CollectWatchers();
            NextWatcher = 0;
            while (NextWatcher < Watchers.size() && Watchers[NextWatcher]->FOrderKey > Key)
                ++NextWatcher;
        }
        --I;
        if (I >= static_cast<Integer>(FHearers.size())) I = static_cast<Integer>(FHearers.size()) - 1;
    }
    TellWatchersAfter(0);
}

void TComponent::FreeNotification(TComponent* AComponent) {
    if (AComponent == nullptr || AComponent == this) return;
    FFreeNotifies.Add(AComponent);
    AComponent->FFreeNotifies.Add(this);
    ComponentState.Include(csFreeNotification);
    AComponent->ComponentState.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
    if (AComponent == nullptr) return;
    FFreeNotifies.Remove(AComponent);
    AComponent->FFreeNotifies.Remove(this);
}

void TComponent::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    if (Root != this) return;
    std::vector<TComponent*> List = FComponents;
    for (TComponent* C : List)
        if (!C->HasParent()) Proc(C);
}

void TComponent::ReadState(TReader* Reader) { Reader->ReadData(this); }

void TComponent::WriteState(TWriter* Writer) { Writer->WriteData(this); }

void TComponent::Loaded() { ComponentState.Exclude(csLoading); }

void TComponent::SetSubComponent(bool Value) {
    if (Value)
        ComponentStyle.Include(csSubComponent);
    else
        ComponentStyle.Exclude(csSubComponent);
}

String TComponent::GetNamePath() { return FName; }

void TComponent::SetDesigning(bool Value, bool SetChildren) {
    if (Value)
        ComponentState.Include(csDesigning);
    else
        ComponentState.Exclude(csDesigning);
    if (SetChildren)
        for (TComponent* C : FComponents) C->SetDesigning(Value, true);
}

void TComponent::SetAncestor(bool Value) {
    if (Value)
        ComponentState.Include(csAncestor);
    else
        ComponentState.Exclude(csAncestor);
    for (TComponent* C : FComponents) C->SetAncestor(Value);
}

void TComponent::SetInline(bool Value) {
    if (Value)
        ComponentState.Include(csInline);
    else
        ComponentState.Exclude(csInline);
}

// ---- Collections -----------------------------------------------------------------------------------
namespace ZelClassesPrivate {
TClearWatch* ClearWatch = nullptr;
} // namespace ZelClassesPrivate

TCollectionItem::TCollectionItem(TCollection* ACollection) { SetCollection(ACollection); }

TCollectionItem::~TCollectionItem() {
    if (FCollection) FCollection->RemoveItem(this);
}

void TCollectionItem::SetCollection(TCollection* Value) {
    if (FCollection == Value) return;
    if (FCollection) FCollection->RemoveItem(this);
    if (Value) Value->InsertItem(this);
}

Integer TCollectionItem::GetIndex() const {
    if (!FCollection) return -1;
    auto& L = FCollection->FItems;
    auto It = std::find(L.begin(), L.end(), this);
    return It == L.end() ? -1 : static_cast<Integer>(It - L.begin());
}

void TCollectionItem::SetIndex(Integer Value) {
    Integer Cur = GetIndex();
    if (Cur < 0 || Value == Cur) return;
    auto& L = FCollection->FItems;
    if (Value < 0 || Value >= static_cast<Integer>(L.size())) throw EListError(Fmt("List index out of bounds (%d)", Value));
    L.erase(L.begin() + Cur);
    L.insert(L.begin() + Value, this);
    Changed(true);
}

String TCollectionItem::GetDisplayName() { return ClassName(); }

void TCollectionItem::SetDisplayName(const String&) { Changed(false); }

String TCollectionItem::GetNamePath() {
    if (FCollection) return Fmt("%s[%d]", FCollection->GetNamePath().c_str(), GetIndex());
    return ClassName();
}

TPersistent* TCollectionItem::GetOwner() { return FCollection; }

void TCollectionItem::Changed(bool AllItems) {
    if (FCollection && FCollection->FUpdateCount == 0) FCollection->Update(AllItems ? nullptr : this);
}

TCollection::TCollection(TCollectionItemClass AItemClass) : FItemClass(AItemClass) {}

TCollection::~TCollection() {
    if (ZelClassesPrivate::TClearWatch* W = ZelClassesPrivate::ClearWatch) W->Freeing(this);
    FUpdateCount = 1;
    while (!FItems.empty()) delete FItems.back();
}

TCollectionItem* TCollection::Items(Integer Index) const {
    if (Index < 0 || Index >= Count()) throw EListError(Fmt("List index out of bounds (%d)", Index));
    return FItems[static_cast<size_t>(Index)];
}

void TCollection::SetItem(Integer Index, TCollectionItem* Value) { Items(Index)->Assign(Value); }

TCollectionItem* TCollection::Add() {
    if (FItemClass == nullptr || !FItemClass->InheritsFrom(TCollectionItem::StaticClass()) ||
        FItemClass->CtorKind != TClassInfo::ckCollection)
        throw EComponentError(Fmt("%s is not a collection item class", FItemClass ? FItemClass->Name : "nil"));
    TCollectionItem* Item = static_cast<TCollectionItem*>(CreateInstance(FItemClass, this));
    if (Item->FCollection != this) Item->SetCollection(this);
    Added(Item);
    return Item;
}

TCollectionItem* TCollection::Insert(Integer Index) {
    if (Index < 0 || Index > Count()) throw EListError(Fmt("List index out of bounds (%d)", Index));
    BeginUpdate();
    TCollectionItem* Item = nullptr;
    try {
        Item = Add();
        Item->SetIndex(Index);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    return Item;
}

void TCollection::Delete(Integer Index) {
    TCollectionItem* Item = Items(Index);
    Notify(Item, cnDeleting);
    Deleting(Item);
    delete Item;
}

void TCollection::Clear() {
    if (ZelClassesPrivate::TClearWatch* W = ZelClassesPrivate::ClearWatch; W != nullptr && W->Clearing(this))
        return;
    if (FItems.empty()) return;
    BeginUpdate();
    try {
        while (!FItems.empty()) delete FItems.back();
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

TCollectionItem* TCollection::FindItemID(Integer ID) const {
    for (TCollectionItem* I : FItems)
        if (I->FID == ID) return I;
    return nullptr;
}

void TCollection::Exchange(Integer Index1, Integer Index2) {
    Items(Index1);
    Items(Index2);
    std::swap(FItems[static_cast<size_t>(Index1)], FItems[static_cast<size_t>(Index2)]);
    Changed();
}

void TCollection::BeginUpdate() { ++FUpdateCount; }

void TCollection::EndUpdate() {
    if (FUpdateCount > 0) --FUpdateCount;
    Changed();
}

void TCollection::Changed() {
    if (FUpdateCount == 0) Update(nullptr);
}

void TCollection::Assign(TPersistent* Source) {
    if (auto* Src = dynamic_cast<TCollection*>(Source)) {
        BeginUpdate();
        try {
            Clear();
            for (TCollectionItem* I : Src->FItems) {
                TCollectionItem* N = Add();
                N->Assign(I);
            }
        } catch (...) {
            EndUpdate();
            throw;
        }
        EndUpdate();
        return;
    }
    TPersistent::Assign(Source);
}

String TCollection::GetNamePath() {
    String Result = ClassName();
    TPersistent* O = GetOwner();
    if (O == nullptr) return Result;
    String S = O->GetNamePath();
    if (S.empty()) return Result;
    String P = FPropName;
    if (P.empty()) {
        for (PPropInfo Prop : GetPropList(O->ClassType()))
            if (Prop->PropType->Kind == tkClass && Prop->GetObj && Prop->GetObj(O) == this) {
                P = Prop->Name;
                break;
            }
    }
    return P.empty() ? Result : S + "." + P;
}

void TCollection::InsertItem(TCollectionItem* Item) {
    FItems.push_back(Item);
    Item->FCollection = this;
    Item->FID = FNextID++;
    Notify(Item, cnAdded);
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item) {
    Notify(Item, cnExtracting);
    FItems.erase(std::remove(FItems.begin(), FItems.end(), Item), FItems.end());
    Item->FCollection = nullptr;
    Changed();
}

TOwnedCollection::TOwnedCollection(TPersistent* AOwner, TCollectionItemClass AItemClass)
    : TCollection(AItemClass), FOwner(AOwner) {}
