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

// Calls Visit for Root and every component below it: those it owns and those a layout of
// Root writes as their children (a chart's series whoever owns them, a series' function),
// each once.
template <class F> void ForEachInLayout(TComponent* Root, const F& Visit) {
    std::set<TComponent*> Outside; // reached as a child, owned elsewhere
    std::vector<TComponent*> Stack{Root};
    while (!Stack.empty()) {
        TComponent* C = Stack.back();
        Stack.pop_back();
        Visit(C);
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

// The names, in capitals, of every component of Root's layout but Except.
std::set<String> LayoutNames(TComponent* Root, TComponent* Except = nullptr) {
    std::set<String> Names;
    ForEachInLayout(Root, [&](TComponent* C) {
        if (C != Except && !C->GetName().empty()) Names.insert(UpperCase(C->GetName()));
    });
    return Names;
}

// Base followed by the smallest number from 1 that makes a name not in Names.
String FirstFreeName(const std::set<String>& Names, const String& Base) {
    for (Integer N = 1;; ++N) {
        String Name = Base + IntToStr(N);
        if (Names.count(UpperCase(Name)) == 0) return Name;
    }
}

// What is known of the names of one layout while no name, owner or chart changes: how many
// components have each name (in capitals), and for each base name the number below which
// every numbered name is taken. A new series named in a full window then takes no walk of it.
struct TLayoutNames {
    TComponent* Root = nullptr;
    std::uint64_t Version = 0;
    std::unordered_map<String, Integer> Count;
    std::map<String, Integer> Start;

    bool Has(const String& UpperName) const { return Count.count(UpperName) != 0; }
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
        L.Count.clear();
        L.Start.clear();
        ForEachInLayout(Root, [&L](TComponent* C) { L.Add(C->GetName()); });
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
    std::set<String> Names = LayoutNames(LayoutRoot(Owner), Component);
    if (Names.count(UpperCase(Name)) == 0) return Name;
    if (Also != nullptr) Names.merge(LayoutNames(LayoutRoot(Also), Component));
    String Base = Name;
    while (!Base.empty() && Base.back() >= '0' && Base.back() <= '9')
        Base.pop_back();
    return FirstFreeName(Names, Base);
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
    // Only this rename happened since: the layouts known before that own the component take it
    // in (one it is reached in only as a chart's child is walked again when asked).
    if (ComponentNamesVersion() != Before + 1) return;
    for (TLayoutNames& L : KnownLayouts)
        if (L.Version == Before && OwnedBelow(Component, L.Root)) {
            L.Drop(OldName);
            L.Add(Component->GetName());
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
    if (!Own) ComponentNamesChanged();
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
