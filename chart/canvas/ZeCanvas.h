#pragma once
// The drawing canvas unit: pens, brushes, gradients, shadows and the 3D view settings of
// chart objects.
#include "chart/canvas/canvas/ChartPen.h"
#include "chart/canvas/canvas/Gradient.h"
#include "chart/canvas/canvas/Shadow.h"
#include "chart/canvas/canvas/View3DOptions.h"
