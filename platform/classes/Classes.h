#pragma once
// The class library's component model: objects and class references, published-property
// reflection, events, persistent objects and components, collections, lists, streams and
// component streaming.
//
// One rule for its state: windows are process-wide, and components are used from the thread
// that runs the windows. What the model keeps beside the components (the name indexes, the
// links that wait for a window, the reader's and writer's state, the rollback of a refused read)
// is process-wide too, never per thread.
#include "platform/classes/Objects.h"
#include "platform/classes/Event.h"
#include "platform/classes/TypInfo.h"
#include "platform/classes/Components.h"
#include "platform/classes/Lists.h"
#include "platform/classes/Streams.h"
#include "platform/classes/Filer.h"

// Registers this unit's start-up (nothing beyond the tables built on first use) and its
// shut-down (the class registry and named-constant maps emptied).
void RegisterClassesUnit();
