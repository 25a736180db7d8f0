#pragma once
// Whether a pixel lies on a line, in a polygon, a triangle or an ellipse (the click tests of
// series and chart elements), and where two lines cross.
#include "chart/canvas/canvas/Geometry.h"

// True when P is one of the end points, or lies at most Tolerance + 1 pixels from the segment.
bool PointInLine(const TPoint& P, Integer X0, Integer Y0, Integer X1, Integer Y1,
                 Integer Tolerance);
bool PointInLineTolerance(const TPoint& P, Integer X0, Integer Y0, Integer X1, Integer Y1,
                          Integer Tolerance);
bool PointInLine(const TPoint& P, Integer X0, Integer Y0, Integer X1, Integer Y1);
bool PointInLine(const TPoint& P, const TPoint& FromPoint, const TPoint& ToPoint,
                 Integer Tolerance);
bool PointInLine(const TPoint& P, const TPoint& FromPoint, const TPoint& ToPoint);

namespace ZelProcs {
// True when P lies inside the polygon Points[0..High] (crossing test with half-open edge
// spans: an edge counts for Y from its smaller end up to, not including, its larger end).
// The canvas has a test of the same name that takes a count; this one takes the last index.
bool PointInPolygon(const TPoint& P, const TPoint* Points, Integer High);
bool PointInPolygon(const TPoint& P, const TPointArray& Points);
} // namespace ZelProcs

bool PointInTriangle(const TPoint& P, const TPoint& P0, const TPoint& P1, const TPoint& P2);
// The triangle with its base on the line Y0 from X0 to X1 and its apex over the middle at Y1.
bool PointInTriangle(const TPoint& P, Integer X0, Integer X1, Integer Y0, Integer Y1);
// The triangle with its base on the vertical line X0 from Y0 to Y1 and its apex at X1.
bool PointInHorizTriangle(const TPoint& P, Integer Y0, Integer Y1, Integer X0, Integer X1);
// True when P lies in the ellipse inscribed in the rectangle, its boundary included.
bool PointInEllipse(const TPoint& P, Integer Left, Integer Top, Integer Right, Integer Bottom);
bool PointInEllipse(const TPoint& P, const TRect& Rect);
// Whether the segments (X1, Y1)-(X2, Y2) and (X3, Y3)-(X4, Y4) cross; X, Y receive where the
// two lines meet (on a vertical segment, at its X).
bool CrossingLines(Double X1, Double Y1, Double X2, Double Y2, Double X3, Double Y3, Double X4,
                   Double Y4, Double& X, Double& Y);
