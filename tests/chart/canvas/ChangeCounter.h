#pragma once
// Helpers of the chart settings tests: a change-event counter and the "is it written to the
// stream" question for a published property.
#include "platform/classes/Classes.h"
#include <gtest/gtest.h>

struct Counter {
    int Changes = 0;
    void Changed(TObject*) { ++Changes; }
    TNotifyEvent Event() { return TNotifyEvent::Method<&Counter::Changed>(this); }
};

// True when the property Name of Obj would be written: stored and not at its default.
inline bool Stored(TObject* Obj, const char* Name) {
    PPropInfo P = GetPropInfo(Obj, Name);
    EXPECT_NE(P, nullptr) << Name;
    return P != nullptr && IsStoredProp(Obj, P) && !IsDefaultPropValue(Obj, P);
}
