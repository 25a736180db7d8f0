// Names of components of other windows: the window a component belongs to, the names its
// layout holds, the name a layout gives a component of another window, and the one resolver
// that finds that name again.
#include "platform/classes/WindowNames.h"
#include "platform/classes/Classes.h"
#include "platform/classes/ComponentNames.h"
#include "platform/classes/private/Fmt.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <memory>

using namespace ZelClassesPrivate;

namespace {
TLayoutWindows& Windows() {
    static TLayoutWindows W;
    return W;
}

bool IsWindow(TComponent* C) {
    return Windows().IsWindow && Windows().IsWindow(C);
}

const std::vector<TComponent*> NoComponents;

// How many controls' parents are being looked at, one inside the other (LayoutHolderOf).
Integer ControlNesting = 0;

// The name indexes, one per root that was asked for, and for each component the indexes that
// hold it (made first, so that it outlives the indexes, which leave it as they go). Windows are
// process-wide and used from the thread that runs them (Classes.h).
struct TIndexes {
    std::unordered_map<TComponent*, std::vector<TWindowNames*>> Holders;
    std::unordered_map<TComponent*, std::unique_ptr<TWindowNames>> Indexes;
};
TIndexes& State() {
    static TIndexes S;
    return S;
}
std::unordered_map<TComponent*, std::unique_ptr<TWindowNames>>& Indexes() {
    return State().Indexes;
}
std::unordered_map<TComponent*, std::vector<TWindowNames*>>& Holders() {
    return State().Holders;
}

// The built indexes whose layouts hold C: those rooted on its holders (C's own left out: what
// is written inside C does not depend on where C is).
std::vector<TWindowNames*> IndexesAbove(TComponent* C) {
    std::vector<TWindowNames*> Found;
    if (C == nullptr || Indexes().empty()) return Found;
    TComponent* H = LayoutHolderOf(C);
    for (Integer Depth = 0; H != nullptr && Depth < TReader::MaxNesting; ++Depth) {
        auto It = Indexes().find(H);
        if (It != Indexes().end()) Found.push_back(It->second.get());
        H = LayoutHolderOf(H);
    }
    return Found;
}

// Whether nothing but C moves when C does: it owns nothing, has nothing written inside it, and
// is no control (controls of other owners may be placed on one, and whether their owners'
// layouts write them depends on where it is).
bool MovesAlone(TComponent* C) {
    if (C->ComponentCount() > 0 || WrittenByOwner(C)) return false;
    bool Any = false;
    C->GetChildren([&Any](TComponent*) { Any = true; }, C);
    return !Any;
}

bool Contains(const std::vector<TWindowNames*>& L, TWindowNames* N) {
    return std::find(L.begin(), L.end(), N) != L.end();
}
} // namespace

// Gives the functions outside the class their way in.
struct TWindowNamesAccess {
    static void Add(TWindowNames* N, TComponent* C) { N->Add(C); }
    static void Remove(TWindowNames* N, TComponent* C) { N->Remove(C); }
    static void Renamed(TWindowNames* N, TComponent* C, const String& Old) { N->Renamed(C, Old); }
    static void Clear(TWindowNames* N) { N->Clear(); }
    static bool Built(TWindowNames* N) { return N->FBuilt; }
    static void Build(TWindowNames* N) { N->Build(); }
};

TNameParts::TNameParts(const String& Name) {
    const size_t Dot = Name.find('.');
    Head = Name.substr(0, Dot);
    Tail = Dot == String::npos ? String() : Name.substr(Dot + 1);
    const size_t LastDot = Name.rfind('.');
    Last = LastDot == String::npos ? Name : Name.substr(LastDot + 1);
}

void SetLayoutWindows(TLayoutWindows W) {
    Windows() = std::move(W);
    // What is a window, and what a window writes, may have changed.
    for (auto& [Root, Names] : Indexes()) TWindowNamesAccess::Clear(Names.get());
}

bool WrittenByOwner(TComponent* C) {
    return C != nullptr && Windows().WrittenByOwner && Windows().WrittenByOwner(C);
}

TComponent* LayoutHolderOf(TComponent* C) {
    if (C == nullptr || IsWindow(C)) return nullptr;
    TComponent* Parent = C->GetParentComponent();
    if (Parent == nullptr) return C->Owner();
    if (!WrittenByOwner(C)) return Parent;
    // Its owner's layout writes it where that layout writes its parent; else only a layout of
    // its own does. Asking that may ask the same of the parent's controls: past the reader's
    // nesting (only a control that owns what it is placed on goes round for ever) it is none.
    TComponent* Owner = C->Owner();
    if (Owner == nullptr || ControlNesting >= TReader::MaxNesting) return nullptr;
    ++ControlNesting;
    const bool Within = IsWithinLayoutOf(Parent, Owner);
    --ControlNesting;
    return Within ? Owner : nullptr;
}

