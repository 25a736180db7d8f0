#pragma once
// Cutting one grid cell into the colour bands of a palette. Starting at the cell's lowest
// corner, each band is the region between the previous level's line and its own level's
// line across the cell; a saddle cell (its two low corners opposite each other) is cut along
// the diagonal between its high corners and each triangle is walked on its own.
#include "chart/series/grid/PaletteSeries.h"

// Where the bands of a cell go: the iso-surface draws them, tests record them.
class TIsoBandTarget {
public:
    virtual ~TIsoBandTarget() = default;
    // The band about to be drawn (an index into the palette).
    virtual void SetBand(Integer Band) = 0;
    // The vertical pixel of a level, in 3D.
    virtual Integer LevelHeight(Double Level) = 0;
    // One band polygon of Count points.
    virtual void BandPolygon(const TPoint3D* Points, Integer Count) = 0;
    // The line between a band and the one below it (a single point for a walk's first band).
    virtual void LevelLine(const TPoint3D& A, const TPoint3D& B) = 0;
};

// One corner of a cell: its value and its screen point (X, Y and, in 3D, the depth).
struct TIsoCorner {
    Double Value = 0;
    TPoint3D Point;
};

class TIsoBands {
public:
    // The corners in cycle order (each one's neighbours are the ones before and after it).
    // Flat: a 2D map, where crossings move along X and Y; otherwise crossings move along X
    // and the depth and lie at their level's height.
    TIsoBands(const TIsoCorner (&Corners)[4], const TGridPalette* Palette, Integer PaletteLength,
              bool Flat);

    // The first band that reaches the cell's lowest value; -1 when none does (the cell
    // lies above the palette and is not drawn).
    Integer FirstBand() const;
    // Sends the cell's band polygons and level lines to Target, from the lowest band up.
    void Cut(TIsoBandTarget& Target);

    // The lowest and the highest corner (the first of equal ones in corner order).
    Integer Min() const { return FMin; }
    Integer Max() const { return FMax; }
    // The two low corners lie opposite each other: the cell is cut along the diagonal
    // between the other two.
    bool IsSaddle() const;

private:
    // A walk over a convex polygon of corners whose values rise from its first corner to
    // its top corner along both ways round.
    void Walk(const Integer* Cycle, Integer Count, Integer Band, TIsoBandTarget& Target);
    // The point of the side Low-High (Low's value not above High's) where the value is Level.
    TPoint3D Crossing(Integer Low, Integer High, Double Level, Integer Height) const;
    Double V(Integer Corner) const { return FCorners[Corner].Value; }
    const TPoint3D& Pt(Integer Corner) const { return FCorners[Corner].Point; }

    const TIsoCorner (&FCorners)[4];
    const TGridPalette* FPalette;
    Integer FCount;
    bool FFlat;
    Integer FMin = 0, FMax = 0;
    Integer FPrev = 0, FNext = 0, FOpposite = 0;
};
