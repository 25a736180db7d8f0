#pragma once
// The B-spline and the smoothing function built on it.
#include "chart/series/spline/BSpline.h"
#include "chart/series/spline/SmoothingFunction.h"

// The unit's start-up enters the smoothing function in the function gallery ("Smoothing" on
// the "Extended" page); its shut-down removes it.
void ZelSpline_Initialize();
void ZelSpline_Finalize();
