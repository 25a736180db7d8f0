#pragma once
// The standard series types: bar series and the circled and pie series.
#include "chart/series/bar/BarSeries.h"
#include "chart/series/pie/PieSeries.h"

// Enters the series unit in the program's start-up list: its start registers the series
// classes for the form reader.
void RegisterSeriesUnit();
