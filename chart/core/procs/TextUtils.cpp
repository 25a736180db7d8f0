// Text helpers of the panel unit.
#include "chart/core/procs/TextUtils.h"
#include "platform/classes/Components.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/os/Shell32.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <list>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

String ZelFieldsSeparator = ";";
TZelTranslateHook ZelTranslateHook = nullptr;
TZelTranslateStringHook ZelTranslateStringHook = nullptr;

namespace {
// The component whose layout C is written in: its window (or the top of its owners).
TComponent* LayoutRoot(TComponent* C) {
    while (C->Owner() != nullptr && dynamic_cast<TCustomForm*>(C) == nullptr)
        C = C->Owner();
    return C;
}

bool IsControl(TComponent* C) {
    return dynamic_cast<TControl*>(C) != nullptr;
}

// Whether C is Root or one of the components it owns, at any depth.
bool OwnedBelow(TComponent* C, TComponent* Root) {
    for (; C != nullptr; C = C->Owner())
        if (C == Root) return true;
    return false;
}

// The root of the layout that writes C: a chart element is written with its chart, a function
// with its series, whoever owns them; anything else with its owners.
TComponent* WrittenRoot(TComponent* C) {
    for (Integer Depth = 0; Depth < 64 && !IsControl(C); ++Depth) {
        TComponent* P = C->GetParentComponent();
        if (P == nullptr) break;
        C = P;
    }
    return LayoutRoot(C);
}

// Calls Visit for From and every component below it in Root's layout: those it owns and those
// a layout of Root writes as their children (a chart's series whoever owns them, a series'
// function). Visit returns whether to go on below the component. From is Root, or a component
// that joined one of Root's layout as its child.
template <class F> void ForEachInLayout(TComponent* Root, TComponent* From, const F& Visit) {
    std::set<TComponent*> Outside; // reached as a child, owned elsewhere
    std::vector<TComponent*> Stack{From};
    while (!Stack.empty()) {
        TComponent* C = Stack.back();
        Stack.pop_back();
        if (!Visit(C)) continue;
        for (Integer I = C->ComponentCount() - 1; I >= 0; --I)
            Stack.push_back(C->Components(I));
        C->GetChildren(
            [&](TComponent* Child) {
                // Controls are written by their owner; components owned below Root are
                // reached through their owners.
                if (IsControl(Child) || OwnedBelow(Child, Root)) return;
                if (Outside.insert(Child).second) Stack.push_back(Child);
            },
            Root);
    }
}

// What is known of the names of one layout while no name, owner or chart changes: the
// components it was seen to hold, how many of them have each name (in capitals), and for each
// base name the number below which every numbered name is taken. A new series named in a full
// window, or one joining it from outside, then takes no walk of it.
struct TLayoutNames {
    TComponent* Root = nullptr;
    std::uint64_t Version = 0;
    std::unordered_set<TComponent*> Members;
    std::unordered_map<String, Integer> Count;
    std::map<String, Integer> Start;

