#pragma once
// How a layout names a component of another window, and the one place that finds such a name
// again. A component outside the layout being written is named by its window and its own name
// ("Form1.Series1"): names are unique within a window, so the two identify it wherever in the
// window it lives (owned by the window, by a chart, or by nothing and held by a chart).
#include "platform/classes/Components.h"

#include <functional>
#include <vector>

// The parts of a dotted name: the first, what follows the first dot, and the last.
struct TNameParts {
    String Head, Tail, Last;
    explicit TNameParts(const String& Name);
};

// What the windowing layer tells the layouts (nothing by default: then the top of a
// component's owners stands for its window, and no window is open).
struct TLayoutWindows {
    // Whether C is a window.
    std::function<bool(TComponent* C)> IsWindow;
    // The open windows named Name (any letter case), none of them being freed.
    std::function<std::vector<TComponent*>(const String& Name)> WindowsNamed;
};
void SetLayoutWindows(TLayoutWindows Windows);

// The window whose layout writes C: through what C is written inside (a chart's series,
// whoever owns it) and then its owners, up to the first window, else the top.
TComponent* LayoutWindowOf(TComponent* C);
// The component named Name in Window's layout: Window itself, a component it owns at any depth,
// or one written inside one of those. Null when none, or when two have that name.
TComponent* FindInWindow(TComponent* Window, const String& Name);
// A name qualified by Window's name ("Form1.Series1", "Form1.Chart1.Series1") below Window:
// the path first, as earlier versions wrote it, then the last part anywhere in the window.
TComponent* FindInWindowQualified(TComponent* Window, const String& Name);
// The one open window named Name, or null (none, or more than one).
TComponent* FindOpenWindow(const String& Name);
// A name qualified by its window ("Form1.Series1", or "Form1.Chart1.Series1" as earlier
// versions wrote a chart's series) found among the open windows: the window, then the path
// below it or the last part anywhere in it. A window name alone finds the window.
TComponent* FindGlobalComponent(const String& Name);

// The name by which a layout of Root refers to Value: its own name when the layout holds it,
// "Window.Name" when another window (or, for a chart written alone, its window) holds it;
// empty when it cannot be named (no name, or a window without one). EWriteError
// "Cannot write <root>: ..." when that name would be read back as another component.
String LayoutReferenceName(TComponent* Value, TComponent* Root);
