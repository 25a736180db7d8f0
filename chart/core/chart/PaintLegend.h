#pragma once
// Draws the legend symbol of one series into any canvas, for example a list of series.
#include "chart/core/Chart.h"

// The series' symbol as its chart's legend draws it, into R of Canvas. A series without a
// chart is lent a temporary one and is without chart again afterwards.
void PaintSeriesLegend(TChartSeries* Series, TCanvas* Canvas, const TRect& R);
