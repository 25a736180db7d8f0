#pragma once
// The image filters unit: the filter framework and filtered pictures, smooth stretching,
// the convolution, colour and geometric filters and the HLS colour conversion.
#include "chart/canvas/filters/ColorFilters.h"
#include "chart/canvas/filters/ConvolveFilters.h"
#include "chart/canvas/filters/FilterBase.h"
#include "chart/canvas/filters/FilteredPicture.h"
#include "chart/canvas/filters/GeometricFilters.h"
#include "chart/canvas/filters/HLS.h"
#include "chart/canvas/filters/SmoothStretch.h"
