// Links that wait for a window that is not open.
#include "platform/classes/WaitingLinks.h"
#include "platform/classes/WindowNames.h"
#include "platform/classes/Classes.h"
#include "platform/classes/private/AliveWatch.h"
#include "platform/classes/private/Fmt.h"

#include <map>
#include <vector>

using namespace ZelClassesPrivate;

// ---- Waiting links
// -----------------------------------------------------------------------------------
namespace {
struct TWaitingLink {
    TComponent* Instance;
    String Key;
    String Name;
    TLinkApply Apply;
};
// By window name in capitals.
std::map<String, std::vector<TWaitingLink>> Waiting;
// The instance whose link is being set: setting it is no caller's change.
thread_local TComponent* Applying = nullptr;

bool AnyWaitingFor(TComponent* Instance) {
    for (const auto& [Window, Links] : Waiting)
        for (const TWaitingLink& L : Links)
            if (L.Instance == Instance) return true;
    return false;
}

// The links of a component that goes go with it.
void Gone(TComponent* Instance) {
    for (auto It = Waiting.begin(); It != Waiting.end();) {
        std::erase_if(It->second,
                      [Instance](const TWaitingLink& L) { return L.Instance == Instance; });
        It = It->second.empty() ? Waiting.erase(It) : std::next(It);
    }
}
// Hears of the freeing of the components whose links wait.
TAliveWatch* Watcher = nullptr;

void StopWatching(TComponent* Instance) {
    if (Watcher == nullptr) return;
    if (!AnyWaitingFor(Instance)) Watcher->Unwatch(Instance);
    if (Waiting.empty()) {
        delete Watcher;
        Watcher = nullptr;
    }
}
} // namespace

void AddWaitingLink(TComponent* Instance, const String& Key, const String& WindowName,
                    const String& Name, TLinkApply Apply) {
    if (Instance == nullptr || WindowName.empty()) return;
    if (Watcher == nullptr) Watcher = new TAliveWatch(Gone);
    Watcher->Watch(Instance);
    Waiting[UpperCase(WindowName)].push_back(TWaitingLink{Instance, Key, Name, std::move(Apply)});
}

void ForgetWaitingLinks(TComponent* Instance, const String& Key) {
    if (Waiting.empty() || Instance == nullptr || Instance == Applying) return;
    for (auto It = Waiting.begin(); It != Waiting.end();) {
        std::erase_if(It->second, [&](const TWaitingLink& L) {
            return L.Instance == Instance && SameName(L.Key, Key);
        });
        It = It->second.empty() ? Waiting.erase(It) : std::next(It);
    }
    StopWatching(Instance);
}

void ResolveWaitingLinks() {
    // One look among the open windows for each window waited for; then each link of it.
    std::vector<String> Names;
    for (const auto& [Window, Links] : Waiting)
        Names.push_back(Window);
    for (const String& WindowName : Names) {
        TComponent* Window = FindOpenWindow(WindowName);
        if (Window == nullptr) continue;
        for (size_t I = 0;;) {
            auto It = Waiting.find(WindowName);
            if (It == Waiting.end() || I >= It->second.size()) break;
            TComponent* Found = FindInWindowQualified(Window, It->second[I].Name);
            if (Found == nullptr) {
                ++I;
                continue;
            }
            TWaitingLink L = std::move(It->second[I]);
            It->second.erase(It->second.begin() + static_cast<std::ptrdiff_t>(I));
            if (It->second.empty()) Waiting.erase(It);
            StopWatching(L.Instance);
            TComponent* const Saved = Applying;
            Applying = L.Instance;
            try {
                L.Apply(Found, lfLater);
            } catch (const Exception&) {
                // A value the link refuses leaves it unset, as one nobody can find does.
            }
            Applying = Saved;
            // Setting a value may have let other links go (a component freed on the way).
            I = 0;
        }
    }
}

size_t WaitingLinkCount() {
    size_t N = 0;
    for (const auto& [Window, Links] : Waiting)
        N += Links.size();
    return N;
}
