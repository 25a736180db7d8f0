// Links that wait for a window that is not open: an index by window name of the components
// that wait, each asked to fill its links when a window of that name is read.
//
// The index is one for the process, like the windows it waits for: a window read anywhere
// fills the links that any earlier read left waiting. Components, windows and layouts are used
// from one thread (the one that runs the windows), so nothing here is per thread.
#include "platform/classes/WaitingLinks.h"
#include "platform/classes/WindowNames.h"
#include "platform/classes/Classes.h"
#include "platform/classes/FreeWatch.h"
#include "platform/classes/private/Fmt.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

using namespace ZelClassesPrivate;

namespace {
// A link of a published property, set late only while the property is unset.
struct TPropertyLink {
    String Window; // in capitals
    String Key, Name;
    TLinkApply Apply;
};

struct TWaiter {
    TWaitingLinksHolder* Holder = nullptr;
    std::set<String> HolderWindows; // in capitals
    std::vector<TPropertyLink> Links;
    std::set<String> Listed; // the windows under which ByWindow lists it
};

std::map<TComponent*, TWaiter> Waiters;
// The components waiting for each window name (in capitals), in the order they began to wait.
std::map<String, std::vector<TComponent*>> ByWindow;
// Hears of the freeing of the components that wait.
TFreeWatch* Watcher = nullptr;
bool InGone = false;

void Unlist(TComponent* C, const String& Window) {
    auto It = ByWindow.find(Window);
    if (It == ByWindow.end()) return;
    std::erase(It->second, C);
    if (It->second.empty()) ByWindow.erase(It);
}

// Lists C under the windows it waits for now, and under no other; a component that waits for
// none leaves the index.
void Sync(TComponent* C) {
    auto It = Waiters.find(C);
    if (It == Waiters.end()) return;
    TWaiter& W = It->second;
    std::set<String> Need = W.HolderWindows;
    for (const TPropertyLink& L : W.Links)
        Need.insert(L.Window);
    for (const String& Window : W.Listed)
        if (Need.count(Window) == 0) Unlist(C, Window);
    for (const String& Window : Need)
        if (W.Listed.count(Window) == 0) ByWindow[Window].push_back(C);
    W.Listed = std::move(Need);
    if (!W.Listed.empty()) return;
    Waiters.erase(It);
    if (InGone || Watcher == nullptr) return;
    Watcher->Unwatch(C);
    if (Waiters.empty()) {
        delete Watcher;
        Watcher = nullptr;
    }
}

void Gone(TComponent* C) {
    auto It = Waiters.find(C);
    if (It == Waiters.end()) return;
    for (const String& Window : It->second.Listed)
        Unlist(C, Window);
    Waiters.erase(It);
}

TWaiter& WaiterOf(TComponent* C) {
    if (Watcher == nullptr)
        Watcher = new TFreeWatch([](TComponent* Gone_) {
            InGone = true;
            Gone(Gone_);
            InGone = false;
        });
    auto [It, New] = Waiters.try_emplace(C);
    if (New) Watcher->Watch(C);
    return It->second;
}
} // namespace

void WaitForWindow(TComponent* Instance, TWaitingLinksHolder* Holder, const String& WindowName) {
    if (Instance == nullptr || Holder == nullptr || WindowName.empty()) return;
    TWaiter& W = WaiterOf(Instance);
    W.Holder = Holder;
    W.HolderWindows.insert(UpperCase(WindowName));
    Sync(Instance);
}

void StopWaiting(TComponent* Instance) {
    auto It = Waiters.find(Instance);
    if (It == Waiters.end()) return;
    It->second.HolderWindows.clear();
    It->second.Holder = nullptr;
    Sync(Instance);
}

void AddWaitingLink(TComponent* Instance, const String& Key, const String& WindowName,
                    const String& Name, TLinkApply Apply) {
    if (Instance == nullptr || WindowName.empty()) return;
    TWaiter& W = WaiterOf(Instance);
    // One link waits per property: a later read of it replaces the one before.
    std::erase_if(W.Links, [&](const TPropertyLink& L) { return SameName(L.Key, Key); });
    W.Links.push_back(TPropertyLink{UpperCase(WindowName), Key, Name, std::move(Apply)});
    Sync(Instance);
}

void ForgetWaitingLinks(TComponent* Instance, const String& Key) {
    auto It = Waiters.find(Instance);
    if (It == Waiters.end()) return;
    std::erase_if(It->second.Links, [&](const TPropertyLink& L) { return SameName(L.Key, Key); });
    Sync(Instance);
}

String WaitingLinkName(TComponent* Instance, const String& Key) {
    auto* Holder = dynamic_cast<TWaitingLinksHolder*>(Instance);
    return Holder != nullptr ? Holder->WaitingLinkName(Key) : String();
}

void ResolveWaitingLinks(TComponent* Window) {
    if (Window == nullptr || Window->GetName().empty() || ByWindow.empty()) return;
    const String Key = UpperCase(Window->GetName());
    auto Listed = ByWindow.find(Key);
    if (Listed == ByWindow.end()) return;
    // Only a window alone with its name: with two open, neither is the one a link names.
    if (FindOpenWindow(Window->GetName()) != Window) return;
    const std::vector<TComponent*> Components = std::move(Listed->second);
    ByWindow.erase(Listed);
    for (TComponent* C : Components) {
        auto It = Waiters.find(C);
        if (It == Waiters.end()) continue; // freed by the links set before it
        It->second.Listed.erase(Key);
        // The property links first: each one still unset is set by what the window holds.
        std::vector<TPropertyLink> Ready;
        for (auto L = It->second.Links.begin(); L != It->second.Links.end();) {
            if (L->Window == Key && FindInWindowQualified(Window, L->Name) != nullptr) {
                Ready.push_back(std::move(*L));
                L = It->second.Links.erase(L);
            } else {
                ++L;
            }
        }
        for (TPropertyLink& L : Ready) {
            if (Waiters.count(C) == 0) break;
            TComponent* Found = FindInWindowQualified(Window, L.Name);
            if (Found == nullptr) continue;
            try {
                L.Apply(Found, lfLater);
            } catch (const Exception&) {
                // A value the link refuses leaves it unset, as one nobody can find does.
            }
        }
        It = Waiters.find(C);
        if (It == Waiters.end()) continue;
        if (It->second.HolderWindows.erase(Key) != 0 && It->second.Holder != nullptr) {
            TWaitingLinksHolder* Holder = It->second.Holder;
            // The read that opened the window has succeeded: what a holder's handlers raise
            // while it fills stays with that holder, which is asked again by the next window of
            // the name and then says whether it still waits.
            bool Still = true;
            try {
                Still = Holder->FillWaitingLinks(Window);
            } catch (const Exception&) {
            }
            It = Waiters.find(C);
            if (It == Waiters.end()) continue;
            if (Still) It->second.HolderWindows.insert(Key);
        }
        Sync(C);
    }
}

TComponent* LayoutWaitingFor(TComponent* Window, const String& WindowName) {
    if (Window == nullptr || WindowName.empty()) return nullptr;
    auto Listed = ByWindow.find(UpperCase(WindowName));
    if (Listed == ByWindow.end()) return nullptr;
    for (TComponent* C : Listed->second)
        if (LayoutWindowOf(C) == Window) return C;
    return nullptr;
}

size_t WaitingLinkCount() {
    size_t N = 0;
    for (const auto& [C, W] : Waiters)
        N += W.Links.size() + (W.HolderWindows.empty() ? 0 : 1);
    return N;
}
