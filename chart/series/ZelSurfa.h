#pragma once
// The 3D series: series with depth values, coloured by a value range or a palette, arranged
// on an X-Z grid (surfaces, contours, colour grids, towers), and 3D vectors.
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

// The unit's start-up enters its seven series on the gallery's "3D" page; its shut-down takes
// them out. Each takes effect once, however often it is called.
void ZelSurfa_Initialize();
void ZelSurfa_Finalize();
