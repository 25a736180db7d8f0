#pragma once
// The 3D series: series with depth values, coloured by a value range or a palette, arranged
// on an X-Z grid, drawn as surfaces or as towers.
#include "chart/series/grid/Custom3DSeries.h"
#include "chart/series/grid/PaletteSeries.h"
#include "chart/series/grid/GridSeries.h"
#include "chart/series/grid/SurfaceSeries.h"
#include "chart/series/grid/SurfaceSides.h"
#include "chart/series/grid/WaterFallSeries.h"
#include "chart/series/grid/ColorPalette.h"
#include "chart/series/grid/IsoSurfaceSeries.h"
#include "chart/series/grid/ContourSeries.h"
#include "chart/series/grid/ColorGridSeries.h"
#include "chart/series/grid/TowerSeries.h"
#include "chart/series/grid/VectorSeries.h"
