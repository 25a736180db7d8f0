#pragma once
// The panel unit: the chart panel control, the extended panel and small utility routines.
#include "chart/core/procs/Panel.h"
#include "chart/core/procs/Utils.h"
