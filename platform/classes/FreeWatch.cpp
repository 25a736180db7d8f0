// Watching components go.
#include "platform/classes/FreeWatch.h"

#include <algorithm>
#include <vector>

namespace {
// The watches in use, process-wide like the components. Never destroyed: components may be
// freed after the statics are.
std::vector<TFreeWatch*>& Watches() {
    static auto* List = new std::vector<TFreeWatch*>;
    return *List;
}
} // namespace

TFreeWatch::TFreeWatch(std::function<void(TComponent*)> AOnGone) : FOnGone(std::move(AOnGone)) {
    Watches().push_back(this);
}

TFreeWatch::TFreeWatch(TComponent* AWatched, bool Armed) {
    Watches().push_back(this);
    if (Armed) Watch(AWatched);
}

TFreeWatch::~TFreeWatch() {
    // Mostly the last one made.
    auto& L = Watches();
    if (auto It = std::find(L.rbegin(), L.rend(), this); It != L.rend()) L.erase(std::next(It).base());
}

void TFreeWatch::Watch(TComponent* C) {
    if (C == nullptr) return;
    FAlive.insert(C);
    FGone.erase(C);
}

void TFreeWatch::Unwatch(TComponent* C) { FAlive.erase(C); }

void TFreeWatch::Gone(TComponent* C) {
    if (FAlive.erase(C) == 0) return;
    FGone.insert(C);
    if (FOnGone) FOnGone(C);
}

void TFreeWatch::Going(TComponent* C) {
    auto& L = Watches();
    if (L.empty()) return;
    if (L.size() == 1) {
        L.front()->Gone(C);
        return;
    }
    // A callback may make or end watches: each one is told while it is still in use.
    const std::vector<TFreeWatch*> Now = L;
    for (TFreeWatch* W : Now)
        if (std::find(L.begin(), L.end(), W) != L.end()) W->Gone(C);
}
