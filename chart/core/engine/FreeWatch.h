#pragma once
// Watches a component across a call that may free it, such as an event handler run by the
// component itself: after the call, Freed tells whether the component is gone, so that the
// caller touches it no more.
#include "platform/classes/Classes.h"

#include <optional>
#include <utility>

class TFreeWatch {
public:
    // Watches AWatched when Armed; an unarmed watch asks the component for nothing (no free
    // notification is set up) and never reports it freed.
    explicit TFreeWatch(TComponent* AWatched, bool Armed = true) {
        if (Armed && AWatched != nullptr) FWatcher.emplace(AWatched);
    }
    TFreeWatch(const TFreeWatch&) = delete;
    TFreeWatch& operator=(const TFreeWatch&) = delete;
    bool Freed() const { return FWatcher && FWatcher->Watched == nullptr; }

private:
    class TWatcher : public TComponent {
    public:
        explicit TWatcher(TComponent* AWatched) : TComponent(nullptr), Watched(AWatched) {
            Watched->FreeNotification(this);
        }
        ~TWatcher() override {
            if (Watched != nullptr) Watched->RemoveFreeNotification(this);
        }
        TComponent* Watched;

    protected:
        void Notification(TComponent* AComponent, TOperation Operation) override {
            TComponent::Notification(AComponent, Operation);
            if (Operation == opRemove && AComponent == Watched) Watched = nullptr;
        }
    };
    std::optional<TWatcher> FWatcher;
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
