#pragma once
// The 3D series: series with depth values, coloured by a value range or a palette, arranged
// on an X-Z grid.
#include "chart/series/grid/Custom3DSeries.h"
#include "chart/series/grid/PaletteSeries.h"
#include "chart/series/grid/GridSeries.h"
#include "chart/series/grid/SurfaceSeries.h"
#include "chart/series/grid/VectorSeries.h"
