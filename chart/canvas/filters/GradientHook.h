#pragma once
// The bitmap rotation that rotated gradients use: empty until the filters unit starts.
class TBitmap;
class TCustomZelGradient;

// Rotates Bitmap in place by the gradient's Angle (the bitmap may change its size).
using TZelGradientRotate = void (*)(TCustomZelGradient* Gradient, TBitmap* Bitmap);
extern TZelGradientRotate ZelGradientRotate;
