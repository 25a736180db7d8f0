#include "tests/chart/canvas/filters/FilterTestSupport.h"

#include "chart/texts/Zelconst.h"

void FiltersUnit::SetUp() {
    Zelconst_Initialize();
    // Another test may have started the unit through the unit list; it is left running then.
    FStarted = FilterClasses != nullptr;
    ZelFilters_Initialize();
}

void FiltersUnit::TearDown() {
    if (!FStarted) ZelFilters_Finalize();
    Zelconst_Finalize();
    ZelMsg_ZelExtension = "zel";
}
