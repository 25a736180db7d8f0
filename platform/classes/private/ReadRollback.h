#pragma once
// Undoing a refused read into a live root: the components the read made go again, and the root
// gets back its name and the settings it had.
#include "platform/classes/Components.h"

#include <map>
#include <memory>
#include <vector>

class TFreeWatch;

namespace ZelClassesPrivate {

struct TSettings;
class TKeptItems;

// While Root is set (not null), a reader that reads a value outside a whole read (a recorded
// value given back) sets each link the value names at once, found from Root as a read of
// Root's layout finds it; one not found is left out.
void SetLinksGivenBackFrom(TComponent* Root);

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
    // as its writer writes them; of the components written inside it, their own plain values
    // and defined values but blocks of bytes (a series' points): the rest of one is recorded
    // when the read names it. Until Commit or
    // Undo, the items of a collection that is cleared are kept aside instead of
    // freed (series, tools and other objects that name them keep them).
    void Save(TComponent* Root);
    // Records the settings of C, a component of the live root that the read sets values of (a
    // component the layout names as inherited), and the own values of the components written
    // inside it as Save records them (setting C's values may change them), each once, to give
    // them back as the root's.
    void Keep(TComponent* C);
    // The read is about to set Name ("Value", "Part.Value", or a defined value) of Instance,
    // a component it reads into: records that value, and each part on the way, as they are
    // now unless recorded. A value never stored, a part whose stored rule says no (made on
    // demand, which goes again) and a defined value its writer leaves out (recorded as its
    // writer writes the empty one, so that setting it back clears what the read gave) are
    // recorded only this way.
    void Touch(TPersistent* Instance, const String& Name);
    // The value the read is setting (the last Touch named) names components, which the read
    // sets once it has read the whole layout: given back, it is set again even where it
    // writes as it did.
    void Linking() noexcept;
    // The rollback of the read into a live root that is running, or null.
    static TReadRollback* Running();
    // After the read succeeded: frees the items kept aside.
    void Commit() noexcept;
    // After the read failed: frees the components of Created (in the order the read made them)
    // that Alive still knows, newest first and each once, and takes them out of Loaded; clears
    // the reading state of the components left in Loaded; gives each cleared collection its
    // former items back; gives the root back its name and the recorded settings. Never throws:
    // the read's own error is the one to report.
    void Undo(const std::vector<TComponent*>& Created, const TFreeWatch& Alive,
              std::vector<TComponent*>& Loaded) noexcept;

private:
    TComponent* FRoot = nullptr;
    // The window whose layout writes the root: defined values name components as it does.
    TComponent* FLookupRoot = nullptr;
    String FName;
    std::unique_ptr<TSettings> FSettings;
    // Hears of the freeing of the components the recorded references name.
    std::unique_ptr<TFreeWatch> FWatch;
    std::unique_ptr<TKeptItems> FKept;
    // The components Keep recorded, with their settings, and a watch of those still there.
    std::vector<std::pair<TComponent*, std::unique_ptr<TSettings>>> FKeptComponents;
    std::map<TComponent*, TSettings*> FKeptIndex;
    std::unique_ptr<TFreeWatch> FKeptAlive;
    // Each object recorded, with its record (a part reached by two paths is recorded once).
    std::map<TObject*, TSettings*> FRecorded;
    TReadRollback* FPrevious = nullptr;
    // The mark "the read gave it links" of the defined value the last Touch recorded, until
    // the next Touch.
    bool* FLastLinked = nullptr;
    bool FRunning = false;
    void StopRunning() noexcept;
    // Records C's settings unless they are recorded: all of them when Whole (a component the
    // read names), else its own plain values; true when it recorded something.
    bool KeepOne(TComponent* C, bool Whole);
};

} // namespace ZelClassesPrivate
