#pragma once
// A component that hears of the freeing of the components it watches: it knows which are
// still there and tells OnGone of each one that goes. Freed itself, it leaves quietly.
#include "platform/classes/Components.h"

#include <functional>
#include <set>

namespace ZelClassesPrivate {

class TAliveWatch : public TComponent {
public:
    explicit TAliveWatch(std::function<void(TComponent*)> AOnGone = nullptr);
    ~TAliveWatch() override;
    void Watch(TComponent* C);
    // Stops watching C (still there).
    void Unwatch(TComponent* C);
    bool Alive(TComponent* C) const { return FAlive.count(C) != 0; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    std::set<TComponent*> FAlive;
    std::function<void(TComponent*)> FOnGone;
};

} // namespace ZelClassesPrivate
