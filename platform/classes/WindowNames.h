#pragma once
// How a layout names a component of another window, and the one place that finds such a name
// again. A component outside the layout being written is named by its window and its own name
// ("Form1.Series1"): names are unique within a window, so the two identify it wherever in the
// window it lives (owned by the window, by a chart, or by nothing and held by a chart).
#include "platform/classes/Components.h"

#include <functional>
#include <map>
#include <unordered_map>
#include <unordered_set>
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
    // Whether C is written inside its parent component only by the layout of its owner (a
    // control: a window writes the controls it owns, whatever they are placed on). Without
    // it, every component is written inside its parent component.
    std::function<bool(TComponent* C)> WrittenByOwner;
    // Calls Proc for each component placed on C, whoever owns it (a control's child controls):
    // a dotted path goes through them, those that no layout of C's writes too.
    std::function<void(TComponent* C, const TGetChildProc& Proc)> PlacedOn;
};
void SetLayoutWindows(TLayoutWindows Windows);

// The one answer to "which layout writes C": each component is written inside the component
// that LayoutHolderOf gives (a chart's series inside the chart, whoever owns it; a control inside
// its parent by its owner's layout, when that layout writes the parent; a component without a
// parent by its owner), up to the first window, or to one that nothing writes. LayoutWindowOf,
// IsWithinLayoutOf and every name index follow these steps and nothing else.
//
// The component whose layout writes C inside it; null when C is a window or no layout but its
// own writes it (a control of no owner, or one whose owner's layout does not write its parent).
TComponent* LayoutHolderOf(TComponent* C);
// The window whose layout writes C: the end of its holders. A component that no window's
// layout writes (a control of no owner placed on a window) is its own layout's root, as are
// the components written inside it.
TComponent* LayoutWindowOf(TComponent* C);
// Whether C, inside its parent component, is written only by its owner's layout (a control).
bool WrittenByOwner(TComponent* C);
// What the layout of Root holds, by name: exactly the components whose holders lead to Root
// (IsWithinLayoutOf; for a window, those whose LayoutWindowOf is the window), Root included.
// It is made on first use and kept true by what changes its members (ComponentPlaceChanged,
// ComponentRenamed, ComponentFreed): each change updates the indexes that hold the component,
// or drops them to be made again on their next use; a change of a component that no index holds
// costs no index anything. The writer, the reader and the chart layer's name checks all use it.
class TWindowNames {
public:
    TComponent* Root() const { return FRoot; }
    // The component named Name (any letter case), or null when none or more than one has it.
    TComponent* Find(const String& Name) const;
    // The components whose name in capitals is UpperName.
    const std::vector<TComponent*>& Named(const String& UpperName) const;
    bool Has(const String& UpperName) const { return FByName.count(UpperName) != 0; }
    // Whether a component other than Except has the name.
    bool HasOther(const String& UpperName, TComponent* Except) const;
    // Whether C is in the layout.
    bool Holds(TComponent* C) const { return FMembers.count(C) != 0; }
    // For each base name in capitals, a number below which every numbered name is taken (fresh
    // names start there); a numbered name set free lowers it.
    Integer& FirstFree(const String& UpperBase) { return FFirstFree.try_emplace(UpperBase, 1).first->second; }

    explicit TWindowNames(TComponent* ARoot) : FRoot(ARoot) {}
    ~TWindowNames() { Clear(); }
    TWindowNames(const TWindowNames&) = delete;
    TWindowNames& operator=(const TWindowNames&) = delete;

private:
    friend struct TWindowNamesAccess;
    void Build();
    void Clear();
    void Add(TComponent* C);
    void Remove(TComponent* C);
    void Renamed(TComponent* C, const String& OldName);
    void DropName(TComponent* C, const String& Name);
    TComponent* FRoot;
    bool FBuilt = false;
    std::unordered_set<TComponent*> FMembers;
    std::unordered_map<String, std::vector<TComponent*>> FByName;
    std::map<String, Integer> FFirstFree;
};
// The names of Root's layout, true; the index lives until Root is freed.
TWindowNames& WindowNamesOf(TComponent* Root);

// The component named Name in Window's layout: Window itself, a component it owns at any depth,
// or one written inside one of those. Null when none, or when two have that name.
TComponent* FindInWindow(TComponent* Window, const String& Name);
// A name qualified by Window's name below Window: "Form1.Series1" anywhere in the window;
// "Form1.Chart1.Series1", as earlier versions wrote it, where each part holds the next
// (FindHeldPath), else, where that path holds nowhere, the window's one component of the last
// part's name. Null when none, or more than one, has that name. Components for which Apart
// says so are left out of the names counted. The reader, fixups and waiting links all find
// such a name here.
TComponent* FindInWindowQualified(TComponent* Window, const String& Name,
                                  const std::function<bool(TComponent*)>& Apart = nullptr);
// The component that the dotted Path ("Chart1.Series1") names below Holder, a component of
// Window's layout: each part owned by the one before, written inside it, or placed on it as a
// layout of its own (a chart of no owner on the window, and then what that chart holds). Null
// when it holds nowhere, or when two components answer a part.
TComponent* FindHeldPath(TComponent* Window, TComponent* Holder, const String& Path);
// The one open window named Name, or null (none, or more than one).
TComponent* FindOpenWindow(const String& Name);

// The name by which a layout of Root refers to Value: its own name when the layout holds it,
// "Window.Name" when another window (or, for a chart written alone, its window) holds it;
// empty when it cannot be named (no name, or a window without one). EWriteError
// "Cannot write <root>: ..." when that name would be read back as another component.
String LayoutReferenceName(TComponent* Value, TComponent* Root);
// The name by which a layout of Root writes a link that still waits for its window, as it was
// read: refused as LayoutReferenceName refuses a live link (EWriteError) where the reader would
// take it as a component of the layout itself.
String LayoutWaitingName(const String& Name, TComponent* Root);

// Links of the published properties named PropName read by a bare name that nothing holds are
// left out instead of refusing the layout: such a name can only be a window, which the
// property refuses when it is open.
void LeaveOutUnresolvedLinks(const String& PropName);
bool LeavesOutUnresolvedLinks(const TPropInfo* Prop);
