// Names of components of other windows: the window a component belongs to, the name a layout
// gives it, and the one resolver that finds that name again.
#include "platform/classes/WindowNames.h"
#include "platform/classes/Classes.h"
#include "platform/classes/private/Fmt.h"

#include <algorithm>
#include <map>
#include <set>

using namespace ZelClassesPrivate;

namespace {
TLayoutWindows& Windows() {
    static TLayoutWindows W;
    return W;
}

bool IsWindow(TComponent* C) {
    return Windows().IsWindow && Windows().IsWindow(C);
}

// Calls Visit for Window and every component of its layout, each once, until Visit says stop.
template <class F> void ForEachInWindow(TComponent* Window, const F& Visit) {
    std::set<TComponent*> Seen{Window};
    std::vector<TComponent*> Stack{Window};
    while (!Stack.empty()) {
        TComponent* C = Stack.back();
        Stack.pop_back();
        if (!Visit(C)) return;
        for (Integer I = C->ComponentCount() - 1; I >= 0; --I)
            if (Seen.insert(C->Components(I)).second) Stack.push_back(C->Components(I));
        C->GetChildren(
            [&](TComponent* Child) {
                if (Child != nullptr && Seen.insert(Child).second) Stack.push_back(Child);
            },
            Window);
    }
}

} // namespace

TNameParts::TNameParts(const String& Name) {
    const size_t Dot = Name.find('.');
    Head = Name.substr(0, Dot);
    Tail = Dot == String::npos ? String() : Name.substr(Dot + 1);
    const size_t LastDot = Name.rfind('.');
    Last = LastDot == String::npos ? Name : Name.substr(LastDot + 1);
}

void SetLayoutWindows(TLayoutWindows W) {
    Windows() = std::move(W);
}

TComponent* LayoutWindowOf(TComponent* C) {
    for (Integer Depth = 0; C != nullptr && Depth < TReader::MaxNesting; ++Depth) {
        if (IsWindow(C)) return C;
        TComponent* Next = C->GetParentComponent();
        if (Next == nullptr) Next = C->Owner();
        if (Next == nullptr) return C;
        C = Next;
    }
    return C;
}

TComponent* FindInWindow(TComponent* Window, const String& Name) {
    if (Window == nullptr || Name.empty()) return nullptr;
    TComponent* Found = nullptr;
    bool Twice = false;
    ForEachInWindow(Window, [&](TComponent* C) {
        if (!SameName(C->GetName(), Name)) return true;
        if (Found != nullptr) {
            Twice = true;
            return false;
        }
        Found = C;
        return true;
    });
    return Twice ? nullptr : Found;
}

TComponent* FindOpenWindow(const String& Name) {
    if (Name.empty() || !Windows().WindowsNamed) return nullptr;
    const std::vector<TComponent*> Found = Windows().WindowsNamed(Name);
    return Found.size() == 1 ? Found[0] : nullptr;
}

TComponent* FindInWindowQualified(TComponent* Window, const String& Name) {
    const TNameParts N(Name);
    if (Window == nullptr || N.Tail.empty()) return nullptr;
    if (TComponent* C = FindComponentPath(Window, N.Tail)) return C;
    return FindInWindow(Window, N.Last);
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
bool OwnedBelow(TComponent* C, TComponent* Root) {
    for (Integer Depth = 0; C != nullptr && Depth < TReader::MaxNesting; C = C->Owner(), ++Depth)
        if (C == Root) return true;
    return false;
}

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
} // namespace

String LayoutReferenceName(TComponent* Value, TComponent* Root) {
    if (Value == nullptr || Value->GetName().empty()) return String();
    if (Root == nullptr || Value == Root || OwnedBelow(Value, Root) ||
        IsWithinLayoutOf(Value, Root))
        return Value->GetName();
    TComponent* Window = LayoutWindowOf(Value);
    if (Window == nullptr || Window->GetName().empty()) return String();
    if (Window == Value) {
        // A window is named by its own name; anything else needs a window to be found in.
        return IsWindow(Value) || !Windows().IsWindow ? Value->GetName() : String();
    }
    if (Windows().IsWindow && !IsWindow(Window)) return String();
    const String& WindowName = Window->GetName();
    const String Name = WindowName + "." + Value->GetName();
    // The reader takes the name as this layout's own when its head names the root or the
    // root's window, or a component of the layout that holds a component of that name; among
    // the open windows it takes only a window that is alone with its name.
    TComponent* RootWindow = LayoutWindowOf(Root);
    if (Window != RootWindow) {
        if (SameName(WindowName, Root->GetName()) || SameName(WindowName, RootWindow->GetName()))
            NotUnique(Root, Name);
        TComponent* Holder = FindInWindow(Root, WindowName);
        if (Holder != nullptr && HoldsNamed(Holder, Value->GetName())) NotUnique(Root, Name);
        if (Windows().WindowsNamed) {
            const std::vector<TComponent*> Open = Windows().WindowsNamed(WindowName);
            if (!Open.empty() && (Open.size() > 1 || Open[0] != Window)) NotUnique(Root, Name);
        }
    }
    if (FindInWindow(Window, Value->GetName()) != Value) NotUnique(Root, Name);
    return Name;
}