    bool Has(const String& UpperName) const { return Count.count(UpperName) != 0; }
    // Whether a component other than Except has the name.
    bool HasOther(const String& UpperName, TComponent* Except) const {
        auto It = Count.find(UpperName);
        if (It == Count.end()) return false;
        return It->second > 1 || Except == nullptr || !Holds(Except) ||
               UpperCase(Except->GetName()) != UpperName;
    }
    // Whether C is in the layout: seen there, or owned by one that is (a component that joins
    // an owner unnamed and empty does so unseen), or owned below the root.
    bool Holds(TComponent* C) const {
        for (; C != nullptr; C = C->Owner())
            if (C == Root || Members.count(C) != 0) return true;
        return false;
    }
    void Add(const String& Name) {
        if (!Name.empty()) ++Count[UpperCase(Name)];
    }
    void Drop(const String& Name) {
        if (Name.empty()) return;
        const String Key = UpperCase(Name);
        auto It = Count.find(Key);
        if (It != Count.end() && --It->second <= 0) Count.erase(It);
        // A numbered name set free lowers the start of its base.
        for (auto& [Base, First] : Start) {
            if (Key.size() <= Base.size() || Key.compare(0, Base.size(), Base) != 0) continue;
            const String Digits = Key.substr(Base.size());
            if (Digits.size() > 9 || Digits[0] == '0' ||
                Digits.find_first_not_of("0123456789") != String::npos)
                continue;
            First = std::min<Integer>(First, static_cast<Integer>(std::stol(Digits)));
        }
    }
    // Joined became a child of a component of the layout: it and what is written with it
    // that the layout did not hold are taken in, as a walk of the whole layout would.
    void Take(TComponent* Joined) {
        std::vector<TComponent*> New;
        std::unordered_set<TComponent*> Seen;
        ForEachInLayout(Root, Joined, [&](TComponent* C) {
            // What the layout held is there with all that is written below it.
            if (!Seen.insert(C).second || Holds(C)) return false;
            New.push_back(C);
            return true;
        });
        for (TComponent* C : New)
            if (Members.insert(C).second) Add(C->GetName());
    }
};

thread_local std::list<TLayoutNames> KnownLayouts;

TLayoutNames& NamesOf(TComponent* Root) {
    auto It = std::find_if(KnownLayouts.begin(), KnownLayouts.end(),
                           [Root](const TLayoutNames& L) { return L.Root == Root; });
    if (It != KnownLayouts.end()) {
        KnownLayouts.splice(KnownLayouts.begin(), KnownLayouts, It);
    } else {
        if (KnownLayouts.size() >= 8) KnownLayouts.pop_back();
        KnownLayouts.emplace_front();
        KnownLayouts.front().Root = Root;
        KnownLayouts.front().Version = ComponentNamesVersion() - 1;
    }
    TLayoutNames& L = KnownLayouts.front();
    if (L.Version != ComponentNamesVersion()) {
        L.Members.clear();
        L.Count.clear();
        L.Start.clear();
        // A component reached twice (a function owned by a series outside the window that
        // is also its child) is counted once.
        ForEachInLayout(Root, Root, [&L](TComponent* C) {
            if (L.Members.insert(C).second) L.Add(C->GetName());
            return true;
        });
        L.Version = ComponentNamesVersion();
    }
    return L;
}

// The layouts whose names C's name must differ from: its owner's window and the window that
// writes it.
std::vector<TComponent*> LayoutsOf(TComponent* C) {
    std::vector<TComponent*> Roots;
    if (C->Owner() != nullptr) Roots.push_back(LayoutRoot(C->Owner()));
    TComponent* Written = WrittenRoot(C);
    if (std::find(Roots.begin(), Roots.end(), Written) == Roots.end()) Roots.push_back(Written);
    return Roots;
}

[[noreturn]] void NameTaken(const String& Name) {
    throw EComponentError("A component named " + Name + " already exists");
}
} // namespace

String ZelGetUniqueName(TComponent* Owner, const String& BaseName) {
    return ZelGetUniqueName(Owner, nullptr, BaseName);
}

String ZelGetUniqueName(TComponent* Owner, TComponent* Also, const String& BaseName) {
    // A layout reads every component it holds into its window, whoever owned it when it was
    // written: a name free only in its own owner (a chart) could meet the same name of the
    // window's or of another chart's, and the layout would not read again.
    std::vector<TComponent*> Roots;
    for (TComponent* C : {Owner, Also})
        if (C != nullptr) {
            TComponent* Root = LayoutRoot(C);
            if (std::find(Roots.begin(), Roots.end(), Root) == Roots.end())
                Roots.push_back(Root);
        }
    if (Roots.empty()) return BaseName + "1";
    const String Base = UpperCase(BaseName);
    std::vector<TLayoutNames*> Layouts;
    for (TComponent* Root : Roots) Layouts.push_back(&NamesOf(Root));
    // Below each layout's start every number is taken there; the start moves past the
    // numbers taken since.
    Integer N = 1;
    for (TLayoutNames* L : Layouts) {
        Integer& First = L->Start.try_emplace(Base, 1).first->second;
        while (L->Has(Base + IntToStr(First))) ++First;
        N = std::max(N, First);
    }
    for (;; ++N) {
        const String Name = Base + IntToStr(N);
        if (std::none_of(Layouts.begin(), Layouts.end(),
                         [&Name](TLayoutNames* L) { return L->Has(Name); }))
            return BaseName + IntToStr(N);
    }
}

String ZelGetFreeName(TComponent* Owner, TComponent* Component, const String& Name) {
    return ZelGetFreeName(Owner, nullptr, Component, Name);
}

