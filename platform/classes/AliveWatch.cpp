// Watching components go.
#include "platform/classes/private/AliveWatch.h"

namespace ZelClassesPrivate {

// With no owner, the watch is freed only by whoever made it.
TAliveWatch::TAliveWatch(std::function<void(TComponent*)> AOnGone)
    : TComponent(nullptr), FOnGone(std::move(AOnGone)) {}

TAliveWatch::~TAliveWatch() {
    // Leave quietly: nobody hears of this component's going.
    for (TComponent* C : FAlive)
        C->RemoveFreeNotification(this);
    FAlive.clear();
}

void TAliveWatch::Watch(TComponent* C) {
    // Null and components already watched are ignored, so each component is registered once.
    if (C == nullptr || !FAlive.insert(C).second) return;
    C->FreeNotification(this);
}

void TAliveWatch::Unwatch(TComponent* C) {
    if (FAlive.erase(C) != 0) C->RemoveFreeNotification(this);
}

void TAliveWatch::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // Only a removal of a watched component reaches FOnGone. Erasing it first reports each
    // component at most once.
    if (Operation != opRemove || FAlive.erase(AComponent) == 0) return;
    if (FOnGone) FOnGone(AComponent);
}

} // namespace ZelClassesPrivate
