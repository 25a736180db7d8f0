#pragma once
// The engine unit: value lists, chart elements, the series base, axes and the axis panel.
#include "chart/core/engine/AxisPanel.h"
#include "chart/core/engine/Axis.h"
#include "chart/core/engine/ChartElement.h"
#include "chart/core/engine/DataSources.h"
#include "chart/core/engine/EngineUnit.h"
#include "chart/core/engine/Functions.h"
#include "chart/core/engine/SeriesBase.h"
#include "chart/core/engine/ValueList.h"