String ZelGetFreeName(TComponent* Owner, TComponent* Also, TComponent* Component,
                      const String& Name) {
    if (Owner == nullptr || Name.empty()) return Name;
    std::vector<TComponent*> Roots{LayoutRoot(Owner)};
    if (!NamesOf(Roots[0]).HasOther(UpperCase(Name), Component)) return Name;
    if (Also != nullptr && LayoutRoot(Also) != Roots[0]) Roots.push_back(LayoutRoot(Also));
    String Base = Name;
    while (!Base.empty() && Base.back() >= '0' && Base.back() <= '9')
        Base.pop_back();
    const String Key = UpperCase(Base);
    std::vector<TLayoutNames*> Layouts;
    for (TComponent* Root : Roots)
        Layouts.push_back(&NamesOf(Root));
    // Below a layout's start every number is taken there, but Component's own name does not
    // count: where Component holds a numbered name of the base, the numbers are tried from 1.
    const String Own = Component != nullptr ? UpperCase(Component->GetName()) : String();
    const bool OwnNumbered = Own.size() > Key.size() && Own.compare(0, Key.size(), Key) == 0 &&
                             Own.find_first_not_of("0123456789", Key.size()) == String::npos;
    Integer N = 1;
    for (TLayoutNames* L : Layouts) {
        if (OwnNumbered && L->Holds(Component)) continue;
        Integer& First = L->Start.try_emplace(Key, 1).first->second;
        while (L->Has(Key + IntToStr(First)))
            ++First;
        N = std::max(N, First);
    }
    for (;; ++N) {
        const String Candidate = Key + IntToStr(N);
        if (std::none_of(Layouts.begin(), Layouts.end(),
                         [&](TLayoutNames* L) { return L->HasOther(Candidate, Component); }))
            return Base + IntToStr(N);
    }
}

void ZelCheckNameFree(TComponent* Component, const String& NewName) {
    // A component being read is named by the reader; a change of letter case keeps the name.
    if (NewName.empty() || Component->IsLoading() || SameText(NewName, Component->GetName()))
        return;
    const String Key = UpperCase(NewName);
    for (TComponent* Root : LayoutsOf(Component))
        if (NamesOf(Root).Has(Key)) NameTaken(NewName);
}

void ZelNameChanged(TComponent* Component, const String& OldName, std::uint64_t Before) {
    // Only this rename happened since: the layouts known before that hold the component take
    // its new name in; the others hold the same names as before.
    if (ComponentNamesVersion() != Before + 1) return;
    for (TLayoutNames& L : KnownLayouts)
        if (L.Version == Before) {
            if (L.Holds(Component)) {
                L.Drop(OldName);
                L.Add(Component->GetName());
            }
            L.Version = Before + 1;
        }
}

void ZelRenameChecked(TComponent* Component, const String& NewName,
                      const std::function<void(const String&)>& BaseSetName) {
    ZelCheckNameFree(Component, NewName);
    const String Old = Component->GetName();
    const std::uint64_t Before = ComponentNamesVersion();
    BaseSetName(NewName);
    ZelNameChanged(Component, Old, Before);
}

void ZelCheckJoin(TComponent* Place, TComponent* Component) {
    if (Place == nullptr || Component == nullptr || Component->GetName().empty() ||
        Component->IsLoading() || Component->Owner() == nullptr)
        return;
    TComponent* Root = WrittenRoot(Place);
    if (LayoutRoot(Component->Owner()) != Root) return;
    // A component of the window keeps the name it was given: another component of the window
    // with that name refuses it. It is counted once itself, through its owners.
    auto It = NamesOf(Root).Count.find(UpperCase(Component->GetName()));
    if (It != NamesOf(Root).Count.end() && It->second > 1) NameTaken(Component->GetName());
}

void ZelTakeFreeName(TComponent* Place, TComponent* Component) {
    if (Place == nullptr || Component == nullptr || Component->GetName().empty() ||
        Component->IsLoading())
        return;
    TComponent* Root = WrittenRoot(Place);
    if (Component->Owner() != nullptr && LayoutRoot(Component->Owner()) == Root) {
        ZelCheckJoin(Place, Component);
        return;
    }
    const String Name =
        ZelGetFreeName(Root, Component->Owner(), Component, Component->GetName());
    if (Name != Component->GetName()) Component->SetName(Name);
}

