// Names of components of other windows: the window a component belongs to, the names its
// layout holds, the name a layout gives a component of another window, and the one resolver
// that finds that name again.
#include "platform/classes/WindowNames.h"
#include "platform/classes/Classes.h"
#include "platform/classes/ComponentNames.h"
#include "platform/classes/private/Fmt.h"
#include "platform/classes/private/LayoutNamesHeld.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <list>

using namespace ZelClassesPrivate;

namespace {
TLayoutWindows& Windows() {
    static TLayoutWindows W;
    return W;
}

bool IsWindow(TComponent* C) {
    return Windows().IsWindow && Windows().IsWindow(C);
}

// Calls Visit for From and every component below it in Root's layout, each once: those it owns
// at any depth and those the layout writes inside them. Visit returns whether to go below the
// component; Seen holds those already visited.
template <class F>
void ForEachInLayout(TComponent* Root, TComponent* From, std::unordered_set<TComponent*>& Seen,
                     const F& Visit) {
    if (!Seen.insert(From).second) return;
    std::vector<TComponent*> Stack{From};
    while (!Stack.empty()) {
        TComponent* C = Stack.back();
        Stack.pop_back();
        if (!Visit(C)) continue;
        for (Integer I = C->ComponentCount() - 1; I >= 0; --I)
            if (Seen.insert(C->Components(I)).second) Stack.push_back(C->Components(I));
        C->GetChildren(
            [&](TComponent* Child) {
                if (Child != nullptr && Seen.insert(Child).second) Stack.push_back(Child);
            },
            Root);
    }
}

const std::vector<TComponent*> NoComponents;

// The layouts whose names were seen lately, the newest first, each with the hold it was last
// seen in.
struct TKnownLayout {
    TWindowNames Names;
    std::uint64_t Held = 0;
};
thread_local std::list<TKnownLayout> KnownLayouts;

// The holds of the layouts' names: how deep, which one (each outermost hold has its own
// number), and the count of name changes when it began.
thread_local Integer HeldDepth = 0;
thread_local std::uint64_t HeldNumber = 0;
thread_local std::uint64_t HeldFrom = 0;

// Whether what was known at Version, last seen in the hold Held, is known now.
bool StillKnown(std::uint64_t Version, std::uint64_t Held) {
    if (Version == ComponentNamesVersion()) return true;
    return HeldDepth > 0 && (Held == HeldNumber || Version == HeldFrom);
}
} // namespace

TLayoutNamesHeld::TLayoutNamesHeld() {
    if (HeldDepth++ == 0) {
        ++HeldNumber;
        HeldFrom = ComponentNamesVersion();
    }
}

TLayoutNamesHeld::~TLayoutNamesHeld() {
    --HeldDepth;
}

TNameParts::TNameParts(const String& Name) {
    const size_t Dot = Name.find('.');
    Head = Name.substr(0, Dot);
    Tail = Dot == String::npos ? String() : Name.substr(Dot + 1);
    const size_t LastDot = Name.rfind('.');
    Last = LastDot == String::npos ? Name : Name.substr(LastDot + 1);
}

void SetLayoutWindows(TLayoutWindows W) {
    Windows() = std::move(W);
    KnownLayouts.clear();
}

bool WrittenByOwner(TComponent* C) {
    return C != nullptr && Windows().WrittenByOwner && Windows().WrittenByOwner(C);
}

