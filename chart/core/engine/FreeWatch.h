#pragma once
// Watches of components that a handler may free (see TFreeWatch and RunHandlerWatched).
#include "platform/classes/FreeWatch.h"
