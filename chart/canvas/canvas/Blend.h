#pragma once
// The pixel mixer's own 24-bit loop (TZelBlend and ZelBlendBitmaps are in Canvas.h).
#include "platform/gdi/Windows.h"

class TBitmap;

// Mixes Bitmap into Back at Origin, Percent being Bitmap's transparency; used when the
// platform mixer is not available or a mask is given.
void ZelBlendBitmapsSoftware(Double Percent, TBitmap* Bitmap, TBitmap* Back, const TPoint& Origin,
                             TBitmap* Mask = nullptr);
