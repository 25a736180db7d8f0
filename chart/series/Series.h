#pragma once
// The standard series types: line, area, point and fast line series, bar series and the
// circled and pie series.
#include "chart/series/bar/BarSeries.h"
#include "chart/series/line/FastLineSeries.h"
#include "chart/series/line/LineSeries.h"
#include "chart/series/pie/PieSeries.h"

// Enters the series unit in the program's start-up list: its start registers the series
// classes for the form reader.
void RegisterSeriesUnit();
// Enters the standard series into the chart gallery, in the gallery's order.
void RegisterZelStandardSeries();
