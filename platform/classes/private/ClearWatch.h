#pragma once
// A watch on the collections that are cleared or freed while a read runs: the read rollback
// keeps the items that a read into a live root replaces until the read is over.
#include "platform/classes/Components.h"

namespace ZelClassesPrivate {

class TClearWatch {
public:
    virtual ~TClearWatch() = default;
    // Collection is about to be cleared: true when the watch took its items instead
    // , and Clear is then done.
    virtual bool Clearing(TCollection* Collection) = 0;
    // Collection is being freed: the watch lets go of it.
    virtual void Freeing(TCollection* Collection) = 0;
};

// The watch, or null.
extern TClearWatch* ClearWatch;

} // namespace ZelClassesPrivate
