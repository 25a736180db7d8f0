#pragma once
// A uniform cubic B-spline of plane points: the points are its control vertices (the curve
// runs close to them) or, interpolated, the vertices are solved so that the curve passes
// through every point. A knuckle point is entered three times and gives a corner. The
// curve runs from the first point (t = 0) to the last (t = 1); users sample it in
// Fragments equal steps.
#include "platform/rtl/System.h"

#include <vector>

struct TVertex {
    Double X = 0;
    Double Y = 0;
};

using T2DPointList = std::vector<TVertex>;
using TVertexList = std::vector<TVertex>;
using TKnuckleList = std::vector<bool>;
using TMatrixRow = std::vector<Double>;

class TBSpline {
public:
    TBSpline();
    ~TBSpline();
    TBSpline(const TBSpline&) = delete;
    TBSpline& operator=(const TBSpline&) = delete;

    // Appends a point; the capacity grows in steps of 5.
    void AddPoint(Double X, Double Y);
    // Point Index, numbered from 1.
    TVertex GetPoint(Integer Index) const { return Points[Index]; }
    void SetPoint(Integer Index, const TVertex& Value);
    // The first and the last point never are knuckles.
    bool GetKnuckle(Integer Index) const;
    void SetKnuckle(Integer Index, bool Value);
    bool GetInterpolated() const { return Interpolated; }
    void SetInterpolated(bool Value);
    Integer GetFragments() const { return Fragments; }
    // Values above 600 are stored as 600.
    void SetFragments(Integer Value);
    bool GetBuild() const { return Build; }
    void SetBuild(bool Value);
    void SetCapacity(Integer NewCapacity);
    Integer GetCapacity() const { return Capacity; }
    Integer GetNumberOfPoints() const { return NumberOfPoints; }
    // The number of control vertices proper; rebuilds first when the spline is stale.
    Integer GetNumberOfVertices();

    void Clear();
    void ClearVertexList();
    void Rebuild();
    // The point of the curve at parameter t; (0, 0) with fewer than two points.
    TVertex Value(Double T);

private:
    void FInterpolate();
    void FPhantomPoints();

    Integer NumberOfPoints = 0;
    Integer Capacity = 0;
    T2DPointList Points;
    TVertexList VertexList;
    TKnuckleList KnuckleList;
    bool Build = false;
    Integer NumberOfVertices = 0;
    bool Interpolated = false;
    Integer Fragments = 100;
};
