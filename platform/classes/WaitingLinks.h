#pragma once
// Links that a layout names in a window that is not open: kept until a window of that name is
// read or found open, then set.
#include "platform/classes/Components.h"

#include <functional>

// ---- Links waiting for a window that is not open
// --------------------------------------------------- How a link that a layout names is set: found
// inside the layout (or its window), in another open window, or later, when the window it waits for
// is read or found open.
enum TLinkFound { lfOwn, lfOtherWindow, lfLater };
using TLinkApply = std::function<void(TComponent* Found, TLinkFound How)>;

// Keeps Apply until a window named WindowName holds Name; Key names what it sets on Instance
// (a property name). It goes when Instance is freed or ForgetWaitingLinks names it.
void AddWaitingLink(TComponent* Instance, const String& Key, const String& WindowName,
                    const String& Name, TLinkApply Apply);
// The caller has set Key of Instance: the links waiting to set it go.
void ForgetWaitingLinks(TComponent* Instance, const String& Key);
// Sets the waiting links whose window is open now and holds what they name.
void ResolveWaitingLinks();
// The number of links waiting (for tests and benchmarks).
size_t WaitingLinkCount();
