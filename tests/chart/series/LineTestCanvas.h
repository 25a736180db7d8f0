#pragma once
// A canvas for the line series tests that remembers the lines, polygons and 3D planes it is
// asked for, and passes each on to the real canvas.
#include "chart/canvas/ZeCanvas.h"

#include <vector>

// A canvas that remembers the lines, polygons and 3D planes it is asked for.
class TRecordingCanvas : public TZelCanvas3D {
public:
    using TZelCanvas3D::Polygon;
    using TZelCanvas3D::Polyline;
    struct Line {
        TPoint A, B;
    };
    struct Plane {
        char Kind; // 'P' Plane3D, 'Y' RectangleY, 'Z' RectangleZ
        Integer A, B, C;
    };
    std::vector<Line> Lines;
    std::vector<std::vector<TPoint>> Polygons;
    std::vector<Plane> Planes;
    TPoint Pos{0, 0};
    void Clear() {
        Lines.clear();
        Polygons.clear();
        Planes.clear();
    }
    void MoveTo(Integer X, Integer Y) override {
        Pos = TPoint{X, Y};
        TZelCanvas3D::MoveTo(X, Y);
    }
    void LineTo(Integer X, Integer Y) override {
        Lines.push_back({Pos, TPoint{X, Y}});
        Pos = TPoint{X, Y};
        TZelCanvas3D::LineTo(X, Y);
    }
    void Polyline(const TPoint* P, Integer High) override {
        for (Integer I = 1; I <= High; ++I)
            Lines.push_back({P[I - 1], P[I]});
        TZelCanvas3D::Polyline(P, High);
    }
    void Polygon(const TPoint* P, Integer High) override {
        Polygons.emplace_back(P, P + High + 1);
        TZelCanvas3D::Polygon(P, High);
    }
    void Plane3D(const TPoint& A, const TPoint& B, Integer Z0, Integer Z1) override {
        Planes.push_back({'P', A.X, A.Y, B.X});
        Lines.push_back({A, B});
        TZelCanvas3D::Plane3D(A, B, Z0, Z1);
    }
    void RectangleY(Integer Left, Integer Y, Integer Right, Integer Z0, Integer Z1) override {
        Planes.push_back({'Y', Left, Y, Right});
        TZelCanvas3D::RectangleY(Left, Y, Right, Z0, Z1);
    }
    void RectangleZ(Integer X, Integer Top, Integer Bottom, Integer Z0, Integer Z1) override {
        Planes.push_back({'Z', X, Top, Bottom});
        TZelCanvas3D::RectangleZ(X, Top, Bottom, Z0, Z1);
    }
};

inline bool operator==(const TRecordingCanvas::Line& L, const TRecordingCanvas::Line& R) {
    return L.A == R.A && L.B == R.B;
}

