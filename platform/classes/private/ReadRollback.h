#pragma once
// Undoing a refused read into a live root: the components the read made go again, and the root
// gets back its name and the settings it had.
#include "platform/classes/Components.h"

#include <memory>
#include <vector>

namespace ZelClassesPrivate {

struct TSettings;
class TAliveWatch;

class TReadRollback {
public:
    TReadRollback();
    ~TReadRollback();
    TReadRollback(const TReadRollback&) = delete;
    TReadRollback& operator=(const TReadRollback&) = delete;

    // Records Root's name and settings before a read into it: the plain values of its published
    // properties and of its parts (sub-objects, lists of strings, collection items) and the
    // components its published references name.
    void Save(TComponent* Root);
    // After the read failed: frees the components of Created (in the order the read made them)
    // that are still there, newest first and each once, and takes them out of Loaded; clears
    // the reading state of the components left in Loaded; gives the root back its name and the
    // recorded settings. Never throws: the read's own error is the one to report.
    void Undo(const std::vector<TComponent*>& Created, std::vector<TComponent*>& Loaded) noexcept;

private:
    TComponent* FRoot = nullptr;
    String FName;
    std::unique_ptr<TSettings> FSettings;
    // Hears of the freeing of the components the recorded references name.
    std::unique_ptr<TAliveWatch> FWatch;
};

} // namespace ZelClassesPrivate
