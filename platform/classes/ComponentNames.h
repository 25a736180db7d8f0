#pragma once
// What the name indexes of the layouts (WindowNames.h) are told, after each change that can
// change what a layout holds. Each call finds the indexes that hold the component, or hold it
// now, through the component itself: one that no index holds (an object made to compare values
// with, a component of a window nobody asked about) touches no index.
#include "platform/rtl/System.h"

class TComponent;

// C has another place than before: another owner, parent component, chart or series (joined,
// left, or the one it was on freed), or the components written inside it changed. An index
// that held C or holds it now takes it out or in; one where more than C may have moved with it
// is dropped, to be made again on its next use.
void ComponentPlaceChanged(TComponent* C);
// C, renamed from OldName: the indexes that hold it take its new name.
void ComponentRenamed(TComponent* C, const String& OldName);
// C is being freed (its own overrides still answer when Whole): no index keeps it, and one
// rooted at C goes.
void ComponentFreed(TComponent* C, bool Whole);
