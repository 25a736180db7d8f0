// The neutral canvas: polylines drawn segment by segment through the canvas' own line
// operations.
#include "chart/canvas/canvas/Canvas.h"

void TZelNeutralCanvas::Polyline(const TPoint* Points, Integer High) {
    if (Points == nullptr || High < 0) return;
    MoveTo(Points[0].X, Points[0].Y);
    for (Integer i = 1; i <= High; ++i)
        LineTo(Points[i].X, Points[i].Y);
}