TComponent* LayoutWindowOf(TComponent* C) {
    for (Integer Depth = 0; C != nullptr && Depth < TReader::MaxNesting; ++Depth) {
        TComponent* Holder = LayoutHolderOf(C);
        if (Holder == nullptr) return C;
        C = Holder;
    }
    return C;
}

bool IsWithinLayoutOf(TComponent* C, TComponent* Root) {
    for (Integer Depth = 0; C != nullptr && Depth < TReader::MaxNesting; ++Depth) {
        if (C == Root) return true;
        C = LayoutHolderOf(C);
    }
    return false;
}

// ---- The names a layout holds
// ------------------------------------------------------------------------

TComponent* TWindowNames::Find(const String& Name) const {
    if (Name.empty()) return nullptr;
    const std::vector<TComponent*>& Found = Named(UpperCase(Name));
    return Found.size() == 1 ? Found[0] : nullptr;
}

const std::vector<TComponent*>& TWindowNames::Named(const String& UpperName) const {
    auto It = FByName.find(UpperName);
    return It != FByName.end() ? It->second : NoComponents;
}

bool TWindowNames::HasOther(const String& UpperName, TComponent* Except) const {
    for (TComponent* C : Named(UpperName))
        if (C != Except) return true;
    return false;
}

void TWindowNames::Add(TComponent* C) {
    // A component that has gone has left every index and must not come back. One that is
    // only marked as going is still what its layout holds: a window that closes decides the
    // names of its links from what it held.
    if (C->IsGone() || !FMembers.insert(C).second) return;
    Holders()[C].push_back(this);
    if (!C->GetName().empty()) FByName[UpperCase(C->GetName())].push_back(C);
}

void TWindowNames::Remove(TComponent* C) {
    if (FMembers.erase(C) == 0) return;
    auto It = Holders().find(C);
    if (It != Holders().end()) {
        std::erase(It->second, this);
        if (It->second.empty()) Holders().erase(It);
    }
    DropName(C, C->GetName());
}

void TWindowNames::Renamed(TComponent* C, const String& OldName) {
    DropName(C, OldName);
    if (!C->GetName().empty()) FByName[UpperCase(C->GetName())].push_back(C);
}

void TWindowNames::DropName(TComponent* C, const String& Name) {
    if (Name.empty()) return;
    const String Key = UpperCase(Name);
    auto It = FByName.find(Key);
    if (It != FByName.end()) {
        std::erase(It->second, C);
        if (It->second.empty()) FByName.erase(It);
    }
    // A numbered name set free lowers the start of its base.
    for (auto& [Base, First] : FFirstFree) {
        if (Key.size() <= Base.size() || Key.compare(0, Base.size(), Base) != 0) continue;
        const String Digits = Key.substr(Base.size());
        if (Digits.size() > 9 || Digits[0] == '0' ||
            Digits.find_first_not_of("0123456789") != String::npos)
            continue;
        First = std::min<Integer>(First, static_cast<Integer>(std::stol(Digits)));
    }
}

void TWindowNames::Clear() {
    for (TComponent* C : FMembers) {
        auto It = Holders().find(C);
        if (It == Holders().end()) continue;
        std::erase(It->second, this);
        if (It->second.empty()) Holders().erase(It);
    }
    FMembers.clear();
    FByName.clear();
    FFirstFree.clear();
    FBuilt = false;
}

void TWindowNames::Build() {
    Clear();
    FBuilt = true;
    // Every member is reached from the root through members: each is owned by, or written
    // inside, the holder that leads it to the root. What the walk reaches is taken only where
    // its holders lead to the root; below what is not taken, nothing is.
    std::unordered_set<TComponent*> Seen{FRoot};
    std::vector<TComponent*> Stack{FRoot};
    while (!Stack.empty()) {
        TComponent* C = Stack.back();
        Stack.pop_back();
        if (C->IsGone() || !IsWithinLayoutOf(C, FRoot)) continue;
        Add(C);
        for (Integer I = C->ComponentCount() - 1; I >= 0; --I)
            if (Seen.insert(C->Components(I)).second) Stack.push_back(C->Components(I));
        C->GetChildren(
            [&](TComponent* Child) {
                if (Child != nullptr && Seen.insert(Child).second) Stack.push_back(Child);
            },
            FRoot);
    }
}

