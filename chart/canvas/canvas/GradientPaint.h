#pragma once
// Painting of gradient bands, rings, corner fills and diagonals straight into a device
// context, and the colour darkening and brightening of faces and shadows.
#include "chart/canvas/canvas/Gradient.h"
#include "platform/gdi/Windows.h"

// The colour ramp of one fill: index 0 is Start, index N is End; Balance 50 is linear,
// another balance bends the ramp with the power (Balance / 100 + 0.5).
class TGradientRamp {
public:
    TGradientRamp(TColor Start, TColor End, Integer N, Integer Balance);
    COLORREF Color(Integer K) const;

private:
    Integer R0, G0, B0, DR, DG, DB;
    Integer N;
    Integer Balance;
    Double Exponent;
};

// Fills the oriented rectangle R of DC in every direction but gdRadial. Start and End are
// taken as given: the caller swaps them for the directions that paint from the far side.
// Bands, rings and corner fills use PatBlt with a brush of each colour (the DC's settable
// brush through SetDCBrush when it is given); diagonals draw one-pixel lines. The DC's brush, pen
// and raster mode are as they were afterwards.
void ZelPaintGradient(HDC DC, const TRect& R, TColor Start, TColor End,
                      TGradientDirection Direction, Integer Balance,
                      COLORREF (*SetDCBrush)(HDC, COLORREF));
