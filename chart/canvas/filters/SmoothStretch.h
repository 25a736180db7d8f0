#pragma once
// Resampling a bitmap into another of a different size with a separable filter, rows first,
// then columns, so that pictures keep their quality when stretched or shrunk.
class TBitmap;

enum TSmoothStretchOption { ssBestQuality, ssBestPerformance };

// Replaces the pixels of Destination (which keeps its size) with Source resampled: the best
// quality uses a Lanczos filter of support 3, the best performance a triangle filter of
// support 1. Nothing happens when a bitmap is missing or a side of either is 1 or less. Both
// bitmaps become 24-bit.
void SmoothStretch(TBitmap* Source, TBitmap* Destination);
void SmoothStretch(TBitmap* Source, TBitmap* Destination, TSmoothStretchOption Option);
