// The start-up order of the chart library's core units.
#include "chart/canvas/ZelFilters.h"
#include "chart/canvas/Zelhtml.h"
#include "chart/core/Chart.h"
#include "chart/texts/Zelconst.h"
#include "chart/core/ZelProcs.h"
#include "chart/core/Zelproco.h"

// Calls each unit's registration once, in this fixed sequence, so every unit listed later is
// registered after all the units listed before it.
void RegisterChartCoreUnits() {
    RegisterZelconstUnit();
    RegisterZeCanvasUnit();
    RegisterZelhtmlUnit();
    RegisterZelFiltersUnit();
    RegisterZelProcsUnit();
    RegisterZeEngineUnit();
    RegisterChartUnit();
    RegisterZelprocoUnit();
}
