#pragma once
// Conversion between RGB colours and hue, luminance and saturation on a scale of 240: hue
// 0..240 round the colour circle (red 0, green 80, blue 160), luminance and saturation
// 0..240. A gray colour has hue 160.
#include "chart/canvas/filters/FilterBase.h"

void RGBToHLS(TRGB RGB, Word& H, Word& L, Word& S);
// A system colour is resolved to its RGB value first.
void ColorToHLS(TColor Color, Word& H, Word& L, Word& S);
// Values above 240 (the hue, luminance and saturation filter may give up to 255) are
// accepted; the channels are limited to 0..255.
void HLSToRGB(Word H, Word L, Word S, TRGB& RGB);
TColor HLSToColor(Word H, Word L, Word S);
