#pragma once
// The canvas work of one bar: the shape of each bar style on the 2D and 3D canvas, the flat
// rectangle with its rounded value end, the bevel and the tick lines across a bar. The bar
// series fill a painter with the bar's place and settings and call it; it knows nothing of
// charts or axes, so it can draw on any canvas.
#include "chart/series/bar/BarSeries.h"

#include <vector>

struct TBarPainter {
    TCanvas3D* Canvas = nullptr;
    bool Is3D = false;
    bool Orthogonal = true;    // of a 3D view: the projection keeps faces parallel
    bool Vertical = true;      // values on the vertical axis
    TRect Bounds;              // the bar: along the value axis one edge is each end
    Integer StartZ = 0;
    Integer MiddleZ = 0;
    Integer EndZ = 0;
    bool Dark3D = true;
    Integer ConePercent = 0;
    TBarRound BarRound = brAtValue;
    Integer RoundSize = 16;
    Integer PenWidth = 1;      // of the bar pen
    bool PenVisible = true;

    // The solid or flat figure of Style; StartPos < EndPos are the edges along the value axis.
    void Shape(TBarStyle Style, Integer StartPos, Integer EndPos);
    // The flat rectangle of a bar; Round rounds it as BarRound says.
    void BarRectangle(Integer Left, Integer Top, Integer Right, Integer Bottom, bool Round);
    void BarRectangle(const TRect& R, bool Round) {
        BarRectangle(R.Left, R.Top, R.Right, R.Bottom, Round);
    }
    // The raised frame of bsBevel, lit from the top-left, in shades of Color.
    void Bevel(TColor Color, Integer BevelSize);
    // Lines across the bar at the axis tick positions strictly between StartPos and EndPos,
    // in the canvas pen.
    void TickLines(const std::vector<Integer>& Ticks, Integer StartPos, Integer EndPos,
                   TBarStyle Style);
    void TickLine(Integer Position, TBarStyle Style);
};

// The two clip rectangles that round only the value end of a flat bar: the plain rectangle
// is drawn inside Plain, the rounded one inside Rounded. The value end is Top for vertical
// bars and Right for horizontal ones.
void BarValueEndClips(bool Vertical, const TRect& Bar, Integer RoundSize, TRect& Plain,
                      TRect& Rounded);
