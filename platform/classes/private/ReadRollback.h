#pragma once
// Undoing a refused read into a live root: the components the read made go again, and the root
// gets back its name and the settings it had.
#include "platform/classes/Components.h"

#include <map>
#include <memory>
#include <vector>

namespace ZelClassesPrivate {

struct TSettings;
class TAliveWatch;
class TKeptItems;

class TReadRollback {
public:
    TReadRollback();
    // Frees the items it still keeps, as the read that replaced them would have.
    ~TReadRollback();
    TReadRollback(const TReadRollback&) = delete;
    TReadRollback& operator=(const TReadRollback&) = delete;

    // Records Root's name and settings before a read into it: the values of its published
    // properties and of its parts (sub-objects, lists of strings, collection items), those at
    // their defaults too, the components its published references name, and its defined values
    // as its writer writes them. Until Commit or
    // Undo, the items of a collection that is cleared meanwhile are kept aside instead of
    // freed (series, tools and other objects that name them keep them).
    void Save(TComponent* Root);
    // Records the settings of C, a component of the live root that the read sets values of (a
    // component the layout names as inherited), and of the components written inside it, each
    // once, to give them back as the root's.
    void Keep(TComponent* C);
    // The read is about to set Name ("Value", "Part.Value", or a defined value) of Instance,
    // a component it reads into: records that value, and each part on the way, as they are
    // now unless recorded. A value never stored, a part whose stored rule says no (made on
    // demand, which goes again) and a defined value its writer leaves out (recorded as its
    // writer writes the empty one, so that setting it back clears what the read gave) are
    // recorded only this way.
    void Touch(TPersistent* Instance, const String& Name);
    // The rollback of the read into a live root now running, or null.
    static TReadRollback* Running();
    // After the read succeeded: frees the items kept aside.
    void Commit() noexcept;
    // After the read failed: frees the components of Created (in the order the read made them)
    // that Alive still knows, newest first and each once, and takes them out of Loaded; clears
    // the reading state of the components left in Loaded; gives each cleared collection its
    // former items back; gives the root back its name and the recorded settings. Never throws:
    // the read's own error is the one to report.
    void Undo(const std::vector<TComponent*>& Created, const TAliveWatch& Alive,
              std::vector<TComponent*>& Loaded) noexcept;

private:
    TComponent* FRoot = nullptr;
    // The window whose layout writes the root: defined values name components as it does.
    TComponent* FLookupRoot = nullptr;
    String FName;
    std::unique_ptr<TSettings> FSettings;
    // Hears of the freeing of the components the recorded references name.
    std::unique_ptr<TAliveWatch> FWatch;
    std::unique_ptr<TKeptItems> FKept;
    // The components Keep recorded, with their settings, and a watch of those still there.
    std::vector<std::pair<TComponent*, std::unique_ptr<TSettings>>> FKeptComponents;
    std::map<TComponent*, TSettings*> FKeptIndex;
    std::unique_ptr<TAliveWatch> FKeptAlive;
    TReadRollback* FPrevious = nullptr;
    bool FRunning = false;
    void StopRunning() noexcept;
    // Records C's settings unless they are recorded: true when it did.
    bool KeepOne(TComponent* C);
};

} // namespace ZelClassesPrivate
