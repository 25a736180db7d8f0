#pragma once
// A free-standing copy of a gradient, for drawing it while the gradient itself may be
// replaced: drawing assigns a gradient into the canvas's gradient, which may hold it.
#include "chart/canvas/canvas/Gradient.h"

#include <memory>

// G's settings and sub-gradients, with no change callback and G's transparency when it has one.
std::unique_ptr<TSubGradient> CopyOfGradient(TCustomZelGradient& G);
