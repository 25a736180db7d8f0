#pragma once
// Links that a layout names in a window that is not open. A component that keeps such links as
// its own state (a series keeps the sources it waits for, at their places in its list) tells
// the index which windows it waits for; the index asks it to fill them when a window of that
// name is read. Links of other class properties are kept here, and set late only while the
// property is still unset.
#include "platform/classes/Components.h"

#include <functional>

// How a link that a layout names is set: found inside the layout (or its window), in another
// open window, later when the window it waits for is read, not at all (nothing holds the name),
// or not yet: the read has succeeded and the link waits for a window that is not open.
enum TLinkFound { lfOwn, lfOtherWindow, lfLater, lfNowhere, lfWaits };
using TLinkApply = std::function<void(TComponent* Found, TLinkFound How)>;

// A component that keeps links waiting for a window as its own state.
class TWaitingLinksHolder {
public:
    // Window, open now and alone with its name, is one the holder waits for: set the links
    // that it holds. Returns whether the holder still waits for a window of that name.
    virtual bool FillWaitingLinks(TComponent* Window) = 0;
    // A link of the published property Key read as Name waits for WindowName: whether the
    // holder keeps it (then it tells the index by WaitForWindow).
    virtual bool KeepWaitingLink(const String& Key, const String& Name,
                                 const String& WindowName) = 0;
    // The name the link of Key waits for, as read; empty when none waits. A layout written
    // meanwhile writes it so.
    virtual String WaitingLinkName(const String& Key) const = 0;

protected:
    ~TWaitingLinksHolder() = default;
};

// Holder, which is Instance, waits for a window named WindowName (any letter case).
void WaitForWindow(TComponent* Instance, TWaitingLinksHolder* Holder, const String& WindowName);
// Instance waits for no window any more.
void StopWaiting(TComponent* Instance);

// Keeps Apply until a window named WindowName is read holding Name; Key names the published
// property it sets on Instance. It goes when Instance is freed, when ForgetWaitingLinks names
// it, and when another link of the same key waits in its place.
void AddWaitingLink(TComponent* Instance, const String& Key, const String& WindowName,
                    const String& Name, TLinkApply Apply);
// The caller has set Key of Instance: the links waiting to set it go.
void ForgetWaitingLinks(TComponent* Instance, const String& Key);
// The name that the link of Key of Instance waits for, as read; empty when none waits.
String WaitingLinkName(TComponent* Instance, const String& Key);

// Window has just been read: the links waiting for a window of its name are set (when it is
// alone with its name among the open windows). Costs the links waiting for that name only.
void ResolveWaitingLinks(TComponent* Window);
// A component of Window's layout that waits for a window named WindowName, or null.
TComponent* LayoutWaitingFor(TComponent* Window, const String& WindowName);
// The number of components and property links waiting (for tests and benchmarks).
size_t WaitingLinkCount();