TWindowNames& WindowNamesOf(TComponent* Root) {
    std::unique_ptr<TWindowNames>& Names = Indexes()[Root];
    if (!Names) Names = std::make_unique<TWindowNames>(Root);
    if (!TWindowNamesAccess::Built(Names.get())) TWindowNamesAccess::Build(Names.get());
    return *Names;
}

void ComponentPlaceChanged(TComponent* C) {
    if (C == nullptr || Indexes().empty()) return;
    std::vector<TWindowNames*> Held;
    if (auto It = Holders().find(C); It != Holders().end()) Held = It->second;
    std::erase_if(Held, [C](TWindowNames* N) { return N->Root() == C; });
    std::vector<TWindowNames*> Now = IndexesAbove(C);
    std::erase_if(Now, [](TWindowNames* N) { return !TWindowNamesAccess::Built(N); });
    if (!MovesAlone(C)) {
        // What moved with C is in the indexes that hold C, before and after.
        for (TWindowNames* N : Held) TWindowNamesAccess::Clear(N);
        for (TWindowNames* N : Now) TWindowNamesAccess::Clear(N);
        return;
    }
    for (TWindowNames* N : Held)
        if (!Contains(Now, N)) TWindowNamesAccess::Remove(N, C);
    for (TWindowNames* N : Now) TWindowNamesAccess::Add(N, C);
}

void ComponentRenamed(TComponent* C, const String& OldName) {
    auto It = Holders().find(C);
    if (It == Holders().end()) return;
    for (TWindowNames* N : It->second) TWindowNamesAccess::Renamed(N, C, OldName);
}

void ComponentFreed(TComponent* C, bool Whole) {
    if (Indexes().empty()) return;
    if (auto It = Indexes().find(C); It != Indexes().end()) Indexes().erase(It);
    auto It = Holders().find(C);
    if (It == Holders().end()) return;
    const std::vector<TWindowNames*> Held = It->second;
    // Without its own overrides, what is written inside it cannot be told.
    const bool Alone = Whole && MovesAlone(C);
    for (TWindowNames* N : Held) {
        if (Alone)
            TWindowNamesAccess::Remove(N, C);
        else
            TWindowNamesAccess::Clear(N);
    }
}

TComponent* FindInWindow(TComponent* Window, const String& Name) {
    if (Window == nullptr || Name.empty()) return nullptr;
    return WindowNamesOf(Window).Find(Name);
}

TComponent* FindHeldPath(TComponent* Window, TComponent* Holder, const String& Path) {
    if (Window == nullptr || Holder == nullptr || Path.empty()) return nullptr;
    TComponent* C = Holder;
    size_t From = 0;
    for (;;) {
        const size_t Dot = Path.find('.', From);
        const String Part = Path.substr(From, Dot == String::npos ? String::npos : Dot - From);
        // The next part is what C owns, what is written inside C (by Window's layout, or, past
        // a chart of no owner placed on the window, by the layout of its own that C is in), or
        // what is placed on C as a layout of its own.
        TComponent* Next = C->FindComponent(Part);
        if (Next != nullptr && Next->IsDestroying()) Next = nullptr;
        auto Take = [&](TComponent* Candidate) {
            if (Candidate == Next) return true;
            if (Next != nullptr) return false;
            Next = Candidate;
            return true;
        };
        TComponent* Layout = IsWithinLayoutOf(C, Window) ? Window : LayoutWindowOf(C);
        for (TComponent* Candidate : WindowNamesOf(Layout).Named(UpperCase(Part)))
            if (Candidate->GetParentComponent() == C && !Take(Candidate)) return nullptr;
        if (Windows().PlacedOn) {
            bool Unique = true;
            Windows().PlacedOn(C, [&](TComponent* Placed) {
                if (Unique && Placed != nullptr && !Placed->IsDestroying() &&
                    SameName(Placed->GetName(), Part))
                    Unique = Take(Placed);
            });
            if (!Unique) return nullptr;
        }
        if (Next == nullptr) return nullptr;
        C = Next;
        if (Dot == String::npos) return C;
        From = Dot + 1;
    }
}

TComponent* FindOpenWindow(const String& Name) {
    if (Name.empty() || !Windows().WindowsNamed) return nullptr;
    const std::vector<TComponent*> Found = Windows().WindowsNamed(Name);
    return Found.size() == 1 ? Found[0] : nullptr;
}

