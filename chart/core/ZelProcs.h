#pragma once
// The panel unit: the chart panel control, the extended panel, the library's options and
// small utility routines.
#include "chart/core/procs/DateUtils.h"
#include "chart/core/procs/FormToXml.h"
#include "chart/core/procs/HitTests.h"
#include "chart/core/procs/Options.h"
#include "chart/core/procs/Panel.h"
#include "chart/core/procs/Shapes.h"
#include "chart/core/procs/TextUtils.h"
#include "chart/core/procs/Utils.h"