TComponent* LayoutWindowOf(TComponent* C) {
    for (Integer Depth = 0; C != nullptr && Depth < TReader::MaxNesting; ++Depth) {
        if (IsWindow(C)) return C;
        TComponent* Parent = C->GetParentComponent();
        if (Parent != nullptr && WrittenByOwner(C)) {
            // Its owner's layout writes it where that layout writes its parent; else only a
            // layout of its own does.
            TComponent* Owner = C->Owner();
            if (Owner == nullptr || !IsWithinLayoutOf(Parent, Owner)) return C;
            C = Owner;
            continue;
        }
        TComponent* Next = Parent != nullptr ? Parent : C->Owner();
        if (Next == nullptr) return C;
        C = Next;
    }
    return C;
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

bool TWindowNames::Holds(TComponent* C) const {
    for (Integer Depth = 0; C != nullptr && Depth < TReader::MaxNesting; C = C->Owner(), ++Depth)
        if (C == FRoot || FMembers.count(C) != 0) return true;
    return false;
}

void TWindowNames::Add(TComponent* C) {
    if (!FMembers.insert(C).second || C->GetName().empty()) return;
    FByName[UpperCase(C->GetName())].push_back(C);
}

void TWindowNames::Drop(TComponent* C, const String& Name) {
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

void TWindowNames::Build() {
    FMembers.clear();
    FByName.clear();
    FFirstFree.clear();
    std::unordered_set<TComponent*> Seen;
    ForEachInLayout(FRoot, FRoot, Seen, [this](TComponent* C) {
        Add(C);
        return true;
    });
}

void TWindowNames::Take(TComponent* Joined) {
    // What the layout held is there with all that is written below it.
    std::unordered_set<TComponent*> Seen;
    std::vector<TComponent*> New;
    ForEachInLayout(FRoot, Joined, Seen, [&](TComponent* C) {
        if (Holds(C)) return false;
        New.push_back(C);
        return true;
    });
    for (TComponent* C : New) Add(C);
}

TWindowNames& WindowNamesOf(TComponent* Root) {
    auto It = std::find_if(KnownLayouts.begin(), KnownLayouts.end(),
                           [Root](const TKnownLayout& L) { return L.Names.FRoot == Root; });
    if (It != KnownLayouts.end()) {
        KnownLayouts.splice(KnownLayouts.begin(), KnownLayouts, It);
    } else {
        if (KnownLayouts.size() >= 8) KnownLayouts.pop_back();
        KnownLayouts.emplace_front();
        KnownLayouts.front().Names.FRoot = Root;
        KnownLayouts.front().Names.FVersion = ComponentNamesVersion() - 1;
    }
    TKnownLayout& K = KnownLayouts.front();
    TWindowNames& L = K.Names;
    if (!StillKnown(L.FVersion, K.Held)) L.Build();
    L.FVersion = ComponentNamesVersion();
    if (HeldDepth > 0) K.Held = HeldNumber;
    return L;
}

void WindowNamesRenamed(TComponent* C, const String& OldName, std::uint64_t Before) {
    // Only this rename happened since: the layouts known before that hold C take its new name
    // in; the others hold the same names as before.
    if (ComponentNamesVersion() != Before + 1) return;
    for (TKnownLayout& K : KnownLayouts)
        if (TWindowNames& L = K.Names; L.FVersion == Before) {
            if (L.Holds(C)) {
                L.Drop(C, OldName);
                L.FMembers.erase(C);
                L.Add(C);
            }
            L.FVersion = Before + 1;
        }
}

void WindowNamesJoined(TComponent* Place, TComponent* C) {
    // Only this join happened since the layouts known now were seen: those that hold Place
    // take in what joined it; the others do not write it.
    const std::uint64_t Before = ComponentNamesVersion();
    ComponentNamesChanged();
    for (TKnownLayout& K : KnownLayouts)
        if (TWindowNames& L = K.Names; L.FVersion == Before) {
            if (L.Holds(Place)) L.Take(C);
            L.FVersion = Before + 1;
        }
}

TComponent* FindInWindow(TComponent* Window, const String& Name) {
    if (Window == nullptr || Name.empty()) return nullptr;
    return WindowNamesOf(Window).Find(Name);
}

TComponent* FindHeldPath(TComponent* Window, TComponent* Holder, const String& Path) {
    if (Window == nullptr || Holder == nullptr || Path.empty()) return nullptr;
    const TWindowNames& Names = WindowNamesOf(Window);
    TComponent* C = Holder;
    size_t From = 0;
    for (;;) {
        const size_t Dot = Path.find('.', From);
        const String Part =
            UpperCase(Path.substr(From, Dot == String::npos ? String::npos : Dot - From));
        TComponent* Next = nullptr;
        for (TComponent* Candidate : Names.Named(Part))
            if (Candidate->Owner() == C || Candidate->GetParentComponent() == C) {
                if (Next != nullptr) return nullptr;
                Next = Candidate;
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

TComponent* FindGlobalComponent(const String& Name) {
    const TNameParts N(Name);
    TComponent* Window = FindOpenWindow(N.Head);
    if (Window == nullptr || N.Tail.empty()) return Window;
    return FindInWindowQualified(Window, Name);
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

// The names given while nothing changes: a writer asks for each link several times (whether
// to store it, then its name).
struct TGivenNames {
    TComponent* Root = nullptr;
    std::uint64_t Version = 0;
    std::uint64_t Held = 0;
    std::unordered_map<TComponent*, String> Names;
};
thread_local TGivenNames Given;
} // namespace

String LayoutReferenceName(TComponent* Value, TComponent* Root) {
    if (Value == nullptr || Value->GetName().empty()) return String();
    if (Given.Root != Root || !StillKnown(Given.Version, Given.Held)) Given.Names.clear();
    Given.Root = Root;
    Given.Version = ComponentNamesVersion();
    if (HeldDepth > 0) Given.Held = HeldNumber;
    auto It = Given.Names.find(Value);
    if (It != Given.Names.end()) return It->second;
    String Name = ReferenceNameOf(Value, Root);
    Given.Names.emplace(Value, Name);
    return Name;
}

String LayoutWaitingName(const String& Name, TComponent* Root) {
    if (Root != nullptr && !TNameParts(Name).Tail.empty() && LayoutCaptures(Root, Name))
        NotUnique(Root, Name);
    return Name;
}