TComponent* FindInWindowQualified(TComponent* Window, const String& Name,
                                  const std::function<bool(TComponent*)>& Apart) {
    const TNameParts N(Name);
    if (Window == nullptr || N.Tail.empty()) return nullptr;
    const TWindowNames& Names = WindowNamesOf(Window);
    if (N.Tail != N.Last)
        if (TComponent* C = FindHeldPath(Window, Window, N.Tail)) return C;
    // "Window.Name", or a longer path that holds nowhere now (its series read back into
    // another owner): the one component of the window's layout that has the last part's name.
    TComponent* Found = nullptr;
    for (TComponent* C : Names.Named(UpperCase(N.Last))) {
        if (Apart && Apart(C)) continue;
        if (Found != nullptr) return nullptr;
        Found = C;
    }
    return Found;
}

namespace {
std::vector<String>& LeftOutNames() {
    static std::vector<String> Names;
    return Names;
}
} // namespace

void LeaveOutUnresolvedLinks(const String& PropName) {
    if (std::none_of(LeftOutNames().begin(), LeftOutNames().end(),
                     [&](const String& N) { return SameName(N, PropName); }))
        LeftOutNames().push_back(PropName);
}

bool LeavesOutUnresolvedLinks(const TPropInfo* Prop) {
    return Prop != nullptr &&
           std::any_of(LeftOutNames().begin(), LeftOutNames().end(),
                       [Prop](const String& N) { return SameName(N, Prop->Name); });
}

// ---- Writing
// -----------------------------------------------------------------------------------------
namespace {
// Whether Holder holds a component named Name: owns it, or has it written inside.
bool HoldsNamed(TComponent* Holder, const String& Name) {
    if (Holder->FindComponent(Name) != nullptr) return true;
    bool Held = false;
    Holder->GetChildren(
        [&](TComponent* Child) {
            Held = Held || (Child != nullptr && SameName(Child->GetName(), Name));
        },
        Holder);
    return Held;
}

[[noreturn]] void NotUnique(TComponent* Root, const String& Name) {
    throw EWriteError(
        Fmt("Cannot write %s: the name %s of a component of another window is not unique",
            Root->GetName().c_str(), Name.c_str()));
}

// Whether the reader of Root's layout takes Name, a name qualified by another window, as the
// layout's own: its head names the root or the root's window, or a component of the layout
// that holds the rest of the name.
bool LayoutCaptures(TComponent* Root, const String& Name) {
    const TNameParts N(Name);
    TComponent* RootWindow = LayoutWindowOf(Root);
    if (SameName(N.Head, Root->GetName()) || SameName(N.Head, RootWindow->GetName())) return true;
    TComponent* Holder = FindInWindow(Root, N.Head);
    if (Holder == nullptr) return false;
    return N.Tail == N.Last ? HoldsNamed(Holder, N.Last) : FindHeldPath(Root, Holder, N.Tail) != nullptr;
}

String ReferenceNameOf(TComponent* Value, TComponent* Root) {
    if (Root == nullptr || Value == Root || IsWithinLayoutOf(Value, Root))
        return Value->GetName();
    TComponent* Window = LayoutWindowOf(Value);
    if (Window == nullptr || Window->GetName().empty()) return String();
    if (Window == Value) {
        // A window is named by its own name; anything else needs a window to be found in.
        return IsWindow(Value) || !Windows().IsWindow ? Value->GetName() : String();
    }
    // What no window's layout writes (the series of a chart of no owner placed on a window)
    // cannot be found again by any name.
    if (Windows().IsWindow && !IsWindow(Window)) return String();
    const String& WindowName = Window->GetName();
    const String Name = WindowName + "." + Value->GetName();
    // The reader takes the name as this layout's own where the layout captures it; among the
    // open windows it takes only a window that is alone with its name.
    if (Window != LayoutWindowOf(Root)) {
        if (LayoutCaptures(Root, Name)) NotUnique(Root, Name);
        if (Windows().WindowsNamed) {
            const std::vector<TComponent*> Open = Windows().WindowsNamed(WindowName);
            if (!Open.empty() && (Open.size() > 1 || Open[0] != Window)) NotUnique(Root, Name);
        }
    }
    if (FindInWindow(Window, Value->GetName()) != Value) NotUnique(Root, Name);
    return Name;
}

} // namespace

String LayoutReferenceName(TComponent* Value, TComponent* Root) {
    if (Value == nullptr || Value->GetName().empty()) return String();
    return ReferenceNameOf(Value, Root);
}

String LayoutWaitingName(const String& Name, TComponent* Root) {
    if (Root != nullptr && !TNameParts(Name).Tail.empty() && LayoutCaptures(Root, Name))
        NotUnique(Root, Name);
    return Name;
}
