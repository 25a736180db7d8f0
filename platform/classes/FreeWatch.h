#pragma once
// Watches components across calls that may free them, such as event handlers: afterwards the
// caller asks which are still there and touches none that went. A watch may hold any number
// of components and tell a callback of each one that goes. Every component tells the watches
// as it starts to go, before anyone hears of it by free notification; nothing is asked of the
// components watched, so a watch may come and go at any time.
#include "platform/classes/Components.h"

#include <functional>
#include <unordered_set>
#include <utility>

class TFreeWatch {
public:
    explicit TFreeWatch(std::function<void(TComponent*)> AOnGone = nullptr);
    // Watches AWatched when Armed; an unarmed watch never reports it freed.
    explicit TFreeWatch(TComponent* AWatched, bool Armed = true);
    ~TFreeWatch();
    TFreeWatch(const TFreeWatch&) = delete;
    TFreeWatch& operator=(const TFreeWatch&) = delete;

    // Watches C (null is ignored); C is taken as there.
    void Watch(TComponent* C);
    // Stops watching C (still there).
    void Unwatch(TComponent* C);
    // Whether C is watched and still there.
    bool Alive(TComponent* C) const { return FAlive.count(C) != 0; }
    // Whether C was watched and went meanwhile.
    bool Freed(TComponent* C) const { return FGone.count(C) != 0; }
    // Whether any component watched went meanwhile.
    bool Freed() const { return !FGone.empty(); }

    // C starts to go: every watch that holds it learns so (and tells its callback). Called
    // by TComponent as the freeing starts, and by a class destructor that runs handlers before
    // that point (a plain delete destroys the class parts first).
    static void Going(TComponent* C);

private:
    void Gone(TComponent* C);
    std::unordered_set<TComponent*> FAlive;
    std::unordered_set<TComponent*> FGone;
    std::function<void(TComponent*)> FOnGone;
};

// Runs Handler (an event of Self, which it may free) with Args when it is set. True when Self
// is still there afterwards, also when no handler was set; false when the handler freed it,
// and then the caller touches Self no more. The handler runs from a copy, so that freeing its
// owner does not free it while it runs.
template <class THandler, class... TArgs>
[[nodiscard]] bool RunHandlerWatched(TComponent* Self, const THandler& Handler, TArgs&&... Args) {
    if (!Handler) return true;
    const THandler Running = Handler;
    TFreeWatch Watch(Self);
    Running(std::forward<TArgs>(Args)...);
    return !Watch.Freed();
}
