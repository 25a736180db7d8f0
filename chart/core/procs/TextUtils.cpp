// Text helpers of the panel unit.
#include "chart/core/procs/TextUtils.h"
#include "platform/classes/Components.h"
#include "platform/classes/WindowNames.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/os/Shell32.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <vector>

String ZelFieldsSeparator = ";";
TZelTranslateHook ZelTranslateHook = nullptr;
TZelTranslateStringHook ZelTranslateStringHook = nullptr;

namespace {
// The layouts whose names C's name must differ from: its owner's window and the window that
// writes it.
std::vector<TComponent*> LayoutsOf(TComponent* C) {
    std::vector<TComponent*> Roots;
    if (C->Owner() != nullptr) Roots.push_back(LayoutWindowOf(C->Owner()));
    TComponent* Written = LayoutWindowOf(C);
    if (std::find(Roots.begin(), Roots.end(), Written) == Roots.end()) Roots.push_back(Written);
    return Roots;
}

// Whether no component of Owner but Component has Name: the owner's layout need not write all
// it owns (a series it owns shown on a chart of no owner is that chart's), but its components'
// names differ all the same.
bool FreeInOwner(TComponent* Owner, TComponent* Component, const String& Name) {
    if (Owner == nullptr) return true;
    TComponent* Found = Owner->FindComponent(Name);
    return Found == nullptr || Found == Component;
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
            TComponent* Root = LayoutWindowOf(C);
            if (std::find(Roots.begin(), Roots.end(), Root) == Roots.end())
                Roots.push_back(Root);
        }
    if (Roots.empty()) return BaseName + "1";
    const String Base = UpperCase(BaseName);
    std::vector<TWindowNames*> Layouts;
    for (TComponent* Root : Roots) Layouts.push_back(&WindowNamesOf(Root));
    // Below each layout's start every number is taken there; the start moves past the
    // numbers taken since.
    Integer N = 1;
    for (TWindowNames* L : Layouts) {
        Integer& First = L->FirstFree(Base);
        while (L->Has(Base + IntToStr(First))) ++First;
        N = std::max(N, First);
    }
    for (;; ++N) {
        const String Name = Base + IntToStr(N);
        if (std::none_of(Layouts.begin(), Layouts.end(),
                         [&Name](TWindowNames* L) { return L->Has(Name); }) &&
            FreeInOwner(Owner, nullptr, Name))
            return BaseName + IntToStr(N);
    }
}

String ZelGetFreeName(TComponent* Owner, TComponent* Component, const String& Name) {
    return ZelGetFreeName(Owner, nullptr, Component, Name);
}

String ZelGetFreeName(TComponent* Owner, TComponent* Also, TComponent* Component,
                      const String& Name) {
    if (Owner == nullptr || Name.empty()) return Name;
    std::vector<TComponent*> Roots{LayoutWindowOf(Owner)};
    if (!WindowNamesOf(Roots[0]).HasOther(UpperCase(Name), Component)) return Name;
    if (Also != nullptr && LayoutWindowOf(Also) != Roots[0]) Roots.push_back(LayoutWindowOf(Also));
    String Base = Name;
    while (!Base.empty() && Base.back() >= '0' && Base.back() <= '9')
        Base.pop_back();
    const String Key = UpperCase(Base);
    std::vector<TWindowNames*> Layouts;
    for (TComponent* Root : Roots)
        Layouts.push_back(&WindowNamesOf(Root));
    // Below a layout's start every number is taken there, but Component's own name does not
    // count: where Component holds a numbered name of the base, the numbers are tried from 1.
    const String Own = Component != nullptr ? UpperCase(Component->GetName()) : String();
    const bool OwnNumbered = Own.size() > Key.size() && Own.compare(0, Key.size(), Key) == 0 &&
                             Own.find_first_not_of("0123456789", Key.size()) == String::npos;
    Integer N = 1;
    for (TWindowNames* L : Layouts) {
        if (OwnNumbered && L->Holds(Component)) continue;
        Integer& First = L->FirstFree(Key);
        while (L->Has(Key + IntToStr(First)))
            ++First;
        N = std::max(N, First);
    }
    for (;; ++N) {
        const String Candidate = Key + IntToStr(N);
        if (std::none_of(Layouts.begin(), Layouts.end(),
                         [&](TWindowNames* L) { return L->HasOther(Candidate, Component); }) &&
            FreeInOwner(Owner, Component, Candidate))
            return Base + IntToStr(N);
    }
}

void ZelCheckNameFree(TComponent* Component, const String& NewName) {
    // A component being read is named by the reader; a change of letter case keeps the name.
    if (NewName.empty() || Component->IsLoading() || SameText(NewName, Component->GetName()))
        return;
    const String Key = UpperCase(NewName);
    for (TComponent* Root : LayoutsOf(Component))
        if (WindowNamesOf(Root).Has(Key)) NameTaken(NewName);
}

void ZelRenameChecked(TComponent* Component, const String& NewName,
                      const std::function<void(const String&)>& BaseSetName) {
    ZelCheckNameFree(Component, NewName);
    BaseSetName(NewName);
}

void ZelCheckJoin(TComponent* Place, TComponent* Component) {
    if (Place == nullptr || Component == nullptr || Component->GetName().empty() ||
        Component->IsLoading() || Component->Owner() == nullptr)
        return;
    TComponent* Root = LayoutWindowOf(Place);
    if (LayoutWindowOf(Component->Owner()) != Root) return;
    // A component of the window keeps the name it was given: another component of the window
    // with that name refuses it.
    if (WindowNamesOf(Root).HasOther(UpperCase(Component->GetName()), Component))
        NameTaken(Component->GetName());
}

void ZelTakeFreeName(TComponent* Place, TComponent* Component) {
    if (Place == nullptr || Component == nullptr || Component->GetName().empty() ||
        Component->IsLoading())
        return;
    TComponent* Root = LayoutWindowOf(Place);
    if (Component->Owner() != nullptr && LayoutWindowOf(Component->Owner()) == Root) {
        ZelCheckJoin(Place, Component);
        return;
    }
    const String Name =
        ZelGetFreeName(Root, Component->Owner(), Component, Component->GetName());
    if (Name != Component->GetName()) Component->SetName(Name);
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
