// Text helpers of the panel unit.
#include "chart/core/procs/TextUtils.h"
#include "platform/classes/Components.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/os/Shell32.h"
#include "platform/rtl/SysUtils.h"

#include <set>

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

// The names, in capitals, of C and of every component below it: those it owns and those a
// layout of Root writes as its children (a chart's series whoever owns them, a series'
// function).
void CollectNames(TComponent* C, TComponent* Root, std::set<TComponent*>& Seen,
                  std::set<String>& Names, TComponent* Except = nullptr) {
    if (!Seen.insert(C).second) return;
    if (!C->GetName().empty() && C != Except) Names.insert(UpperCase(C->GetName()));
    for (Integer I = 0; I < C->ComponentCount(); ++I)
        CollectNames(C->Components(I), Root, Seen, Names, Except);
    std::vector<TComponent*> Children;
    C->GetChildren([&Children](TComponent* Child) { Children.push_back(Child); }, Root);
    for (TComponent* Child : Children)
        CollectNames(Child, Root, Seen, Names, Except);
}

// Base followed by the smallest number from 1 that makes a name not in Names.
String FirstFreeName(const std::set<String>& Names, const String& Base) {
    for (Integer N = 1;; ++N) {
        String Name = Base + IntToStr(N);
        if (Names.count(UpperCase(Name)) == 0) return Name;
    }
}
} // namespace

String ZelGetUniqueName(TComponent* Owner, const String& BaseName) {
    return ZelGetUniqueName(Owner, nullptr, BaseName);
}

String ZelGetUniqueName(TComponent* Owner, TComponent* Also, const String& BaseName) {
    // A layout reads every component it holds into its window, whoever owned it when it was
    // written: a name free only in its own owner (a chart) could meet the same name of the
    // window's or of another chart's, and the layout would not read again.
    std::set<TComponent*> Seen;
    std::set<String> Names;
    for (TComponent* C : {Owner, Also})
        if (C != nullptr) {
            TComponent* Root = LayoutRoot(C);
            CollectNames(Root, Root, Seen, Names);
        }
    return FirstFreeName(Names, BaseName);
}

String ZelGetFreeName(TComponent* Owner, TComponent* Component, const String& Name) {
    return ZelGetFreeName(Owner, nullptr, Component, Name);
}

String ZelGetFreeName(TComponent* Owner, TComponent* Also, TComponent* Component,
                      const String& Name) {
    if (Owner == nullptr || Name.empty()) return Name;
    std::set<TComponent*> Seen;
    std::set<String> Names;
    TComponent* Root = LayoutRoot(Owner);
    CollectNames(Root, Root, Seen, Names, Component);
    if (Names.count(UpperCase(Name)) == 0) return Name;
    if (Also != nullptr) {
        TComponent* AlsoRoot = LayoutRoot(Also);
        CollectNames(AlsoRoot, AlsoRoot, Seen, Names, Component);
    }
    String Base = Name;
    while (!Base.empty() && Base.back() >= '0' && Base.back() <= '9')
        Base.pop_back();
    return FirstFreeName(Names, Base);
}

void ZelTakeFreeName(TComponent* Place, TComponent* Component) {
    if (Place == nullptr || Component == nullptr || Component->GetName().empty() ||
        Component->IsLoading())
        return;
    // A component of the window keeps the name it was given: the window's names are its own.
    if (Component->Owner() != nullptr && LayoutRoot(Component->Owner()) == LayoutRoot(Place))
        return;
    const String Name =
        ZelGetFreeName(Place, Component->Owner(), Component, Component->GetName());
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
