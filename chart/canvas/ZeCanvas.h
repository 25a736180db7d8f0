#pragma once
// The drawing canvas unit: the 2D and 3D chart canvas and its GDI implementation, pens,
// brushes, fonts, gradients, shadows, the 3D view settings, geometry and colour helpers, and
// the small controls and windows of settings editors.
#include "chart/canvas/canvas/Canvas.h"
#include "chart/canvas/canvas/ChartPen.h"
#include "chart/canvas/canvas/EditorControls.h"
#include "chart/canvas/canvas/Geometry.h"
#include "chart/canvas/canvas/Gradient.h"
#include "chart/canvas/canvas/Shadow.h"
#include "chart/canvas/canvas/View3DOptions.h"
#include "chart/canvas/canvas/VisualBlock.h"
#include "chart/canvas/canvas/VisualEditor.h"
#include "chart/canvas/canvas/ZelFont.h"
#include "chart/canvas/filters/GradientHook.h"
