// The unit start-up and shut-down list.
#include "platform/classes/Units.h"

#include <cstring>
#include <exception>
#include <vector>

namespace {
// Started is set only after Initialize returns, so a unit whose start-up raised stays unstarted
// and a later InitializeUnits call runs it again.
struct TUnitEntry {
    String Name;
    TUnitProc Initialize;
    TUnitProc Finalize;
    bool Started;
};
// The list is created on the first call, so registration works whenever that first call comes.
std::vector<TUnitEntry>& Units() {
    static std::vector<TUnitEntry> List;
    return List;
}
} // namespace

// Duplicates are matched by name only; the first registration's routines are kept.
void RegisterUnit(const char* Name, TUnitProc Initialize, TUnitProc Finalize) {
    for (const TUnitEntry& U : Units())
        if (U.Name == Name) return;
    Units().push_back(TUnitEntry{Name, Initialize, Finalize, false});
}

void InitializeUnits() {
    // Indexes, not iterators: a start-up routine may register further units.
    for (size_t I = 0; I < Units().size(); ++I) {
        if (Units()[I].Started) continue;
        if (TUnitProc P = Units()[I].Initialize) P();
        Units()[I].Started = true;
    }
}

void FinalizeUnits() {
    std::exception_ptr First;
    // I-- > 0 visits size-1 down to 0 and does nothing on an empty list.
    for (size_t I = Units().size(); I-- > 0;) {
        if (!Units()[I].Started) continue;
        // Cleared before the call, so a unit whose shut-down raises still counts as stopped.
        Units()[I].Started = false;
        try {
            if (TUnitProc P = Units()[I].Finalize) P();
        } catch (...) {
            if (!First) First = std::current_exception();
        }
    }
    if (First) std::rethrow_exception(First);
}

void UnRegisterUnits() {
    // The list empties also when a shut-down routine raises.
    struct TClearList {
        // Runs whether FinalizeUnits returns or rethrows.
        ~TClearList() { Units().clear(); }
    } Clear;
    FinalizeUnits();
}

bool UnitInitialized(const char* Name) {
    for (const TUnitEntry& U : Units())
        if (U.Name == Name) return U.Started;
    return false;
}

TArray<String> RegisteredUnits() {
    TArray<String> R;
    for (const TUnitEntry& U : Units()) R.push_back(U.Name);
    return R;
}
