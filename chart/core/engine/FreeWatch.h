#pragma once
// Watches a component across a call that may free it, such as an event handler run by the
// component itself: after the call, Freed tells whether the component is gone, so that the
// caller touches it no more.
#include "platform/classes/Classes.h"

class TFreeWatch : public TComponent {
public:
    explicit TFreeWatch(TComponent* AWatched) : TComponent(nullptr), FWatched(AWatched) {
        if (FWatched != nullptr) FWatched->FreeNotification(this);
    }
    ~TFreeWatch() override {
        if (FWatched != nullptr) FWatched->RemoveFreeNotification(this);
    }
    TFreeWatch(const TFreeWatch&) = delete;
    TFreeWatch& operator=(const TFreeWatch&) = delete;
    bool Freed() const { return FWatched == nullptr; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove && AComponent == FWatched) FWatched = nullptr;
    }

private:
    TComponent* FWatched;
};