void ZelJoined(TComponent* Place, TComponent* Component) {
    if (Place == nullptr || Component == nullptr) return;
    // Nothing new is written in the window when the component and what is written with it
    // are the window's own.
    TComponent* Root = WrittenRoot(Place);
    bool Own = OwnedBelow(Component, Root);
    if (Own)
        Component->GetChildren(
            [&](TComponent* Child) {
                if (!IsControl(Child) && !OwnedBelow(Child, Root)) Own = false;
            },
            Root);
    if (Own) return;
    // Only this join happened since the layouts known now were seen: those that hold Place
    // take in what joined it; the others do not write it.
    const std::uint64_t Before = ComponentNamesVersion();
    ComponentNamesChanged();
    for (TLayoutNames& L : KnownLayouts)
        if (L.Version == Before) {
            if (L.Holds(Place)) L.Take(Component);
            L.Version = Before + 1;
        }
}

String ZelStr(Integer Value) {
    return IntToStr(Value);
}

namespace {
// Every From1 becomes To1 and every From2 becomes To2, in one pass.
String SwapChars(const String& S, char From1, char To1, char From2, char To2) {
    String R = S;
    for (char& C : R) {
        if (C == From1)
            C = To1;
        else if (C == From2)
            C = To2;
    }
    return R;
}
} // namespace

String NeutralToLocalFormat(const String& Format) {
    if (ThousandSeparator == DecimalSeparator) return Format;
    return SwapChars(Format, ',', ThousandSeparator, '.', DecimalSeparator);
}

String LocalToNeutralFormat(const String& Format) {
    if (ThousandSeparator == DecimalSeparator) return Format;
    return SwapChars(Format, ThousandSeparator, ',', DecimalSeparator, '.');
}

// The whole separator is cut with the field before it (so a separator of several
// characters leaves no part of itself in the next field). An empty separator separates
// nothing.
Integer ZelNumFields(const String& Text, const String& Separator) {
    if (Text.empty()) return 0;
    if (Separator.empty()) return 1;
    Integer Result = 1;
    size_t From = 0;
    for (;;) {
        const size_t P = Text.find(Separator, From);
        if (P == String::npos) break;
        From = P + Separator.size();
        if (From >= Text.size()) break;
        ++Result;
    }
    return Result;
}

Integer ZelNumFields(const String& Text) {
    return ZelNumFields(Text, ZelFieldsSeparator);
}

String ZelExtractField(const String& Text, Integer Index, const String& Separator) {
    if (Text.empty() || Index < 1) return String();
    size_t From = 0;
    if (!Separator.empty()) {
        for (;;) {
            const size_t P = Text.find(Separator, From);
            if (P == String::npos) break;
            if (--Index == 0) return Text.substr(From, P - From);
            From = P + Separator.size();
        }
    }
    return Index <= 1 ? Text.substr(From) : String();
}

String ZelExtractField(const String& Text, Integer Index) {
    return ZelExtractField(Text, Index, ZelFieldsSeparator);
}

void EnableControls(bool Enable, const std::vector<TControl*>& Controls) {
    for (TControl* C : Controls)
        if (C != nullptr) C->SetEnabled(Enable);
}

void RemoveControls(TWinControl* Parent) {
    while (Parent->ControlCount() > 0)
        Parent->Controls(0)->Free();
}

void RegisterSeriesEditor(TClass AClass) {
    StartClassGroup(TControl::StaticClass());
    ActivateClassGroup(TControl::StaticClass());
    RegisterClass(AClass);
}

void ZelTranslateControl(TControl* Control) {
    ZelTranslateControl(Control, {});
}

void ZelTranslateControl(TControl* Control, const std::vector<TControl*>& Excluded) {
    if (ZelTranslateHook != nullptr) ZelTranslateHook(Control, Excluded);
}

String ZelTranslateString(const String& Text) {
    return ZelTranslateStringHook != nullptr ? ZelTranslateStringHook(Text) : Text;
}

bool ZelIsURL(const String& Text) {
    const String S = UpperCase(Trim(Text));
    return S.find("HTTP://") != String::npos || S.find("FTP://") != String::npos;
}

void ZelGotoURL(void* Handle, const String& URL) {
    const String Address = URL.substr(0, 255);
    ShellExecuteA(static_cast<HWND>(Handle), "open", Address.c_str(), nullptr, nullptr, SW_SHOW);
}
